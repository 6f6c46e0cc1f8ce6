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

bool finiteOutline(const PolyOutline& o)
{
    for (const PolySegment& seg : o.segments)
        if (!std::isfinite(seg.start.x) || !std::isfinite(seg.start.y) ||
            (seg.isArc && (!std::isfinite(seg.center.x) || !std::isfinite(seg.center.y))))
            return false;
    return true;
}

bool finiteRegion(const PolyRegion& r)
{
    if (!finiteOutline(r.outer))
        return false;
    for (const PolyOutline& h : r.holes)
        if (!finiteOutline(h))
            return false;
    return true;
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

// Runs the attempts with retries; the last failure is returned, and told
// unless the caller has another way to go (quiet).
PolyOpResult runWithRetries(PolyOpType kind, const std::vector<PolyRegion>& a, const std::vector<PolyRegion>& b,
                            bool quiet = false)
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
    if (quiet)
        return result;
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
        // Bad coordinates make no box: the engine run refuses such a region.
        if (!finiteRegion(*r))
            return false;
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
    // The operands go in as they are unless they must be turned or joined
    // into one list.
    std::vector<PolyRegion> copies;
    if (rad != 0.0 || !b.empty())
    {
        copies.reserve(a.size() + b.size());
        copies.insert(copies.end(), a.begin(), a.end());
        copies.insert(copies.end(), b.begin(), b.end());
        if (rad != 0.0)
            for (PolyRegion& r : copies)
                r.rotate(c, s);
    }
    const std::vector<PolyRegion>& working = copies.empty() ? a : copies;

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

namespace
{
// Up to this many operands are joined in one overlay; more are split.
constexpr size_t kUnionLeafSize = 8;

// One engine union of the regions into out; the attempts and a failure's
// reason are added to status. False when the engine failed.
bool joinInto(std::vector<PolyRegion> regions, std::vector<PolyRegion>& out, PolyOpResult& status)
{
    PolyOpResult r = runWithRetries(PolyOpType_UNION, regions, {}, true);
    status.attempts += r.attempts;
    if (!r.ok)
    {
        status.message = r.message;
        return false;
    }
    out = std::move(r.regions);
    return true;
}

// The union of the operands picked by the indices: halves of neighbouring
// operands (split across the longer side of their boxes' spread) are joined
// first and their results then joined, so that boundaries that end up inside
// the union are dropped early instead of being cut against every other
// boundary. False when an engine run failed.
bool unionByHalves(const std::vector<PolyRegion>& operands, const std::vector<DCELBox>& boxes,
                   std::vector<size_t>& indices, size_t first, size_t last, std::vector<PolyRegion>& out,
                   PolyOpResult& status, int depth)
{
    const size_t count = last - first;
    if (count <= kUnionLeafSize || depth > 64)
    {
        std::vector<PolyRegion> group;
        group.reserve(count);
        for (size_t k = first; k < last; ++k)
            group.push_back(operands[indices[k]]);
        if (group.size() <= 1 || polyLineBoxesDisjoint(pointers(group)))
        {
            out = normalizedAll(group);
            return true;
        }
        return joinInto(std::move(group), out, status);
    }
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (size_t k = first; k < last; ++k)
    {
        const DCELBox& b = boxes[indices[k]];
        const double cx = 0.5 * (b.x0 + b.x1), cy = 0.5 * (b.y0 + b.y1);
        x0 = std::min(x0, cx);
        x1 = std::max(x1, cx);
        y0 = std::min(y0, cy);
        y1 = std::max(y1, cy);
    }
    const bool alongX = x1 - x0 >= y1 - y0;
    const size_t mid = first + count / 2;
    const auto begin = indices.begin();
    std::nth_element(begin + static_cast<std::ptrdiff_t>(first), begin + static_cast<std::ptrdiff_t>(mid),
                     begin + static_cast<std::ptrdiff_t>(last), [&](size_t a, size_t b) {
                         const DCELBox& ba = boxes[a];
                         const DCELBox& bb = boxes[b];
                         double ka = alongX ? ba.x0 + ba.x1 : ba.y0 + ba.y1;
                         double kb = alongX ? bb.x0 + bb.x1 : bb.y0 + bb.y1;
                         // Bad coordinates must not break the order.
                         ka = std::isnan(ka) ? 0.0 : ka;
                         kb = std::isnan(kb) ? 0.0 : kb;
                         return ka != kb ? ka < kb : a < b;
                     });
    std::vector<PolyRegion> left, right;
    if (!unionByHalves(operands, boxes, indices, first, mid, left, status, depth + 1) ||
        !unionByHalves(operands, boxes, indices, mid, last, right, status, depth + 1))
        return false;
    if (left.empty() || right.empty())
    {
        out = left.empty() ? std::move(right) : std::move(left);
        return true;
    }
    out = std::move(left);
    out.insert(out.end(), std::make_move_iterator(right.begin()), std::make_move_iterator(right.end()));
    if (polyLineBoxesDisjoint(pointers(out)))
        return true;
    std::vector<PolyRegion> joined = std::move(out);
    return joinInto(std::move(joined), out, status);
}
}

PolyOpResult unionPolyLines(const std::vector<PolyRegion>& operands)
{
    PolyOpResult result;
    if (operands.size() <= 1 || polyLineBoxesDisjoint(pointers(operands)))
    {
        result.regions = normalizedAll(operands);
        return result;
    }
    if (operands.size() <= kUnionLeafSize)
        return runWithRetries(PolyOpType_UNION, operands, {});
    std::vector<DCELBox> boxes;
    boxes.reserve(operands.size());
    for (const PolyRegion& r : operands)
        boxes.push_back(regionBox(r));
    std::vector<size_t> indices(operands.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = i;
    if (unionByHalves(operands, boxes, indices, 0, indices.size(), result.regions, result, 0))
        return result;
    // A step failed: one overlay of every operand is the last word.
    const int stepAttempts = result.attempts;
    result = runWithRetries(PolyOpType_UNION, operands, {});
    result.attempts += stepAttempts;
    return result;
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
