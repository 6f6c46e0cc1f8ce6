// The doubly connected edge list of the polygon engine.
//
// A DCEL is built from closed input regions (outer outline plus holes),
// prepared (arcs cut at their extreme points into pieces within one
// quadrant, every crossing and touching point subdivided, coincident edges
// joined), overlaid by a plane sweep (PlaneSweep.h: the boundary cycles are
// linked around every vertex by angle and each half-edge learns which inputs
// cover the region on its right) and then asked for the regions that a
// filter of inside/outside flags selects. Every record is owned by the DCEL
// and lives only as long as the operation that built it: vertices and edge
// pairs sit in the DCEL's own pools (one allocation per block of records,
// never one per record), so a dropped record stays in its pool until the
// DCEL goes.
//
// Orientation: the face of a half-edge lies on its right.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "polygons/DCELWorkVector.h"
#include "polygons/PolyRegion.h"
#include "polygons/SegmentGeometry.h"

class DCELEdgePair;
class DCELVertex;
class DCELHalfEdge;
class DCELFace;
class EventPointHandler;
struct SweepNode;

// One entry of an attribute set: whether a region lies outside input faceId.
struct DCELAttribute
{
    int32_t faceId = 0;
    bool outside = false;
    bool operator==(const DCELAttribute&) const = default;
};

class AttributeManager
{
public:
    std::vector<DCELAttribute> entries;

    size_t size() const { return entries.size(); }
    const DCELAttribute& getAttribute(size_t index) const;
    void setOutside(size_t index, bool outside);
    // Copies the outside flags of the source, position by position.
    void updateFrom(const AttributeManager& source);
    bool matches(const AttributeManager& other) const;
};

// Which inputs cover a region: the sorted indices of the inputs it lies
// inside (the rest it lies outside).
class DCELRegionSet
{
public:
    size_t inputCount = 0;
    std::vector<int32_t> inside;
    // Its place among the regions of its DCEL (set by the DCEL).
    uint32_t serial = 0;
    // The last two regions reached from this one by crossing one input's
    // boundary (input -1: none yet); the DCEL's own memo of crossInto.
    mutable int32_t m_stepInput[2] = {-1, -1};
    mutable const DCELRegionSet* m_stepTo[2] = {nullptr, nullptr};

    bool isInside(size_t input) const;
    // The same region as a full attribute list.
    AttributeManager toAttributes() const;
    // Every entry of the list agrees with this region.
    bool matches(const AttributeManager& filter) const;
    bool operator==(const DCELRegionSet& other) const { return inside == other.inside; }
};

// The crossing entries of a half-edge: nearly always one, so up to two are
// held in place and only more go to the heap (behind one pointer, so the
// list stays small in every edge record).
class DCELCrossingList
{
public:
    DCELCrossingList() = default;
    DCELCrossingList(std::initializer_list<DCELAttribute> entries)
    {
        for (const DCELAttribute& a : entries)
            push_back(a);
    }
    DCELCrossingList(const DCELCrossingList& other) { *this = other; }
    DCELCrossingList(DCELCrossingList&&) noexcept = default;
    DCELCrossingList& operator=(DCELCrossingList&&) noexcept = default;
    DCELCrossingList& operator=(const DCELCrossingList& other)
    {
        if (this == &other)
            return *this;
        m_inline[0] = other.m_inline[0];
        m_inline[1] = other.m_inline[1];
        m_count = other.m_count;
        m_spill.reset();
        if (other.spilled())
            m_spill = std::make_unique<std::vector<DCELAttribute>>(*other.m_spill);
        return *this;
    }

    size_t size() const { return spilled() ? m_spill->size() : m_count; }
    bool empty() const { return size() == 0; }
    const DCELAttribute* begin() const { return spilled() ? m_spill->data() : m_inline; }
    const DCELAttribute* end() const { return begin() + size(); }
    const DCELAttribute& operator[](size_t i) const { return begin()[i]; }
    void push_back(const DCELAttribute& a)
    {
        if (!spilled() && m_count < 2)
        {
            m_inline[m_count++] = a;
            return;
        }
        if (!spilled())
        {
            if (!m_spill)
                m_spill = std::make_unique<std::vector<DCELAttribute>>();
            m_spill->assign(m_inline, m_inline + m_count);
            m_count = 0;
        }
        m_spill->push_back(a);
    }
    void erase(const DCELAttribute* at)
    {
        if (!spilled())
        {
            for (size_t i = static_cast<size_t>(at - m_inline); i + 1 < m_count; ++i)
                m_inline[i] = m_inline[i + 1];
            --m_count;
            return;
        }
        m_spill->erase(m_spill->begin() + (at - m_spill->data()));
    }

private:
    bool spilled() const { return m_spill && !m_spill->empty(); }

