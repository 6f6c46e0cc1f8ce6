// RoadEdge: the owner data of a terrain road's edge (kind 12). Its fields,
// record and behaviour belong to the site subsystem.
#pragma once

#include <cstdint>

#include "objectmodel/SmallPersistentClasses.h"

namespace TerrainSpace
{
class RoadEdge : public utility
{
public:
    static constexpr int16_t typeId = 250;

    RoadEdge();
    ~RoadEdge() override;

    int16_t which() const override { return typeId; }
    int32_t getUtilityType() const override { return 12; }
};
} // namespace TerrainSpace
