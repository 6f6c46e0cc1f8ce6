#include "editing/EditSurfaces.h"

#include "error/NotBuilt.h"

bool isSharedPlanEditSurface(const Edit&)
{
    QV_NOT_BUILT("isSharedPlanEditSurface");
}
