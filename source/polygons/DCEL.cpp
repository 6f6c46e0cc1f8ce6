#include "polygons/DCEL.h"

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <numeric>
#include <type_traits>
#include <unordered_set>

#include "polygons/DCELWorkVector.h"
#include "polygons/PlaneSweep.h"
#include "polygons/PolyOpDiagnostics.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Directions from one vertex closer than this (in pseudoAngle units) are
// taken as the same direction.
constexpr double kAngleTieTolerance = 0.75e-10;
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

// Coordinates beyond this are refused: the vertex grid turns coordinates
// divided by its cell size into 64-bit cell numbers.
constexpr double kMaxCoordinate = 1e15;

// The floor of a cell number (its magnitude is far below 2^63 for the
// coordinates accepted), without the library call.
int64_t floorToCell(double v)
{
    const int64_t t = static_cast<int64_t>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
}

bool finite(const Location& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}
}

namespace
{
template <class List>
void mergeCrossings(List& into, const List& other)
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
}

void mergeCrossingAttributes(std::vector<DCELAttribute>& into, const std::vector<DCELAttribute>& other)
{
    mergeCrossings(into, other);
}

void mergeCrossingAttributes(DCELCrossingList& into, const DCELCrossingList& other)
{
    mergeCrossings(into, other);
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

// --- the merge grid's cells ----------------------------------------------

size_t DCELCellTable::indexOf(int64_t key) const
{
    uint64_t h = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return static_cast<size_t>(h) & (m_entries.size() - 1);
}

void DCELCellTable::reserve(size_t cells)
{
    size_t size = 16;
    while (size < 2 * cells)
        size *= 2;
    if (size <= m_entries.size())
        return;
    if (m_used == 0)
    {
        m_entries.assign(size, Entry{0, nullptr});
        return;
    }
    std::vector<Entry> old(m_entries.begin(), m_entries.end());
    m_entries.assign(size, Entry{0, nullptr});
    m_used = 0;
    for (const Entry& e : old)
        if (e.head != nullptr)
            slot(e.key) = e.head;
}

void DCELCellTable::clear()
{
    std::fill(m_entries.begin(), m_entries.end(), Entry{0, nullptr});
    m_used = 0;
}

DCELVertex* DCELCellTable::find(int64_t key) const
{
    if (m_entries.empty())
        return nullptr;
    for (size_t i = indexOf(key);; i = (i + 1) & (m_entries.size() - 1))
    {
        const Entry& e = m_entries[i];
        if (e.head == nullptr || e.key == key)
            return e.head;
    }
}

DCELVertex*& DCELCellTable::slot(int64_t key)
{
    // An entry once used keeps a non-null head (chains only grow), so an
    // empty head marks a free entry.
    if (2 * (m_used + 1) > m_entries.size())
        reserve(m_used + 1 > 8 ? 2 * (m_used + 1) : 8);
    for (size_t i = indexOf(key);; i = (i + 1) & (m_entries.size() - 1))
    {
        Entry& e = m_entries[i];
        if (e.head != nullptr && e.key == key)
            return e.head;
        if (e.head == nullptr)
        {
            e.key = key;
            ++m_used;
            return e.head;
        }
    }
}

// --- building -------------------------------------------------------------

void DCEL::resetIdCounters()
{
    gVertexId = gHalfEdgeId = gEdgePairId = gFaceId = 1;
}


DCEL::DCEL(const std::vector<PolyRegion>& inputs)
{
    DCELWorkVector<RawSegment> raw;
    size_t total = 0;
    for (const PolyRegion& r : inputs)
    {
        total += r.outer.size();
        for (const PolyOutline& h : r.holes)
            total += h.size();
    }
    reportPolyLineOpAssert(total <= kMaxInputSegments, "DCEL::DCEL() - too many segments.");
    raw.reserve(total + total / 8);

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
    m_outsideRegion = internRegion(DCELRegionSet{inputs.size(), {}, 0});

    subdivideIntersectingEdges(raw);
    consolidateCoincidentEdges();
}

DCEL::~DCEL()
{
    for (DCELFace* f : m_faces)
        delete f;
}

DCELEdgePair* DCEL::newEdgePair()
{
    DCELEdgePair* e = &m_edgePool.emplace();
    e->id = gEdgePairId++;
    for (DCELHalfEdge& he : e->m_half)
    {
        he.id = gHalfEdgeId++;
        he.m_pEdgePair = e;
    }
    return e;
}

DCELVertex* DCEL::addVertex(const Location& p)
{
    // A vertex within the tolerance lies in a cell of the range p +- tol: at
    // most two cells each way, usually one.
    const double cell = kDcelPointTolerance * 4.0;
    const int64_t cx0 = floorToCell((p.x - kDcelPointTolerance) / cell);
    const int64_t cx1 = floorToCell((p.x + kDcelPointTolerance) / cell);
    const int64_t cy0 = floorToCell((p.y - kDcelPointTolerance) / cell);
    const int64_t cy1 = floorToCell((p.y + kDcelPointTolerance) / cell);
    for (int64_t cx = cx0; cx <= cx1; ++cx)
        for (int64_t cy = cy0; cy <= cy1; ++cy)
        {
            for (DCELVertex* v = m_vertexGrid.find(cellKey(cx, cy)); v != nullptr; v = v->m_pGridNext)
                if (std::fabs(v->loc.x - p.x) <= kDcelPointTolerance && std::fabs(v->loc.y - p.y) <= kDcelPointTolerance)
                    return v;
        }
    DCELVertex* v = &m_vertexPool.emplace();
    v->id = gVertexId++;
    v->loc = p;
    v->m_index = static_cast<uint32_t>(m_vertexPool.size() - 1);
    m_vertices.push_back(v);
    const int64_t cx = floorToCell(p.x / cell);
    const int64_t cy = floorToCell(p.y / cell);
    DCELVertex*& head = m_vertexGrid.slot(cellKey(cx, cy));
    v->m_pGridNext = head;
    head = v;
    return v;
}

namespace
{
// A uniform grid over the boxes of the segments, so that the search for
// crossings looks only at segments that share a cell. Each segment is
// listed in every cell its box (grown by half the tolerance) touches.
class SegmentGrid
{
public:
    SegmentGrid(const std::vector<DCELBox>& boxes, double grow) : m_grow(grow)
    {
        const size_t n = boxes.size();
        if (n == 0)
            return;
        DCELBox all{1e300, 1e300, -1e300, -1e300};
        double extent = 0.0;
        for (const DCELBox& b : boxes)
        {
            all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
            extent += std::max(b.x1 - b.x0, b.y1 - b.y0);
        }
        m_x0 = all.x0 - grow;
        m_y0 = all.y0 - grow;
        const double w = all.x1 - all.x0 + 2.0 * grow;
        const double h = all.y1 - all.y0 + 2.0 * grow;
        // Cells about as large as a typical segment, and no more cells
        // than about four per segment.
        const double limit = 2.0 * std::sqrt(static_cast<double>(n)) + 1.0;
        m_cell = std::max({extent / static_cast<double>(n), w / limit, h / limit, 4.0 * grow});
        if (!std::isfinite(m_cell) || m_cell <= 0.0)
        {
            m_usable = false;
            return;
        }
        m_nx = static_cast<int64_t>(std::min(limit, std::floor(w / m_cell) + 1.0));
        m_ny = static_cast<int64_t>(std::min(limit, std::floor(h / m_cell) + 1.0));
        // Count the listings first; a figure whose boxes would fill the
        // grid many times over is left to the caller's plain scan.
        size_t listings = 0;
        for (const DCELBox& b : boxes)
        {
            const auto [ix0, iy0, ix1, iy1] = cellRange(b);
            listings += static_cast<size_t>((ix1 - ix0 + 1) * (iy1 - iy0 + 1));
            if (listings > 64 * n + 4096)
            {
                m_usable = false;
                return;
            }
        }
        m_start.assign(static_cast<size_t>(m_nx * m_ny) + 1, 0);
        for (const DCELBox& b : boxes)
        {
            const auto [ix0, iy0, ix1, iy1] = cellRange(b);
            for (int64_t iy = iy0; iy <= iy1; ++iy)
                for (int64_t ix = ix0; ix <= ix1; ++ix)
                    ++m_start[static_cast<size_t>(iy * m_nx + ix) + 1];
        }
        for (size_t c = 1; c < m_start.size(); ++c)
            m_start[c] += m_start[c - 1];
        m_items.resize(listings);
        DCELWorkVector<uint32_t> fill;
        fill.assign(m_start.begin(), m_start.end() - 1);
        for (size_t i = 0; i < n; ++i)
        {
            const auto [ix0, iy0, ix1, iy1] = cellRange(boxes[i]);
            for (int64_t iy = iy0; iy <= iy1; ++iy)
                for (int64_t ix = ix0; ix <= ix1; ++ix)
                    m_items[fill[static_cast<size_t>(iy * m_nx + ix)]++] = static_cast<uint32_t>(i);
        }
    }

    bool usable() const { return m_usable; }
    double originX() const { return m_x0; }
    double originY() const { return m_y0; }
    double cellSize() const { return m_cell; }
    int64_t columns() const { return m_nx; }
    int64_t rows() const { return m_ny; }
    // Truncation is the floor for the cells from 0 on, and anything below
    // cell 0 is clamped to it anyway.
    int64_t cellX(double x) const { return std::clamp<int64_t>(static_cast<int64_t>((x - m_x0) / m_cell), 0, m_nx - 1); }
    int64_t cellY(double y) const { return std::clamp<int64_t>(static_cast<int64_t>((y - m_y0) / m_cell), 0, m_ny - 1); }
    std::array<int64_t, 4> cellRange(const DCELBox& b) const
    {
        return {cellX(b.x0 - m_grow), cellY(b.y0 - m_grow), cellX(b.x1 + m_grow), cellY(b.y1 + m_grow)};
    }
    size_t cellCount() const { return static_cast<size_t>(m_nx * m_ny); }
    size_t cellOf(int64_t ix, int64_t iy) const { return static_cast<size_t>(iy * m_nx + ix); }
    const uint32_t* begin(size_t cell) const { return m_items.data() + m_start[cell]; }
    const uint32_t* end(size_t cell) const { return m_items.data() + m_start[cell + 1]; }

private:
    double m_grow;
    bool m_usable = true;
    double m_x0 = 0.0, m_y0 = 0.0, m_cell = 1.0;
    int64_t m_nx = 1, m_ny = 1;
    DCELWorkVector<uint32_t> m_start;
    DCELWorkVector<uint32_t> m_items;
};

// A stable sort for the short runs the engine sorts by the thousand: an
// insertion sort when there are few (no working buffer to allocate).
template <class Iterator, class Less>
void stableSortSmall(Iterator first, Iterator last, Less less)
{
    if (last - first < 2)
        return;
    if (last - first > 32)
    {
        std::stable_sort(first, last, less);
        return;
    }
    for (auto it = first + 1; it != last; ++it)
        for (auto j = it; j != first && less(*j, *(j - 1)); --j)
            std::iter_swap(j, j - 1);
}

// Sorts the entries by their segment number (below segmentCount), keeping
// the order of entries of one segment, by counting (no comparisons); then,
// if asked, each segment's entries by the comparison, again keeping the
// order of equal ones.
template <class Entry, class Less>
void stableSortBySegment(DCELWorkVector<Entry>& entries, size_t segmentCount, Less within)
{
    DCELWorkVector<uint32_t> start(segmentCount + 1, 0);
    for (const Entry& e : entries)
        ++start[e.seg + 1];
    for (size_t i = 0; i < segmentCount; ++i)
        start[i + 1] += start[i];
    DCELWorkVector<Entry> sorted(entries.size());
    {
        DCELWorkVector<uint32_t> fill;
        fill.assign(start.begin(), start.end() - 1);
        for (const Entry& e : entries)
            sorted[fill[e.seg]++] = e;
    }
    entries.swap(sorted);
    if constexpr (!std::is_same_v<Less, std::nullptr_t>)
        for (size_t i = 0; i < segmentCount; ++i)
        {
            const auto first = entries.begin() + static_cast<std::ptrdiff_t>(start[i]);
            const auto last = entries.begin() + static_cast<std::ptrdiff_t>(start[i + 1]);
            stableSortSmall(first, last, within);
        }
}

// One straight segment lies wholly on one side of the other's line, farther
// than the tolerance (with a margin for rounding): then they neither cross
// nor does an end of one lie on the other, and the full tests can be
// skipped.
bool linesApart(const SegmentGeometry& a, const SegmentGeometry& b, double tol)
{
    const double magnitude = std::max({std::fabs(a.start().x), std::fabs(a.start().y), std::fabs(a.end().x),
                                       std::fabs(a.end().y), std::fabs(b.start().x), std::fabs(b.start().y),
                                       std::fabs(b.end().x), std::fabs(b.end().y)});
    const double slack = tol * 1.01 + 1e-12 * magnitude;
    auto oneSide = [slack](const SegmentGeometry& line, const SegmentGeometry& other) {
        const double dx = line.end().x - line.start().x, dy = line.end().y - line.start().y;
        const double margin = slack * std::sqrt(dx * dx + dy * dy);
        const double c1 = dx * (other.start().y - line.start().y) - dy * (other.start().x - line.start().x);
        const double c2 = dx * (other.end().y - line.start().y) - dy * (other.end().x - line.start().x);
        return (c1 > margin && c2 > margin) || (c1 < -margin && c2 < -margin);
    };
    return oneSide(a, b) || oneSide(b, a);
}

// A finer grid over the area of a segment grid, for vertices. Points
// outside the area are clamped into its border cells, so a box still finds
// every point within it.
class VertexGrid
{
public:
    VertexGrid(const SegmentGrid& grid, int64_t split)
        : m_x0(grid.originX()), m_y0(grid.originY()), m_cell(grid.cellSize() / static_cast<double>(split)),
          m_nx(grid.columns() * split), m_ny(grid.rows() * split)
    {
    }
    int64_t cellX(double x) const { return std::clamp<int64_t>(static_cast<int64_t>((x - m_x0) / m_cell), 0, m_nx - 1); }
    int64_t cellY(double y) const { return std::clamp<int64_t>(static_cast<int64_t>((y - m_y0) / m_cell), 0, m_ny - 1); }
    // The lowest y of a row's cells (the last row reaches up without end).
    double rowBottom(int64_t iy) const
    {
        if (iy >= m_ny)
            return 1e300;
        return iy <= 0 ? -1e300 : m_y0 + static_cast<double>(iy) * m_cell;
    }
    size_t cellCount() const { return static_cast<size_t>(m_nx * m_ny); }
    size_t cellOf(int64_t ix, int64_t iy) const { return static_cast<size_t>(iy * m_nx + ix); }
    size_t cellOf(double x, double y) const { return cellOf(cellX(x), cellY(y)); }

private:
    double m_x0, m_y0, m_cell;
    int64_t m_nx, m_ny;
};

// A point found on segment seg: a crossing with another segment or an end
// of another segment; the partner orders the finds so that the result does
// not depend on the search order.
struct SegmentFind
{
    uint32_t seg;
    uint32_t partner;
    Location p;
};

// A vertex on a segment, at a parameter along it.
struct ChainEntry
{
    uint32_t seg;
    double t;
    DCELVertex* v;
};

// A vertex's position beside it, for box tests that do not read the
// vertex record.
struct CellVertex
{
    double x, y;
    DCELVertex* v;
};

// An edge by the indices of its two ends (smaller first).
struct KeyedEdge
{
    uint64_t key;
    uint32_t index;
};
}

void DCEL::subdivideIntersectingEdges(std::vector<RawSegment>& raw)
{
    const size_t n = raw.size();
    reportPolyLineOpAssert(n < 0xFFFFFFF0u, "DCEL::DCEL() - too many segments.");
    DCELWorkVector<DCELBox> boxes(n);
    for (size_t i = 0; i < n; ++i)
        boxes[i] = raw[i].geom.box();

    // Crossings, and ends of one segment lying on another.
    DCELWorkVector<SegmentFind> crossingFinds;
    DCELWorkVector<SegmentFind> endFinds;
    const double tol = kDcelPointTolerance;
    auto testPair = [&](size_t a, size_t b) {
        const SegmentGeometry& ga = raw[a].geom;
        const SegmentGeometry& gb = raw[b].geom;
        if (!ga.isArc() && !gb.isArc() && linesApart(ga, gb, tol))
            return;
        Location crossings[2];
        const int found = ga.intersectInto(gb, tol, crossings);
        const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
        for (int k = 0; k < found; ++k)
        {
            crossingFinds.push_back({ua, ub, crossings[k]});
            crossingFinds.push_back({ub, ua, crossings[k]});
        }
        for (const Location& p : {gb.start(), gb.end()})
            if (ga.containsPoint(p, tol))
                endFinds.push_back({ua, ub, p});
        for (const Location& p : {ga.start(), ga.end()})
            if (gb.containsPoint(p, tol))
                endFinds.push_back({ub, ua, p});
    };
    const SegmentGrid grid(boxes, tol * 0.5);
    if (grid.usable())
    {
        // A pair is tested only in the cell that holds the low corner of
        // the overlap of their grown boxes, so once.
        // The boxes of a cell are copied side by side first, so the
        // pair tests read them in order.
        const double g = tol * 0.5;
        DCELWorkVector<DCELBox> cellBoxes;
        for (size_t c = 0; c < grid.cellCount(); ++c)
        {
            const uint32_t* items = grid.begin(c);
            const size_t m = static_cast<size_t>(grid.end(c) - items);
            if (m < 2)
                continue;
            cellBoxes.resize(m);
            for (size_t k = 0; k < m; ++k)
                cellBoxes[k] = boxes[items[k]];
            for (size_t p = 0; p + 1 < m; ++p)
            {
                const DCELBox bp = cellBoxes[p];
                for (size_t q = p + 1; q < m; ++q)
                {
                    const DCELBox& bq = cellBoxes[q];
                    if (!bp.overlaps(bq, tol))
                        continue;
                    const double lowX = std::max(bp.x0, bq.x0) - g;
                    const double lowY = std::max(bp.y0, bq.y0) - g;
                    if (grid.cellOf(grid.cellX(lowX), grid.cellY(lowY)) != c)
                        continue;
                    testPair(std::min(items[p], items[q]), std::max(items[p], items[q]));
                }
            }
        }
    }
    else
    {
        std::vector<size_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].x0 < boxes[b].x0; });
        for (size_t oi = 0; oi < n; ++oi)
        {
            const size_t a = order[oi];
            for (size_t oj = oi + 1; oj < n; ++oj)
            {
                const size_t b = order[oj];
                if (boxes[b].x0 > boxes[a].x1 + tol)
                    break;
                if (boxes[a].overlaps(boxes[b], tol))
                    testPair(std::min(a, b), std::max(a, b));
            }
        }
    }
    auto byPartner = [](const SegmentFind& x, const SegmentFind& y) { return x.partner < y.partner; };
    stableSortBySegment(crossingFinds, n, byPartner);
    stableSortBySegment(endFinds, n, byPartner);

    // Every end and crossing becomes a vertex (merged within the tolerance).
    DCELWorkVector<DCELVertex*> startVtx(n), endVtx(n);
    DCELWorkVector<ChainEntry> inner;
    // Room for a few vertices found on segments later, too.
    inner.reserve(crossingFinds.size() + endFinds.size() + (crossingFinds.size() + endFinds.size()) / 8 + 16);
    // Ends are mostly shared by two segments and each crossing was found
    // from both of its segments.
    m_vertexGrid.reserve(n + crossingFinds.size() / 2 + endFinds.size() / 2 + 16);
    // Crossings first (they lie on both curves, so an end merged onto one
    // stays on its own curve), then the real ends, then the engine's own cut
    // points, which give way to everything else.
    for (const SegmentFind& f : crossingFinds)
        inner.push_back({f.seg, std::clamp(raw[f.seg].geom.getParameterAtLoc(f.p), 0.0, 1.0), addVertex(f.p)});
    for (size_t i = 0; i < n; ++i)
    {
        if (!raw[i].startIsCut)
            startVtx[i] = addVertex(raw[i].geom.start());
        if (!raw[i].endIsCut)
            endVtx[i] = addVertex(raw[i].geom.end());
    }
    for (const SegmentFind& f : endFinds)
        inner.push_back({f.seg, std::clamp(raw[f.seg].geom.getParameterAtLoc(f.p), 0.0, 1.0), addVertex(f.p)});
    for (size_t i = 0; i < n; ++i)
    {
        if (raw[i].startIsCut)
            startVtx[i] = addVertex(raw[i].geom.start());
        if (raw[i].endIsCut)
            endVtx[i] = addVertex(raw[i].geom.end());
    }
    stableSortBySegment(inner, n, nullptr);
    DCELWorkVector<size_t> innerStart(n + 1, 0);
    for (const ChainEntry& c : inner)
        ++innerStart[c.seg + 1];
    for (size_t i = 0; i < n; ++i)
        innerStart[i + 1] += innerStart[i];

    // A vertex that merging or a crossing put within the tolerance of a
    // segment it does not end splits that segment too, so that no edge
    // passes through a vertex.
    DCELWorkVector<ChainEntry> extra;
    auto checkVertex = [&](size_t i, DCELVertex* v) {
        if (v == startVtx[i] || v == endVtx[i])
            return;
        const SegmentGeometry& g = raw[i].geom;
        if (!g.isArc())
        {
            // Farther than the tolerance from the whole line: not on it.
            const double dx = g.end().x - g.start().x, dy = g.end().y - g.start().y;
            const double c = dx * (v->loc.y - g.start().y) - dy * (v->loc.x - g.start().x);
            if (c * c > tol * tol * (dx * dx + dy * dy) * (1.0 + 1e-9))
                return;
        }
        if (!g.containsPoint(v->loc, tol))
            return;
        const auto first = inner.begin() + static_cast<std::ptrdiff_t>(innerStart[i]);
        const auto last = inner.begin() + static_cast<std::ptrdiff_t>(innerStart[i + 1]);
        const bool listed = std::any_of(first, last, [v](const ChainEntry& entry) { return entry.v == v; });
        if (!listed)
            extra.push_back({static_cast<uint32_t>(i), std::clamp(g.getParameterAtLoc(v->loc), 0.0, 1.0), v});
    };
    if (grid.usable())
    {
        // Each vertex goes to its one cell of a grid finer than the
        // segments' one; each segment asks, row by row, the cells that
        // the band of the tolerance around it can reach (its grown box for
        // an arc or a nearly level line). The rows only narrow the search:
        // checkVertex decides.
        // Up to four times finer each way, with no more cells than vertices.
        const double perCell = static_cast<double>(m_vertices.size()) / static_cast<double>(grid.cellCount());
        const VertexGrid vgrid(grid, std::clamp<int64_t>(static_cast<int64_t>(std::sqrt(perCell)), 1, 4));
        DCELWorkVector<uint32_t> cellStart(vgrid.cellCount() + 1, 0);
        for (DCELVertex* v : m_vertices)
            ++cellStart[vgrid.cellOf(v->loc.x, v->loc.y) + 1];
        for (size_t c = 1; c < cellStart.size(); ++c)
            cellStart[c] += cellStart[c - 1];
        // Positions are kept beside the vertices, so the box test does not
        // read the vertex records.
        DCELWorkVector<CellVertex> byCell(m_vertices.size());
        DCELWorkVector<uint32_t> fill;
        fill.assign(cellStart.begin(), cellStart.end() - 1);
        for (DCELVertex* v : m_vertices)
            byCell[fill[vgrid.cellOf(v->loc.x, v->loc.y)]++] = {v->loc.x, v->loc.y, v};
        for (size_t i = 0; i < n; ++i)
        {
            const DCELBox& b = boxes[i];
            const double bx0 = b.x0 - tol, bx1 = b.x1 + tol, by0 = b.y0 - tol, by1 = b.y1 + tol;
            const SegmentGeometry& g = raw[i].geom;
            const double dx = g.end().x - g.start().x, dy = g.end().y - g.start().y;
            // Off the line by more than the tolerance means off by more than
            // this sideways.
            const bool narrow = !g.isArc() && std::fabs(dy) > 0.25 * std::fabs(dx);
            const double side = narrow ? tol * std::hypot(dx, dy) / std::fabs(dy) * 1.01 + tol : 0.0;
            const int64_t iy0 = vgrid.cellY(by0), iy1 = vgrid.cellY(by1);
            for (int64_t iy = iy0; iy <= iy1; ++iy)
            {
                double x0 = bx0, x1 = bx1;
                if (narrow)
                {
                    const double ya = std::max(by0, vgrid.rowBottom(iy)), yb = std::min(by1, vgrid.rowBottom(iy + 1));
                    const double xa = g.start().x + dx * (ya - g.start().y) / dy;
                    const double xb = g.start().x + dx * (yb - g.start().y) / dy;
                    x0 = std::max(bx0, std::min(xa, xb) - side);
                    x1 = std::min(bx1, std::max(xa, xb) + side);
                    if (x0 > x1)
                        continue;
                }
                const int64_t ix0 = vgrid.cellX(x0), ix1 = vgrid.cellX(x1);
                for (int64_t ix = ix0; ix <= ix1; ++ix)
                {
                    const size_t c = vgrid.cellOf(ix, iy);
                    for (uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k)
                    {
                        const CellVertex& cv = byCell[k];
                        if (cv.x < bx0 || cv.x > bx1 || cv.y < by0 || cv.y > by1)
                            continue;
                        checkVertex(i, cv.v);
                    }
                }
            }
        }
    }
    else
    {
        std::vector<std::pair<double, DCELVertex*>> byX;
        byX.reserve(m_vertices.size());
        for (DCELVertex* v : m_vertices)
            byX.push_back({v->loc.x, v});
        std::sort(byX.begin(), byX.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < n; ++i)
        {
            const DCELBox& b = boxes[i];
            auto it = std::lower_bound(byX.begin(), byX.end(), b.x0 - tol,
                                       [](const auto& entry, double x) { return entry.first < x; });
            for (; it != byX.end() && it->first <= b.x1 + tol; ++it)
            {
                const Location& p = it->second->loc;
                if (p.y < b.y0 - tol || p.y > b.y1 + tol)
                    continue;
                checkVertex(i, it->second);
            }
        }
    }
    if (!extra.empty())
    {
        // The same vertex may be met from two cells: once per segment.
        std::sort(extra.begin(), extra.end(), [](const ChainEntry& x, const ChainEntry& y) {
            return x.seg != y.seg ? x.seg < y.seg : x.v->m_index < y.v->m_index;
        });
        extra.erase(std::unique(extra.begin(), extra.end(),
                                [](const ChainEntry& x, const ChainEntry& y) { return x.seg == y.seg && x.v == y.v; }),
                    extra.end());
        inner.insert(inner.end(), extra.begin(), extra.end());
        stableSortBySegment(inner, n, nullptr);
        std::fill(innerStart.begin(), innerStart.end(), 0);
        for (const ChainEntry& c : inner)
            ++innerStart[c.seg + 1];
        for (size_t i = 0; i < n; ++i)
            innerStart[i + 1] += innerStart[i];
    }

    m_edgePairs.reserve(n + inner.size());
    std::vector<DCELVertex*> chain;
    for (size_t i = 0; i < n; ++i)
    {
        const SegmentGeometry& g = raw[i].geom;
        // The true ends stay first and last; the crossings go between them
        // in order along the segment.
        const auto first = inner.begin() + static_cast<std::ptrdiff_t>(innerStart[i]);
        const auto last = inner.begin() + static_cast<std::ptrdiff_t>(innerStart[i + 1]);
        stableSortSmall(first, last, [](const ChainEntry& x, const ChainEntry& y) { return x.t < y.t; });
        chain.clear();
        chain.push_back(startVtx[i]);
        for (auto it = first; it != last; ++it)
            chain.push_back(it->v);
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
            DCELEdgePair* e = newEdgePair();
            e->m_pVtx1 = prev;
            e->m_pVtx2 = v;
            e->m_geometry = g.piece(prev->loc, v->loc);
            e->m_tag = raw[i].tag;
            e->m_input = raw[i].input;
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
    // Edges with the same two end vertices, grouped by a sort instead of a
    // map; within a group the edges keep their list order.
    DCELWorkVector<KeyedEdge> keyed;
    keyed.reserve(m_edgePairs.size());
    DCELWorkVector<char> drop(m_edgePairs.size(), 0);
    for (size_t i = 0; i < m_edgePairs.size(); ++i)
    {
        DCELEdgePair* e = m_edgePairs[i];
        if (e->m_pVtx1 == e->m_pVtx2)
        {
            drop[i] = 1;
            continue;
        }
        const uint64_t lo = std::min(e->m_pVtx1->m_index, e->m_pVtx2->m_index);
        const uint64_t hi = std::max(e->m_pVtx1->m_index, e->m_pVtx2->m_index);
        keyed.push_back({(lo << 32) | hi, static_cast<uint32_t>(i)});
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const KeyedEdge& a, const KeyedEdge& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });
    const double tol = 4.0 * kDcelPointTolerance;
    std::vector<DCELEdgePair*> group;
    for (size_t g = 0; g < keyed.size();)
    {
        size_t end = g + 1;
        while (end < keyed.size() && keyed[end].key == keyed[g].key)
            ++end;
        if (end - g > 1)
        {
            group.clear();
            for (size_t k = g; k < end; ++k)
            {
                DCELEdgePair* e = m_edgePairs[keyed[k].index];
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
                if (same == nullptr)
                {
                    group.push_back(e);
                    continue;
                }
                // The kept edge now bounds the other's inputs too; two
                // crossings of one input cancel (the region on both sides is
                // the same).
                const bool sameWay = same->m_pVtx1 == e->m_pVtx1;
                mergeCrossingAttributes(same->m_half[0].m_crossing, e->m_half[sameWay ? 0 : 1].m_crossing);
                mergeCrossingAttributes(same->m_half[1].m_crossing, e->m_half[sameWay ? 1 : 0].m_crossing);
                drop[keyed[k].index] = 1;
            }
        }
        g = end;
    }
    size_t out = 0;
    for (size_t i = 0; i < m_edgePairs.size(); ++i)
        if (!drop[i])
            m_edgePairs[out++] = m_edgePairs[i];
    m_edgePairs.resize(out);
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

