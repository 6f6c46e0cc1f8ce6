#include "polygons/DCEL.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <numeric>
#include <unordered_set>

#include "polygons/PlaneSweep.h"
#include "polygons/PolyOpDiagnostics.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Bounds on what one operation accepts from its inputs.
constexpr size_t kMaxInputSegments = 2000000;

int32_t gVertexId = 1;
int32_t gHalfEdgeId = 1;
int32_t gEdgePairId = 1;
int32_t gFaceId = 1;

int64_t cellKey(int64_t cx, int64_t cy)
{
    return cx * 73856093LL ^ cy * 19349663LL;
}

bool finite(const Location& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}
}

void mergeCrossingAttributes(std::vector<DCELAttribute>& into, const std::vector<DCELAttribute>& other)
{
    for (const DCELAttribute& a : other)
    {
        auto it = std::find_if(into.begin(), into.end(), [&](const DCELAttribute& b) { return b.faceId == a.faceId; });
        if (it == into.end())
            into.push_back(a);
        else
            into.erase(it);
    }
}

// --- attributes -----------------------------------------------------------

const DCELAttribute& AttributeManager::getAttribute(size_t index) const
{
    reportPolyLineOpAssert(index < entries.size(), "AttributeManager::getAttribute() - invalid FaceID");
    return entries[index];
}

void AttributeManager::setOutside(size_t index, bool outside)
{
    reportPolyLineOpAssert(index < entries.size(), "AttributeManager::getAttribute() - invalid FaceID");
    entries[index].outside = outside;
}

void AttributeManager::updateFrom(const AttributeManager& source)
{
    reportPolyLineOpAssert(source.entries.size() == entries.size(),
                           "AttributeManager::updateFrom() - number of attributes inconsistent.");
    for (size_t i = 0; i < entries.size(); ++i)
    {
        reportPolyLineOpAssert(entries[i].faceId == source.entries[i].faceId,
                               "AttributeManager::updateFrom() - expected attributes to match.");
        entries[i].outside = source.entries[i].outside;
    }
}

bool AttributeManager::matches(const AttributeManager& other) const
{
    if (entries.size() != other.entries.size())
        return false;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].outside != other.entries[i].outside)
            return false;
    return true;
}

// --- records --------------------------------------------------------------

DCELVertex* DCELHalfEdge::origin() const
{
    return m_pEdgePair->getOrigin(this);
}

DCELVertex* DCELHalfEdge::destination() const
{
    return m_pEdgePair->getOrigin(coEdge());
}

DCELHalfEdge* DCELHalfEdge::coEdge() const
{
    return m_pEdgePair->getCoEdge(this);
}


SegmentGeometry DCELHalfEdge::geometry() const
{
    if (this == &m_pEdgePair->m_half[0])
        return m_pEdgePair->m_geometry;
    return m_pEdgePair->m_geometry.reversed();
}

DCELVertex* DCELEdgePair::getOrigin(const DCELHalfEdge* he) const
{
    if (he == &m_half[0])
        return m_pVtx1;
    reportPolyLineOpAssert(he == &m_half[1], "DCELEdgePair::getOrigin() - halfEdge not contained by this edge pair.");
    return m_pVtx2;
}

DCELHalfEdge* DCELEdgePair::getCoEdge(const DCELHalfEdge* he)
{
    if (he == &m_half[0])
        return &m_half[1];
    reportPolyLineOpAssert(he == &m_half[1], "DCELEdgePair::getCoEdge() - halfEdge not contained by this edge pair.");
    return &m_half[0];
}

DCELHalfEdge* DCELEdgePair::outgoingFrom(const DCELVertex* v)
{
    if (v == m_pVtx1)
        return &m_half[0];
    reportPolyLineOpAssert(v == m_pVtx2, "DCELEdgePair::getOutgoingEdge() - this edge pair does not contain 'vtx' ");
    return &m_half[1];
}

// --- building -------------------------------------------------------------

void DCEL::resetIdCounters()
{
    gVertexId = gHalfEdgeId = gEdgePairId = gFaceId = 1;
}

