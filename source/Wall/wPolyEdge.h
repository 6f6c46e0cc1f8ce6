// wPolyEdge: the owner data that ties a line of a wall polygon to its
// wall. The class comes with the walls subsystem.
#pragma once

#include <cstdint>

#include "objectmodel/SmallPersistentClasses.h"

class wPolyEdge : public utility
{
public:
    static constexpr int16_t typeId = 220;

    wPolyEdge();
    ~wPolyEdge() override;

    int16_t which() const override { return typeId; }
    int32_t getUtilityType() const override { return 3; }
};
