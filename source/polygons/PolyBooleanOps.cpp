#include "polygons/PolyBooleanOps.h"

#include <algorithm>
#include <cmath>

#include "polygons/DCEL.h"

namespace
{
constexpr int kLastRetry = 3;

// Rotation of each retry number: none, 19 degrees, 41 degrees, none.
double retryDegrees(int retry)
{
    switch (retry)
    {
    case 1: return 19.0;
    case 2: return 41.0;
    default: return 0.0;
    }
}

DCELBox regionBox(const PolyRegion& r)
{
    DCELBox b{1e300, 1e300, -1e300, -1e300};
    for (size_t i = 0; i < r.outer.size(); ++i)
    {
        const DCELBox s = SegmentGeometry::fromSegment(r.outer.segments[i], r.outer.endOf(i)).box();
        b = {std::min(b.x0, s.x0), std::min(b.y0, s.y0), std::max(b.x1, s.x1), std::max(b.y1, s.y1)};
    }
    return b;
}

// A copy with the outer outline positive and the holes negative, as the
// engine gives its results.
PolyRegion normalized(const PolyRegion& r)
{
    PolyRegion out = r;
    if (out.outer.signedArea() < 0.0)
        out.outer.reverse();
    for (PolyOutline& h : out.holes)
        if (h.signedArea() > 0.0)
            h.reverse();
    return out;
}

std::vector<PolyRegion> normalizedAll(const std::vector<PolyRegion>& list)
{
    std::vector<PolyRegion> out;
    out.reserve(list.size());
    for (const PolyRegion& r : list)
        out.push_back(normalized(r));
    return out;
}

std::vector<const PolyRegion*> pointers(const std::vector<PolyRegion>& list)
{
    std::vector<const PolyRegion*> out;
    for (const PolyRegion& r : list)
        out.push_back(&r);
    return out;
}

// Runs the attempts with retries; the last failure is told and returned.
PolyOpResult runWithRetries(PolyOpType kind, const std::vector<PolyRegion>& a, const std::vector<PolyRegion>& b)
{
    PolyOpResult result;
    for (int retry = 0; retry <= kLastRetry; ++retry)
    {
        ++result.attempts;
        try
        {
            result.regions = runPolyOpAttempt(kind, a, b, retry);
            result.ok = true;
            result.message.clear();
            return result;
        }
        catch (const DCELException& e)
        {
            result.message = e.what();
        }
        catch (const std::exception& e)
        {
            result.message = e.what();
        }
    }
    result.ok = false;
    result.regions.clear();
    if (b.empty())
        reportPolyLineOpFailure(result.message, a, kind);
    else
        reportPolyLineOpFailure(result.message, a, b, kind);
    return result;
}
}

bool polyLineBoxesDisjoint(const std::vector<const PolyRegion*>& regions)
{
    if (regions.size() == 1)
        return false;
    const double grow = kDcelPointTolerance * 0.5;
    std::vector<DCELBox> kept;
    for (const PolyRegion* r : regions)
    {
        if (r == nullptr)
            continue;
        DCELBox b = regionBox(*r);
        b = {b.x0 - grow, b.y0 - grow, b.x1 + grow, b.y1 + grow};
        for (const DCELBox& k : kept)
            if (b.overlaps(k, 0.0))
                return false;
        kept.push_back(b);
    }
    return true;
}

std::vector<PolyRegion> runPolyOpAttempt(PolyOpType kind, const std::vector<PolyRegion>& a,
                                         const std::vector<PolyRegion>& b, int retry)
{
    const double rad = retryDegrees(retry) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    std::vector<PolyRegion> working;
    working.reserve(a.size() + b.size());
    for (const PolyRegion& r : a)
        working.push_back(r);
    for (const PolyRegion& r : b)
        working.push_back(r);
    if (rad != 0.0)
        for (PolyRegion& r : working)
            r.rotate(c, s);

    DCEL::resetIdCounters();
    DCEL dcel(working);
    dcel.overlay();

    AttributeManager filter;
    int mode = 1;
    switch (kind)
    {
    case PolyOpType_INTERSECTION:
        filter = dcel.inputAttributes();
        break;
    case PolyOpType_UNION:
        filter = dcel.outsideAttributes();
        mode = 0;
        break;
    case PolyOpType_DIFFERENCE:
        reportPolyLineOpAssert(a.size() == 1, "doPolyLineOp() - expected exactly one polyline to subtract from.");
        filter = dcel.outsideAttributes();
        filter.setOutside(0, false);
        break;
    case PolyOpType_INTERSECTIONDIFFERENCE:
        filter = dcel.inputAttributes();
        for (size_t i = a.size(); i < working.size(); ++i)
            filter.setOutside(i, true);
        break;
    default:
        reportPolyLineOpAssert(false, "doPolyLineOp() - can't use this function to perform the requested operation.");
    }
    std::vector<PolyRegion> out = dcel.recomputeFaces(filter, mode);
    if (rad != 0.0)
        for (PolyRegion& r : out)
            r.rotate(c, -s);
    return out;
}

