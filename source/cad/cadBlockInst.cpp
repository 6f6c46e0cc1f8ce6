#include "cad/cadBlockInst.h"

#include "error/NotBuilt.h"
#include "geometry/transform.h"

void cadBlockInst::draw(drawingContext&, int32_t) const
{
    QV_NOT_BUILT("cadBlockInst::draw");
}

const cadBlock* cadBlockInst::getBlock() const
{
    QV_NOT_BUILT("cadBlockInst::getBlock");
}

transform cadBlockInst::getPlacement() const
{
    QV_NOT_BUILT("cadBlockInst::getPlacement");
}
