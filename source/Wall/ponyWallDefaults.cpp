#include "Wall/ponyWallDefaults.h"

#include "error/NotBuilt.h"

namespace ponyWallDefaults
{
uint16_t getUpperWallType(const lobject*)
{
    QV_NOT_BUILT("ponyWallDefaults::getUpperWallType");
}

void setUpperWallType(lobject*, uint16_t)
{
    QV_NOT_BUILT("ponyWallDefaults::setUpperWallType");
}

int32_t getFirstLength(const lobject*)
{
    QV_NOT_BUILT("ponyWallDefaults::getFirstLength");
}
} // namespace ponyWallDefaults
