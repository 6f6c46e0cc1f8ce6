#include "library/ManufacturerRegistry.h"

#include "error/NotBuilt.h"

bool ManufacturerRegistry::hasManufacturerFlag(const OptionalId&)
{
    QV_NOT_BUILT("ManufacturerRegistry::hasManufacturerFlag");
}
