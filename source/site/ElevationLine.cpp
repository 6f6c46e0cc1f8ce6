#include "site/ElevationLine.h"

#include "error/NotBuilt.h"

namespace TerrainSpace
{
ElevationLine::ElevationLine(const polyLineS2& source, bool copy) : polyLineS2(source, false, copy)
{
    QV_NOT_BUILT("TerrainSpace::ElevationLine::ElevationLine");
}

ElevationLine::~ElevationLine() = default;
} // namespace TerrainSpace
