// defCabData: the default cabinet data that plan files before version 949
// kept with each floor. Its fields and record belong to the cabinets
// subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class defCabData : public lobject
{
public:
    static constexpr int16_t typeId = 268;

    // A default record, ready for its read.
    defCabData();
    ~defCabData() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};
