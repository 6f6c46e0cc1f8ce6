#include "Roof/Gutter.h"

#include "error/NotBuilt.h"

Gutter::Gutter()
{
    QV_NOT_BUILT("Gutter::Gutter");
}

Gutter::~Gutter() = default;

void Gutter::setAllMaterials(uint16_t)
{
    QV_NOT_BUILT("Gutter::setAllMaterials");
}
