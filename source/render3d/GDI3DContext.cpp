#include "render3d/GDI3DContext.h"

#include "error/NotBuilt.h"

GDI3DContext::GDI3DContext(drawingContext&)
{
    QV_NOT_BUILT("GDI3DContext::GDI3DContext");
}

GDI3DContext::~GDI3DContext() = default;