DCEL::DCEL(const std::vector<PolyRegion>& inputs)
{
    std::vector<RawSegment> raw;
    size_t total = 0;
    for (const PolyRegion& r : inputs)
    {
        total += r.outer.size();
        for (const PolyOutline& h : r.holes)
            total += h.size();
    }
    reportPolyLineOpAssert(total <= kMaxInputSegments, "DCEL::DCEL() - too many segments.");

    for (size_t i = 0; i < inputs.size(); ++i)
    {
        m_inputAttributes.entries.push_back({static_cast<int32_t>(i), false});
        m_outsideAttributes.entries.push_back({static_cast<int32_t>(i), true});
        auto addLoop = [&](const PolyOutline& loop, bool isHole) {
            if (loop.size() == 1 && !loop.segments[0].isArc)
                return; // a lone point encloses nothing
            const double area = loop.signedArea();
            const bool insideOnRight = isHole ? area < 0.0 : area > 0.0;
            for (size_t k = 0; k < loop.size(); ++k)
            {
                const PolySegment& seg = loop.segments[k];
                reportPolyLineOpAssert(finite(seg.start) && (!seg.isArc || finite(seg.center)),
                                       "DCEL::DCEL() - bad coordinates in an input outline.");
                SegmentGeometry g = SegmentGeometry::fromSegment(seg, loop.endOf(k));
                if (g.length() <= kDcelPointTolerance)
                    continue; // zero-length segments carry no area
                if (!g.isArc())
                {
                    raw.push_back({g, seg.tag, static_cast<int32_t>(i), insideOnRight, false, false});
                    continue;
                }
                // Arcs are cut where they pass their highest and lowest
                // points, so every piece is monotone in y and has two
                // distinct ends. Those cut points are the engine's own: they
                // give way to real ends and crossings near them.
                const Location c = g.center();
                const double r = g.radius();
                const double a0 = std::atan2(g.start().y - c.y, g.start().x - c.x);
                const double sw = g.sweep();
                const double half = kPi;
                bool cutBefore = false;
                Location prev = g.start();
                auto addPiece = [&](const Location& next, bool cutAfter) {
                    raw.push_back({SegmentGeometry::makeArc(prev, next, c, g.ccw()), seg.tag, static_cast<int32_t>(i),
                                   insideOnRight, cutBefore, cutAfter});
                    prev = next;
                    cutBefore = cutAfter;
                };
                // Top at pi/2 + 2k pi, bottom at -pi/2 + 2k pi: q * pi + pi/2.
                auto extremePoint = [&](long long q) -> Location {
                    return (((q % 2) + 2) % 2) == 0 ? Location{c.x, c.y + r} : Location{c.x, c.y - r};
                };
                const double margin = 1e-12;
                if (sw > 0.0)
                {
                    for (long long q = static_cast<long long>(std::floor((a0 - half / 2.0) / half));
                         q * half + half / 2.0 < a0 + sw - margin; ++q)
                        if (q * half + half / 2.0 > a0 + margin)
                            addPiece(extremePoint(q), true);
                }
                else
                {
                    for (long long q = static_cast<long long>(std::ceil((a0 - half / 2.0) / half));
                         q * half + half / 2.0 > a0 + sw + margin; --q)
                        if (q * half + half / 2.0 < a0 - margin)
                            addPiece(extremePoint(q), true);
                }
                addPiece(g.end(), false);
            }
        };
        addLoop(inputs[i].outer, false);
        for (const PolyOutline& h : inputs[i].holes)
            addLoop(h, true);
    }
    m_regions.push_back(DCELRegionSet{inputs.size(), {}});
    m_outsideRegion = &m_regions.back();

    subdivideIntersectingEdges(raw);
    consolidateCoincidentEdges();
}

DCEL::~DCEL()
{
    for (DCELEdgePair* e : m_edgePairs)
        delete e;
    for (DCELVertex* v : m_vertices)
        delete v;
    for (DCELFace* f : m_faces)
        delete f;
}

DCELVertex* DCEL::addVertex(const Location& p)
{
    const double cell = kDcelPointTolerance * 4.0;
    const int64_t cx = static_cast<int64_t>(std::floor(p.x / cell));
    const int64_t cy = static_cast<int64_t>(std::floor(p.y / cell));
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
        {
            auto it = m_vertexGrid.find(cellKey(cx + dx, cy + dy));
            if (it == m_vertexGrid.end())
                continue;
            for (DCELVertex* v = it->second; v != nullptr; v = v->m_pGridNext)
                if (std::fabs(v->loc.x - p.x) <= kDcelPointTolerance && std::fabs(v->loc.y - p.y) <= kDcelPointTolerance)
                    return v;
        }
    auto* v = new DCELVertex;
    v->id = gVertexId++;
    v->loc = p;
    m_vertices.push_back(v);
    DCELVertex*& head = m_vertexGrid[cellKey(cx, cy)];
    v->m_pGridNext = head;
    head = v;
    return v;
}

