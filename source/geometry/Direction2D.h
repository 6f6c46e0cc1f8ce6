// A 2D vector kept as a unit direction and a length.
//
// Invariants kept by every constructor, setter and arithmetic operation:
// the length is never negative (a negative length is stored as its absolute
// value with the direction reversed), and the zero vector is the direction
// (0, 1) with length 0. setAngle and rotate change only the unit part, and
// assignRaw stores the three values as they are.
#pragma once

#include <cstdint>

#include "geometry/Location.h"

class baseIOStream;

class Direction2D
{
public:
    double x = 0.0;
    double y = 1.0;
    double length = 0.0;

    // The zero vector: (0, 1) with length 0.
    Direction2D() = default;
    // From point a to point b.
    Direction2D(const Location& a, const Location& b);
    // From a vector (dx, dy).
    Direction2D(double dx, double dy);
    // Unit part and length as given, except that a negative length is stored
    // as its absolute value with the unit part reversed.
    Direction2D(double unitX, double unitY, double lengthValue);

    // The direction of a - b, that is Direction2D(b, a).
    static Direction2D fromPoints(const Location& a, const Location& b);

    // The three values stored exactly as given (no sign repair).
    void assignRaw(double unitX, double unitY, double lengthValue)
    {
        x = unitX;
        y = unitY;
        length = lengthValue;
    }

    // A negative value is stored as its absolute value with the direction reversed.
    void setLength(double value);
    // x = cos, y = sin; the length is not touched.
    void setAngle(double radians);
    // The angle brought into [0, 360) first; then a negative length is repaired.
    void setAngleDegrees(double degrees);

    // ---- queries on the unit part ------------------------------------------
    double atan2() const;
    // In [0, 360).
    double angleDegrees() const;
    double cross(const Direction2D& other) const { return x * other.y - y * other.x; }
    double dot(const Direction2D& other) const { return x * other.x + y * other.y; }
    // cross / dot; 0 when the dot product is exactly 0.
    double tanAngleTo(const Direction2D& other) const;
    // abs(cross) < tolerance; opposite directions count as parallel.
    bool isParallel(const Direction2D& other, double tolerance) const;
    // Parallel and pointing the same way.
    bool isSameDirection(const Direction2D& other, double tolerance) const;
    // other is this turned by -90 or +90 degrees, within the tolerance.
    bool isPerpendicular(const Direction2D& other, double tolerance) const;
    // The signed code of the matching standard angle (tolerance 0.0001), 0 when none.
    int16_t standardAngleCode() const;
    // The component of v along this unit direction, with a non-negative length.
    Direction2D componentAlong(const Direction2D& v) const;

    // ---- arithmetic ---------------------------------------------------------
    // The vector times k, with a non-negative stored length; a factor of
    // exactly 0 gives length 0 with the direction reversed.
    Direction2D scaled(double k) const;
    // d scaled by k, with the factor written first.
    static Direction2D times(double k, const Direction2D& d) { return d.scaled(k); }
    // scaled(1 / k); no test for k = 0.
    Direction2D divided(double k) const { return scaled(1.0 / k); }
    // In place: a factor that is not greater than 0 (NaN included) reverses
    // the direction and is negated; then length = k * length.
    void scaleBy(double k);
    // The opposite vector with the same length.
    Direction2D reversed() const;
    // a + b and a - b as vectors.
    static Direction2D sum(const Direction2D& a, const Direction2D& b);
    static Direction2D difference(const Direction2D& a, const Direction2D& b);
    // In place, counter-clockwise; the length is not touched.
    void rotate(double radians);
    void rotateDegrees(double degrees);
    // In place: mirrored about a unit axis direction.
    void reflectAbout(const Direction2D& axis);

    // The represented vector components.
    double dx() const { return x * length; }
    double dy() const { return y * length; }

    bool operator==(const Direction2D& other) const
    {
        return x == other.x && y == other.y && length == other.length;
    }
    bool operator!=(const Direction2D& other) const { return !(*this == other); }

    // Version cuts: 4 bytes skipped below 300, 2 bytes after the values
    // below 916; a NaN length reads as 1, a negative one is repaired.
    void read(baseIOStream& stream);
    // x, y, length as 8-byte doubles.
    void write(baseIOStream& stream) const;
};

// Writes three 8-byte doubles: the shared writer of Direction2D and of each
// half of Edge3D.
void writeThreeDoubles(baseIOStream& stream, double a, double b, double c);