    DCELAttribute m_inline[2];
    std::unique_ptr<std::vector<DCELAttribute>> m_spill;
    uint8_t m_count = 0;
};

// Adds the other crossing entries to a half-edge's own (used when
// coincident edges are joined); two entries of one input cancel.
void mergeCrossingAttributes(std::vector<DCELAttribute>& into, const std::vector<DCELAttribute>& other);
void mergeCrossingAttributes(DCELCrossingList& into, const DCELCrossingList& other);

// The half-edges leaving one vertex: a stretch of the DCEL's one shared
// array (no allocation per vertex).
class DCELOutgoing
{
public:
    DCELHalfEdge** begin() const { return m_first; }
    DCELHalfEdge** end() const { return m_first + m_count; }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    DCELHalfEdge*& operator[](size_t i) const { return m_first[i]; }

    DCELHalfEdge** m_first = nullptr;
    uint32_t m_count = 0;
};

// Vertices by cell of the merge grid: an open-addressing table of chain
// heads (the chains run through DCELVertex::m_pGridNext).
class DCELCellTable
{
public:
    void reserve(size_t cells);
    void clear();
    // The head of the cell's chain (null when empty).
    DCELVertex* find(int64_t key) const;
    // The head slot of the cell's chain, made empty when new.
    DCELVertex*& slot(int64_t key);

    struct Entry
    {
        int64_t key;
        DCELVertex* head;
    };

private:
    size_t indexOf(int64_t key) const;
    void grow();

    DCELWorkVector<Entry> m_entries;
    size_t m_used = 0;
};

class DCELVertex
{
public:
    int32_t id = 0;
    Location loc;
    // Half-edges leaving this vertex, counter-clockwise by direction.
    DCELOutgoing m_outgoing;
    // Place in the sweep order (0 first); -1 until a sweep ordered it.
    int32_t m_eventRank = -1;
    // The edges immediately left and right of the vertex at its sweep event
    // (null when none).
    DCELEdgePair* m_pLeftNeighbor = nullptr;
    DCELEdgePair* m_pRightNeighbor = nullptr;
    DCELVertex* m_pGridNext = nullptr;
    // Position in the pool (dense, from 0): an index for per-vertex work
    // arrays.
    uint32_t m_index = 0;
};

class DCELHalfEdge
{
public:
    DCELEdgePair* m_pEdgePair = nullptr;
    DCELHalfEdge* m_pNextEdge = nullptr;
    DCELHalfEdge* m_pPrevEdge = nullptr;
    // The region on this half-edge's right (owned by the DCEL); null until
    // the overlay has run.
    const DCELRegionSet* m_pFaceSet = nullptr;
    AttributeManager faceAttributes() const;
    // The inputs whose boundary this half-edge is: crossing it into the
    // region on its right changes whether one is inside each of them
    // (outside: the value on the right side).
    DCELCrossingList m_crossing;
    // Working marks of the face recomputation.
    DCELHalfEdge* m_pKeptNext = nullptr;
    int32_t id = 0;
    bool m_kept = false;
    bool m_done = false;

    DCELVertex* origin() const;
    DCELVertex* destination() const;
    DCELHalfEdge* coEdge() const;
    SegmentGeometry geometry() const;
};

class DCELEdgePair
{
public:
    int32_t id = 0;
    DCELVertex* m_pVtx1 = nullptr;
    DCELVertex* m_pVtx2 = nullptr;
    // From m_pVtx1 to m_pVtx2.
    SegmentGeometry m_geometry;
    // Properties of the input segment the edge came from.
    int32_t m_tag = 0;
    // Index of the input region the edge came from (the first one when
    // coincident edges were joined).
    int32_t m_input = 0;
    DCELHalfEdge m_half[2];
    // Its node while the sweep line cuts it.
    SweepNode* m_pStatusNode = nullptr;

    DCELVertex* getOrigin(const DCELHalfEdge* he) const;
    DCELHalfEdge* getCoEdge(const DCELHalfEdge* he);
    // The half-edge leaving the vertex.
    DCELHalfEdge* outgoingFrom(const DCELVertex* v);

