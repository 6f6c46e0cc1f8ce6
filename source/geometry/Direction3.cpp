#include "geometry/Direction3.h"

#include <cmath>

#include "objectmodel/baseIOStream.h"

void Direction3::normalize()
{
    if (length == 0.0)
        return;
    const double squared = x * x + y * y + z * z;
    if (squared > 0.0) {
        const double n = std::sqrt(squared);
        const double inverse = 1.0 / n;
        x *= inverse;
        y *= inverse;
        z *= inverse;
        length = n * length;
        normalized = true;
    } else {
        length = 0.0;
    }
}

Direction3 Direction3::unit()
{
    if (!normalized)
        normalize();
    return {x, y, z, 1.0, true};
}

Direction3 Direction3::getUnit() const
{
    Direction3 copy = *this;
    return copy.unit();
}

void Direction3::setLength(double value)
{
    if (!normalized)
        normalize();
    length = value;
}

Direction3 Direction3::scaled(double k) const
{
    if (k > 0.0)
        return {x, y, z, k * length, true};
    return {-x, -y, -z, -(k * length), true};
}

Direction3 Direction3::fromPoints(const Location3& a, const Location3& b)
{
    return {b.x - a.x, b.y - a.y, b.z - a.z, 1.0, false};
}

Direction3 Direction3::fromLocation3(const Location3& v)
{
    Direction3 result(v.x, v.y, v.z, 1.0, false);
    result.normalize();
    return result;
}

Direction3 Direction3::reversed() const
{
    Direction3 result(-x, -y, -z, length, normalized);
    result.normalize();
    return result;
}

void Direction3::negateAll()
{
    x = -x;
    y = -y;
    z = -z;
    length = -length;
}

double Direction3::dotUnit(Direction3& other)
{
    if (!normalized)
        normalize();
    if (!other.normalized)
        other.normalize();
    return x * other.x + y * other.y + z * other.z;
}

double Direction3::distanceAlong(const Location3& from, const Location3& to)
{
    if (!normalized)
        normalize();
    return x * (to.x - from.x) + y * (to.y - from.y) + z * (to.z - from.z);
}

Direction3 Direction3::sum(const Direction3& a, const Direction3& b)
{
    return {a.x * a.length + b.x * b.length, a.y * a.length + b.y * b.length, a.z * a.length + b.z * b.length,
            1.0, false};
}

Direction3 Direction3::difference(const Direction3& a, const Direction3& b)
{
    return {a.x * a.length - b.x * b.length, a.y * a.length - b.y * b.length, a.z * a.length - b.z * b.length,
            1.0, false};
}

Direction3 Direction3::perpendicularComponent(const Location3& p, const Location3& q)
{
    if (!normalized)
        normalize();
    const Location3 d = p - q;
    const Location3 u = components();
    const Location3 r = d - u * d.dot(u);
    return {r.x, r.y, r.z, 1.0, false};
}

Direction3 Direction3::perpendicularTo(Direction3& other) const
{
    const Direction3 u = other.unit();
    const double along = (x * u.x + y * u.y + z * u.z) * length;
    return difference(*this, u.scaled(along));
}

Direction3 Direction3::cross(const Direction3& other) const
{
    const Location3 c = components().cross(other.components());
    const double r = c.length();
    if (r == 0.0)
        return {0.0, 0.0, 0.0, 0.0, true};
    return {c.x / r, c.y / r, c.z / r, r * other.length * length, true};
}

Direction3 Direction3::rotate(const Direction3& axis, double angle) const
{
    const Location3 u = axis.getUnit().components();
    const Location3 v = vector();
    const Location3 p = u * v.dot(u);
    const Location3 s = v - p;
    const Location3 r = p + s * std::cos(angle) + u.cross(v) * std::sin(angle);
    return {r.x, r.y, r.z, 1.0, false};
}

Direction2D Direction3::toDirection2D() const
{
    Direction2D result;
    if (std::fabs(z) < 0.00001 && normalized) {
        result.assignRaw(x, y, length);
    } else {
        const double planar = x * x + y * y;
        if (planar > 0.00001) {
            const double c = std::sqrt(planar);
            result.assignRaw(x / c, y / c, c * length);
        } else {
            return Direction2D();
        }
    }
    result.setLength(result.length); // a negative length reverses the direction
    return result;
}

Direction3 Direction3::fromPlanAndRise(const Direction2D& d, double rise)
{
    if (std::fabs(rise) <= 0.000001)
        return {d.x, d.y, 0.0, d.length, true};
    if (d.length > 0.00001)
        return {d.x, d.y, rise / d.length, d.length, false};
    if (rise > 0.0)
        return {0.0, 0.0, 1.0, rise, true};
    return {0.0, 0.0, -1.0, -rise, true};
}

void Direction3::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version > 1413) {
        stream.readValue(x);
        stream.readValue(y);
        stream.readValue(z);
        stream.readValue(length);
    } else {
        if (version < 300)
            stream.skip(4);
        float value = 0.0f;
        stream.readValue(value);
        x = value;
        stream.readValue(value);
        y = value;
        stream.readValue(value);
        z = value;
        stream.readValue(value);
        length = value;
    }
    uint8_t flag = 0;
    stream.readValue(flag);
    normalized = flag != 0;
}

void Direction3::write(baseIOStream& stream) const
{
    stream.writeValue(x);
    stream.writeValue(y);
    stream.writeValue(z);
    stream.writeValue(length);
    stream.writeValue(static_cast<uint8_t>(normalized ? 1 : 0));
}
