#include "cabinets/cabinetSpec.h"

#include "error/NotBuilt.h"

uint32_t cabinetSpec::getFlags() const
{
    QV_NOT_BUILT("cabinetSpec::getFlags");
}
