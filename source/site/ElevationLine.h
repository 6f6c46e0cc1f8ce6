// ElevationLine: an elevation line of the terrain, an outline of the site
// plan built on polyLineS2 (type 203). Here: the class and the constructor the polyline
// conversion uses; its members, record and behaviour belong to the site
// subsystem and are added with it.
#pragma once

#include <cstdint>

#include "polygons/polyLineS2.h"

namespace TerrainSpace
{
class ElevationLine : public polyLineS2
{
public:
    static constexpr int16_t typeId = 203;

    // Made from an outline; copy set: a copy of its segments and settings.
    ElevationLine(const polyLineS2& source, bool copy);
    ~ElevationLine() override;
};
} // namespace TerrainSpace
