#include "materials/materialsManager.h"

#include "error/NotBuilt.h"

void materialsManager::initialize()
{
    QV_NOT_BUILT("materialsManager::initialize");
}

void materialsManager::shutdown()
{
    QV_NOT_BUILT("materialsManager::shutdown");
}
