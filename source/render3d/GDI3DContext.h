// A 3D drawing context that draws through a 2D drawing context's device:
// the pattern engine fills 2D areas through it.
#pragma once

#include "render3d/Draw3DContext.h"

class drawingContext;

class GDI3DContext : public Draw3DContext
{
public:
    explicit GDI3DContext(drawingContext& context);
    ~GDI3DContext() override;
    GDI3DContext(const GDI3DContext&) = delete;
    GDI3DContext& operator=(const GDI3DContext&) = delete;
};
