// roomParam: the room parameters of a floor (heights, structure thicknesses, materials).
// Only the class and its identity are here so far; its state, record and
// behaviour belong to its own subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;

class roomParam : public lobject
{
public:
    static constexpr int16_t typeId = 59;

    // Room parameters of a floor kind (1: an ordinary floor).
    explicit roomParam(int32_t floorKind);
    ~roomParam() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};
