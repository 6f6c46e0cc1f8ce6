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

#include "polygons/PolyRegion.h"
#include "polygons/SegmentGeometry.h"

class DCELEdgePair;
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
// held in place and only more go to the heap.
class DCELCrossingList
{
public:
    DCELCrossingList() = default;
    DCELCrossingList(std::initializer_list<DCELAttribute> entries)
    {
        for (const DCELAttribute& a : entries)
            push_back(a);
    }

    size_t size() const { return m_spill.empty() ? m_count : m_spill.size(); }
    bool empty() const { return size() == 0; }
    const DCELAttribute* begin() const { return m_spill.empty() ? m_inline : m_spill.data(); }
    const DCELAttribute* end() const { return begin() + size(); }
    const DCELAttribute& operator[](size_t i) const { return begin()[i]; }
    void push_back(const DCELAttribute& a)
    {
        if (m_spill.empty() && m_count < 2)
        {
            m_inline[m_count++] = a;
            return;
        }
        if (m_spill.empty())
        {
            m_spill.assign(m_inline, m_inline + m_count);
            m_count = 0;
        }
        m_spill.push_back(a);
    }
    void erase(const DCELAttribute* at)
    {
        if (m_spill.empty())
        {
            for (size_t i = static_cast<size_t>(at - m_inline); i + 1 < m_count; ++i)
                m_inline[i] = m_inline[i + 1];
            --m_count;
            return;
        }
        m_spill.erase(m_spill.begin() + (at - m_spill.data()));
    }

private:
    DCELAttribute m_inline[2];
    uint8_t m_count = 0;
    std::vector<DCELAttribute> m_spill;
};

// Adds the other crossing entries to a half-edge's own (used when
// coincident edges are joined); two entries of one input cancel.
void mergeCrossingAttributes(std::vector<DCELAttribute>& into, const std::vector<DCELAttribute>& other);
void mergeCrossingAttributes(DCELCrossingList& into, const DCELCrossingList& other);

class DCELVertex
{
public:
    int32_t id = 0;
    Location loc;
    // Half-edges leaving this vertex, counter-clockwise by direction.
    std::vector<DCELHalfEdge*> m_outgoing;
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
    int32_t id = 0;
    DCELEdgePair* m_pEdgePair = nullptr;
    DCELHalfEdge* m_pNextEdge = nullptr;
    DCELHalfEdge* m_pPrevEdge = nullptr;
    DCELFace* m_pIncidentFace = nullptr;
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

// Records made in blocks (growing from 64 to 4096 records), handed out in
// order and kept at fixed addresses until the pool goes.
template <class T>
class DCELRecordPool
{
public:
    T& emplace()
    {
        if (m_used == m_blockSize)
        {
            m_blockSize = m_blocks.empty() ? 64 : std::min<size_t>(m_blockSize * 2, 4096);
            m_blocks.push_back(std::make_unique_for_overwrite<T[]>(m_blockSize));
            m_used = 0;
        }
        ++m_count;
        return m_blocks.back()[m_used++];
    }
    size_t size() const { return m_count; }

private:
    std::vector<std::unique_ptr<T[]>> m_blocks;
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
    DCELEdgePair* newEdgePair();
    void subdivideIntersectingEdges(std::vector<RawSegment>& raw);
    void consolidateCoincidentEdges();

    DCELRecordPool<DCELVertex> m_vertexPool;
    DCELRecordPool<DCELEdgePair> m_edgePool;
    std::vector<DCELVertex*> m_vertices;
    std::vector<DCELEdgePair*> m_edgePairs;
    std::vector<DCELFace*> m_faces;
    std::deque<DCELRegionSet> m_regions;
    const DCELRegionSet* m_outsideRegion = nullptr;
    // Regions already made by crossing one input's boundary from a region,
    // keyed by (region serial << 32 | input).
    std::unordered_map<uint64_t, const DCELRegionSet*> m_crossingCache;
    // Vertices by cell of the merge grid (chained through m_pGridNext).
    std::unordered_map<int64_t, DCELVertex*> m_vertexGrid;
    AttributeManager m_inputAttributes;
    AttributeManager m_outsideAttributes;
    bool m_overlaid = false;
    bool m_sweepValid = false;
};
