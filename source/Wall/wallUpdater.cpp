#include "Wall/wallUpdater.h"

#include "error/NotBuilt.h"

wallUpdater::wallUpdater(Wall&)
{
    QV_NOT_BUILT("wallUpdater");
}

wallUpdater::~wallUpdater() = default;
