#include "polygons/PlaneSweep.h"

#include <algorithm>
#include <cmath>

#include "polygons/DCEL.h"
#include "polygons/PolyOpDiagnostics.h"

namespace
{
// Order of an edge leaving its upper end below the vertex: from -2 (left)
// through -1 (straight down) to 0 (right), growing with the angle of its
// direction; slightly upward counts as horizontal.
double downwardKey(const Location& d)
{
    const double dy = std::min(0.0, d.y);
    const double s = std::fabs(d.x) - dy;
    if (s == 0.0)
        return 0.0;
    const double q = dy / s; // in [-1, 0]
    return d.x >= 0.0 ? q : -2.0 - q;
}

// Directions closer than this (in key units) are taken as the same.
constexpr double kKeyTieTolerance = 0.75e-10;
}

// --- status ---------------------------------------------------------------

SweepStatus::SweepStatus(size_t capacity)
{
    m_pool.reserve(capacity);
}

void SweepStatus::rotateUp(SweepNode* x)
{
    SweepNode* p = x->parent;
    SweepNode* g = p->parent;
    if (x == p->left)
    {
        p->left = x->right;
        if (x->right)
            x->right->parent = p;
        x->right = p;
    }
    else
    {
        p->right = x->left;
        if (x->left)
            x->left->parent = p;
        x->left = p;
    }
    p->parent = x;
    x->parent = g;
    if (g == nullptr)
        m_root = x;
    else if (g->left == p)
        g->left = x;
    else
        g->right = x;
}

SweepNode* SweepStatus::insertAfter(SweepNode* pos, DCELEdgePair* edge)
{
    // Nodes of edges that left the status are used again, so the pool holds
    // only as many nodes as the status ever held at once.
    SweepNode* node = m_free;
    if (node != nullptr)
    {
        m_free = node->next;
        *node = SweepNode();
    }
    else
    {
        reportPolyLineOpAssert(m_pool.size() < m_pool.capacity(), "SweepStatus::insertAfter() - status is full.");
        m_pool.emplace_back();
        node = &m_pool.back();
    }
    node->edge = edge;
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    node->priority = m_seed;

    // The list.
    node->prev = pos;
    node->next = pos ? pos->next : m_first;
    if (node->next)
        node->next->prev = node;
    if (pos)
        pos->next = node;
    else
        m_first = node;

    // The tree: the new node goes in as the in-order neighbour of its list
    // neighbours, then rises by priority.
    if (m_root == nullptr)
        m_root = node;
    else if (pos == nullptr)
    {
        node->next->left = node; // the old leftmost node has no left child
        node->parent = node->next;
    }
    else if (pos->right == nullptr)
    {
        pos->right = node;
        node->parent = pos;
    }
    else
    {
        node->next->left = node; // leftmost of pos's right subtree
        node->parent = node->next;
    }
    while (node->parent && node->priority < node->parent->priority)
        rotateUp(node);
    ++m_size;
    return node;
}

void SweepStatus::erase(SweepNode* node)
{
    while (node->left || node->right)
    {
        SweepNode* child = !node->left    ? node->right
                           : !node->right ? node->left
                           : (node->left->priority < node->right->priority ? node->left : node->right);
        rotateUp(child);
    }
    if (node->parent == nullptr)
        m_root = nullptr;
    else if (node->parent->left == node)
        node->parent->left = nullptr;
    else
        node->parent->right = nullptr;
    if (node->prev)
        node->prev->next = node->next;
    else
        m_first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    node->parent = node->prev = nullptr;
    node->edge = nullptr;
    node->next = m_free;
    m_free = node;
    --m_size;
}

SweepNode* SweepStatus::lastLeftOf(double x, double y) const
{
    SweepNode* best = nullptr;
    for (SweepNode* n = m_root; n != nullptr;)
    {
        if (n->edge->xAtY(y) < x)
        {
            best = n;
            n = n->right;
        }
        else
        {
            n = n->left;
        }
    }
    return best;
}

std::vector<DCELEdgePair*> SweepStatus::edges() const
{
    std::vector<DCELEdgePair*> out;
    for (SweepNode* n = m_first; n; n = n->next)
        out.push_back(n->edge);
    return out;
}

// --- events ---------------------------------------------------------------

EventPoint::EventPoint(DCELVertex* vertex) : m_vertex(vertex)
{
    reportPolyLineOpAssert(vertex != nullptr, "EventPoint::EventPoint() - bad pointer to DCELVertex.");
}

