#include "symbols/baseSymbol.h"

#include "error/NotBuilt.h"

void baseSymbol::storeOwnerRows(matList&, lobject*)
{
    QV_NOT_BUILT("baseSymbol::storeOwnerRows");
}
