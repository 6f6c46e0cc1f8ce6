#include "site/RoadEdge.h"

#include "error/NotBuilt.h"

namespace TerrainSpace
{
RoadEdge::RoadEdge()
{
    QV_NOT_BUILT("TerrainSpace::RoadEdge::RoadEdge");
}

RoadEdge::~RoadEdge() = default;
} // namespace TerrainSpace