namespace
{
void remember(const DCELRegionSet* from, int32_t input, const DCELRegionSet* to)
{
    from->m_stepInput[1] = from->m_stepInput[0];
    from->m_stepTo[1] = from->m_stepTo[0];
    from->m_stepInput[0] = input;
    from->m_stepTo[0] = to;
}
}

const DCELRegionSet* DCEL::crossInto(const DCELRegionSet* from, const DCELHalfEdge* crossed)
{
    if (crossed->m_crossing.empty())
        return from;
    // Most edges bound one input, and many edges lead from one region into
    // the same next one: those steps are made once.
    uint64_t cacheKey = 0;
    if (crossed->m_crossing.size() == 1 && crossed->m_crossing[0].faceId >= 0)
    {
        const int32_t input = crossed->m_crossing[0].faceId;
        for (int k = 0; k < 2; ++k)
            if (from->m_stepInput[k] == input)
                return from->m_stepTo[k];
        cacheKey = (static_cast<uint64_t>(from->serial) << 32) | static_cast<uint32_t>(crossed->m_crossing[0].faceId);
        const auto it = m_crossingCache.find(cacheKey);
        if (it != m_crossingCache.end())
        {
            remember(from, input, it->second);
            return it->second;
        }
    }
    DCELRegionSet next;
    next.inputCount = from->inputCount;
    next.inside = from->inside;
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
    // One record per distinct set of inputs, however many ways lead to it.
    const DCELRegionSet* made = internRegion(std::move(next));
    if (crossed->m_crossing.size() == 1)
    {
        m_crossingCache.emplace(cacheKey, made);
        remember(from, crossed->m_crossing[0].faceId, made);
    }
    return made;
}