    // The end that comes first in the sweep order, and the other.
    DCELVertex* getUpperVtx() const;
    DCELVertex* getLowerVtx() const;
    // The half-edge running up (from the lower end) and the one running down.
    DCELHalfEdge* upwardHalfEdge();
    DCELHalfEdge* downwardHalfEdge();
    // Where the edge cuts the horizontal line at height y (the right end of
    // a horizontal edge).
    double xAtY(double y) const;
    // Signed horizontal distance from the edge to the vertex at its height:
    // positive when the edge passes left of it, 0 at an end or within the
    // point tolerance.
    double horizDistToVtx(const DCELVertex* v) const;
};

class DCELFace
{
public:
    int32_t id = 0;
    DCELHalfEdge* m_pOuterLoop = nullptr;
    std::vector<DCELHalfEdge*> m_InnerLoops;
    AttributeManager attributes;
};

// Memory kept by a thread between engine runs: blocks a finished run gave
// back are handed to the next run, so repeated operations (a union of many
// operands runs the engine many times) reuse memory already mapped instead
// of asking the system for fresh pages each time. Holds at most
// kMaxKeptBytes per record type; sanitizer builds keep nothing, so a stale
// record is always caught there.
template <class T>
class DCELBlockCache
{
public:
    static constexpr size_t kMaxKeptBytes = size_t{32} << 20;
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kKeep = false;
#else
    static constexpr bool kKeep = true;
#endif

    // A block of count records, each as its default constructor makes it.
    static std::unique_ptr<T[]> take(size_t count)
    {
        std::vector<Kept>& kept = list();
        for (size_t i = kept.size(); i-- > 0;)
            if (kept[i].count == count)
            {
                std::unique_ptr<T[]> block = std::move(kept[i].block);
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
                bytes() -= count * sizeof(T);
                for (size_t k = 0; k < count; ++k)
                    block[k] = T();
                return block;
            }
        return std::make_unique<T[]>(count);
    }

    static void give(std::unique_ptr<T[]> block, size_t count)
    {
        if (!kKeep || bytes() + count * sizeof(T) > kMaxKeptBytes)
            return;
        bytes() += count * sizeof(T);
        list().push_back({std::move(block), count});
    }

    // Lets every kept block go.
    static void release()
    {
        list().clear();
        bytes() = 0;
    }

private:
    struct Kept
    {
        std::unique_ptr<T[]> block;
        size_t count;
    };
    static std::vector<Kept>& list()
    {
        thread_local std::vector<Kept> kept;
        return kept;
    }
    static size_t& bytes()
    {
        thread_local size_t total = 0;
        return total;
    }
};

// Records made in blocks (growing from 64 to 4096 records), handed out in
// order and kept at fixed addresses until the pool goes; the blocks then go
// back to the thread's block cache.
template <class T>
class DCELRecordPool
{
public:
    DCELRecordPool() = default;
    DCELRecordPool(const DCELRecordPool&) = delete;
    DCELRecordPool& operator=(const DCELRecordPool&) = delete;
    ~DCELRecordPool()
    {
        for (Block& b : m_blocks)
            DCELBlockCache<T>::give(std::move(b.records), b.count);
    }

    T& emplace()
    {
        if (m_used == m_blockSize)
        {
            m_blockSize = m_blocks.empty() ? 64 : std::min<size_t>(m_blockSize * 2, 4096);
            m_blocks.push_back({DCELBlockCache<T>::take(m_blockSize), m_blockSize});
            m_used = 0;
        }
        ++m_count;
        return m_blocks.back().records[m_used++];
    }
    size_t size() const { return m_count; }

private:
    struct Block
    {
        std::unique_ptr<T[]> records;
        size_t count;
    };
    std::vector<Block> m_blocks;
    size_t m_blockSize = 0;
    size_t m_used = 0;
    size_t m_count = 0;
};

class DCEL
{
public:
    // Builds and prepares the subdivision of the input regions (one
    // attribute per region, in order). Raises DCELException on a failed check.
    explicit DCEL(const std::vector<PolyRegion>& inputs);
    ~DCEL();
    DCEL(const DCEL&) = delete;
    DCEL& operator=(const DCEL&) = delete;

    // Inside every input.
    const AttributeManager& inputAttributes() const { return m_inputAttributes; }
    // Outside every input: the unbounded region.
    const AttributeManager& outsideAttributes() const { return m_outsideAttributes; }

