// A point that lives on a surface: the snapping code keeps the surface it
// snaps to together with the snapped point, known either as a 3D location or
// as a point of the surface's parameter space, and converts between the two
// on demand through the surface.
//
// The three members are each either set or unset. A requirement that a
// member be set is a condition check named after the member ("mSurface",
// "mParametric", "m3DLoc"); an unset member throws the run-time error of a
// failed condition check.
#pragma once

#include <memory>
#include <optional>

#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "images/ShapeSurface.h"

class PointOnSurface
{
public:
    // Nothing set.
    PointOnSurface() = default;
    // A copy of the surface and the model-space point.
    PointOnSurface(const ShapeSurface& surface, const Location3& point);
    // A copy of the surface and the parameter point.
    PointOnSurface(const ShapeSurface& surface, const Location& parametric);
    // Copies hold their own copy of the surface.
    PointOnSurface(const PointOnSurface& other);
    PointOnSurface& operator=(const PointOnSurface& other);
    PointOnSurface(PointOnSurface&& other) noexcept = default;
    PointOnSurface& operator=(PointOnSurface&& other) noexcept = default;
    ~PointOnSurface();

    // The surface; mSurface must be set.
    const ShapeSurface& getSurface() const;
    // The parameter point of m3DLoc on the surface; mSurface and m3DLoc must
    // be set. mParametric is neither read nor written.
    void getParametric(Location& out) const;
    // The 3D point of mParametric on the surface; mSurface and mParametric
    // must be set. m3DLoc is neither read nor written.
    void get3D(Location3& out) const;

    // The cached accessors of the snapping code: the stored member when it
    // is set, otherwise computed as above and stored.
    const Location& getParametricCached();
    const Location3& get3DCached();

    bool hasSurface() const { return mSurface != nullptr; }
    void setSurface(const ShapeSurface& surface) { mSurface = surface.copy(); }
    void clearSurface() { mSurface.reset(); }

    std::unique_ptr<ShapeSurface> mSurface;
    std::optional<Location> mParametric;
    std::optional<Location3> m3DLoc;
};
