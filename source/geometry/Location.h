// A 2D point of the plan, in model units.
//
// A plain copyable value: any pair of doubles is a valid point. No operation
// allocates or reports an error. The point also serves as a bare 2D vector
// where an operation says so.
#pragma once

#include <vector>

class baseIOStream;
class transform;
class Direction2D;
class Segment2D;

class Location
{
public:
    double x = 0.0;
    double y = 0.0;

    Location() = default;
    Location(double xValue, double yValue) : x(xValue), y(yValue) {}

    // Exact comparison of both coordinates.
    bool equals(const Location& other) const { return x == other.x && y == other.y; }
    bool operator==(const Location& other) const { return equals(other); }
    bool operator!=(const Location& other) const { return !equals(other); }
    // nearlyEqual on each coordinate with the factor k (units of the last place).
    bool nearlyEquals(const Location& other, double k) const;

    // Euclidean distance; exactly 0 when the squared sum is not positive.
    double distance(const Location& other) const;

    void translate(double dx, double dy)
    {
        x += dx;
        y += dy;
    }
    // Adds another point taken as a vector.
    void offsetBy(const Location& v)
    {
        x += v.x;
        y += v.y;
    }
    void setX(double value) { x = value; }
    void setY(double value) { y = value; }

    // In place: the point mapped through a 2D transform.
    void applyTransform(const transform& t);

    Location midpoint(const Location& other) const { return {(other.x + x) * 0.5, (other.y + y) * 0.5}; }
    // The mirror image of other through this point.
    Location reflectThrough(const Location& other) const { return {2.0 * x - other.x, 2.0 * y - other.y}; }
    // In place: scaled about the centre by sx and sy; sy exactly 0 means
    // uniform scaling by sx.
    void scaleAbout(const Location& centre, double sx, double sy);
    // In place: mirrored across the infinite line of a segment (its unit
    // direction is used, its length is not).
    void reflectAcross(const Segment2D& segment);
    // Strictly right of the directed line of the segment; on the line is false.
    bool isRightOf(const Segment2D& segment) const;

    // r = (x0, y0, x1, y1): x0 <= x <= x1 and y0 <= y <= y1, bounds inclusive.
    bool isInRect(const double r[4]) const;
    // r = (left, top, right, bottom): left <= x <= right and bottom <= y <= top.
    bool isInTopBottomRect(const double r[4]) const;

    // The element nearest to this point; ties keep the earlier element. An
    // empty sequence gives a process-wide (0, 0) that never changes.
    const Location& nearestOf(const std::vector<Location>& points) const;

    // In place: plus or minus the vector of a direction (unit times length).
    void add(const Direction2D& d);
    void subtract(const Direction2D& d);
    // The same as new points.
    Location plus(const Direction2D& d) const;
    Location minus(const Direction2D& d) const;

    // The point taken as a vector: unit direction and length; the zero
    // vector gives the direction (0, 1) with length 0.
    Direction2D asDirection2D() const;

    // Below version 300 four bytes precede the two doubles.
    void read(baseIOStream& stream);
    // x, y as 8-byte doubles.
    void write(baseIOStream& stream) const;
};

// Direction2D is used together with Location almost everywhere.
#include "geometry/Direction2D.h"
