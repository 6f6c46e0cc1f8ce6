// Vector helpers on Location3 triples read as vectors.
#pragma once

#include "geometry/Location3.h"

namespace Vector3D
{
// Exact equality of x, y and z.
inline bool equals(const Location3& a, const Location3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// The right-handed cross product a x b.
inline Location3 cross(const Location3& a, const Location3& b)
{
    return {a.y * b.z - b.y * a.z, a.z * b.x - a.x * b.z, b.y * a.x - a.y * b.x};
}
// a x b written into out (out may be a or b).
inline void crossInto(const Location3& a, Location3& out, const Location3& b)
{
    out = cross(a, b);
}
// v divided by its norm; the zero vector when the norm is exactly 0.
Location3 normalized(const Location3& v);
inline Location3 plus(const Location3& a, const Location3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Location3 minus(const Location3& a, const Location3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// The first point of a record of points minus b.
inline Location3 minus(const Location3* record, const Location3& b)
{
    return minus(*record, b);
}
inline Location3 scale(const Location3& v, double k)
{
    return {k * v.x, k * v.y, k * v.z};
}
inline double dot(const Location3& a, const Location3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double norm(const Location3& v)
{
    return v.length();
}
// v replaced by normalized(v) * length: a negative length reverses it, a
// zero vector stays zero.
void setLength(Location3& v, double length);
}
