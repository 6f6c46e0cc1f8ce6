// cabinetSpec: the specification a cabinet tool or dialog applies to
// cabinets (which kinds and parts it may change). Its fields belong to the
// cabinets subsystem and are added with it.
#pragma once

#include <cstdint>

class cabinetSpec
{
public:
    // The specification's flag bits.
    uint32_t getFlags() const;
};
