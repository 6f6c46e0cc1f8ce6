#include "geometry/Location3.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometry/Direction3.h"
#include "geometry/NumericHelpers.h"
#include "geometry/Segment3D.h"
#include "geometry/transform3.h"
#include "objectmodel/baseIOStream.h"

double Location3::getCoord(int axis) const
{
    switch (axis) {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    default:
        return 0.0;
    }
}

void Location3::setCoord(int axis, double value)
{
    switch (axis) {
    case 0:
        x = value;
        break;
    case 1:
        y = value;
        break;
    case 2:
        z = value;
        break;
    default:
        break;
    }
}

void Location3::add(const Direction3& d)
{
    x += d.x * d.length;
    y += d.y * d.length;
    z += d.z * d.length;
}

void Location3::subtract(const Direction3& d)
{
    x -= d.x * d.length;
    y -= d.y * d.length;
    z -= d.z * d.length;
}

void Location3::applyTransform(const transform3& t)
{
    *this = t.transformPoint(*this);
}

void Location3::applyRotation(const transform3& t)
{
    *this = t.transformVector(*this);
}

void Location3::scaleAbout(const Location3& centre, const Location3& factors)
{
    x = (x - centre.x) * factors.x + centre.x;
    y = (y - centre.y) * factors.y + centre.y;
    z = (z - centre.z) * factors.z + centre.z;
}

void Location3::scaleVector(const Location3& /*centre*/, const Location3& factors)
{
    x *= factors.x;
    y *= factors.y;
    z *= factors.z;
}

double Location3::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

double Location3::manhattanDistance(const Location3& other) const
{
    return std::fabs(other.x - x) + std::fabs(other.y - y) + std::fabs(other.z - z);
}

double manhattanDistance(const Location3& a, const Location3& b)
{
    return a.manhattanDistance(b);
}

void Location3::maxWith(const Location3& other)
{
    x = std::max(x, other.x);
    y = std::max(y, other.y);
    z = std::max(z, other.z);
}

void Location3::minWith(const Location3& other)
{
    x = std::min(x, other.x);
    y = std::min(y, other.y);
    z = std::min(z, other.z);
}

bool Location3::nearlyEquals(double ox, double oy, double oz, uint32_t k) const
{
    const double factor = static_cast<double>(k);
    return nearlyEqual(x, ox, factor) && nearlyEqual(y, oy, factor) && nearlyEqual(z, oz, factor);
}

bool Location3::isZero() const
{
    return nearlyEqual(std::fabs(x) + std::fabs(y) + std::fabs(z), 0.0, 1.0);
}

bool Location3::areCollinear(const Location3& a, const Location3& b, const Location3& c, double tolerance)
{
    return (b - a).cross(a - c).length() < tolerance;
}

Location3 Location3::unitVector() const
{
    const double l = length();
    if (l == 0.0)
        return {};
    return {x / l, y / l, z / l};
}

Location3 Location3::perpendicular() const
{
    const Location3 u = unitVector();
    if (nearlyEqual(std::fabs(u.x), 1.0, 1.0))
        return u.cross({0.0, 1.0, 0.0}).unitVector();
    return u.cross({1.0, 0.0, 0.0}).unitVector();
}

Location3 Location3::projectOntoPlane(const Location3& normal) const
{
    const Location3 n = normal.unitVector();
    const double d = dot(n);
    if (std::fabs(d) <= DBL_EPSILON)
        return *this;
    return *this - n * d;
}

Location3 Location3::projectOntoPlaneAlways(const Location3& normal) const
{
    const Location3 n = normal.unitVector();
    return *this - n * dot(n);
}

void Location3::mirrorVector(const Location3& normal)
{
    const Location3 n = normal.unitVector();
    *this = *this - n * (2.0 * dot(n));
}

void Location3::mirrorInPlane(const Location3& planePoint, const Location3& normal)
{
    const Location3 n = normal.unitVector();
    const Location3 q = *this - planePoint;
    const Location3 proj = n * q.dot(n);
    const Location3 perp = q - proj;
    *this = planePoint - proj + perp;
}

