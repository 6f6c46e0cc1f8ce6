// The engine's own value types for closed outlines with holes.
//
// A PolyOutline is a closed loop of segments; segment i runs from its start
// to the start of segment i + 1 (the last one back to the first). A segment
// is straight or a circular arc given by its centre and turning sense. The
// tag is the caller's own number for the segment's properties; the engine
// carries it over to every output segment that lies on that segment.
//
// Signed area follows the program's convention: the sum of
// (x1 - x0)(y1 + y0) / 2, so a clockwise loop (y up) is positive. Outer
// outlines the engine gives out are positive, holes negative.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/Location.h"

struct PolySegment
{
    Location start;
    bool isArc = false;
    Location center;   // arcs only
    bool ccw = true;   // arcs only: runs counter-clockwise about the centre
    int32_t tag = 0;

    static PolySegment line(Location s, int32_t tag = 0)
    {
        PolySegment seg;
        seg.start = s;
        seg.tag = tag;
        return seg;
    }
    static PolySegment arc(Location s, Location c, bool counterClockwise, int32_t tag = 0)
    {
        PolySegment seg;
        seg.start = s;
        seg.isArc = true;
        seg.center = c;
        seg.ccw = counterClockwise;
        seg.tag = tag;
        return seg;
    }
};

class PolyOutline
{
public:
    std::vector<PolySegment> segments;

    PolyOutline() = default;
    explicit PolyOutline(std::vector<PolySegment> segs) : segments(std::move(segs)) {}
    // A straight loop through the points.
    static PolyOutline fromPoints(const std::vector<Location>& points, int32_t tag = 0);
    // An axis-parallel rectangle (clockwise, so with positive signed area).
    static PolyOutline rectangle(double x0, double y0, double x1, double y1, int32_t tag = 0);
    // A full circle made of two half arcs.
    static PolyOutline circle(Location center, double radius, int32_t tag = 0);

    bool empty() const { return segments.empty(); }
    size_t size() const { return segments.size(); }
    const Location& endOf(size_t i) const { return segments[(i + 1) % segments.size()].start; }
    bool hasArcs() const;

    // Clockwise positive; arcs counted exactly.
    double signedArea() const;
    double area() const;
    // Runs the loop the other way (arcs keep their centre and flip sense).
    void reverse();
    // Rotates every point about the origin by the angle (radians).
    void rotate(double cosA, double sinA);
};

class PolyRegion
{
public:
    PolyOutline outer;
    std::vector<PolyOutline> holes;

    PolyRegion() = default;
    explicit PolyRegion(PolyOutline o, std::vector<PolyOutline> h = {}) : outer(std::move(o)), holes(std::move(h)) {}

    bool hasArcs() const;
    // Outer area less the hole areas.
    double area() const;
    void rotate(double cosA, double sinA);
};

// A triangle of the triangulation, in the order the engine gives its points.
struct PolyTriangle
{
    Location p[3];
    double area() const;
};

double totalArea(const std::vector<PolyRegion>& regions);