void DCEL::subdivideIntersectingEdges(std::vector<RawSegment>& raw)
{
    const size_t n = raw.size();
    std::vector<DCELBox> boxes(n);
    for (size_t i = 0; i < n; ++i)
        boxes[i] = raw[i].geom.box();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].x0 < boxes[b].x0; });

    // Crossings, and ends of one segment lying on another.
    std::vector<std::vector<Location>> splits(n);
    std::vector<std::vector<Location>> endSplits(n);
    const double tol = kDcelPointTolerance;
    for (size_t oi = 0; oi < n; ++oi)
    {
        const size_t a = order[oi];
        for (size_t oj = oi + 1; oj < n; ++oj)
        {
            const size_t b = order[oj];
            if (boxes[b].x0 > boxes[a].x1 + tol)
                break;
            if (!boxes[a].overlaps(boxes[b], tol))
                continue;
            const SegmentGeometry& ga = raw[a].geom;
            const SegmentGeometry& gb = raw[b].geom;
            Location crossings[2];
            const int found = ga.intersectInto(gb, tol, crossings);
            for (int k = 0; k < found; ++k)
            {
                splits[a].push_back(crossings[k]);
                splits[b].push_back(crossings[k]);
            }
            for (const Location& p : {gb.start(), gb.end()})
                if (ga.containsPoint(p, tol))
                    endSplits[a].push_back(p);
            for (const Location& p : {ga.start(), ga.end()})
                if (gb.containsPoint(p, tol))
                    endSplits[b].push_back(p);
        }
    }

    // Every end and crossing becomes a vertex (merged within the tolerance).
    std::vector<DCELVertex*> startVtx(n), endVtx(n);
    std::vector<std::vector<std::pair<double, DCELVertex*>>> inner(n);
    // Crossings first (they lie on both curves, so an end merged onto one
    // stays on its own curve), then the real ends, then the engine's own cut
    // points, which give way to everything else.
    for (size_t i = 0; i < n; ++i)
    {
        const SegmentGeometry& g = raw[i].geom;
        for (const Location& p : splits[i])
            inner[i].push_back({std::clamp(g.getParameterAtLoc(p), 0.0, 1.0), addVertex(p)});
    }
    for (size_t i = 0; i < n; ++i)
    {
        if (!raw[i].startIsCut)
            startVtx[i] = addVertex(raw[i].geom.start());
        if (!raw[i].endIsCut)
            endVtx[i] = addVertex(raw[i].geom.end());
    }
    for (size_t i = 0; i < n; ++i)
    {
        const SegmentGeometry& g = raw[i].geom;
        for (const Location& p : endSplits[i])
            inner[i].push_back({std::clamp(g.getParameterAtLoc(p), 0.0, 1.0), addVertex(p)});
    }
    for (size_t i = 0; i < n; ++i)
    {
        if (raw[i].startIsCut)
            startVtx[i] = addVertex(raw[i].geom.start());
        if (raw[i].endIsCut)
            endVtx[i] = addVertex(raw[i].geom.end());
    }
    // A vertex that merging or a crossing put within the tolerance of a
    // segment it does not end splits that segment too, so that no edge
    // passes through a vertex.
    std::vector<std::pair<double, DCELVertex*>> byX;
    byX.reserve(m_vertices.size());
    for (DCELVertex* v : m_vertices)
        byX.push_back({v->loc.x, v});
    std::sort(byX.begin(), byX.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < n; ++i)
    {
        const SegmentGeometry& g = raw[i].geom;
        const DCELBox& b = boxes[i];
        auto it = std::lower_bound(byX.begin(), byX.end(), b.x0 - tol,
                                   [](const auto& entry, double x) { return entry.first < x; });
        for (; it != byX.end() && it->first <= b.x1 + tol; ++it)
        {
            DCELVertex* v = it->second;
            if (v->loc.y < b.y0 - tol || v->loc.y > b.y1 + tol || v == startVtx[i] || v == endVtx[i])
                continue;
            const bool listed = std::any_of(inner[i].begin(), inner[i].end(),
                                            [v](const auto& entry) { return entry.second == v; });
            if (!listed && g.containsPoint(v->loc, tol))
                inner[i].push_back({std::clamp(g.getParameterAtLoc(v->loc), 0.0, 1.0), v});
        }
    }

    for (size_t i = 0; i < n; ++i)
    {
        const SegmentGeometry& g = raw[i].geom;
        // The true ends stay first and last; the crossings go between them
        // in order along the segment.
        std::stable_sort(inner[i].begin(), inner[i].end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<DCELVertex*> chain;
        chain.push_back(startVtx[i]);
        for (const auto& entry : inner[i])
            chain.push_back(entry.second);
        chain.push_back(endVtx[i]);
        DCELVertex* prev = nullptr;
        for (DCELVertex* v : chain)
        {
            if (prev == nullptr)
            {
                prev = v;
                continue;
            }
            if (v == prev)
                continue;
            auto* e = new DCELEdgePair;
            e->id = gEdgePairId++;
            e->m_pVtx1 = prev;
            e->m_pVtx2 = v;
            e->m_geometry = g.piece(prev->loc, v->loc);
            e->m_tag = raw[i].tag;
            e->m_input = raw[i].input;
            for (DCELHalfEdge& he : e->m_half)
            {
                he.id = gHalfEdgeId++;
                he.m_pEdgePair = e;
            }
            // Crossing into the right of the forward half-edge enters the
            // input when its inside lies there, and leaves it otherwise.
            e->m_half[0].m_crossing.push_back({raw[i].input, !raw[i].insideOnRight});
            e->m_half[1].m_crossing.push_back({raw[i].input, raw[i].insideOnRight});
            m_edgePairs.push_back(e);
            prev = v;
        }
    }
}

