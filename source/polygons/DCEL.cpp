#include "polygons/DCEL.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <numeric>
#include <unordered_set>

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

const AttributeManager& DCELHalfEdge::faceAttributes() const
{
    reportPolyLineOpAssert(m_pFaceAttributes != nullptr, "DCELHalfEdge::faceAttributes() - the overlay has not run.");
    return *m_pFaceAttributes;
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

    m_inputLoops.resize(inputs.size());
    m_inputBoxes.resize(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        m_inputAttributes.entries.push_back({static_cast<int32_t>(i), false});
        m_outsideAttributes.entries.push_back({static_cast<int32_t>(i), true});
        DCELBox box{1e300, 1e300, -1e300, -1e300};
        auto addLoop = [&](const PolyOutline& loop) {
            if (loop.size() == 1 && !loop.segments[0].isArc)
                return; // a lone point encloses nothing
            for (size_t k = 0; k < loop.size(); ++k)
            {
                const PolySegment& seg = loop.segments[k];
                reportPolyLineOpAssert(finite(seg.start) && (!seg.isArc || finite(seg.center)),
                                       "DCEL::DCEL() - bad coordinates in an input outline.");
                SegmentGeometry g = SegmentGeometry::fromSegment(seg, loop.endOf(k));
                if (g.length() <= kDcelPointTolerance)
                    continue; // zero-length segments carry no area
                m_inputLoops[i].push_back(g);
                const DCELBox b = g.box();
                box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1),
                       std::max(box.y1, b.y1)};
                if (g.isArc() && std::fabs(g.sweep()) > kPi / 2.0)
                {
                    // Long arcs (and whole circles) go in as pieces of at most a
                    // quarter turn, so every piece has two distinct ends.
                    const int n = static_cast<int>(std::ceil(std::fabs(g.sweep()) / (kPi / 2.0)));
                    Location prev = g.start();
                    for (int p = 1; p <= n; ++p)
                    {
                        const Location next = p == n ? g.end() : g.pointAt(static_cast<double>(p) / n);
                        raw.push_back({SegmentGeometry::makeArc(prev, next, g.center(), g.ccw()), seg.tag,
                                       static_cast<int32_t>(i)});
                        prev = next;
                    }
                }
                else
                {
                    raw.push_back({g, seg.tag, static_cast<int32_t>(i)});
                }
            }
        };
        addLoop(inputs[i].outer);
        for (const PolyOutline& h : inputs[i].holes)
            addLoop(h);
        m_inputBoxes[i] = box;
    }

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
            for (DCELVertex* v : it->second)
                if (std::fabs(v->loc.x - p.x) <= kDcelPointTolerance && std::fabs(v->loc.y - p.y) <= kDcelPointTolerance)
                    return v;
        }
    auto* v = new DCELVertex;
    v->id = gVertexId++;
    v->loc = p;
    m_vertices.push_back(v);
    m_vertexGrid[cellKey(cx, cy)].push_back(v);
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

    std::vector<std::vector<Location>> splits(n);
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
            for (const Location& p : ga.intersect(gb, tol))
            {
                splits[a].push_back(p);
                splits[b].push_back(p);
            }
            for (const Location& p : {gb.start(), gb.end()})
                if (ga.containsPoint(p, tol))
                    splits[a].push_back(p);
            for (const Location& p : {ga.start(), ga.end()})
                if (gb.containsPoint(p, tol))
                    splits[b].push_back(p);
        }
    }

    for (size_t i = 0; i < n; ++i)
    {
        const SegmentGeometry& g = raw[i].geom;
        // The true ends stay first and last; the crossings go between them
        // in order along the segment.
        std::vector<std::pair<double, DCELVertex*>> inner;
        for (const Location& p : splits[i])
            inner.push_back({std::clamp(g.getParameterAtLoc(p), 0.0, 1.0), addVertex(p)});
        std::stable_sort(inner.begin(), inner.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<DCELVertex*> chain;
        chain.push_back(addVertex(g.start()));
        for (const auto& entry : inner)
            chain.push_back(entry.second);
        chain.push_back(addVertex(g.end()));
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
        bool duplicate = false;
        for (DCELEdgePair* other : group)
        {
            const Location m2 = other->m_geometry.midpoint();
            if (std::fabs(mid.x - m2.x) <= tol && std::fabs(mid.y - m2.y) <= tol)
            {
                duplicate = true;
                break;
            }
        }
        if (duplicate)
        {
            delete e;
            continue;
        }
        group.push_back(e);
        kept.push_back(e);
    }
    m_edgePairs = std::move(kept);
}