PolyOpResult intersectPolyLines(const std::vector<PolyRegion>& operands)
{
    PolyOpResult result;
    if (operands.empty())
        return result;
    if (operands.size() == 1)
    {
        result.regions = normalizedAll(operands);
        return result;
    }
    if (polyLineBoxesDisjoint(pointers(operands)))
        return result;
    return runWithRetries(PolyOpType_INTERSECTION, operands, {});
}

PolyOpResult unionPolyLines(const std::vector<PolyRegion>& operands)
{
    PolyOpResult result;
    if (operands.size() <= 1 || polyLineBoxesDisjoint(pointers(operands)))
    {
        result.regions = normalizedAll(operands);
        return result;
    }
    return runWithRetries(PolyOpType_UNION, operands, {});
}

PolyOpResult subtractPolyLines(const PolyRegion& subject, const std::vector<PolyRegion>& removals)
{
    PolyOpResult result;
    std::vector<const PolyRegion*> all{&subject};
    for (const PolyRegion& r : removals)
        all.push_back(&r);
    if (removals.empty() || polyLineBoxesDisjoint(all))
    {
        result.regions.push_back(normalized(subject));
        return result;
    }
    return runWithRetries(PolyOpType_DIFFERENCE, {subject}, removals);
}

PolyOpResult intersectDifferencePolyLines(const std::vector<PolyRegion>& a, const std::vector<PolyRegion>& b)
{
    PolyOpResult result;
    if (a.empty())
        return result;
    if (a.size() == 1 && b.empty())
    {
        result.regions = normalizedAll(a);
        return result;
    }
    if (polyLineBoxesDisjoint(pointers(a)))
        return result;
    return runWithRetries(PolyOpType_INTERSECTIONDIFFERENCE, a, b);
}

bool mergeAllPolyLines(std::vector<PolyRegion>& regions, std::string* message)
{
    PolyOpResult r = unionPolyLines(regions);
    if (!r.ok)
    {
        if (message)
            *message = r.message;
        return false;
    }
    regions = std::move(r.regions);
    return true;
}

namespace
{
PolyTriangulationResult triangulateWithRetries(const PolyRegion& region, const std::vector<PolyRegion>& reportAs)
{
    PolyTriangulationResult result;
    for (int retry = 0; retry <= kLastRetry; ++retry)
    {
        ++result.attempts;
        try
        {
            // The overlay resolves crossings and touching loops first.
            const double rad = retryDegrees(retry) * 3.14159265358979323846 / 180.0;
            const double c = std::cos(rad), s = std::sin(rad);
            PolyRegion working = region;
            if (rad != 0.0)
                working.rotate(c, s);
            DCEL::resetIdCounters();
            DCEL dcel({working});
            std::vector<PolyTriangle> triangles;
            dcel.triangulate(triangles);
            if (rad != 0.0)
                for (PolyTriangle& t : triangles)
                    for (Location& p : t.p)
                        p = {p.x * c + p.y * s, -p.x * s + p.y * c};
            result.triangles = std::move(triangles);
            result.ok = true;
            result.message.clear();
            return result;
        }
        catch (const std::exception& e)
        {
            result.message = e.what();
        }
    }
    result.ok = false;
    result.triangles.clear();
    reportPolyLineOpFailure(result.message, reportAs, PolyOpType_TRIANGULATE);
    return result;
}
}

PolyTriangulationResult triangulatePolyLine(const std::vector<Location>& points)
{
    PolyRegion region(PolyOutline::fromPoints(points));
    return triangulateWithRetries(region, {region});
}

PolyTriangulationResult triangulateRegion(const PolyRegion& region)
{
    if (region.hasArcs())
    {
        PolyTriangulationResult r;
        r.ok = false;
        r.message = "DCEL::triangulate() - can't triangulate arcs.";
        reportPolyLineOpFailure(r.message, {region}, PolyOpType_TRIANGULATE);
        return r;
    }
    return triangulateWithRetries(region, {region});
}
