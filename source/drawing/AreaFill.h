// The steps of a window context's area fill that need no device: which
// colour the solid part takes, the mirror of the pattern's model points
// and the angle handed to the pattern engine.
#pragma once

#include <cstdint>

namespace areaFill
{
constexpr uint32_t flagSolidPart = 0x01;
constexpr uint32_t flagKeepScale = 0x02;
constexpr uint32_t flagUseColour = 0x04;

// -1 for styles 4 and 5 and for angles that are not a multiple of 180
// degrees, else 1.
double mirrorFactor(int32_t style, double angle);
// (angle + 180) reduced into [0, 360), subtracted from 360.
double engineAngle(double angle);

enum class SolidPart
{
    none,
    ownBrush,
    callerBrush
};
// Whether and how the outline is painted before the pattern.
SolidPart solidPart(int32_t style, uint32_t flags);
} // namespace areaFill
