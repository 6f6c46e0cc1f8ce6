#include "render3d/Draw3DContext.h"

#include "error/NotBuilt.h"

Draw3DContext::~Draw3DContext() = default;

bool Draw3DContext::drawsIn3D() const
{
    QV_NOT_BUILT("Draw3DContext::drawsIn3D");
}

bool Draw3DContext::hasDevice() const
{
    QV_NOT_BUILT("Draw3DContext::hasDevice");
}

void Draw3DContext::drawLine3D(const Location3&, const Location3&)
{
    QV_NOT_BUILT("Draw3DContext::drawLine3D");
}

void Draw3DContext::drawPointList3D(const std::vector<Location3>&)
{
    QV_NOT_BUILT("Draw3DContext::drawPointList3D");
}

drawingContext* Draw3DContext::get2DContext() const
{
    QV_NOT_BUILT("Draw3DContext::get2DContext");
}
