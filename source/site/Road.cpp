#include "site/Road.h"

#include "error/NotBuilt.h"

TerrainSpace::Road::Road() = default;

TerrainSpace::Road::~Road() = default;

int16_t TerrainSpace::Road::which() const
{
    return typeId;
}

baseIOStream& TerrainSpace::Road::read(baseIOStream&)
{
    QV_NOT_BUILT("TerrainSpace::Road::read");
}

baseIOStream& TerrainSpace::Road::write(baseIOStream&) const
{
    QV_NOT_BUILT("TerrainSpace::Road::write");
}
