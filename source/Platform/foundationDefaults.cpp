#include "Platform/foundationDefaults.h"

#include "error/NotBuilt.h"

namespace foundationDefaults
{
uint16_t getWallType(const lobject*)
{
    QV_NOT_BUILT("foundation::getWallType");
}

void setWallType(lobject*, uint16_t)
{
    QV_NOT_BUILT("foundation::setWallType");
}

int16_t getKind(const lobject*)
{
    QV_NOT_BUILT("foundationDefaults::getKind");
}
} // namespace foundationDefaults