void DCEL::consolidateCoincidentEdges()
{
    std::unordered_map<int64_t, std::vector<DCELEdgePair*>> byEnds;
    std::vector<DCELEdgePair*> kept;
    kept.reserve(m_edgePairs.size());
    const double tol = 4.0 * kDcelPointTolerance;
    for (DCELEdgePair* e : m_edgePairs)
    {
        if (e->m_pVtx1 == e->m_pVtx2)
        {
            delete e;
            continue;
        }
        const int64_t lo = std::min(e->m_pVtx1->id, e->m_pVtx2->id);
        const int64_t hi = std::max(e->m_pVtx1->id, e->m_pVtx2->id);
        std::vector<DCELEdgePair*>& group = byEnds[(lo << 32) | hi];
        const Location mid = e->m_geometry.midpoint();
        DCELEdgePair* same = nullptr;
        for (DCELEdgePair* other : group)
        {
            const Location m2 = other->m_geometry.midpoint();
            if (std::fabs(mid.x - m2.x) <= tol && std::fabs(mid.y - m2.y) <= tol)
            {
                same = other;
                break;
            }
        }
        if (same != nullptr)
        {
            // The kept edge now bounds the other's inputs too; two crossings
            // of one input cancel (the region on both sides is the same).
            const bool sameWay = same->m_pVtx1 == e->m_pVtx1;
            mergeCrossingAttributes(same->m_half[0].m_crossing, e->m_half[sameWay ? 0 : 1].m_crossing);
            mergeCrossingAttributes(same->m_half[1].m_crossing, e->m_half[sameWay ? 1 : 0].m_crossing);
            delete e;
            continue;
        }
        group.push_back(e);
        kept.push_back(e);
    }
    m_edgePairs = std::move(kept);
}

// --- overlay --------------------------------------------------------------

bool DCELRegionSet::isInside(size_t input) const
{
    return std::binary_search(inside.begin(), inside.end(), static_cast<int32_t>(input));
}

AttributeManager DCELRegionSet::toAttributes() const
{
    AttributeManager out;
    out.entries.reserve(inputCount);
    for (size_t i = 0; i < inputCount; ++i)
        out.entries.push_back({static_cast<int32_t>(i), !isInside(i)});
    return out;
}

bool DCELRegionSet::matches(const AttributeManager& filter) const
{
    size_t insideCount = 0;
    for (const DCELAttribute& a : filter.entries)
    {
        if (a.outside == isInside(static_cast<size_t>(a.faceId)))
            return false;
        insideCount += a.outside ? 0 : 1;
    }
    // A full filter names every input; a partial one only its own.
    return filter.entries.size() < inputCount || insideCount == inside.size();
}

AttributeManager DCELHalfEdge::faceAttributes() const
{
    reportPolyLineOpAssert(m_pFaceSet != nullptr, "DCELHalfEdge::faceAttributes() - the overlay has not run.");
    return m_pFaceSet->toAttributes();
}

