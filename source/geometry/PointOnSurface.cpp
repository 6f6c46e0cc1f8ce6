#include "geometry/PointOnSurface.h"

#include "error/Checks.h"

namespace
{
void require(bool isSet, const char* memberName, int32_t line)
{
    const ConditionCheck check(&isSet, memberName, __FILE__, line);
    if (check.failed)
        throwConditionFailed(check);
}
}

PointOnSurface::PointOnSurface(const ShapeSurface& surface, const Location3& point)
    : mSurface(surface.copy()), m3DLoc(point)
{
}

PointOnSurface::PointOnSurface(const ShapeSurface& surface, const Location& parametric)
    : mSurface(surface.copy()), mParametric(parametric)
{
}

PointOnSurface::PointOnSurface(const PointOnSurface& other)
    : mSurface(other.mSurface ? other.mSurface->copy() : nullptr),
      mParametric(other.mParametric),
      m3DLoc(other.m3DLoc)
{
}

PointOnSurface& PointOnSurface::operator=(const PointOnSurface& other)
{
    if (this != &other) {
        mSurface = other.mSurface ? other.mSurface->copy() : nullptr;
        mParametric = other.mParametric;
        m3DLoc = other.m3DLoc;
    }
    return *this;
}

PointOnSurface::~PointOnSurface() = default;

const ShapeSurface& PointOnSurface::getSurface() const
{
    require(mSurface != nullptr, "mSurface", __LINE__);
    return *mSurface;
}

void PointOnSurface::getParametric(Location& out) const
{
    require(mSurface != nullptr, "mSurface", __LINE__);
    require(m3DLoc.has_value(), "m3DLoc", __LINE__);
    out = mSurface->parameterOf(*m3DLoc);
}

void PointOnSurface::get3D(Location3& out) const
{
    require(mSurface != nullptr, "mSurface", __LINE__);
    require(mParametric.has_value(), "mParametric", __LINE__);
    out = mSurface->pointAt(*mParametric);
}

const Location& PointOnSurface::getParametricCached()
{
    if (!mParametric) {
        Location computed;
        getParametric(computed);
        mParametric = computed;
    }
    return *mParametric;
}

const Location3& PointOnSurface::get3DCached()
{
    if (!m3DLoc) {
        Location3 computed;
        get3D(computed);
        m3DLoc = computed;
    }
    return *m3DLoc;
}
