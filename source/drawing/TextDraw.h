// Text of the window contexts: the font faces the program's documents name
// mapped to the metric-compatible faces installed with the program, the
// single-byte stored text turned into display text, and the placement of a
// line of text about its reference point.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "geometry/Location.h"

namespace textDraw
{
// Text alignment bits of a device.
constexpr uint32_t taLeft = 0;
constexpr uint32_t taRight = 2;
constexpr uint32_t taCenter = 6;
constexpr uint32_t taBaseline = 24;

// "Arial" -> "Liberation Sans", "Times New Roman"/"Times" -> "Liberation
// Serif", "Courier New"/"Courier" -> "Liberation Mono" (any case); other
// faces unchanged.
std::string mapFaceName(const std::string& face);
// Stored single-byte text (CP-1252) as display text.
wxString fromStored(const std::string& text);
// The alignment bits of alignment 0 (left), 1 (centre), 2 (right), 3 (fit).
uint32_t alignFlags(int32_t alignment, uint32_t current);
// The top-left corner of a text box of width cx and ascent for the
// reference point of the baseline, the alignment bits and the angle (in
// degrees, counter-clockwise on the device, y down).
Location topLeftFor(const Location& reference, double cx, double ascent, uint32_t align, double degrees);
} // namespace textDraw