DCELVertex* DCELEdgePair::getUpperVtx() const
{
    const int32_t r1 = m_pVtx1->m_eventRank, r2 = m_pVtx2->m_eventRank;
    if (r1 >= 0 && r2 >= 0)
        return r1 < r2 ? m_pVtx1 : m_pVtx2;
    // Not ordered by a sweep yet: higher first, then left first.
    const Location& a = m_pVtx1->loc;
    const Location& b = m_pVtx2->loc;
    if (std::fabs(a.y - b.y) > kDcelOrderTolerance)
        return a.y > b.y ? m_pVtx1 : m_pVtx2;
    reportPolyLineOpAssert(std::fabs(a.x - b.x) > kDcelOrderTolerance,
                           "DCELEdgePair::getUpperVtx() - vertices are too close together to determine upper and lower.");
    return a.x < b.x ? m_pVtx1 : m_pVtx2;
}

DCELVertex* DCELEdgePair::getLowerVtx() const
{
    return getUpperVtx() == m_pVtx1 ? m_pVtx2 : m_pVtx1;
}

DCELHalfEdge* DCELEdgePair::upwardHalfEdge()
{
    return getUpperVtx() == m_pVtx1 ? &m_half[1] : &m_half[0];
}

DCELHalfEdge* DCELEdgePair::downwardHalfEdge()
{
    return getUpperVtx() == m_pVtx1 ? &m_half[0] : &m_half[1];
}

double DCELEdgePair::xAtY(double y) const
{
    const SegmentGeometry& g = m_geometry;
    const Location& a = g.start();
    const Location& b = g.end();
    if (std::fabs(a.y - b.y) <= kDcelOrderTolerance)
        return std::max(a.x, b.x);
    const double yLow = std::min(a.y, b.y), yHigh = std::max(a.y, b.y);
    const double yc = std::clamp(y, yLow, yHigh);
    if (g.isArc())
    {
        // Arc pieces lie within one quadrant: on one side of the centre.
        const Location& c = g.center();
        const double r = g.radius();
        const double dy = yc - c.y;
        const double dx = std::sqrt(std::max(0.0, r * r - dy * dy));
        const bool rightSide = a.x + b.x >= 2.0 * c.x;
        return rightSide ? c.x + dx : c.x - dx;
    }
    if (yc == a.y)
        return a.x;
    if (yc == b.y)
        return b.x;
    return a.x + (yc - a.y) / (b.y - a.y) * (b.x - a.x);
}

double DCELEdgePair::horizDistToVtx(const DCELVertex* v) const
{
    if (v == m_pVtx1 || v == m_pVtx2)
        return 0.0;
    const double d = v->loc.x - xAtY(v->loc.y);
    return std::fabs(d) <= kDcelPointTolerance ? 0.0 : d;
}

const DCELRegionSet* DCEL::crossInto(const DCELRegionSet* from, const DCELHalfEdge* crossed)
{
    if (crossed->m_crossing.empty())
        return from;
    DCELRegionSet next = *from;
    for (const DCELAttribute& a : crossed->m_crossing)
    {
        reportPolyLineOpAssert(a.faceId >= 0 && static_cast<size_t>(a.faceId) < next.inputCount,
                               "AttributeManager::getAttribute() - invalid FaceID");
        // Each crossing of an input's boundary changes the side of it.
        auto it = std::lower_bound(next.inside.begin(), next.inside.end(), a.faceId);
        if (it != next.inside.end() && *it == a.faceId)
            next.inside.erase(it);
        else
            next.inside.insert(it, a.faceId);
    }
    m_regions.push_back(std::move(next));
    return &m_regions.back();
}

void DCEL::rebuildIncidence()
{
    for (DCELVertex* v : m_vertices)
        v->m_outgoing.clear();
    for (DCELEdgePair* e : m_edgePairs)
    {
        e->m_pVtx1->m_outgoing.push_back(&e->m_half[0]);
        e->m_pVtx2->m_outgoing.push_back(&e->m_half[1]);
    }
    // Vertices left without edges take no part.
    std::vector<DCELVertex*> kept;
    kept.reserve(m_vertices.size());
    bool dropped = false;
    for (DCELVertex* v : m_vertices)
    {
        if (v->m_outgoing.empty())
        {
            delete v;
            dropped = true;
            continue;
        }
        kept.push_back(v);
    }
    if (dropped)
    {
        m_vertices = std::move(kept);
        m_vertexGrid.clear();
        m_sweepValid = false;
    }
}

