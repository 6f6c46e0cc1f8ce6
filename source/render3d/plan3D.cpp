#include "render3d/plan3D.h"

#include "error/NotBuilt.h"

void plan3D::setFloorNumber(int16_t)
{
    QV_NOT_BUILT("plan3D::setFloorNumber");
}

subDocument* plan3D::getView(int32_t) const
{
    QV_NOT_BUILT("plan3D::getView");
}

void plan3D::setView(int32_t, subDocument*)
{
    QV_NOT_BUILT("plan3D::setView");
}

void closeViewDocumentWindows(subDocument&)
{
    QV_NOT_BUILT("closeViewDocumentWindows");
}
