// A 3D vector kept as components, a length and a normalized flag.
//
// The represented vector is (x, y, z) * length in both states. A value that
// is not normalized usually has length 1 and arbitrary components (sums,
// differences and from-points values have that form); normalizing moves the
// magnitude into the length. Several operations normalize their operand in
// place first when its flag is false, and callers rely on later reads of
// that operand seeing the normalized form.
#pragma once

#include "geometry/Direction2D.h"
#include "geometry/Location3.h"

class baseIOStream;

class Direction3
{
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double length = 0.0;
    bool normalized = false;

    Direction3() = default;
    Direction3(double xValue, double yValue, double zValue, double lengthValue, bool normalizedFlag)
        : x(xValue), y(yValue), z(zValue), length(lengthValue), normalized(normalizedFlag)
    {
    }

    double vGetlength() const { return length; }
    bool getNormalized() const { return normalized; }
    // The stored components (not times the length).
    Location3 components() const { return {x, y, z}; }
    // The represented vector (components times the length).
    Location3 vector() const { return {x * length, y * length, z * length}; }

    // Moves the magnitude into the length: nothing when the length is
    // exactly 0; a zero component vector gets length 0 and keeps its flag.
    void normalize();
    // Normalizes this in place when needed; returns the unit copy (length 1).
    Direction3 unit();
    // The unit copy; this is left untouched.
    Direction3 getUnit() const;
    // Normalizes in place when needed, then sets the length (a negative
    // value is stored as it is).
    void setLength(double value);
    // Normalized flag set; the direction reversed for k <= 0. Meant for a
    // unit copy.
    Direction3 scaled(double k) const;
    // (b - a, length 1, not normalized).
    static Direction3 fromPoints(const Location3& a, const Location3& b);
    // (v, length 1), then normalized.
    static Direction3 fromLocation3(const Location3& v);
    // (-x, -y, -z, length), then normalized.
    Direction3 reversed() const;
    // In place: components and length negated (the vector is unchanged).
    void negateAll();
    // Normalizes both operands in place when needed; the cosine of the angle.
    double dotUnit(Direction3& other);
    // The dot product of two directions taken by value: normalising them
    // does not touch the caller's values.
    static double dotOfCopies(Direction3 a, Direction3 b) { return a.dotUnit(b); }
    // Normalizes in place when needed; unit . (to - from).
    double distanceAlong(const Location3& from, const Location3& to);
    // The vectors a + b and a - b (length 1, not normalized).
    static Direction3 sum(const Direction3& a, const Direction3& b);
    static Direction3 difference(const Direction3& a, const Direction3& b);
    // Normalizes this in place when needed; the part of p - q perpendicular
    // to this direction (length 1, not normalized).
    Direction3 perpendicularComponent(const Location3& p, const Location3& q);
    // This vector less its projection on other; other is normalized in place
    // when needed.
    Direction3 perpendicularTo(Direction3& other) const;
    // The cross product of the stored components, normalized, with length
    // |c| * other.length * length; the zero vector with length 0 when |c| is 0.
    Direction3 cross(const Direction3& other) const;
    // This vector rotated about the axis direction by angle radians (length
    // 1, not normalized).
    Direction3 rotate(const Direction3& axis, double angle) const;
    // The plan projection (with the invariants of Direction2D).
    Direction2D toDirection2D() const;
    // The run d plus a vertical rise.
    static Direction3 fromPlanAndRise(const Direction2D& d, double rise);

    bool operator==(const Direction3& other) const
    {
        return x == other.x && y == other.y && z == other.z && length == other.length &&
               normalized == other.normalized;
    }
    bool operator!=(const Direction3& other) const { return !(*this == other); }

    // Above version 1413: x, y, z, length as 8-byte doubles; otherwise (after
    // 4 skipped bytes below version 300) as 4-byte floats; then the flag byte.
    void read(baseIOStream& stream);
    // The current form: four 8-byte doubles and the flag byte (33 bytes).
    void write(baseIOStream& stream) const;
};
