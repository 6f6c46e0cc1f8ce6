// An axis-aligned 3D box: a minimum and a maximum per axis, a mode and two
// option flags that are passed on to the extent operations of the objects.
//
// An empty range has minimum +DBL_MAX and maximum -DBL_MAX, so that the
// first point added sets both.
#pragma once

#include <cfloat>
#include <cstdint>

#include "geometry/Location.h"
#include "geometry/Location3.h"

class DoubleRect;
class Segment2D;
class TwoThreeTrans;

// Whether the angle (radians) lies in the arc from start to end: the angle
// is moved down by whole turns while it is above the end, then up while it
// is below the start, and must then be at most the end. Angles that are not
// finite lie in no arc.
bool angleInArc(double start, double end, double angle);

class BoundingBox3D
{
public:
    // Modes: 0 and 1 are plan extents (x and y count), 2 a 3D extent.
    enum : int32_t
    {
        planMode = 0,
        planTransformMode = 1,
        spatialMode = 2,
    };

    // Empty, mode 0, first option set, second option clear.
    BoundingBox3D() = default;

    // All three ranges empty; the mode and options stored.
    void setEmpty(int32_t modeValue = planMode, bool firstOption = true, bool secondOption = false);
    // In mode 2 no bound may hold its empty value; in the other modes only
    // the x and y bounds are looked at.
    bool isValid() const;
    // Same mode and all six bounds equal (the options are not compared).
    bool equals(const BoundingBox3D& other) const;
    // Touching boxes overlap.
    bool overlaps2D(const BoundingBox3D& other) const;
    bool overlaps(const BoundingBox3D& other) const;
    // Every minimum - d, every maximum + d.
    void inflate(double d);
    void translate(const Location3& v);

    bool getFlag2() const { return flag2; }
    bool getFlag3() const { return flag3; }
    void setFlag3(bool value) { flag3 = value; }

    // Extends the x and y ranges (z untouched).
    void addPoint2D(double x, double y);
    void addPoint2D(const Location& point) { addPoint2D(point.x, point.y); }
    // Extends all three ranges.
    void addPoint(const Location3& point);
    // The union of the six bounds (mode and options unchanged).
    void addBox(const BoundingBox3D& other);

    // Both end points of the segment, in x and y.
    void addSegment2D(const Segment2D& segment);
    // The two end points of the arc and each axis extreme of its circle (at
    // pi/2, pi, 3pi/2 and 2pi) that lies in the arc, in x and y.
    void addArc2D(double startAngle, double endAngle, const Location& centre, double radius);
    // The four axis extremes of the circle (the radius taken as its absolute
    // value), in x and y.
    void addCircle2D(const Location& centre, double radius);
    // The device rectangle (left = x minimum, top = y minimum, right = x
    // maximum, bottom = y maximum) that covers the box in the view; an empty
    // box leaves it as it was. Without the inclusive-edge flag the maxima
    // grow by 1.
    void projectToView(DoubleRect& out, const TwoThreeTrans& view) const;

    // (x min, y min, z min), (x max, y min, z min), (x min, y max, z min),
    // (x max, y max, z min), then the same four with z max.
    void getCorners(Location3 corners[8]) const;

    Location3 minimum() const { return {minX, minY, minZ}; }
    Location3 maximum() const { return {maxX, maxY, maxZ}; }

    double minX = DBL_MAX;
    double maxX = -DBL_MAX;
    double minY = DBL_MAX;
    double maxY = -DBL_MAX;
    double minZ = DBL_MAX;
    double maxZ = -DBL_MAX;
    int32_t mode = planMode;
    bool flag2 = true;
    bool flag3 = false;
};
