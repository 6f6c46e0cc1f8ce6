#include "site/TerrainFeature.h"

#include "error/NotBuilt.h"

namespace TerrainSpace
{
TerrainFeature::TerrainFeature(const polyLineS2& source, bool copy) : polyLineS2(source, false, copy)
{
    QV_NOT_BUILT("TerrainSpace::TerrainFeature::TerrainFeature");
}

TerrainFeature::~TerrainFeature() = default;
} // namespace TerrainSpace