void EventPoint::reset(DCELVertex* vertex)
{
    reportPolyLineOpAssert(vertex != nullptr, "EventPoint::EventPoint() - bad pointer to DCELVertex.");
    m_vertex = vertex;
    m_upperEdges.clear();
}

void EventPoint::addEdgeForWhichThisIsUpperEndpt(DCELEdgePair* pair)
{
    reportPolyLineOpAssert(pair != nullptr && pair->getUpperVtx() == m_vertex,
                           "EventPoint::addEdgeForWhichThisIsUpperEndpt() - This is not upper endpoint of edge pair.");
    m_upperEdges.push_back(pair);
}

bool edgeLeavesLeftOf(const DCELEdgePair* a, const DCELEdgePair* b, const DCELVertex* v)
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    const bool forwardA = v == a->m_pVtx1, forwardB = v == b->m_pVtx1;
    const SegmentGeometry& ga = a->m_geometry;
    const SegmentGeometry& gb = b->m_geometry;
    const double keyA = downwardKey(forwardA ? ga.tangentAtStart() : ga.reversed().tangentAtStart());
    const double keyB = downwardKey(forwardB ? gb.tangentAtStart() : gb.reversed().tangentAtStart());
    if (std::fabs(keyA - keyB) > kKeyTieTolerance)
        return keyA < keyB;
    // Equal directions: the one bending left (clockwise when running down)
    // lies left below the vertex.
    const double curvA = forwardA ? ga.curvature() : -ga.curvature();
    const double curvB = forwardB ? gb.curvature() : -gb.curvature();
    if (curvA != curvB)
        return curvA < curvB;
    return a->id < b->id;
}

void EventPoint::sortUpperEdges()
{
    std::sort(m_upperEdges.begin(), m_upperEdges.end(),
              [this](const DCELEdgePair* a, const DCELEdgePair* b) { return edgeLeavesLeftOf(a, b, m_vertex); });
}

// --- handlers -------------------------------------------------------------

void EventPointHandler::setMustRerun()
{
    m_mustRerun = true;
    reportPolyLineOpAssert(false,
                           "EventPointHandler::setMustRerun() - shouldn't have to rerun if segments have been pre-subdivided.");
}

void EventPointHandler::preRun()
{
    m_dcel.rebuildIncidence();
    for (DCELEdgePair* e : m_dcel.edgePairs())
    {
        e->m_pStatusNode = nullptr;
        for (DCELHalfEdge& h : e->m_half)
        {
            h.m_pFaceSet = nullptr;
            h.m_pNextEdge = h.m_pPrevEdge = nullptr;
        }
    }
}

void EventPointHandler::postRun()
{
    for (DCELEdgePair* e : m_dcel.edgePairs())
    {
        reportPolyLineOpAssert(e->m_pStatusNode == nullptr, "DCEL::planeSweep() - an edge was left in the sweep status.");
        for (DCELHalfEdge& h : e->m_half)
            reportPolyLineOpAssert(h.m_pNextEdge != nullptr && h.m_pPrevEdge != nullptr,
                                   "DCEL::findBoundaryCycles() - disconnected loop.");
    }
    m_dcel.checkCycleRegions();
}

void EventPointHandler::OnHandleEventPoint(EventPoint& event, SweepStatus& status, SweepNode* leftNeighbor,
                                           const std::vector<SweepNode*>& run, std::vector<SweepNode*>& inserted)
{
    for (SweepNode* n : run)
    {
        n->edge->m_pStatusNode = nullptr;
        status.erase(n);
    }
    inserted.clear();
    SweepNode* pos = leftNeighbor;
    for (DCELEdgePair* e : event.upperEdges())
    {
        reportPolyLineOpAssert(e->m_pStatusNode == nullptr, "EventPointHandler::OnHandleEventPoint - edge already in the status.");
        pos = status.insertAfter(pos, e);
        e->m_pStatusNode = pos;
        inserted.push_back(pos);
    }
}

void EventPointHandler::OnUpdateAttributes(SweepStatus&, SweepNode*, const std::vector<SweepNode*>&)
{
}

