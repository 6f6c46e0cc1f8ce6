#include "library/libraryManager.h"

#include "error/NotBuilt.h"

void libraryManager::create() { QV_NOT_BUILT("libraryManager::create"); }

void libraryManager::terminate() { QV_NOT_BUILT("libraryManager::terminate"); }