const DCELRegionSet* DCEL::internRegion(DCELRegionSet&& region)
{
    uint64_t hash = 1469598103934665603ull ^ region.inside.size();
    for (int32_t input : region.inside)
        hash = (hash ^ static_cast<uint32_t>(input)) * 1099511628211ull;
    const auto [first, last] = m_regionIndex.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (it->second->inside == region.inside)
            return it->second;
    region.serial = static_cast<uint32_t>(m_regions.size());
    m_regions.push_back(std::move(region));
    const DCELRegionSet* made = &m_regions.back();
    m_regionIndex.emplace(hash, made);
    return made;
}

void DCEL::rebuildIncidence()
{
    // Count each vertex's edges, give it its stretch of the shared array,
    // then fill the stretches in edge order.
    for (DCELVertex* v : m_vertices)
        v->m_outgoing = {};
    for (DCELEdgePair* e : m_edgePairs)
    {
        ++e->m_pVtx1->m_outgoing.m_count;
        ++e->m_pVtx2->m_outgoing.m_count;
    }
    m_outgoingStore.assign(2 * m_edgePairs.size(), nullptr);
    DCELHalfEdge** next = m_outgoingStore.data();
    for (DCELVertex* v : m_vertices)
    {
        v->m_outgoing.m_first = next;
        next += v->m_outgoing.m_count;
        v->m_outgoing.m_count = 0;
    }
    for (DCELEdgePair* e : m_edgePairs)
    {
        DCELOutgoing& o1 = e->m_pVtx1->m_outgoing;
        o1.m_first[o1.m_count++] = &e->m_half[0];
        DCELOutgoing& o2 = e->m_pVtx2->m_outgoing;
        o2.m_first[o2.m_count++] = &e->m_half[1];
    }
    // Vertices left without edges take no part (they stay in the pool
    // until the DCEL goes).
    const auto firstDropped = std::remove_if(m_vertices.begin(), m_vertices.end(),
                                             [](const DCELVertex* v) { return v->m_outgoing.empty(); });
    if (firstDropped != m_vertices.end())
    {
        m_vertices.erase(firstDropped, m_vertices.end());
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
    const DCELOutgoing& out = v->m_outgoing;
    reportPolyLineOpAssert(!out.empty(),
                           "DCELVertex::updateIncidentEdgeConnections() - expected vertex to have incident edge pairs.");
    // Two edges make the same cycle links in either order; more are
    // ordered by direction (then by curvature: the one bending right first).
    if (out.size() > 2)
    {
        struct Key
        {
            double angle;
            double curvature;
            DCELHalfEdge* he;
        };
        std::array<Key, 8> small;
        std::vector<Key> large;
        Key* keys = small.data();
        if (out.size() > small.size())
        {
            large.resize(out.size());
            keys = large.data();
        }
        for (size_t i = 0; i < out.size(); ++i)
        {
            DCELHalfEdge* he = out[i];
            const DCELEdgePair* e = he->m_pEdgePair;
            const SegmentGeometry& g = e->m_geometry;
            const bool forward = he == &e->m_half[0];
            Location d = forward ? g.tangentAtStart() : g.reversed().tangentAtStart();
            double a = pseudoAngle(d.x, d.y);
            if (a > 4.0 - 1e-12)
                a = 0.0;
            keys[i] = {a, forward ? g.curvature() : -g.curvature(), he};
        }
        std::sort(keys, keys + out.size(), [](const Key& x, const Key& y) {
            if (std::fabs(x.angle - y.angle) > kAngleTieTolerance)
                return x.angle < y.angle;
            if (x.curvature != y.curvature)
                return x.curvature < y.curvature;
            return x.he->id < y.he->id;
        });
        for (size_t i = 0; i < out.size(); ++i)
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
    // Each half-edge is the next of exactly one other, so the cycles all
    // close; one region per cycle holds when every half-edge agrees with
    // its next.
    for (DCELEdgePair* e : m_edgePairs)
        for (const DCELHalfEdge& h : e->m_half)
        {
            const DCELRegionSet* here = h.m_pFaceSet;
            reportPolyLineOpAssert(here != nullptr, "DCEL::planeSweep() - a half-edge was never reached by the sweep.");
            reportPolyLineOpAssert(h.m_pNextEdge != nullptr, "DCEL::findBoundaryCycles() - disconnected loop.");
            const DCELRegionSet* next = h.m_pNextEdge->m_pFaceSet;
            reportPolyLineOpAssert(next == here || (next != nullptr && *next == *here),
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
    DCELWorkVector<DCELHalfEdge*> kept;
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
        const DCELOutgoing& out = v->m_outgoing;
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

void DCEL::releaseWorkingMemory()
{
    DCELBlockCache<DCELVertex>::release();
    DCELBlockCache<DCELEdgePair>::release();
    DCELWorkVector<SweepNode>::releaseKept();
    DCELWorkVector<DCELVertex*>::releaseKept();
    DCELWorkVector<DCELEdgePair*>::releaseKept();
    DCELWorkVector<DCELHalfEdge*>::releaseKept();
    DCELWorkVector<DCELBox>::releaseKept();
    DCELWorkVector<uint32_t>::releaseKept();
    DCELWorkVector<size_t>::releaseKept();
    DCELWorkVector<char>::releaseKept();
    DCELWorkVector<RawSegment>::releaseKept();
    DCELWorkVector<SegmentFind>::releaseKept();
    DCELWorkVector<ChainEntry>::releaseKept();
    DCELWorkVector<CellVertex>::releaseKept();
    DCELWorkVector<KeyedEdge>::releaseKept();
    DCELWorkVector<DCELCellTable::Entry>::releaseKept();
}
