// A surface with a 2D parameter space: a plane, a cylinder or a general
// surface with a parameter mapping.
//
// The surfaces belong to the image and shape module. Until that module is
// in place this is the interface that the geometry code relies on: mapping
// between the parameter space and model space. The real surfaces derive
// from it.
#pragma once

#include <memory>

#include "geometry/Location.h"
#include "geometry/Location3.h"

class ShapeSurface
{
public:
    virtual ~ShapeSurface() = default;

    // The 3D point of the surface at a 2D parameter point (through the
    // surface's parameter mapping).
    virtual Location3 pointAt(const Location& uv) const = 0;
    // The 2D parameter point of a 3D point on the surface (projection onto
    // the surface, then the inverse parameter mapping).
    virtual Location parameterOf(const Location3& point) const = 0;
    // A copy of the surface.
    virtual std::unique_ptr<ShapeSurface> copy() const = 0;

protected:
    ShapeSurface() = default;
    ShapeSurface(const ShapeSurface&) = default;
    ShapeSurface& operator=(const ShapeSurface&) = default;
};