// --- overlay --------------------------------------------------------------

void DCEL::updateIncidentEdgeConnections(DCELVertex* v)
{
    std::vector<DCELHalfEdge*>& out = v->m_outgoing;
    reportPolyLineOpAssert(!out.empty(),
                           "DCELVertex::updateIncidentEdgeConnections() - expected vertex to have incident edge pairs.");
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

void DCEL::overlay()
{
    for (DCELVertex* v : m_vertices)
        v->m_outgoing.clear();
    for (DCELEdgePair* e : m_edgePairs)
    {
        e->m_pVtx1->m_outgoing.push_back(&e->m_half[0]);
        e->m_pVtx2->m_outgoing.push_back(&e->m_half[1]);
    }
    for (DCELVertex* v : m_vertices)
        if (!v->m_outgoing.empty())
            updateIncidentEdgeConnections(v);
    for (DCELVertex* v : m_vertices)
    {
        const size_t k = v->m_outgoing.size();
        for (size_t j = 0; j < k; ++j)
        {
            DCELHalfEdge* incoming = v->m_outgoing[j]->coEdge();
            DCELHalfEdge* next = v->m_outgoing[(j + 1) % k];
            incoming->m_pNextEdge = next;
            next->m_pPrevEdge = incoming;
        }
    }
    buildEdgeGrid();
    for (DCELHalfEdge* start : findBoundaryCycles())
        classifyCycle(start);
    m_overlaid = true;
}

std::vector<DCELHalfEdge*> DCEL::findBoundaryCycles() const
{
    std::vector<DCELHalfEdge*> result;
    std::unordered_set<const DCELHalfEdge*> seen;
    const size_t limit = 2 * m_edgePairs.size() + 1;
    for (DCELEdgePair* e : m_edgePairs)
        for (DCELHalfEdge& h : e->m_half)
        {
            if (seen.count(&h))
                continue;
            result.push_back(&h);
            DCELHalfEdge* cur = &h;
            size_t steps = 0;
            do
            {
                seen.insert(cur);
                cur = cur->m_pNextEdge;
                reportPolyLineOpAssert(cur != nullptr, "DCEL::findBoundaryCycles() - disconnected loop.");
                reportPolyLineOpAssert(++steps <= limit, "DCEL::findBoundaryCycles() - bad 'next' pointer.");
            } while (cur != &h);
        }
    return result;
}

bool DCEL::insideInput(size_t input, const Location& p) const
{
    const DCELBox& b = m_inputBoxes[input];
    if (p.x < b.x0 || p.x > b.x1 || p.y < b.y0 || p.y > b.y1)
        return false;
    if (m_inputIndex.size() < m_inputLoops.size())
        m_inputIndex.resize(m_inputLoops.size());
    if (!m_inputIndex[input])
        m_inputIndex[input] = std::make_unique<CrossingIndex>(m_inputLoops[input]);
    return (m_inputIndex[input]->crossingCount(p) & 1) != 0;
}

void DCEL::buildEdgeGrid()
{
    const size_t n = m_edgePairs.size();
    m_gridCells.clear();
    m_edgeStamp.assign(n, 0);
    m_stamp = 0;
    if (n == 0)
    {
        m_gridNx = m_gridNy = 0;
        return;
    }
    std::vector<DCELBox> boxes(n);
    DCELBox all{1e300, 1e300, -1e300, -1e300};
    for (size_t i = 0; i < n; ++i)
    {
        boxes[i] = m_edgePairs[i]->m_geometry.box();
        all = {std::min(all.x0, boxes[i].x0), std::min(all.y0, boxes[i].y0), std::max(all.x1, boxes[i].x1),
               std::max(all.y1, boxes[i].y1)};
    }
    const double pad = kDcelPointTolerance;
    m_gridBox = {all.x0 - pad, all.y0 - pad, all.x1 + pad, all.y1 + pad};
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(n))), 1, 512);
    m_gridNx = m_gridNy = side;
    m_cellW = (m_gridBox.x1 - m_gridBox.x0) / side;
    m_cellH = (m_gridBox.y1 - m_gridBox.y0) / side;
    m_gridCells.assign(static_cast<size_t>(side) * side, {});
    auto cellX = [&](double x) { return std::clamp(static_cast<int>((x - m_gridBox.x0) / m_cellW), 0, side - 1); };
    auto cellY = [&](double y) { return std::clamp(static_cast<int>((y - m_gridBox.y0) / m_cellH), 0, side - 1); };
    for (size_t i = 0; i < n; ++i)
        for (int cx = cellX(boxes[i].x0 - pad); cx <= cellX(boxes[i].x1 + pad); ++cx)
            for (int cy = cellY(boxes[i].y0 - pad); cy <= cellY(boxes[i].y1 + pad); ++cy)
                m_gridCells[static_cast<size_t>(cy) * side + cx].push_back(static_cast<uint32_t>(i));
}

