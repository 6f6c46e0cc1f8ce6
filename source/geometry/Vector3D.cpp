#include "geometry/Vector3D.h"

#include <cmath>

namespace Vector3D
{
Location3 normalized(const Location3& v)
{
    // hypot keeps tiny and huge components from underflowing or overflowing.
    const double n = std::hypot(v.x, v.y, v.z);
    if (n == 0.0)
        return {0.0, 0.0, 0.0};
    return {v.x / n, v.y / n, v.z / n};
}

void setLength(Location3& v, double length)
{
    v = scale(normalized(v), length);
}
}
