// The 3D line values of the 3D code (roofs, framing, extrusions, 3D
// polylines, faces and the 3D views):
//
//  - Segment3D: a directed segment kept as a Direction3 and an origin, the
//    3D counterpart of Segment2D;
//  - Edge3D: a vector and a start point, used both as a segment (from the
//    start to start + vector) and as a plane (the vector is the normal, the
//    start a point of the plane);
//  - LineSegment3D: a segment kept as its two end points, the edge value of
//    3D polylines.
//
// All are plain copyable values. Degenerate input gives documented sentinel
// results (the origin or start with the parallel flag set, (0, 0, 0) for
// parallel lines, six zeros for parallel planes, a null face for a zero
// normal); nothing throws.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/Direction3.h"
#include "geometry/Location3.h"
#include "geometry/Segment2D.h"

class baseIOStream;
class transform3;
class BoundingBox3D;
class Face;

// ---------------------------------------------------------------------------
// Edge3D
// ---------------------------------------------------------------------------

class Edge3D
{
public:
    // Six zeros.
    Edge3D() = default;
    Edge3D(const Location3& deltaValue, const Location3& startValue) : delta(deltaValue), start(startValue) {}
    Edge3D(const Edge3D& other) = default;
    Edge3D& operator=(const Edge3D& other)
    {
        if (this != &other) {
            delta = other.delta;
            start = other.start;
        }
        return *this;
    }

    // The edge from start to end.
    static Edge3D fromPoints(const Location3& startPoint, const Location3& endPoint)
    {
        return Edge3D(endPoint - startPoint, startPoint);
    }

    // Exact equality of all six values.
    bool equals(const Edge3D& other) const { return delta == other.delta && start == other.start; }
    bool operator==(const Edge3D& other) const { return equals(other); }
    bool operator!=(const Edge3D& other) const { return !equals(other); }

    // ---- as a segment ---------------------------------------------------------
    // The start, or start + delta when atEnd is non-zero.
    Location3 getPoint(int16_t atEnd) const { return atEnd != 0 ? start + delta : start; }
    Location3 endPoint() const { return start + delta; }
    double length() const { return delta.length(); }
    // The plan projection: start (x, y), direction of (delta.x, delta.y).
    Segment2D toSegment2D() const;
    // From the end back to the start.
    Edge3D reversed() const;
    // The same by subtracting the new start from the old.
    Edge3D reversedByPoints() const;
    // In place: start += v.
    void translate(const Location3& v) { start.translate(v); }
    // In place: delta as a vector, start as a point.
    void applyTransform(const transform3& t);
    // In place: mirrored in a plane (delta as a vector, start as a point).
    void mirrorInPlane(const Edge3D& plane);
    // start + unit(delta) * c, c = distance, or length - distance when
    // fromEnd is exactly 1.
    Location3 pointAt(double distance, int16_t fromEnd) const;
    // unit(delta) . (p - start).
    double distanceAlong(const Location3& p) const;
    // The same, or unit(delta) . (end - p) when fromEnd is non-zero.
    double distanceAlongFrom(const Location3& p, int16_t fromEnd) const;
    // The squared distance of p from the infinite line (never negative).
    double squaredDistanceFromLine(const Location3& p) const;
    double distanceFromLine(const Location3& p) const;
    // |(p - start) x unit(delta)|.
    double distanceFromLineByCross(const Location3& p) const;
    // Lengthens at the start (atEnd zero) or at the end; a negative new
    // length reverses delta.
    void extend(int16_t atEnd, double amount);
    // Moves one end to the foot of p; a negative new length reverses delta.
    void extendToPoint(int16_t atEnd, const Location3& p);
    // As extendToPoint; a negative new length reverses delta explicitly and
    // sets flipped to 1 (otherwise flipped is 0).
    void moveEndTo(int16_t atEnd, const Location3& p, int16_t& flipped);
    // The part of this edge covered by the projection of other; disjoint
    // when they do not meet (the length is then negated).
    Edge3D overlap(const Edge3D& other, bool& disjoint) const;
    // The overlap's length, negative (the gap) when disjoint.
    double overlapLength(const Edge3D& other) const;
    // Segment3D::intersectLines on the unit vectors of the two deltas.
    Location3 intersectLines(const Edge3D& other, int16_t& parallel) const;
    // Where the line meets the plane unit(normal) . X = offset; start with
    // parallel set when abs(cos) < 1000 DBL_EPSILON.
    Location3 intersectPlaneEquation(const Location3& normal, double offset, int16_t& parallel) const;
    // The signed distance of p from the vertical plane through the edge
    // (for an upward `up`, positive right of the edge seen from above);
    // normal receives the plane's unit normal -unit(up x delta).
    double sideOfUp(const Location3& up, const Location3& p, Location3& normal) const;

