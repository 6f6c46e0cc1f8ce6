#include "Roof/roofEd.h"

#include "error/NotBuilt.h"

roofEd::roofEd()
{
    QV_NOT_BUILT("roofEd::roofEd");
}

roofEd::~roofEd() = default;
