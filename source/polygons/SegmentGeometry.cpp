#include "polygons/SegmentGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586476925286766559;

double normAngle(double a)
{
    a = std::fmod(a, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    if (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

double cross(const Location& a, const Location& b)
{
    return a.x * b.y - a.y * b.x;
}
}

SegmentGeometry SegmentGeometry::makeLine(Location a, Location b)
{
    SegmentGeometry g;
    g.m_start = a;
    g.m_end = b;
    return g;
}

SegmentGeometry SegmentGeometry::makeArc(Location a, Location b, Location center, bool ccw)
{
    SegmentGeometry g;
    g.m_start = a;
    g.m_end = b;
    g.m_isArc = true;
    g.m_center = center;
    g.m_ccw = ccw;
    g.m_radius = std::hypot(a.x - center.x, a.y - center.y);
    g.m_startAngle = normAngle(std::atan2(a.y - center.y, a.x - center.x));
    const double endAngle = normAngle(std::atan2(b.y - center.y, b.x - center.x));
    double s = ccw ? endAngle - g.m_startAngle : g.m_startAngle - endAngle;
    s = normAngle(s);
    const bool sameEnds = std::fabs(a.x - b.x) <= kDcelPointTolerance && std::fabs(a.y - b.y) <= kDcelPointTolerance;
    if (sameEnds && g.m_radius > kDcelPointTolerance)
        s = kTwoPi; // a whole circle
    else if (s * g.m_radius < kDcelOrderTolerance)
        s = 0.0;
    g.m_sweep = ccw ? s : -s;
    if (g.m_radius <= kDcelPointTolerance)
    {
        // Too small to be an arc: treat it as its chord.
        return makeLine(a, b);
    }
    return g;
}

SegmentGeometry SegmentGeometry::fromSegment(const PolySegment& seg, const Location& end)
{
    if (seg.isArc)
        return makeArc(seg.start, end, seg.center, seg.ccw);
    return makeLine(seg.start, end);
}

double SegmentGeometry::curvature() const
{
    if (!m_isArc)
        return 0.0;
    return (m_ccw ? 1.0 : -1.0) / m_radius;
}

double SegmentGeometry::length() const
{
    if (m_isArc)
        return std::fabs(m_sweep) * m_radius;
    return std::hypot(m_end.x - m_start.x, m_end.y - m_start.y);
}

double SegmentGeometry::tangentAngleAtStart() const
{
    if (m_isArc)
        return normAngle(m_startAngle + (m_ccw ? 0.5 : -0.5) * kTwoPi / 2.0);
    return normAngle(std::atan2(m_end.y - m_start.y, m_end.x - m_start.x));
}

Location SegmentGeometry::tangentAtStart() const
{
    if (m_isArc)
    {
        const double rx = m_start.x - m_center.x, ry = m_start.y - m_center.y;
        return m_ccw ? Location{-ry, rx} : Location{ry, -rx};
    }
    return {m_end.x - m_start.x, m_end.y - m_start.y};
}

Location SegmentGeometry::pointAt(double t) const
{
    if (t <= 0.0)
        return m_start;
    if (t >= 1.0)
        return m_end;
    if (m_isArc)
    {
        const double a = m_startAngle + t * m_sweep;
        return {m_center.x + m_radius * std::cos(a), m_center.y + m_radius * std::sin(a)};
    }
    return {m_start.x + t * (m_end.x - m_start.x), m_start.y + t * (m_end.y - m_start.y)};
}

double SegmentGeometry::getParameterAtLoc(const Location& p) const
{
    if (m_isArc)
    {
        if (m_sweep == 0.0)
            return 0.0;
        const double a = normAngle(std::atan2(p.y - m_center.y, p.x - m_center.x));
        double d = m_ccw ? a - m_startAngle : m_startAngle - a;
        d = normAngle(d);
        const double sw = std::fabs(m_sweep);
        // Slightly before the start reads as a small negative value.
        if (d > sw && d > 0.5 * (sw + kTwoPi))
            d -= kTwoPi;
        return d / sw;
    }
    const double dx = m_end.x - m_start.x;
    const double dy = m_end.y - m_start.y;
    const double l2 = dx * dx + dy * dy;
    if (l2 <= 0.0)
        return 0.0;
    return ((p.x - m_start.x) * dx + (p.y - m_start.y) * dy) / l2;
}

bool SegmentGeometry::containsPoint(const Location& p, double tol) const
{
    const DCELBox b = box();
    if (p.x < b.x0 - tol || p.x > b.x1 + tol || p.y < b.y0 - tol || p.y > b.y1 + tol)
        return false;
    if (m_isArc)
    {
        const double r = std::hypot(p.x - m_center.x, p.y - m_center.y);
        if (std::fabs(r - m_radius) > tol)
            return false;
        const double t = getParameterAtLoc(p);
        const double len = length();
        const double slack = len > 0.0 ? tol / len : 0.0;
        if (t >= -slack && t <= 1.0 + slack)
            return true;
        return std::hypot(p.x - m_start.x, p.y - m_start.y) <= tol || std::hypot(p.x - m_end.x, p.y - m_end.y) <= tol;
    }
    double t = getParameterAtLoc(p);
    t = std::clamp(t, 0.0, 1.0);
    const Location q = pointAt(t);
    const double dx = p.x - q.x, dy = p.y - q.y;
    return dx * dx + dy * dy <= tol * tol;
}

DCELBox SegmentGeometry::box() const
{
    DCELBox b{std::min(m_start.x, m_end.x), std::min(m_start.y, m_end.y), std::max(m_start.x, m_end.x),
              std::max(m_start.y, m_end.y)};
    if (m_isArc)
    {
        // Include each axis extreme that the arc passes.
        for (int k = 0; k < 4; ++k)
        {
            const double a = k * kTwoPi / 4.0;
            double d = m_ccw ? a - m_startAngle : m_startAngle - a;
            d = normAngle(d);
            if (d <= std::fabs(m_sweep))
            {
                const double x = m_center.x + m_radius * std::cos(a);
                const double y = m_center.y + m_radius * std::sin(a);
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
        }
    }
    return b;
}

SegmentGeometry SegmentGeometry::reversed() const
{
    if (m_isArc)
    {
        SegmentGeometry g = *this;
        g.m_start = m_end;
        g.m_end = m_start;
        g.m_ccw = !m_ccw;
        g.m_startAngle = normAngle(m_startAngle + m_sweep);
        g.m_sweep = -m_sweep;
        return g;
    }
    return makeLine(m_end, m_start);
}

SegmentGeometry SegmentGeometry::piece(const Location& a, const Location& b) const
{
    if (!m_isArc)
        return makeLine(a, b);
    SegmentGeometry g = makeArc(a, b, m_center, m_ccw);
    // The piece never turns further than its parent.
    if (std::fabs(g.m_sweep) > std::fabs(m_sweep) + 1e-9)
    {
        const bool sameEnds =
            std::fabs(a.x - b.x) <= kDcelPointTolerance && std::fabs(a.y - b.y) <= kDcelPointTolerance;
        if (sameEnds)
            g.m_sweep = 0.0;
    }
    return g;
}

int SegmentGeometry::intersectInto(const SegmentGeometry& o, double tol, Location out[2]) const
{
    Location candidates[2];
    int count = 0;
    if (!box().overlaps(o.box(), tol))
        return 0;
    if (!m_isArc && !o.m_isArc)
    {
        const Location r{m_end.x - m_start.x, m_end.y - m_start.y};
        const Location s{o.m_end.x - o.m_start.x, o.m_end.y - o.m_start.y};
        const double den = cross(r, s);
        const double scale = std::sqrt((r.x * r.x + r.y * r.y) * (s.x * s.x + s.y * s.y));
        if (std::fabs(den) <= 1e-12 * scale)
            return 0; // parallel; overlaps are found from the end points
        const Location qp{o.m_start.x - m_start.x, o.m_start.y - m_start.y};
        const double t = cross(qp, s) / den;
        candidates[count++] = Location{m_start.x + t * r.x, m_start.y + t * r.y};
    }
    else if (m_isArc && o.m_isArc)
    {
        const double dx = o.m_center.x - m_center.x;
        const double dy = o.m_center.y - m_center.y;
        const double d = std::hypot(dx, dy);
        if (d <= tol)
            return 0; // concentric: overlaps come from the end points
        const double a = (m_radius * m_radius - o.m_radius * o.m_radius + d * d) / (2.0 * d);
        double h2 = m_radius * m_radius - a * a;
        if (h2 < 0.0)
        {
            if (h2 < -2.0 * tol * m_radius)
                return 0;
            h2 = 0.0;
        }
        const double h = std::sqrt(h2);
        const Location m{m_center.x + a * dx / d, m_center.y + a * dy / d};
        candidates[count++] = Location{m.x - h * dy / d, m.y + h * dx / d};
        if (h > 0.0)
            candidates[count++] = Location{m.x + h * dy / d, m.y - h * dx / d};
    }
    else
    {
        const SegmentGeometry& line = m_isArc ? o : *this;
        const SegmentGeometry& arc = m_isArc ? *this : o;
        const double dx = line.m_end.x - line.m_start.x;
        const double dy = line.m_end.y - line.m_start.y;
        const double len = std::hypot(dx, dy);
        if (len <= 0.0)
            return 0;
        const Location u{dx / len, dy / len};
        const Location w{line.m_start.x - arc.m_center.x, line.m_start.y - arc.m_center.y};
        const double b = w.x * u.x + w.y * u.y;
        const double c = w.x * w.x + w.y * w.y - arc.m_radius * arc.m_radius;
        double disc = b * b - c;
        if (disc < 0.0)
        {
            if (disc < -2.0 * tol * arc.m_radius)
                return 0;
            disc = 0.0;
        }
        const double sq = std::sqrt(disc);
        for (double t : {-b - sq, -b + sq})
        {
            candidates[count++] = Location{line.m_start.x + t * u.x, line.m_start.y + t * u.y};
            if (sq == 0.0)
                break;
        }
    }
    int found = 0;
    for (int k = 0; k < count; ++k)
        if (containsPoint(candidates[k], tol) && o.containsPoint(candidates[k], tol))
            out[found++] = candidates[k];
    return found;
}

std::vector<Location> SegmentGeometry::intersect(const SegmentGeometry& o, double tol) const
{
    Location points[2];
    const int n = intersectInto(o, tol, points);
    return std::vector<Location>(points, points + n);
}

void SegmentGeometry::rayHits(const Location& origin, const Location& dir, double minT, std::vector<double>& out,
                              bool closed) const
{
    const double lo = closed ? -1e-9 : 0.0;
    const double hi = closed ? 1.0 + 1e-9 : 1.0;
    auto inRange = [&](double u) { return u >= lo && (closed ? u <= hi : u < hi); };
    if (!m_isArc)
    {
        const Location s{m_end.x - m_start.x, m_end.y - m_start.y};
        const double den = cross(dir, s);
        if (den == 0.0)
            return;
        const Location qp{m_start.x - origin.x, m_start.y - origin.y};
        const double t = cross(qp, s) / den;
        const double u = cross(qp, dir) / den;
        if (t > minT && inRange(u))
            out.push_back(t);
        return;
    }
    const Location w{origin.x - m_center.x, origin.y - m_center.y};
    const double b = w.x * dir.x + w.y * dir.y;
    const double c = w.x * w.x + w.y * w.y - m_radius * m_radius;
    const double disc = b * b - c;
    if (disc <= 0.0)
        return;
    const double sq = std::sqrt(disc);
    for (double t : {-b - sq, -b + sq})
    {
        if (t <= minT)
            continue;
        const Location p{origin.x + t * dir.x, origin.y + t * dir.y};
        const double par = getParameterAtLoc(p);
        if (inRange(par))
            out.push_back(t);
    }
}

Location SegmentGeometry::midTangent() const
{
    if (m_isArc)
    {
        const double a = m_startAngle + 0.5 * m_sweep;
        const double s = m_ccw ? 1.0 : -1.0;
        return {-s * std::sin(a), s * std::cos(a)};
    }
    const double dx = m_end.x - m_start.x;
    const double dy = m_end.y - m_start.y;
    const double len = std::hypot(dx, dy);
    if (len <= 0.0)
        return {1.0, 0.0};
    return {dx / len, dy / len};
}

double SegmentGeometry::ccwAreaContribution() const
{
    if (!m_isArc)
        return 0.5 * (m_start.x * m_end.y - m_end.x * m_start.y);
    return 0.5 * (m_radius * m_radius * m_sweep + m_center.x * (m_end.y - m_start.y) -
                  m_center.y * (m_end.x - m_start.x));
}

PolySegment SegmentGeometry::toSegment(int32_t tag) const
{
    if (m_isArc)
        return PolySegment::arc(m_start, m_center, m_ccw, tag);
    return PolySegment::line(m_start, tag);
}

namespace
{
// A direction unlikely to run along any edge or through any vertex.
const Location& crossingDirection()
{
    static const Location dir{std::cos(0.4142135623), std::sin(0.4142135623)};
    return dir;
}

// The coordinate across the crossing ray.
double acrossRay(const Location& p)
{
    const Location& d = crossingDirection();
    return d.x * p.y - d.y * p.x;
}

// The range of a segment across the ray (an arc by its whole circle).
void acrossRange(const SegmentGeometry& g, double& low, double& high)
{
    if (g.isArc()) {
        const double c = acrossRay(g.center());
        low = c - g.radius();
        high = c + g.radius();
    } else {
        low = std::min(acrossRay(g.start()), acrossRay(g.end()));
        high = std::max(acrossRay(g.start()), acrossRay(g.end()));
    }
}
} // namespace

int crossingCount(const std::vector<SegmentGeometry>& loopSegments, const Location& p)
{
    std::vector<double> hits;
    for (const SegmentGeometry& g : loopSegments)
        g.rayHits(p, crossingDirection(), 0.0, hits);
    return static_cast<int>(hits.size());
}

CrossingIndex::CrossingIndex(const std::vector<SegmentGeometry>& loopSegments) : mSegments(&loopSegments)
{
    if (loopSegments.empty())
        return;
    double low = 1e300;
    double high = -1e300;
    for (const SegmentGeometry& g : loopSegments) {
        double a = 0.0;
        double b = 0.0;
        acrossRange(g, a, b);
        low = std::min(low, a);
        high = std::max(high, b);
    }
    // About two segments a band; a margin keeps rounding at band edges on
    // the safe side.
    const size_t bands = std::clamp<size_t>(loopSegments.size() / 2, 1, 65536);
    const double margin = 1e-9 * (1.0 + std::fabs(low) + std::fabs(high));
    mLow = low - margin;
    mBandWidth = std::max((high - low + 2.0 * margin) / static_cast<double>(bands), 1e-300);
    mBands.resize(bands);
    for (size_t i = 0; i < loopSegments.size(); ++i) {
        double a = 0.0;
        double b = 0.0;
        acrossRange(loopSegments[i], a, b);
        const size_t first = bandOf(a - margin);
        const size_t last = bandOf(b + margin);
        for (size_t band = first; band <= last; ++band)
            mBands[band].push_back(static_cast<uint32_t>(i));
    }
}

size_t CrossingIndex::bandOf(double across) const
{
    const double at = std::floor((across - mLow) / mBandWidth);
    if (!(at > 0.0))
        return 0;
    return std::min(static_cast<size_t>(at), mBands.size() - 1);
}

int CrossingIndex::crossingCount(const Location& p) const
{
    if (mBands.empty())
        return 0;
    std::vector<double> hits;
    for (uint32_t i : mBands[bandOf(acrossRay(p))])
        (*mSegments)[i].rayHits(p, crossingDirection(), 0.0, hits);
    return static_cast<int>(hits.size());
}
