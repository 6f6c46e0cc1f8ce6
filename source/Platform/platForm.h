// platForm: a floor platform (the floor and ceiling structure of a room area).
// Only the class and its identity are here so far; its state, record and
// behaviour belong to its own subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;

class platForm : public lobject
{
public:
    static constexpr int16_t typeId = 52;

    platForm();
    ~platForm() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};