std::vector<DCELVertex*> DCEL::orderVerticesForSweep()
{
    std::vector<DCELVertex*> order = m_vertices;
    // Higher first; vertices whose heights differ by no more than the order
    // tolerance from the first of their group share one height and go left
    // to right.
    std::sort(order.begin(), order.end(), [](const DCELVertex* a, const DCELVertex* b) {
        if (a->loc.y != b->loc.y)
            return a->loc.y > b->loc.y;
        if (a->loc.x != b->loc.x)
            return a->loc.x < b->loc.x;
        return a->id < b->id;
    });
    size_t g = 0;
    while (g < order.size())
    {
        size_t end = g + 1;
        while (end < order.size() && order[g]->loc.y - order[end]->loc.y <= kDcelOrderTolerance)
            ++end;
        if (end - g > 1)
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(g), order.begin() + static_cast<std::ptrdiff_t>(end),
                      [](const DCELVertex* a, const DCELVertex* b) {
                          if (a->loc.x != b->loc.x)
                              return a->loc.x < b->loc.x;
                          if (a->loc.y != b->loc.y)
                              return a->loc.y > b->loc.y;
                          return a->id < b->id;
                      });
        g = end;
    }
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->m_eventRank = static_cast<int32_t>(i);
    return order;
}

void DCEL::updateIncidentEdgeConnections(DCELVertex* v)
{
    std::vector<DCELHalfEdge*>& out = v->m_outgoing;
    reportPolyLineOpAssert(!out.empty(),
                           "DCELVertex::updateIncidentEdgeConnections() - expected vertex to have incident edge pairs.");
    if (out.size() > 1)
    {
        struct Key
        {
            double angle;
            double curvature;
            DCELHalfEdge* he;
        };
        std::vector<Key> keys;
        keys.reserve(out.size());
        for (DCELHalfEdge* he : out)
        {
            const SegmentGeometry g = he->geometry();
            double a = g.tangentAngleAtStart();
            if (a > kTwoPi - 1e-12)
                a = 0.0;
            keys.push_back({a, g.curvature(), he});
        }
        std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
            if (std::fabs(x.angle - y.angle) > 1e-10)
                return x.angle < y.angle;
            if (x.curvature != y.curvature)
                return x.curvature < y.curvature;
            return x.he->id < y.he->id;
        });
        for (size_t i = 0; i < keys.size(); ++i)
            out[i] = keys[i].he;
    }
    // Each incoming half-edge continues with the next outgoing one
    // counter-clockwise, so the face on the right is followed.
    const size_t k = out.size();
    for (size_t j = 0; j < k; ++j)
    {
        DCELHalfEdge* incoming = out[j]->coEdge();
        DCELHalfEdge* next = out[(j + 1) % k];
        reportPolyLineOpAssert(incoming != nullptr && next != nullptr,
                               "DCELVertex::updateIncidentEdgeConnections() - bad previous or next edge.");
        incoming->m_pNextEdge = next;
        next->m_pPrevEdge = incoming;
    }
}

void DCEL::overlay()
{
    OverlayHandler handler(*this);
    planeSweep(handler);
    m_overlaid = true;
}

std::vector<DCELHalfEdge*> DCEL::findBoundaryCycles() const
{
    std::vector<DCELHalfEdge*> result;
    std::vector<DCELHalfEdge*> marked;
    const size_t limit = 2 * m_edgePairs.size() + 1;
    for (DCELEdgePair* e : m_edgePairs)
        for (DCELHalfEdge& h : e->m_half)
        {
            if (h.m_done)
                continue;
            result.push_back(&h);
            DCELHalfEdge* cur = &h;
            size_t steps = 0;
            bool failed = false;
            do
            {
                cur->m_done = true;
                marked.push_back(cur);
                cur = cur->m_pNextEdge;
                failed = cur == nullptr || ++steps > limit;
            } while (!failed && cur != &h);
            if (failed)
            {
                for (DCELHalfEdge* m : marked)
                    m->m_done = false;
                reportPolyLineOpAssert(cur != nullptr, "DCEL::findBoundaryCycles() - disconnected loop.");
                reportPolyLineOpAssert(false, "DCEL::findBoundaryCycles() - bad 'next' pointer.");
            }
        }
    for (DCELHalfEdge* m : marked)
        m->m_done = false;
    return result;
}

