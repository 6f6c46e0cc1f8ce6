// The foundation defaults among the plan-wide defaults (slot 26): the wall
// type of foundation and retaining walls. They come with the foundation
// subsystem.
#pragma once

#include <cstdint>

class lobject;

namespace foundationDefaults
{
// The wall type number of the foundation prototype (null while the plan has
// none), and its setter.
uint16_t getWallType(const lobject* prototype);
void setWallType(lobject* prototype, uint16_t number);
// The kind of the foundation prototype.
int16_t getKind(const lobject* prototype);
} // namespace foundationDefaults
