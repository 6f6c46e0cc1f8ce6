#include "stairs/landEdge.h"

#include "error/NotBuilt.h"

landEdge::landEdge()
{
    QV_NOT_BUILT("landEdge::landEdge");
}

landEdge::~landEdge() = default;

int32_t landEdge::getPathIndex() const
{
    QV_NOT_BUILT("landEdge::getPathIndex");
}

int32_t landEdge::getStairNumber() const
{
    QV_NOT_BUILT("landEdge::getStairNumber");
}

void landEdge::setStairNumber(int32_t)
{
    QV_NOT_BUILT("landEdge::setStairNumber");
}
