#include "cad/cadBlock.h"

#include "error/NotBuilt.h"

void cadBlock::forEachObject(lobject&, const std::function<void(lobject&)>&)
{
    QV_NOT_BUILT("cadBlock::forEachObject");
}
