// plight: a light of the plan (type id 70). Here: the class, its identity
// and its flag word (bit 0x20: the light is a prototype of older files;
// bit 0x10: the light is to be taken off the plan-wide light list). Its
// record and behaviour belong to the electrical subsystem and are added
// with it.
#pragma once

#include <cstdint>

#include "electrical/Electrical.h"

class plight : public Electrical
{
public:
    static constexpr int16_t typeId = 70;
    static constexpr uint32_t removeFlag = 0x10;
    static constexpr uint32_t prototypeFlag = 0x20;

    explicit plight(Document* document);
    ~plight() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    uint32_t getLightFlags() const { return mLightFlags; }
    void setLightFlags(uint32_t flags) { mLightFlags = flags; }

    // The floor the light belongs to (-1: every floor).
    int32_t getFloorNumber() const;

private:
    uint32_t mLightFlags = 0;
};
