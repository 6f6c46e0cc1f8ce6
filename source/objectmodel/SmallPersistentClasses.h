// Small persistent classes that are little more than a type id and a
// default state, kept here until the subsystems they belong to have a home
// of their own.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

// The record of older plan files (versions 1093 to 1318) that holds a
// floor's electrical objects. It is only ever read: the electrical
// subsystem reads its contents; writing one is a programming error that is
// reported and writes nothing.
class ElectricalCollection : public lobject
{
public:
    static constexpr int16_t typeId = 278;

    ElectricalCollection() = default;
    ~ElectricalCollection() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};

// Registers the classes above with the object factory.
void registerSmallPersistentClasses();
