// The doubly connected edge list of the polygon engine.
//
// A DCEL is built from closed input regions (outer outline plus holes),
// prepared (long arcs cut into pieces of at most a quarter turn, every
// crossing and touching point subdivided, coincident edges joined),
// overlaid (the boundary cycles are linked around every vertex by angle and
// each cycle learns which inputs cover the region on its right) and then
// asked for the regions that a filter of inside/outside flags selects. Every record is owned by
// the DCEL and lives only as long as the operation that built it.
//
// Orientation: the face of a half-edge lies on its right.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "polygons/PolyRegion.h"
#include "polygons/SegmentGeometry.h"

class DCELEdgePair;
class DCELHalfEdge;
class DCELFace;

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

class DCELVertex
{
public:
    int32_t id = 0;
    Location loc;
    // Half-edges leaving this vertex, counter-clockwise by direction.
    std::vector<DCELHalfEdge*> m_outgoing;
};

class DCELHalfEdge
{
public:
    int32_t id = 0;
    DCELEdgePair* m_pEdgePair = nullptr;
    DCELHalfEdge* m_pNextEdge = nullptr;
    DCELHalfEdge* m_pPrevEdge = nullptr;
    DCELFace* m_pIncidentFace = nullptr;
    // The region on this half-edge's right (shared by its whole cycle,
    // owned by the DCEL); null until the overlay has run.
    const AttributeManager* m_pFaceAttributes = nullptr;
    const AttributeManager& faceAttributes() const;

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

    DCELVertex* getOrigin(const DCELHalfEdge* he) const;
    DCELHalfEdge* getCoEdge(const DCELHalfEdge* he);
    // The half-edge leaving the vertex.
    DCELHalfEdge* outgoingFrom(const DCELVertex* v);
};

class DCELFace
{
public:
    int32_t id = 0;
    DCELHalfEdge* m_pOuterLoop = nullptr;
    std::vector<DCELHalfEdge*> m_InnerLoops;
    AttributeManager attributes;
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
    // region right of every half-edge.
    void overlay();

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
    };

    DCELVertex* addVertex(const Location& p);
    void subdivideIntersectingEdges(std::vector<RawSegment>& raw);
    void consolidateCoincidentEdges();
    void updateIncidentEdgeConnections(DCELVertex* v);
    void classifyCycle(DCELHalfEdge* start);
    void buildEdgeGrid();
    // Distance to the nearest edge along the ray (infinity when none).
    double nearestHit(const Location& origin, const Location& dir, double minT, const DCELEdgePair* skip);
    bool insideInput(size_t input, const Location& p) const;

    std::vector<DCELVertex*> m_vertices;
    std::vector<DCELEdgePair*> m_edgePairs;
    std::vector<DCELFace*> m_faces;
    std::vector<std::unique_ptr<AttributeManager>> m_cycleAttributes;
    std::unordered_map<int64_t, std::vector<DCELVertex*>> m_vertexGrid;
    std::vector<std::vector<SegmentGeometry>> m_inputLoops;
    std::vector<DCELBox> m_inputBoxes;
    // Made on the first inside test of each input.
    mutable std::vector<std::unique_ptr<CrossingIndex>> m_inputIndex;
    // Uniform grid of edge boxes for the ray casts of the overlay.
    DCELBox m_gridBox{0, 0, 0, 0};
    int m_gridNx = 0;
    int m_gridNy = 0;
    double m_cellW = 1.0;
    double m_cellH = 1.0;
    std::vector<std::vector<uint32_t>> m_gridCells;
    std::vector<uint32_t> m_edgeStamp;
    uint32_t m_stamp = 0;
    AttributeManager m_inputAttributes;
    AttributeManager m_outsideAttributes;
    bool m_overlaid = false;
};
