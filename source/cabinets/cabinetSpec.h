// cabinetSpec: the set of cabinet settings a cabinet tool or dialog
// applies to cabinets (which kinds and parts it may change). Its fields belong to the
// cabinets subsystem and are added with it.
#pragma once

#include <cstdint>

class cabinetSpec
{
public:
    // The flag bits of the settings.
    uint32_t getFlags() const;
};
