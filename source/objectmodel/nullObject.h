// The null object: the one shared object that stands for every record of
// type id -1 (no object). It has no identity, no state and no body.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class nullObject : public lobject
{
public:
    nullObject() = default;
    ~nullObject() override;

    // -1.
    int16_t which() const override;

    // The shared instance, made on first use and destroyed at program exit.
    // Its users never delete it.
    static nullObject* shared();
};
