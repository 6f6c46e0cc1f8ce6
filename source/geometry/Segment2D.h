// A directed 2D segment: a start point and a Direction2D (unit direction and
// length). The end point is start + unit * length.
//
// The operations are plain computations on doubles. Degenerate input gives
// documented sentinel values (the point (-100, -100) with the parallel flag
// set, zero-length chords, the (0, 1) direction of length 0); misuse (a bad
// end index, a negative distance) is reported as an assertion and the
// operation goes on.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Direction2D.h"
#include "geometry/Location.h"

class baseIOStream;
class transform;
class BoundingBox3D;
class drawingContext;

// The two ends of a segment.
constexpr int16_t STARTV = 0;
constexpr int16_t ENDV = 1;

// Results of Segment2D::classifyPoint.
enum : int16_t
{
    classifyNearStart = 0,
    classifyNearEnd = 1,
    classifyMiddle = 2,
    classifyOutside = 3,
};

class Segment2D
{
public:
    Location start;
    Direction2D direction;

    // The point (0, 0) with the zero direction (0, 1), length 0.
    Segment2D() = default;
    Segment2D(const Location& startPoint, const Direction2D& directionValue)
        : start(startPoint), direction(directionValue)
    {
    }
    // From point a to point b.
    Segment2D(const Location& a, const Location& b) : start(a), direction(a, b) {}

    void assign(const Segment2D& other) { *this = other; }
    // In place: from a to b.
    void set(const Location& a, const Location& b);

    // The start point (Location), then the direction (Direction2D), each with
    // its own version cuts.
    void read(baseIOStream& stream);
    // 40 bytes: x, y, unit x, unit y, length.
    void write(baseIOStream& stream) const;

    // In place: the start mapped as a point, the direction with its length
    // as a vector.
    void transform(const ::transform& t);
    // In place: both ends scaled about the centre; sy exactly 0 scales
    // uniformly by sx and keeps the direction.
    void scaleAbout(const Location& centre, double sx, double sy);

    // ---- points and measures -------------------------------------------------
    double length() const { return direction.length; }
    // The start, or the end point when which is non-zero.
    Location endPoint(int16_t which) const;
    // From the start (or, fromEnd non-zero, back from the end) by distance.
    Location pointAt(double distance, int16_t fromEnd) const;
    // pointAt plus, when useSide is non-zero, side times the right-hand normal.
    Location pointAtOffset(double distance, int16_t fromEnd, double side, int16_t useSide) const;
    // The unit direction (length 1); reversed when which is exactly ENDV.
    Direction2D unitDirectionAt(int16_t which) const;
    Location getMidPoint() const;
    // t: the signed distance from the start to the foot of p along the segment.
    double projectParameter(const Location& p) const;
    // t, or length - t when fromEnd is non-zero.
    double distanceAlong(const Location& p, int16_t fromEnd) const;
    // Minus the distance of the foot from the nearer end when the foot lies
    // on the segment, plus the distance beyond it otherwise; atEnd tells
    // which end is nearer (ties go to the end).
    double nearerEndDistance(const Location& p, int16_t& atEnd) const;
    // The end point is not farther than the start (Manhattan distance).
    bool isNearerEnd(const Location& p) const;
    // The foot lies on the segment (with 0.00001 slack at both ends).
    bool footWithin(const Location& p) const;
    // The foot of the perpendicular from p on the infinite line.
    Location foot(const Location& p) const;
    // The y of the infinite line at x; false (y untouched) for a vertical line.
    bool yAtX(double xValue, double& y) const;
    // Hit test: p lies less than within from the infinite line and its foot
    // less than within beyond either end. When the foot lies on the segment,
    // distance receives the distance from the line; beyond an end it
    // receives the distance to the nearer end point only when that is below
    // within (the result is true either way). A negative within is reported.
    bool isNear(const Location& p, double within, double& distance) const;
    // classifyNearStart, classifyNearEnd, classifyMiddle or classifyOutside;
    // a tolerance below 0.0001 means the process-wide default distance.
    int16_t classifyPoint(const Location& p, double tolerance) const;
    // Adds both ends as 2D points, then sets the box's z range to 0 ... 0.
    void addToBounds(BoundingBox3D& box) const;
    // Appends the midpoint, the start and the end point.
    void appendSnapPoints(std::vector<Location>& points) const;
    // The size of the circle drawn at the midpoint by drawMidpointMarker.
    double midpointMarkerSize() const;
    void drawMidpointMarker(drawingContext& context) const;

    // ---- intersections and comparisons ---------------------------------------
    // The crossing point of the two infinite lines (on this segment's line).
    // parallel is set when abs(cross) < tolerance; the point (-100, -100) is
    // returned (with parallel set) for nearly exactly parallel lines and for
    // a degenerate direction.
    Location intersectLines(const Segment2D& other, int16_t& parallel, double tolerance) const;
    // The chord of the circle on this segment's line; a miss or a tangent
    // gives a zero-length chord at the foot of the centre.
    Segment2D circleIntersections(const Location& centre, double radius) const;
    // The part of this segment covered by the projection of other; disjoint
    // is set when they do not meet (the result then runs back over the gap).
    Segment2D overlap(const Segment2D& other, bool& disjoint) const;
    // The overlap's length, negative (the gap) when disjoint.
    double overlapLength(const Segment2D& other) const;
    // The part of this line covering this segment and the projection of other.
    Segment2D spanWith(const Segment2D& other) const;
    // In place: grown to cover the projection of other; true when either end
    // moved out by more than 0.0001.
    bool extendToCover(const Segment2D& other);

    // ---- editing -------------------------------------------------------------
    // Moves one end (STARTV or ENDV) to p, keeping the other; any other index
    // is reported and changes nothing.
    void setEnd(int16_t which, const Location& p);
    // Moves the segment to its right by distance (left when negative).
    void offset(double distance);
    // Lengthens at the start (atEnd zero) or at the end by amount; a negative
    // resulting length reverses the direction.
    void extend(int16_t atEnd, double amount);
    // Moves the chosen end to the foot of p.
    void extendToPoint(int16_t atEnd, const Location& p);
    // Moves one end by the component of v along the segment.
    void moveEndAlong(int16_t which, const Direction2D& v);
    // In place: from the end back to the start, length kept.
    void reverse();
    // In place: the direction recomputed from the two ends; returns true.
    bool reverseByPoints();
    Segment2D reversed() const;
    // reversed() when the flag is non-zero, else a copy.
    Segment2D directed(int16_t reverseFlag) const;

    // ---- process-wide default distance ----------------------------------------
    // The default tolerance of classifyPoint. The plan defaults set it; it
    // holds 5.5 until then.
    static double getDefaultDistance();
    static void setDefaultDistance(double value);
};
