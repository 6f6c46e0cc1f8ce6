// A 3D point, also used as a bare 3D vector wherever an operation takes it
// as one. A plain value with no virtual operations (stored inline in arrays
// and records); any triple of doubles is valid and no operation reports an
// error.
//
// Wherever an operation needs the unit vector of a vector, it is the vector
// divided by its length, or the zero vector when the length is exactly 0.
#pragma once

#include <cstdint>

#include "geometry/Location.h"

class baseIOStream;
class transform3;
class Direction3;
class Edge3D;

class Location3
{
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Location3() = default;
    Location3(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}
    Location3(const Location& location, double zValue) : x(location.x), y(location.y), z(zValue) {}

    // The point (x, y); z through the out-argument.
    Location split(double& zOut) const
    {
        zOut = z;
        return {x, y};
    }
    void assign(const Location3& other) { *this = other; }

    // Axis 0, 1, 2 give x, y, z; any other axis gives 0.
    double getCoord(int axis) const;
    // Axis 0, 1, 2 set x, y, z; any other axis changes nothing.
    void setCoord(int axis, double value);

    // In place: adds another Location3 taken as a vector.
    void translate(const Location3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
    }
    // In place: plus or minus the vector of a Direction3 (its stored
    // components times its stored length, normalized or not).
    void add(const Direction3& d);
    void subtract(const Direction3& d);

    // In place: through the 4 by 4 transform with the homogeneous divide.
    void applyTransform(const transform3& t);
    // In place: through the 3 by 3 part of the transform only.
    void applyRotation(const transform3& t);

    // In place, per axis: p = (p - c) * f + c.
    void scaleAbout(const Location3& centre, const Location3& factors);
    // In place, per axis: p = p * f; the centre is ignored (vectors have no position).
    void scaleVector(const Location3& centre, const Location3& factors);

    Location3 negated() const { return {-x, -y, -z}; }
    // No test for k = 0.
    Location3 dividedBy(double k) const { return {x / k, y / k, z / k}; }
    double length() const;
    // abs(dx) + abs(dy) + abs(dz).
    double manhattanDistance(const Location3& other) const;
    // In place, per axis: the larger (smaller) coordinate.
    void maxWith(const Location3& other);
    void minWith(const Location3& other);
    // nearlyEqual per axis with the factor k.
    bool nearlyEquals(double ox, double oy, double oz, uint32_t k) const;
    bool nearlyEquals(const Location3& other, uint32_t k) const { return nearlyEquals(other.x, other.y, other.z, k); }
    // abs(x) + abs(y) + abs(z) below DBL_EPSILON.
    bool isZero() const;
    // The length of (b - a) x (a - c) is below the tolerance.
    static bool areCollinear(const Location3& a, const Location3& b, const Location3& c, double tolerance);
    // A unit vector perpendicular to this vector (zero for the zero vector).
    Location3 perpendicular() const;
    // This vector less its component along the unit normal; unchanged when
    // abs(v . n) <= DBL_EPSILON.
    Location3 projectOntoPlane(const Location3& normal) const;
    // The same without the small-component test.
    Location3 projectOntoPlaneAlways(const Location3& normal) const;
    // In place: mirrored in the plane through the origin with the normal.
    void mirrorVector(const Location3& normal);
    // In place: this point mirrored in a plane given by a point and a normal.
    void mirrorInPlane(const Location3& planePoint, const Location3& normal);
    // In place: mirrored in a plane given as an Edge3D (vector = normal,
    // start = a point of the plane).
    void mirrorInPlane(const Edge3D& plane);
    // In place: rotated by angle radians about an axis through the origin.
    void rotateAbout(const Location3& axis, double angle);
    // unit(vector) . (to - from).
    static double distanceAlong(const Location3& vector, const Location3& from, const Location3& to);
    // Exchanges two points (nothing when both are the same object).
    static void swap(Location3& a, Location3& b)
    {
        if (&a == &b)
            return;
        const Location3 kept = a;
        a = b;
        b = kept;
    }

    // ---- vector helpers -----------------------------------------------------
    double dot(const Location3& other) const { return x * other.x + y * other.y + z * other.z; }
    Location3 cross(const Location3& other) const
    {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
    }
    // The unit vector; the zero vector stays zero.
    Location3 unitVector() const;
    Location3 operator+(const Location3& other) const { return {x + other.x, y + other.y, z + other.z}; }
    Location3 operator-(const Location3& other) const { return {x - other.x, y - other.y, z - other.z}; }
    Location3 operator*(double k) const { return {x * k, y * k, z * k}; }

    bool operator==(const Location3& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const Location3& other) const { return !(*this == other); }

    // x, y, z as 8-byte doubles, no version cut.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
};

// abs(dx) + abs(dy) + abs(dz), the free form.
double manhattanDistance(const Location3& a, const Location3& b);

// Makes three axis vectors a right-handed orthonormal frame in place. A
// non-zero first axis keeps its direction; b is turned into the plane of a
// and b, perpendicular to a; c = a x b. Zero axes are filled in.
void orthonormalizeFrame(Location3& a, Location3& b, Location3& c);

// The single-precision point of old files: readers create one, call its
// reader and copy the coordinates out. Never written.
class location3f_v11 : public Location3
{
public:
    location3f_v11() = default;

    // x, y, z as 4-byte floats, each widened to double.
    virtual void read(baseIOStream& stream);
};