void DCEL::checkCycleRegions() const
{
    for (DCELHalfEdge* start : findBoundaryCycles())
    {
        const DCELRegionSet* first = start->m_pFaceSet;
        reportPolyLineOpAssert(first != nullptr, "DCEL::planeSweep() - a half-edge was never reached by the sweep.");
        for (DCELHalfEdge* cur = start->m_pNextEdge; cur != start; cur = cur->m_pNextEdge)
            reportPolyLineOpAssert(cur->m_pFaceSet == first || (cur->m_pFaceSet && *cur->m_pFaceSet == *first),
                                   "DCEL::planeSweep() - one boundary cycle borders different regions.");
    }
}

// --- output ---------------------------------------------------------------

namespace
{
bool joinable(const SegmentGeometry& a, const SegmentGeometry& b, int32_t tagA, int32_t tagB)
{
    if (tagA != tagB || a.isArc() != b.isArc())
        return false;
    if (a.isArc())
        return a.ccw() == b.ccw() && std::fabs(a.center().x - b.center().x) <= kDcelPointTolerance &&
               std::fabs(a.center().y - b.center().y) <= kDcelPointTolerance &&
               std::fabs(a.sweep()) + std::fabs(b.sweep()) < kTwoPi - 1e-6;
    const double dx1 = a.end().x - a.start().x, dy1 = a.end().y - a.start().y;
    const double dx2 = b.end().x - b.start().x, dy2 = b.end().y - b.start().y;
    const double l1 = std::hypot(dx1, dy1), l2 = std::hypot(dx2, dy2);
    if (l1 <= 0.0 || l2 <= 0.0)
        return true;
    const double crossN = (dx1 * dy2 - dy1 * dx2) / (l1 * l2);
    const double dotN = (dx1 * dx2 + dy1 * dy2) / (l1 * l2);
    return dotN > 0.0 && std::fabs(crossN) <= 1e-9;
}

PolyOutline cycleToOutline(const std::vector<DCELHalfEdge*>& cycle)
{
    std::vector<SegmentGeometry> geoms;
    std::vector<int32_t> tags;
    for (DCELHalfEdge* he : cycle)
    {
        geoms.push_back(he->geometry());
        tags.push_back(he->m_pEdgePair->m_tag);
    }
    // Join runs of collinear lines (or pieces of one arc) with one tag.
    bool changed = geoms.size() > 2;
    while (changed && geoms.size() > 2)
    {
        changed = false;
        for (size_t i = 0; i < geoms.size() && geoms.size() > 2; ++i)
        {
            const size_t j = (i + 1) % geoms.size();
            if (!joinable(geoms[i], geoms[j], tags[i], tags[j]))
                continue;
            const SegmentGeometry& a = geoms[i];
            geoms[i] = a.isArc() ? SegmentGeometry::makeArc(a.start(), geoms[j].end(), a.center(), a.ccw())
                                 : SegmentGeometry::makeLine(a.start(), geoms[j].end());
            geoms.erase(geoms.begin() + static_cast<std::ptrdiff_t>(j));
            tags.erase(tags.begin() + static_cast<std::ptrdiff_t>(j));
            changed = true;
            break;
        }
    }
    PolyOutline out;
    for (size_t i = 0; i < geoms.size(); ++i)
        out.segments.push_back(geoms[i].toSegment(tags[i]));
    return out;
}
}

