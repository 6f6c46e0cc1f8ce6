// The settings of the default callout (default object 28 of the plan-wide
// defaults): a value and a flag byte that the callout class keeps.
#pragma once

#include <cstdint>

class lobject;

namespace calloutDefaults
{
int32_t getValue(const lobject* prototype);
void setValue(lobject* prototype, int32_t value);
uint8_t getFlag(const lobject* prototype);
void setFlag(lobject* prototype, uint8_t flag);
} // namespace calloutDefaults