void AttributeUpdateHandler::OnUpdateAttributes(SweepStatus&, SweepNode* leftNeighbor,
                                                const std::vector<SweepNode*>& inserted)
{
    // The region just left of the vertex is the one right of the edge to its
    // left (or the unbounded region). The edges already in the status keep
    // their regions: nothing changed between them.
    const DCELRegionSet* running = m_dcel.outsideRegion();
    if (leftNeighbor != nullptr)
    {
        running = leftNeighbor->edge->upwardHalfEdge()->m_pFaceSet;
        reportPolyLineOpAssert(running != nullptr, "AttributeUpdateHandler::OnUpdateAttributes - bad left of right node.");
    }
    for (SweepNode* n : inserted)
    {
        reportPolyLineOpAssert(n != nullptr && n->edge != nullptr,
                               "AttributeUpdateHandler::OnUpdateAttributes - bad left of right node.");
        DCELHalfEdge* down = n->edge->downwardHalfEdge();
        DCELHalfEdge* up = n->edge->upwardHalfEdge();
        down->m_pFaceSet = running;
        running = m_dcel.crossInto(running, up);
        up->m_pFaceSet = running;
    }
}

void OverlayHandler::OnHandleEventPoint(EventPoint& event, SweepStatus& status, SweepNode* leftNeighbor,
                                        const std::vector<SweepNode*>& run, std::vector<SweepNode*>& inserted)
{
    m_dcel.updateIncidentEdgeConnections(event.vertex());
    EventPointHandler::OnHandleEventPoint(event, status, leftNeighbor, run, inserted);
}

// --- the sweep ------------------------------------------------------------

void HandleEventPoint(EventPoint& event, SweepStatus& status, DCEL&, EventPointHandler& handler)
{
    DCELVertex* p = event.vertex();
    // Working lists kept from event to event (one sweep runs at a time per
    // thread, and this is not re-entered).
    thread_local std::vector<SweepNode*> run;
    thread_local std::vector<SweepNode*> inserted;
    run.clear();
    for (DCELHalfEdge* he : p->m_outgoing)
    {
        DCELEdgePair* e = he->m_pEdgePair;
        if (e->getLowerVtx() != p)
            continue;
        reportPolyLineOpAssert(e->m_pStatusNode != nullptr, "HandleEventPoint() - an edge ending here is not in the status.");
        e->m_pStatusNode->inRun = true;
        run.push_back(e->m_pStatusNode);
    }

    SweepNode* left = nullptr;
    SweepNode* right = nullptr;
    if (run.empty())
    {
        left = status.lastLeftOf(p->loc.x, p->loc.y);
        right = left ? left->next : status.first();
    }
    else
    {
        // The edges ending here lie side by side in the status; an edge
        // between them would pass through the vertex.
        size_t starts = 0;
        for (SweepNode* n : run)
        {
            if (n->prev == nullptr || !n->prev->inRun)
            {
                ++starts;
                left = n->prev;
            }
            if (n->next == nullptr || !n->next->inRun)
                right = n->next;
        }
        for (SweepNode* n : run)
            n->inRun = false;
        reportPolyLineOpAssert(starts == 1, "OverlayHandler::OnHandleEventPoint - shouldn't have found a contained vertex "
                                            "if segments have been presubdivided.");
    }
    // No edge may pass through the vertex without ending there.
    for (SweepNode* n : {left, right})
        if (n != nullptr)
            reportPolyLineOpAssert(n->edge->horizDistToVtx(p) != 0.0,
                                   "OverlayHandler::OnHandleEventPoint - shouldn't have found a contained vertex if "
                                   "segments have been presubdivided.");
    p->m_pLeftNeighbor = left ? left->edge : nullptr;
    p->m_pRightNeighbor = right ? right->edge : nullptr;

    handler.OnHandleEventPoint(event, status, left, run, inserted);
    if (!handler.mustRerun())
        handler.OnUpdateAttributes(status, left, inserted);
}

void DCEL::planeSweep(EventPointHandler& handler)
{
    for (size_t runs = 0;; ++runs)
    {
        reportPolyLineOpAssert(runs <= m_edgePairs.size(), "DCEL::planeSweep() - number of runs exceeds number of edges.");
        m_sweepValid = false;
        handler.clearMustRerun();
        handler.preRun();

        // The order sets every vertex's rank, so each event can list its
        // upper edges when it comes.
        const std::vector<DCELVertex*> order = orderVerticesForSweep();
        SweepStatus status(m_edgePairs.size());
        if (!order.empty())
        {
            EventPoint ev(order.front());
            for (DCELVertex* v : order)
            {
                ev.reset(v);
                for (DCELHalfEdge* he : v->m_outgoing)
                    if (he->m_pEdgePair->getUpperVtx() == v)
                        ev.addEdgeForWhichThisIsUpperEndpt(he->m_pEdgePair);
                ev.sortUpperEdges();
                HandleEventPoint(ev, status, *this, handler);
                if (handler.mustRerun())
                    break;
            }
        }
        if (!handler.mustRerun())
        {
            handler.postRun();
            m_sweepValid = true;
            return;
        }
    }
}
