// cabinet: base, wall and full-height cabinets, and the base of the other
// free-standing box objects (architectural blocks, symbol objects,
// free-standing fireplaces). Only the class and its identity are here so
// far; the cabinet's state, record and behaviour belong to the cabinets
// subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class cabinet : public lobject
{
public:
    static constexpr int16_t typeId = 15;

    // A default cabinet, ready for its read.
    cabinet();
    cabinet(const cabinet& other);
    cabinet& operator=(const cabinet&) = delete;
    ~cabinet() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    lobject* copy() const override;
};
