// The plane sweep of the polygon engine.
//
// A horizontal line walks the vertices of a prepared DCEL from top to
// bottom (higher y first; at equal height, left first). The sweep status
// holds the edges the line cuts, left to right. At every vertex the edges
// ending there leave the status, the edges starting there enter it in the
// order of their downward directions, the boundary cycles through the
// vertex are re-linked by angle, and the regions between the entering
// edges learn which inputs cover them from the region just left of the
// vertex. After the sweep every half-edge knows the region on its right
// and every vertex the edges immediately left and right of it.
//
// Every crossing was found before the sweep, so edges in the status never
// cross: the status keeps its order by position, and only a vertex where no
// edge ends is placed by a search (a balanced tree over the status), which
// makes a run O((n + k) log n) for n input edges and k crossings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "polygons/DCELWorkVector.h"

class DCEL;
class DCELEdgePair;
class DCELRegionSet;
class DCELVertex;

// One node of the sweep status: an edge the sweep line cuts.
struct SweepNode
{
    DCELEdgePair* edge = nullptr;
    SweepNode* parent = nullptr;
    SweepNode* left = nullptr;
    SweepNode* right = nullptr;
    SweepNode* prev = nullptr;
    SweepNode* next = nullptr;
    uint32_t priority = 0;
    bool inRun = false;
};

// The edges cut by the sweep line, left to right. Order is kept by position
// (a randomized balanced tree threaded with a list), so floating-point
// noise can never break the container.
class SweepStatus
{
public:
    explicit SweepStatus(size_t capacity);
    SweepStatus(const SweepStatus&) = delete;
    SweepStatus& operator=(const SweepStatus&) = delete;

    SweepNode* first() const { return m_first; }
    size_t size() const { return m_size; }
    // Inserts the edge right after the node (at the left end when null).
    SweepNode* insertAfter(SweepNode* pos, DCELEdgePair* edge);
    void erase(SweepNode* node);
    // The rightmost node whose edge passes left of the point at its height
    // (null when every edge passes right of it).
    SweepNode* lastLeftOf(double x, double y) const;
    // Nodes left to right (for checks and tests).
    std::vector<DCELEdgePair*> edges() const;

private:
    void rotateUp(SweepNode* x);

    DCELWorkVector<SweepNode> m_pool;
    // Nodes taken out of the status, chained through next.
    SweepNode* m_free = nullptr;
    SweepNode* m_root = nullptr;
    SweepNode* m_first = nullptr;
    size_t m_size = 0;
    uint32_t m_seed = 0x9E3779B9u;
};

// One vertex of the event queue with the edges whose upper end it is.
class EventPoint
{
public:
    explicit EventPoint(DCELVertex* vertex);
    // Makes this the event of another vertex with no upper edges yet (the
    // sweep keeps one event and reuses its storage).
    void reset(DCELVertex* vertex);
    DCELVertex* vertex() const { return m_vertex; }
    // The edges starting here, in the order they enter the status.
    const std::vector<DCELEdgePair*>& upperEdges() const { return m_upperEdges; }
    // Refuses an edge whose upper end is another vertex.
    void addEdgeForWhichThisIsUpperEndpt(DCELEdgePair* pair);
    // Orders the upper edges left to right below the vertex.
    void sortUpperEdges();

private:
    DCELVertex* m_vertex;
    std::vector<DCELEdgePair*> m_upperEdges;
};

// The sweep's strategy: what happens at each vertex.
class EventPointHandler
{
public:
    explicit EventPointHandler(DCEL& dcel) : m_dcel(dcel) {}
    virtual ~EventPointHandler() = default;

    // Takes the run of edges ending at the event out of the status and puts
    // the edges starting there in, right after leftNeighbor. Fills inserted
    // with the new nodes, left to right.
    virtual void OnHandleEventPoint(EventPoint& event, SweepStatus& status, SweepNode* leftNeighbor,
                                    const std::vector<SweepNode*>& run, std::vector<SweepNode*>& inserted);
    // Gives the new nodes' half-edges the regions on their right.
    virtual void OnUpdateAttributes(SweepStatus& status, SweepNode* leftNeighbor,
                                    const std::vector<SweepNode*>& inserted);

    // Every crossing is found before the sweep, so asking for another run
    // is a failure.
    void setMustRerun();
    bool mustRerun() const { return m_mustRerun; }
    void clearMustRerun() { m_mustRerun = false; }

    // Around each run: before, the vertex incidences are rebuilt and
    // isolated vertices dropped; after, the cycles are checked.
    void preRun();
    void postRun();

protected:
    DCEL& m_dcel;
    bool m_mustRerun = false;
};

// Carries the regions from left to right across the entering edges.
class AttributeUpdateHandler : public EventPointHandler
{
public:
    using EventPointHandler::EventPointHandler;
    void OnUpdateAttributes(SweepStatus& status, SweepNode* leftNeighbor,
                            const std::vector<SweepNode*>& inserted) override;
};

// Also re-links the boundary cycles around each vertex: the overlay.
class OverlayHandler : public AttributeUpdateHandler
{
public:
    using AttributeUpdateHandler::AttributeUpdateHandler;
    void OnHandleEventPoint(EventPoint& event, SweepStatus& status, SweepNode* leftNeighbor,
                            const std::vector<SweepNode*>& run, std::vector<SweepNode*>& inserted) override;
};

// One event: finds the run of edges ending at the vertex and its
// neighbours, records them on the vertex and calls the handler.
void HandleEventPoint(EventPoint& event, SweepStatus& status, DCEL& dcel, EventPointHandler& handler);

// Left-to-right order of edges leaving a vertex downward: down-left before
// down-right, a direction pointing slightly up counts as horizontal, equal
// directions by curvature (the one bending left first).
bool edgeLeavesLeftOf(const DCELEdgePair* a, const DCELEdgePair* b, const DCELVertex* v);
