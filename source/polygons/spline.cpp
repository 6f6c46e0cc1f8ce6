#include "polygons/spline.h"

#include "error/NotBuilt.h"

spline::spline(const spline&, polyLineS2*)
{
    QV_NOT_BUILT("spline::spline");
}

spline::~spline() = default;

baseIOStream& spline::read(baseIOStream&)
{
    QV_NOT_BUILT("spline::read");
}

baseIOStream& spline::write(baseIOStream&) const
{
    QV_NOT_BUILT("spline::write");
}
