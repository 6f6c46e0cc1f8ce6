#include "library/SymbolPool.h"

#include "error/NotBuilt.h"

SymbolPool::~SymbolPool() = default;

void SymbolPool::addChildSymbol(lobject&, bool)
{
    QV_NOT_BUILT("SymbolPool::addChildSymbol");
}