    // Links the cycles around every vertex and finds the attributes of the
    // region right of every half-edge: a plane sweep with the overlay
    // handler.
    void overlay();
    // Runs the sweep with the handler (PlaneSweep.h).
    void planeSweep(EventPointHandler& handler);
    // A sweep completed and nothing changed since.
    bool sweepValid() const { return m_sweepValid; }
    // The edge immediately left of the vertex at its event (null when none).
    static DCELEdgePair* leftNeighbor(const DCELVertex* v) { return v->m_pLeftNeighbor; }
    // The unbounded region, and a new region made from a running one by
    // crossing a half-edge (the same object when nothing changes).
    const DCELRegionSet* outsideRegion() const { return m_outsideRegion; }
    const DCELRegionSet* crossInto(const DCELRegionSet* from, const DCELHalfEdge* crossed);
    // The vertices in sweep order (ranks set); isolated vertices dropped.
    std::vector<DCELVertex*> orderVerticesForSweep();
    // Rebuilds each vertex's outgoing half-edges and drops vertices without
    // edges.
    void rebuildIncidence();
    // Links the cycles through the vertex by the angles of its edges.
    void updateIncidentEdgeConnections(DCELVertex* v);
    // Every cycle's half-edges know one and the same region.
    void checkCycleRegions() const;

    // The regions whose attributes match the filter (mode 1) or do not
    // match it (mode 0), as outer outlines with their holes.
    std::vector<PolyRegion> recomputeFaces(const AttributeManager& filter, int mode);

    // Overlays the inputs and fills the list with triangles covering what
    // lies inside any of them. Refuses arcs (DCELException).
    void triangulate(std::vector<PolyTriangle>& triangles);

    // Triangles of the regions (straight edges only).
    static void triangulateRegions(const std::vector<PolyRegion>& regions, std::vector<PolyTriangle>& triangles);

    size_t vertexCount() const { return m_vertices.size(); }
    size_t edgePairCount() const { return m_edgePairs.size(); }
    const std::vector<DCELEdgePair*>& edgePairs() const { return m_edgePairs; }
    const std::vector<DCELVertex*>& vertices() const { return m_vertices; }
    // One half-edge per boundary cycle.
    std::vector<DCELHalfEdge*> findBoundaryCycles() const;

    // The engine's id counters; the operations set them to 1 before a run.
    static void resetIdCounters();
    // Lets the memory this thread keeps from run to run go (see
    // DCELBlockCache).
    static void releaseWorkingMemory();

private:
    struct RawSegment
    {
        SegmentGeometry geom;
        int32_t tag;
        int32_t input;
        // The input's inside lies right of the segment's direction.
        bool insideOnRight;
        // An end is a point where the engine cut an arc, not an input point.
        bool startIsCut;
        bool endIsCut;
    };

    DCELVertex* addVertex(const Location& p);
    // The region's own record, or the one already made for the same set.
    const DCELRegionSet* internRegion(DCELRegionSet&& region);
    DCELEdgePair* newEdgePair();
    void subdivideIntersectingEdges(std::vector<RawSegment>& raw);
    void consolidateCoincidentEdges();

    DCELRecordPool<DCELVertex> m_vertexPool;
    DCELRecordPool<DCELEdgePair> m_edgePool;
    DCELWorkVector<DCELVertex*> m_vertices;
    DCELWorkVector<DCELEdgePair*> m_edgePairs;
    std::vector<DCELFace*> m_faces;
    std::deque<DCELRegionSet> m_regions;
    const DCELRegionSet* m_outsideRegion = nullptr;
    // Regions already made by crossing one input's boundary from a region,
    // keyed by (region serial << 32 | input).
    std::unordered_map<uint64_t, const DCELRegionSet*> m_crossingCache;
    // The regions by a hash of their sets.
    std::unordered_multimap<uint64_t, const DCELRegionSet*> m_regionIndex;
    // Vertices by cell of the merge grid (chained through m_pGridNext).
    DCELCellTable m_vertexGrid;
    // Every vertex's outgoing half-edges, vertex after vertex.
    DCELWorkVector<DCELHalfEdge*> m_outgoingStore;
    AttributeManager m_inputAttributes;
    AttributeManager m_outsideAttributes;
    bool m_overlaid = false;
    bool m_sweepValid = false;
};
