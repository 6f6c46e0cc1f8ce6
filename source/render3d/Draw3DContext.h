// A context that 3D geometry is drawn into: the OpenGL context of a 3D
// view, or a context that projects onto a 2D drawing context.
#pragma once

#include <vector>

#include "geometry/Location3.h"

class drawingContext;

class Draw3DContext
{
public:
    virtual ~Draw3DContext();
    // Whether the context draws in 3D (false for contexts that draw through
    // a 2D drawing context).
    virtual bool drawsIn3D() const;
    // Whether the context draws on a device with integer coordinates.
    virtual bool hasDevice() const;
    virtual void drawLine3D(const Location3& from, const Location3& to);
    virtual void drawPointList3D(const std::vector<Location3>& points);
    // The 2D drawing context of a context that does not draw in 3D.
    virtual drawingContext* get2DContext() const;
};