std::vector<PolyRegion> DCEL::recomputeFaces(const AttributeManager& filter, int mode)
{
    reportPolyLineOpAssert(m_overlaid, "DCEL::recomputeFaces() - the overlay has not run.");
    reportPolyLineOpAssert(filter.size() == m_inputAttributes.size(),
                           "AttributeManager::updateFrom() - number of attributes inconsistent.");
    // The filter names every input: a region matches when it lies inside
    // exactly the inputs the filter marks inside.
    std::vector<int32_t> filterInside;
    for (const DCELAttribute& a : filter.entries)
        if (!a.outside)
            filterInside.push_back(a.faceId);
    std::sort(filterInside.begin(), filterInside.end());
    auto selected = [&](const DCELHalfEdge* he) {
        reportPolyLineOpAssert(he->m_pFaceSet != nullptr, "DCELHalfEdge::faceAttributes() - the overlay has not run.");
        const bool m = he->m_pFaceSet->inside == filterInside;
        return mode == 1 ? m : !m;
    };
    // The kept half-edges bound a selected region against one that is not.
    std::vector<DCELHalfEdge*> kept;
    for (DCELEdgePair* e : m_edgePairs)
        for (DCELHalfEdge& h : e->m_half)
        {
            h.m_kept = selected(&h) && !selected(e->getCoEdge(&h));
            h.m_done = false;
            h.m_pKeptNext = nullptr;
            if (h.m_kept)
                kept.push_back(&h);
        }

    for (DCELHalfEdge* he : kept)
    {
        DCELVertex* v = he->destination();
        const std::vector<DCELHalfEdge*>& out = v->m_outgoing;
        const auto it = std::find(out.begin(), out.end(), he->coEdge());
        reportPolyLineOpAssert(it != out.end(), "DCELVertex::updateIncidentEdgeConnections() - bad previous or next edge.");
        const size_t j = static_cast<size_t>(it - out.begin());
        DCELHalfEdge* found = nullptr;
        for (size_t k = 1; k <= out.size(); ++k)
        {
            DCELHalfEdge* cand = out[(j + k) % out.size()];
            if (cand->m_kept)
            {
                found = cand;
                break;
            }
        }
        reportPolyLineOpAssert(found != nullptr, "DCEL::findBoundaryCycles() - disconnected loop.");
        he->m_pKeptNext = found;
    }

    // Walk the kept cycles in edge order so the output does not depend on
    // addresses.
    std::vector<PolyOutline> outers;
    std::vector<PolyOutline> holes;
    std::vector<DCELHalfEdge*> cycle;
    for (DCELHalfEdge* h : kept)
    {
        if (h->m_done)
            continue;
        cycle.clear();
        DCELHalfEdge* cur = h;
        do
        {
            reportPolyLineOpAssert(!cur->m_done, "DCEL::findBoundaryCycles() - bad 'next' pointer.");
            cur->m_done = true;
            cycle.push_back(cur);
            cur = cur->m_pKeptNext;
        } while (cur != h);
        PolyOutline loop = cycleToOutline(cycle);
        const double area = loop.signedArea();
        if (std::fabs(area) <= kDcelPointTolerance * kDcelPointTolerance)
            continue;
        (area > 0.0 ? outers : holes).push_back(std::move(loop));
    }
    for (DCELHalfEdge* h : kept)
        h->m_done = false;

    std::vector<PolyRegion> result;
    result.reserve(outers.size());
    for (PolyOutline& o : outers)
        result.emplace_back(std::move(o));
    if (result.size() == 1)
    {
        // One outer outline holds every hole.
        for (PolyOutline& h : holes)
            result[0].holes.push_back(std::move(h));
        holes.clear();
    }
    // Otherwise a hole goes to the smallest outer outline around it; only
    // outlines whose box holds the hole are asked, each through an index
    // made on first use.
    std::vector<double> outerAreas(result.size(), 0.0);
    std::vector<DCELBox> outerBoxes(result.size());
    std::vector<std::vector<SegmentGeometry>> outerGeoms(result.size());
    std::vector<std::unique_ptr<CrossingIndex>> outerIndex(result.size());
    if (!holes.empty())
        for (size_t i = 0; i < result.size(); ++i)
        {
            const PolyOutline& o = result[i].outer;
            outerAreas[i] = o.area();
            DCELBox box{1e300, 1e300, -1e300, -1e300};
            for (size_t k = 0; k < o.size(); ++k)
            {
                outerGeoms[i].push_back(SegmentGeometry::fromSegment(o.segments[k], o.endOf(k)));
                const DCELBox b = outerGeoms[i].back().box();
                box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
            }
            outerBoxes[i] = box;
        }
    for (PolyOutline& h : holes)
    {
        const Location probe = SegmentGeometry::fromSegment(h.segments[0], h.endOf(0)).midpoint();
        int owner = -1;
        for (size_t i = 0; i < result.size(); ++i)
        {
            const DCELBox& b = outerBoxes[i];
            if (probe.x < b.x0 || probe.x > b.x1 || probe.y < b.y0 || probe.y > b.y1)
                continue;
            if (owner >= 0 && outerAreas[i] >= outerAreas[static_cast<size_t>(owner)])
                continue;
            if (!outerIndex[i])
                outerIndex[i] = std::make_unique<CrossingIndex>(outerGeoms[i]);
            if ((outerIndex[i]->crossingCount(probe) & 1) != 0)
                owner = static_cast<int>(i);
        }
        reportPolyLineOpAssert(owner >= 0, "DCELFace::createPolyLineS() - hole outside every outer outline.");
        result[static_cast<size_t>(owner)].holes.push_back(std::move(h));
    }
    for (size_t i = 0; i < result.size(); ++i)
    {
        auto* f = new DCELFace;
        f->id = gFaceId++;
        f->attributes = filter;
        m_faces.push_back(f);
    }
    return result;
}
