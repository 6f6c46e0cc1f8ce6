#include "polygons/PolyRegion.h"

#include <cmath>

#include "polygons/SegmentGeometry.h"

PolyOutline PolyOutline::fromPoints(const std::vector<Location>& points, int32_t tag)
{
    PolyOutline o;
    o.segments.reserve(points.size());
    for (const Location& p : points)
        o.segments.push_back(PolySegment::line(p, tag));
    return o;
}

PolyOutline PolyOutline::rectangle(double x0, double y0, double x1, double y1, int32_t tag)
{
    return fromPoints({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, tag);
}

PolyOutline PolyOutline::circle(Location center, double radius, int32_t tag)
{
    PolyOutline o;
    o.segments.push_back(PolySegment::arc({center.x + radius, center.y}, center, false, tag));
    o.segments.push_back(PolySegment::arc({center.x - radius, center.y}, center, false, tag));
    return o;
}

bool PolyOutline::hasArcs() const
{
    for (const PolySegment& s : segments)
        if (s.isArc)
            return true;
    return false;
}

double PolyOutline::signedArea() const
{
    double ccwArea = 0.0;
    for (size_t i = 0; i < segments.size(); ++i)
        ccwArea += SegmentGeometry::fromSegment(segments[i], endOf(i)).ccwAreaContribution();
    return -ccwArea;
}

double PolyOutline::area() const
{
    return std::fabs(signedArea());
}

void PolyOutline::reverse()
{
    const size_t n = segments.size();
    if (n == 0)
        return;
    std::vector<PolySegment> out;
    out.reserve(n);
    for (size_t k = 0; k < n; ++k)
    {
        const size_t i = n - 1 - k;
        PolySegment s = segments[i];
        s.start = endOf(i);
        s.ccw = !s.ccw;
        out.push_back(s);
    }
    segments = std::move(out);
}

void PolyOutline::rotate(double c, double s)
{
    auto turn = [c, s](Location& p) {
        const double x = p.x * c - p.y * s;
        p.y = p.x * s + p.y * c;
        p.x = x;
    };
    for (PolySegment& seg : segments)
    {
        turn(seg.start);
        turn(seg.center);
    }
}

bool PolyRegion::hasArcs() const
{
    if (outer.hasArcs())
        return true;
    for (const PolyOutline& h : holes)
        if (h.hasArcs())
            return true;
    return false;
}

double PolyRegion::area() const
{
    double a = outer.area();
    for (const PolyOutline& h : holes)
        a -= h.area();
    return a;
}

void PolyRegion::rotate(double c, double s)
{
    outer.rotate(c, s);
    for (PolyOutline& h : holes)
        h.rotate(c, s);
}

double PolyTriangle::area() const
{
    return 0.5 * std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y));
}

double totalArea(const std::vector<PolyRegion>& regions)
{
    double a = 0.0;
    for (const PolyRegion& r : regions)
        a += r.area();
    return a;
}
