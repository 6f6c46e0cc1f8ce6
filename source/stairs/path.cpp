#include "stairs/path.h"

#include "error/NotBuilt.h"

int32_t path::getOutlineIndex(int32_t) const
{
    QV_NOT_BUILT("path::getOutlineIndex");
}

double path::getWidth() const
{
    QV_NOT_BUILT("path::getWidth");
}

double path::getEdgeOffset(int32_t, double) const
{
    QV_NOT_BUILT("path::getEdgeOffset");
}
