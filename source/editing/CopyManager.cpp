#include "editing/CopyManager.h"

#include "error/NotBuilt.h"

CopyManager& CopyManager::instance()
{
    static CopyManager manager;
    return manager;
}

void CopyManager::update() { QV_NOT_BUILT("CopyManager::update"); }

void CopyManager::shutdown() { QV_NOT_BUILT("CopyManager::shutdown"); }