double DCEL::nearestHit(const Location& origin, const Location& dir, double minT, const DCELEdgePair* skip)
{
    double best = std::numeric_limits<double>::infinity();
    if (m_gridNx == 0)
        return best;
    ++m_stamp;
    std::vector<double> hits;
    // Walk the cells along the ray; stop once the best hit lies before the
    // cell being entered.
    double t = 0.0;
    Location p = origin;
    int cx = std::clamp(static_cast<int>((p.x - m_gridBox.x0) / m_cellW), 0, m_gridNx - 1);
    int cy = std::clamp(static_cast<int>((p.y - m_gridBox.y0) / m_cellH), 0, m_gridNy - 1);
    const int stepX = dir.x > 0 ? 1 : -1;
    const int stepY = dir.y > 0 ? 1 : -1;
    const double inf = std::numeric_limits<double>::infinity();
    const size_t limit = static_cast<size_t>(m_gridNx + m_gridNy) * 2 + 4;
    for (size_t guard = 0; guard < limit; ++guard)
    {
        for (uint32_t idx : m_gridCells[static_cast<size_t>(cy) * m_gridNx + cx])
        {
            if (m_edgeStamp[idx] == m_stamp)
                continue;
            m_edgeStamp[idx] = m_stamp;
            const DCELEdgePair* e = m_edgePairs[idx];
            if (e == skip)
                continue;
            hits.clear();
            e->m_geometry.rayHits(origin, dir, minT, hits, true);
            for (double h : hits)
                best = std::min(best, h);
        }
        // Where the ray leaves this cell.
        const double nextX = m_gridBox.x0 + (cx + (stepX > 0 ? 1 : 0)) * m_cellW;
        const double nextY = m_gridBox.y0 + (cy + (stepY > 0 ? 1 : 0)) * m_cellH;
        const double tx = dir.x != 0.0 ? (nextX - origin.x) / dir.x : inf;
        const double ty = dir.y != 0.0 ? (nextY - origin.y) / dir.y : inf;
        t = std::min(tx, ty);
        if (best <= t)
            break;
        if (tx <= ty)
            cx += stepX;
        else
            cy += stepY;
        if (cx < 0 || cy < 0 || cx >= m_gridNx || cy >= m_gridNy)
            break;
    }
    return best;
}

