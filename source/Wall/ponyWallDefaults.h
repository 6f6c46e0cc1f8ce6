// ponyWallDefaults: the prototype of pony walls among the plan-wide
// defaults (slot 16): the upper and lower wall types and the split height.
// The class comes with the wall-building subsystem.
#pragma once

#include <cstdint>

class lobject;

namespace ponyWallDefaults
{
// The upper wall type number of a pony-wall prototype (null while the plan
// has none), and its setter.
uint16_t getUpperWallType(const lobject* prototype);
void setUpperWallType(lobject* prototype, uint16_t number);
// The first 32-bit length of the prototype, in fractions.
int32_t getFirstLength(const lobject* prototype);
} // namespace ponyWallDefaults