void Location3::mirrorInPlane(const Edge3D& plane)
{
    mirrorInPlane(plane.start, plane.delta);
}

void Location3::rotateAbout(const Location3& axis, double angle)
{
    const Location3 n = axis.unitVector();
    const Location3 proj = n * dot(n);
    const Location3 perp = *this - proj;
    *this = proj + perp * std::cos(angle) + n.cross(*this) * std::sin(angle);
}

double Location3::distanceAlong(const Location3& vector, const Location3& from, const Location3& to)
{
    return vector.unitVector().dot(to - from);
}

namespace {

// v less its component along the unit vector u; the zero vector when what
// is left is only rounding noise (v parallel to u).
Location3 withoutComponent(const Location3& v, const Location3& u)
{
    const Location3 rest = v - u * v.dot(u);
    if (rest.length() <= 1e-12 * v.length())
        return {};
    return rest;
}

// A right-handed orthonormal frame built from whichever of the given axes
// are usable, in the order a, b, c: used when the general construction
// collapses (zero or parallel axes).
void completeFrame(const Location3& a0, const Location3& b0, const Location3& c0, Location3& a, Location3& b,
                   Location3& c)
{
    if (!a0.isZero()) {
        a = a0.unitVector();
        b = withoutComponent(b0, a);
        if (b.isZero()) {
            const Location3 cRest = c0.isZero() ? Location3() : withoutComponent(c0, a);
            b = cRest.isZero() ? a.perpendicular() : cRest.cross(a);
        }
        b = b.unitVector();
        c = a.cross(b).unitVector();
    } else if (!b0.isZero()) {
        b = b0.unitVector();
        c = c0.isZero() ? Location3() : withoutComponent(c0, b);
        c = c.isZero() ? b.perpendicular() : c.unitVector();
        a = b.cross(c).unitVector();
    } else {
        c = c0.unitVector();
        a = Location3(0.0, 1.0, 0.0).cross(c);
        if (a.isZero())
            a = c.cross(Location3(0.0, 0.0, 1.0));
        a = a.unitVector();
        b = c.cross(a).unitVector();
    }
}

} // namespace

void orthonormalizeFrame(Location3& a, Location3& b, Location3& c)
{
    const Location3 a0 = a, b0 = b, c0 = c;
    const bool aZero = a.isZero();
    const bool bZero = b.isZero();
    const bool cZero = c.isZero();
    if (aZero && bZero && cZero) {
        a = {1.0, 0.0, 0.0};
        b = {0.0, 1.0, 0.0};
        c = {0.0, 0.0, 1.0};
    }
    if (cZero)
        c = {0.0, 0.0, 1.0};
    if (bZero)
        b = c.cross(a);
    if (aZero)
        a = b.cross(c);
    c = a.cross(b);
    if (bZero)
        b = {0.0, 1.0, 0.0};
    if (aZero)
        a = b.cross(c);
    b = c.cross(a);
    if (aZero)
        a = b.cross(c);
    a = a.unitVector();
    b = b.unitVector();
    c = c.unitVector();
    // Parallel axes, or a lone axis the steps above cannot turn around,
    // leave a zero axis: build the frame from the usable input axes instead
    // of handing back a broken one.
    if (a.isZero() || b.isZero() || c.isZero())
        completeFrame(a0, b0, c0, a, b, c);
}

void Location3::read(baseIOStream& stream)
{
    stream.readValue(x);
    stream.readValue(y);
    stream.readValue(z);
}

void Location3::write(baseIOStream& stream) const
{
    stream.writeValue(x);
    stream.writeValue(y);
    stream.writeValue(z);
}

void location3f_v11::read(baseIOStream& stream)
{
    float value = 0.0f;
    stream.readValue(value);
    x = value;
    stream.readValue(value);
    y = value;
    stream.readValue(value);
    z = value;
}
