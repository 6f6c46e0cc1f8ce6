#include "cad/cadBlockInst.h"

#include "error/NotBuilt.h"

void cadBlockInst::draw(drawingContext&, int32_t) const
{
    QV_NOT_BUILT("cadBlockInst::draw");
}
