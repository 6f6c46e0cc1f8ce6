#include "Wall/wPolyEdge.h"

#include "error/NotBuilt.h"

wPolyEdge::wPolyEdge()
{
    QV_NOT_BUILT("wPolyEdge::wPolyEdge");
}

wPolyEdge::~wPolyEdge() = default;
