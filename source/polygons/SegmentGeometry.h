// The shape of one engine edge: a straight segment or a circular arc from
// its start to its end. Arcs keep their centre and turning sense; their
// radius is the distance of the start from the centre.
#pragma once

#include <vector>

#include "geometry/Location.h"
#include "polygons/PolyRegion.h"

// Two points are the same when both |dx| and |dy| are at most this.
constexpr double kDcelPointTolerance = 1.1920928955078125e-4;
// Ties of tangent angles and curvatures.
constexpr double kDcelOrderTolerance = 2.220446049250313e-13;
// Scales a test with the size of the figure.
constexpr double kDcelRelativeTolerance = 1e-5;

struct DCELBox
{
    double x0, y0, x1, y1;
    bool overlaps(const DCELBox& o, double grow) const
    {
        return x0 - grow <= o.x1 && o.x0 - grow <= x1 && y0 - grow <= o.y1 && o.y0 - grow <= y1;
    }
};

class SegmentGeometry
{
public:
    SegmentGeometry() = default;
    static SegmentGeometry makeLine(Location a, Location b);
    static SegmentGeometry makeArc(Location a, Location b, Location center, bool ccw);
    static SegmentGeometry fromSegment(const PolySegment& seg, const Location& end);

    bool isArc() const { return m_isArc; }
    const Location& start() const { return m_start; }
    const Location& end() const { return m_end; }
    const Location& center() const { return m_center; }
    double radius() const { return m_radius; }
    bool ccw() const { return m_ccw; }
    // Signed sweep in radians (positive counter-clockwise); 0 for lines.
    double sweep() const { return m_sweep; }
    // Signed curvature: positive when the segment turns left.
    double curvature() const;
    double length() const;

    // Direction of travel at the start (radians in [0, 2pi)).
    double tangentAngleAtStart() const;
    // The same direction as a vector (not of unit length).
    Location tangentAtStart() const;
    Location pointAt(double t) const;
    Location midpoint() const { return pointAt(0.5); }
    // Parameter of a point on (or near) the segment: 0 at the start, 1 at the
    // end; for arcs the angular fraction, which may fall outside [0, 1].
    double getParameterAtLoc(const Location& p) const;
    // The point lies on the segment within the tolerance.
    bool containsPoint(const Location& p, double tol) const;
    DCELBox box() const;

    SegmentGeometry reversed() const;
    // The piece between two points on the segment, in this direction.
    SegmentGeometry piece(const Location& a, const Location& b) const;

    // Crossing points of the two segments (at most two); touching ends and
    // overlaps are not included (callers test the end points separately).
    std::vector<Location> intersect(const SegmentGeometry& other, double tol) const;
    // The same into a caller's array; answers the number of points.
    int intersectInto(const SegmentGeometry& other, double tol, Location out[2]) const;

    // Distances t > minT along the ray origin + t * dir (dir of unit length)
    // where it meets the segment. Open: the start counts, the end does not
    // (for crossing counts); closed: both ends count, widened by slack.
    void rayHits(const Location& origin, const Location& dir, double minT, std::vector<double>& out,
                 bool closed = false) const;
    // Direction of travel at the middle of the segment (unit length).
    Location midTangent() const;

    // The integral of (x dy - y dx) / 2 along the segment: counter-clockwise
    // positive area when summed over a loop.
    double ccwAreaContribution() const;

    PolySegment toSegment(int32_t tag) const;

private:
    Location m_start;
    Location m_end;
    Location m_center;
    double m_radius = 0.0;
    double m_startAngle = 0.0;
    double m_sweep = 0.0;
    bool m_isArc = false;
    bool m_ccw = true;
};

// A number that grows with the angle of the direction (dx, dy) from the
// x axis counter-clockwise, in [0, 4): each quarter turn adds one. Orders
// directions like their angles without a trigonometric call; a difference
// of d radians makes a difference between d / 2 and d.
inline double pseudoAngle(double dx, double dy)
{
    const double s = (dx < 0.0 ? -dx : dx) + (dy < 0.0 ? -dy : dy);
    if (s == 0.0)
        return 0.0;
    const double p = dy / s;
    if (dx >= 0.0)
        return dy >= 0.0 ? p : 4.0 + p;
    return 2.0 - p;
}

// Number of times a ray from the point crosses the loops (even: outside).
int crossingCount(const std::vector<SegmentGeometry>& loopSegments, const Location& p);

// The segments of loops sorted into bands across the direction of the
// crossing ray, so that a crossing count looks only at the segments of the
// point's band. Gives the same count as crossingCount.
class CrossingIndex
{
public:
    explicit CrossingIndex(const std::vector<SegmentGeometry>& loopSegments);
    int crossingCount(const Location& p) const;

private:
    size_t bandOf(double across) const;

    const std::vector<SegmentGeometry>* mSegments;
    double mLow = 0.0;
    double mBandWidth = 1.0;
    std::vector<std::vector<uint32_t>> mBands;
};