    // ---- as a plane (normal = delta, point = start) ---------------------------
    const Location3& normal() const { return delta; }
    const Location3& planePoint() const { return start; }
    // normal = unit(a x b).
    static Edge3D planeFromDirections(const Location3& a, const Location3& b, const Location3& point);
    // The plane that bisects the directions p and q, through point.
    static Edge3D bisectorPlane(const Location3& p, const Location3& q, const Location3& point);
    // In place: the normal is negated when p lies on the negative side.
    void orientTowards(const Location3& p);
    // Where the line of another edge meets this plane; the plane's point
    // with parallel 1 when the line runs along the plane.
    Location3 intersectLine(const Edge3D& line, int16_t& parallel) const;
    // The transform that turns the plane to face `direction` and puts its
    // point at height 0.
    transform3 toXYTransform(const Location3& direction) const;
    // The three vertices of makeTriangleFace before orientation: the plane
    // point, point + d1, point + d2 (d1 = perpendicular of the unit normal,
    // d2 = unit normal x d1). False (points untouched) for a zero normal.
    bool triangleFacePoints(Location3 points[3]) const;
    // A new 3-vertex face lying in the plane whose normal is the plane's unit
    // normal; null for a zero normal. The caller owns the face.
    std::unique_ptr<Face> makeTriangleFace() const;
    // The line where the planes normal1 . X = offset1 and normal2 . X =
    // offset2 meet (each normal taken as its unit vector); six zeros for
    // parallel planes.
    static Edge3D twoPlaneLine(const Location3& normal1, double offset1, const Location3& normal2, double offset2);

    // delta, then start: six 8-byte doubles (48 bytes), no version cut.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    Location3 delta;
    Location3 start;
};

// ---------------------------------------------------------------------------
// Segment3D
// ---------------------------------------------------------------------------

class Segment3D
{
public:
    // The zero direction at the origin.
    Segment3D() = default;
    Segment3D(const Direction3& directionValue, const Location3& originValue)
        : direction(directionValue), origin(originValue)
    {
    }
    // A plan segment at height z: direction (unit.x, unit.y, 0) with the
    // 2D length, normalized; origin (start.x, start.y, z).
    Segment3D(const Segment2D& segment, double z);

    void assign(const Segment3D& other) { *this = other; }
    // direction = Direction3::fromLocation3(edge.delta); origin = edge.start.
    static Segment3D fromEdge3D(const Edge3D& edge);
    // Start (origin.x, origin.y); direction = the plan projection.
    Segment2D toSegment2D() const;

    double length() const { return direction.length; }
    // origin + (x, y, z) * length with the stored components.
    Location3 getEnd() const;
    // The origin, or the end point when which is non-zero.
    Location3 endPoint(int16_t which) const;
    // Reversed direction, starting at the end point.
    Segment3D reversed() const;
    // origin + u * c, c = distance, or length - distance when fromEnd is
    // exactly 1.
    Location3 pointAt(double distance, int16_t fromEnd) const;
    // u . (p - origin), or u . (end - p) when fromEnd is non-zero.
    double distanceAlong(const Location3& p, int16_t fromEnd) const;
    // The distance of p from the infinite line.
    double distanceFromLine(const Location3& p) const;
    // Moves one end to the foot of p (a negative length is stored unchanged).
    void extendToPoint(int16_t atEnd, const Location3& p);
    // Lengthens at the start (atEnd zero) or at the end by amount (no sign
    // repair).
    void extend(int16_t atEnd, double amount);
    // Where the line meets the plane normal . X = offset; the origin with
    // parallel set when they are (nearly) parallel.
    Location3 intersectPlane(const Direction3& normal, double offset, int16_t& parallel) const;
    // The part of this segment covered by the projection of other; disjoint
    // when hi < lo.
    Segment3D overlap(const Segment3D& other, bool& disjoint) const;
    // The point of this line that matches the other line in two coordinates
    // (the crossing point when the lines meet); (0, 0, 0) with parallel set
    // for parallel lines.
    Location3 intersectLines(const Segment3D& other, int16_t& parallel) const;

    // The Direction3 (with its own version cuts), then the origin: above
    // version 1413 three doubles, otherwise three floats.
    void read(baseIOStream& stream);

    Direction3 direction;
    Location3 origin;

private:
    // The unit vector of the direction (the stored value is left untouched).
    Location3 unitVector() const;
};

// The crossing algorithm of Segment3D::intersectLines on explicit lines
// o1 + s d1 and o2 + r d2; the result lies on the first line at o1 + u1 s.
Location3 intersectLines3D(const Location3& o1, const Location3& d1, const Location3& u1, const Location3& o2,
                           const Location3& d2, int16_t& parallel);

// ---------------------------------------------------------------------------
// LineSegment3D
// ---------------------------------------------------------------------------

class LineSegment3D
{
public:
    LineSegment3D() = default;
    LineSegment3D(const Location3& firstPoint, const Location3& secondPoint) : first(firstPoint), second(secondPoint)
    {
    }

    // Both end points exactly equal.
    bool equals(const LineSegment3D& other) const { return first == other.first && second == other.second; }
    bool operator==(const LineSegment3D& other) const { return equals(other); }
    bool operator!=(const LineSegment3D& other) const { return !equals(other); }

    void addToBox(BoundingBox3D& box) const;
    void translate(const Location3& v);
    void applyTransform(const transform3& t);
    void scaleAbout(const Location3& centre, const Location3& factors);
    void mirrorInPlane(const Edge3D& plane);
    void swapEnds();
    double length() const { return (second - first).length(); }
    // The distance of p from the segment (the nearer end beyond the ends).
    double distanceTo(const Location3& p) const;

    // Each point as three 8-byte doubles (the Edge3D writer), and back.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    Location3 first;
    Location3 second;
};
