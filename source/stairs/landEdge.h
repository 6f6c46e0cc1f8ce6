// landEdge: the owner data of a landing's edge (kind 5): the stair or path
// the edge leads to. Its fields, record and behaviour belong to the stairs.
#pragma once

#include <cstdint>

#include "objectmodel/SmallPersistentClasses.h"

class landEdge : public utility
{
public:
    static constexpr int16_t typeId = 226;

    landEdge();
    ~landEdge() override;

    int16_t which() const override { return typeId; }
    int32_t getUtilityType() const override { return 5; }

    // The sequence number of the path in the picture (-1 none).
    int32_t getPathIndex() const;
    // The sequence number of the stair section the edge leads to (-1 none).
    int32_t getStairNumber() const;
    void setStairNumber(int32_t stair);
};
