#include "site/Terrain.h"

#include "error/NotBuilt.h"

TerrainSpace::Terrain::Terrain() = default;

TerrainSpace::Terrain::~Terrain() = default;

double TerrainSpace::Terrain::getElevation(const Location&) const
{
    QV_NOT_BUILT("TerrainSpace::Terrain::getElevation");
}

void TerrainSpace::foundationChanged(Document&)
{
    QV_NOT_BUILT("TerrainSpace::foundationChanged");
}
