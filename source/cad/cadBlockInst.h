// cadBlockInst: a placed instance of a CAD block ("CAD Block", record type
// 41), a box that draws the block's objects through its placement.
#pragma once

#include <cstdint>

#include "cad/BoxInterface.h"

class cadBlock;
class drawingContext;
class transform;

class cadBlockInst : public BoxInterface
{
public:
    static constexpr int16_t typeId = 41;

    using BoxInterface::draw;
    // Draws the block's objects placed by the instance.
    void draw(drawingContext& ctx, int32_t flags) const;

    // The block the instance places (null when its index names none).
    const cadBlock* getBlock() const;
    // The placement: block coordinates to plan coordinates.
    transform getPlacement() const;
};
