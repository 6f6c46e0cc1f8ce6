#include "Text/calloutDefaults.h"

#include "error/NotBuilt.h"

namespace calloutDefaults
{
int32_t getValue(const lobject*) { QV_NOT_BUILT("callout::getDefaultValue"); }

void setValue(lobject*, int32_t) { QV_NOT_BUILT("callout::setDefaultValue"); }

uint8_t getFlag(const lobject*) { QV_NOT_BUILT("callout::getDefaultFlag"); }

void setFlag(lobject*, uint8_t) { QV_NOT_BUILT("callout::setDefaultFlag"); }
} // namespace calloutDefaults
