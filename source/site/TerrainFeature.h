// TerrainFeature: a region of the site with its own terrain shape, an
// outline of the site plan built on polyLineS2 (type 205). Here: the class and the constructor the polyline
// conversion uses; its members, record and behaviour belong to the site
// subsystem and are added with it.
#pragma once

#include <cstdint>

#include "polygons/polyLineS2.h"

namespace TerrainSpace
{
class TerrainFeature : public polyLineS2
{
public:
    static constexpr int16_t typeId = 205;

    // Made from an outline; copy set: a copy of its segments and settings.
    TerrainFeature(const polyLineS2& source, bool copy);
    ~TerrainFeature() override;
};
} // namespace TerrainSpace