void DCEL::classifyCycle(DCELHalfEdge* start)
{
    // Sample the region right of the cycle's longest half-edge: from the
    // middle of that edge go right, half way to the nearest other edge.
    DCELHalfEdge* best = start;
    double bestLen = -1.0;
    DCELHalfEdge* cur = start;
    do
    {
        const double len = cur->m_pEdgePair->m_geometry.length();
        if (len > bestLen)
        {
            bestLen = len;
            best = cur;
        }
        cur = cur->m_pNextEdge;
    } while (cur != start);

    const SegmentGeometry g = best->geometry();
    const Location m = g.midpoint();
    const Location d = g.midTangent();
    const Location normal{d.y, -d.x};
    const double minT = 1e-9 * (1.0 + std::fabs(m.x) + std::fabs(m.y));
    const DCELEdgePair* skip = best->m_pEdgePair->m_geometry.isArc() ? nullptr : best->m_pEdgePair;
    const double nearest = nearestHit(m, normal, minT, skip);
    std::vector<double> hits;
    if (std::isfinite(nearest))
        hits.push_back(nearest);
    auto attrs = std::make_unique<AttributeManager>(m_outsideAttributes);
    if (!hits.empty())
    {
        const double t = *std::min_element(hits.begin(), hits.end());
        const Location p{m.x + normal.x * t * 0.5, m.y + normal.y * t * 0.5};
        for (size_t i = 0; i < attrs->size(); ++i)
            attrs->entries[i].outside = !insideInput(i, p);
    }
    cur = start;
    do
    {
        cur->m_pFaceAttributes = attrs.get();
        cur = cur->m_pNextEdge;
    } while (cur != start);
    m_cycleAttributes.push_back(std::move(attrs));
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
    std::unordered_map<const AttributeManager*, bool> verdicts;
    auto selected = [&](const DCELHalfEdge* he) {
        const AttributeManager* attrs = &he->faceAttributes();
        auto it = verdicts.find(attrs);
        if (it != verdicts.end())
            return it->second;
        const bool m = attrs->matches(filter);
        return verdicts[attrs] = (mode == 1 ? m : !m);
    };
    std::unordered_set<DCELHalfEdge*> kept;
    for (DCELEdgePair* e : m_edgePairs)
        for (DCELHalfEdge& h : e->m_half)
            if (selected(&h) && !selected(e->getCoEdge(&h)))
                kept.insert(&h);

    std::unordered_map<DCELHalfEdge*, DCELHalfEdge*> next;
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
            if (kept.count(cand))
            {
                found = cand;
                break;
            }
        }
        reportPolyLineOpAssert(found != nullptr, "DCEL::findBoundaryCycles() - disconnected loop.");
        next[he] = found;
    }

    // Walk the kept cycles in edge order so the output does not depend on
    // hashing.
    std::vector<PolyOutline> outers;
    std::vector<PolyOutline> holes;
    std::unordered_set<DCELHalfEdge*> done;
    for (DCELEdgePair* e : m_edgePairs)
        for (DCELHalfEdge& h : e->m_half)
        {
            if (!kept.count(&h) || done.count(&h))
                continue;
            std::vector<DCELHalfEdge*> cycle;
            DCELHalfEdge* cur = &h;
            do
            {
                reportPolyLineOpAssert(!done.count(cur), "DCEL::findBoundaryCycles() - bad 'next' pointer.");
                done.insert(cur);
                cycle.push_back(cur);
                cur = next[cur];
            } while (cur != &h);
            PolyOutline loop = cycleToOutline(cycle);
            const double a = loop.signedArea();
            if (std::fabs(a) <= kDcelPointTolerance * kDcelPointTolerance)
                continue;
            (a > 0.0 ? outers : holes).push_back(std::move(loop));
        }

    std::vector<PolyRegion> result;
    std::vector<double> outerAreas;
    std::vector<std::vector<SegmentGeometry>> outerGeoms;
    for (PolyOutline& o : outers)
    {
        outerAreas.push_back(o.area());
        std::vector<SegmentGeometry> g;
        for (size_t i = 0; i < o.size(); ++i)
            g.push_back(SegmentGeometry::fromSegment(o.segments[i], o.endOf(i)));
        outerGeoms.push_back(std::move(g));
        result.emplace_back(std::move(o));
    }
    for (PolyOutline& h : holes)
    {
        const Location probe = SegmentGeometry::fromSegment(h.segments[0], h.endOf(0)).midpoint();
        int owner = -1;
        for (size_t i = 0; i < outerGeoms.size(); ++i)
            if ((crossingCount(outerGeoms[i], probe) & 1) != 0 && (owner < 0 || outerAreas[i] < outerAreas[owner]))
                owner = static_cast<int>(i);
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
