// The plane sweep of the polygon engine: event order, the sweep status,
// the order of edges leaving a vertex, neighbours and regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "polygons/DCEL.h"
#include "polygons/PlaneSweep.h"
#include "polygons/PolyOpDiagnostics.h"

namespace
{
PolyRegion rect(double x0, double y0, double x1, double y1)
{
    return PolyRegion(PolyOutline::rectangle(x0, y0, x1, y1));
}

DCELVertex* vertexAt(const DCEL& d, double x, double y)
{
    for (DCELVertex* v : d.vertices())
        if (std::fabs(v->loc.x - x) <= kDcelPointTolerance && std::fabs(v->loc.y - y) <= kDcelPointTolerance)
            return v;
    return nullptr;
}

// A free-standing edge for the status tests: a straight segment.
struct LooseEdge
{
    DCELVertex a, b;
    DCELEdgePair e;
    LooseEdge(Location top, Location bottom)
    {
        a.loc = top;
        b.loc = bottom;
        e.m_pVtx1 = &a;
        e.m_pVtx2 = &b;
        e.m_geometry = SegmentGeometry::makeLine(top, bottom);
    }
};
}

TEST(PlaneSweepOrder, HigherFirstThenLeftFirstWithinTheOrderTolerance)
{
    // The right top corner lies higher than the left one by less than the
    // order tolerance: both are at one height, the left one comes first.
    PolyOutline o = PolyOutline::fromPoints({{0, 0}, {0, 1}, {1, 1 + 1e-14}, {1, 0}});
    DCEL d({PolyRegion(o)});
    const std::vector<DCELVertex*> order = d.orderVerticesForSweep();
    ASSERT_EQ(order.size(), 4u);
    const Location expected[] = {{0, 1}, {1, 1 + 1e-14}, {0, 0}, {1, 0}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(order[i]->loc.x, expected[i].x) << i;
        EXPECT_EQ(order[i]->loc.y, expected[i].y) << i;
        EXPECT_EQ(order[i]->m_eventRank, static_cast<int32_t>(i));
    }
    // The top edge runs from its left end: that end is its upper vertex.
    for (DCELEdgePair* e : d.edgePairs())
        if (e->m_pVtx1->loc.y > 0.5 && e->m_pVtx2->loc.y > 0.5)
        {
            EXPECT_EQ(e->getUpperVtx()->loc.x, 0.0);
            EXPECT_EQ(e->getLowerVtx()->loc.x, 1.0);
        }
}

TEST(PlaneSweepOrder, EdgesLeavingAVertexGoLeftToRight)
{
    // Five edges leave the origin downward or to the right; a direction a
    // hair above the horizontal counts as horizontal.
    DCELVertex v;
    v.loc = {0, 0};
    std::vector<std::unique_ptr<LooseEdge>> edges;
    const Location ends[] = {{-1, -0.1}, {-1, -2}, {0, -1}, {1, -1}, {1, 1e-9}};
    for (const Location& p : ends)
    {
        edges.push_back(std::make_unique<LooseEdge>(Location{0, 0}, p));
        edges.back()->e.m_pVtx1 = &v;
    }
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = 0; j < edges.size(); ++j)
            EXPECT_EQ(edgeLeavesLeftOf(&edges[i]->e, &edges[j]->e, &v), i < j) << i << " " << j;
    EXPECT_FALSE(edgeLeavesLeftOf(nullptr, &edges[0]->e, &v));

    // Two arcs leaving straight down: the one bending left (clockwise while
    // running down) lies left.
    DCELEdgePair bendLeft, bendRight;
    bendLeft.m_pVtx1 = bendRight.m_pVtx1 = &v;
    bendLeft.m_geometry = SegmentGeometry::makeArc({0, 0}, {-1, -1}, {-1, 0}, false);
    bendRight.m_geometry = SegmentGeometry::makeArc({0, 0}, {1, -1}, {1, 0}, true);
    EXPECT_TRUE(edgeLeavesLeftOf(&bendLeft, &bendRight, &v));
    EXPECT_FALSE(edgeLeavesLeftOf(&bendRight, &bendLeft, &v));
}

TEST(PlaneSweepStatus, PositionalTreeKeepsOrderThroughRandomInsertsAndErases)
{
    // Vertical edges at x = 0 .. 199, put in at random and placed by search.
    const int n = 200;
    std::vector<std::unique_ptr<LooseEdge>> edges;
    for (int i = 0; i < n; ++i)
        edges.push_back(std::make_unique<LooseEdge>(Location{double(i), 1}, Location{double(i), -1}));
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    std::mt19937 rng(77);
    std::shuffle(order.begin(), order.end(), rng);

    SweepStatus status(n);
    std::vector<SweepNode*> nodes(n, nullptr);
    for (int i : order)
        nodes[i] = status.insertAfter(status.lastLeftOf(i, 0.0), &edges[i]->e);
    std::vector<DCELEdgePair*> listed = status.edges();
    ASSERT_EQ(listed.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(listed[i], &edges[i]->e);

    // Erase the odd ones; the rest keep their order and searches still work.
    for (int i : order)
        if (i % 2 == 1)
            status.erase(nodes[i]);
    EXPECT_EQ(status.size(), static_cast<size_t>(n / 2));
    listed = status.edges();
    for (size_t k = 0; k < listed.size(); ++k)
        EXPECT_EQ(listed[k], &edges[2 * k]->e);
    for (double x : {-5.0, 0.5, 51.0, 120.5, 250.0})
    {
        SweepNode* left = status.lastLeftOf(x, 0.0);
        const int expect = x < 0 ? -1 : std::min(n - 2, 2 * int(std::floor(x / 2.0)));
        DCELEdgePair* want = expect < 0 ? nullptr : &edges[expect]->e;
        EXPECT_EQ(left ? left->edge : nullptr, want) << x;
    }
}

TEST(PlaneSweepEvents, RefusedEventsAndRerunsRaiseTheEngineException)
{
    EXPECT_THROW(EventPoint(nullptr), DCELException);
    DCEL d({rect(0, 0, 1, 1)});
    d.orderVerticesForSweep();
    DCELVertex* bottomLeft = vertexAt(d, 0, 0);
    ASSERT_NE(bottomLeft, nullptr);
    EventPoint ev(bottomLeft);
    // The left side's upper end is (0, 1), not the bottom corner.
    for (DCELEdgePair* e : d.edgePairs())
    {
        if (e->m_pVtx1->loc.x == 0 && e->m_pVtx2->loc.x == 0)
        {
            EXPECT_THROW(ev.addEdgeForWhichThisIsUpperEndpt(e), DCELException);
        }
    }
    OverlayHandler handler(d);
    EXPECT_THROW(handler.setMustRerun(), DCELException);
}

TEST(PlaneSweepOverlay, NeighboursAndRegionsOfNestedAndOverlappingSquares)
{
    // A big square, a small one inside it and one overlapping its right side.
    DCEL d({rect(0, 0, 10, 10), rect(4, 4, 6, 6), rect(8, 2, 12, 4)});
    d.overlay();
    EXPECT_TRUE(d.sweepValid());

    // The small square's top-left corner sees the big square's left side on
    // its left and its right side (above the overlapping square) on its right.
    DCELVertex* v = vertexAt(d, 4, 6);
    ASSERT_NE(v, nullptr);
    DCELEdgePair* left = DCEL::leftNeighbor(v);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->m_geometry.start().x, 0.0);
    EXPECT_EQ(left->m_geometry.end().x, 0.0);
    ASSERT_NE(v->m_pRightNeighbor, nullptr);
    EXPECT_EQ(v->m_pRightNeighbor->m_geometry.start().x, 10.0);
    EXPECT_EQ(v->m_pRightNeighbor->m_geometry.end().x, 10.0);
    // The big square's top-left corner has nothing on its left.
    EXPECT_EQ(DCEL::leftNeighbor(vertexAt(d, 0, 10)), nullptr);

    // Every half-edge's region is the inputs that cover a point just right
    // of its middle.
    for (DCELEdgePair* e : d.edgePairs())
        for (DCELHalfEdge& h : e->m_half)
        {
            const SegmentGeometry g = h.geometry();
            const Location m = g.midpoint();
            const Location t = g.midTangent();
            const Location p{m.x + t.y * 1e-3, m.y - t.x * 1e-3};
            const bool inside[] = {p.x > 0 && p.x < 10 && p.y > 0 && p.y < 10, p.x > 4 && p.x < 6 && p.y > 4 && p.y < 6,
                                   p.x > 8 && p.x < 12 && p.y > 2 && p.y < 4};
            const AttributeManager attrs = h.faceAttributes();
            ASSERT_EQ(attrs.size(), 3u);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(!attrs.getAttribute(i).outside, inside[i]) << "at " << p.x << ", " << p.y << " input " << i;
        }
}

TEST(PlaneSweepOverlay, HolesAndRepeatedBoundariesGiveTheRightRegions)
{
    // A square with a square hole; a second input is the hole itself, so the
    // hole's sides bound both inputs and their crossings are kept together.
    PolyRegion ring = rect(0, 0, 9, 9);
    PolyOutline hole = PolyOutline::rectangle(3, 3, 6, 6);
    hole.reverse();
    ring.holes.push_back(hole);
    DCEL d({ring, rect(3, 3, 6, 6)});
    d.overlay();
    size_t sharedSides = 0;
    for (DCELEdgePair* e : d.edgePairs())
    {
        if (e->m_half[0].m_crossing.size() == 2)
            ++sharedSides;
        for (DCELHalfEdge& h : e->m_half)
        {
            const Location m = h.geometry().midpoint();
            const Location t = h.geometry().midTangent();
            const Location p{m.x + t.y * 1e-3, m.y - t.x * 1e-3};
            const bool inHole = p.x > 3 && p.x < 6 && p.y > 3 && p.y < 6;
            const bool inOuter = p.x > 0 && p.x < 9 && p.y > 0 && p.y < 9;
            ASSERT_NE(h.m_pFaceSet, nullptr);
            EXPECT_EQ(h.m_pFaceSet->isInside(0), inOuter && !inHole);
            EXPECT_EQ(h.m_pFaceSet->isInside(1), inHole);
        }
    }
    EXPECT_EQ(sharedSides, 4u);

    // Two crossings of one input on one edge cancel.
    std::vector<DCELAttribute> crossing{{0, true}};
    mergeCrossingAttributes(crossing, {{0, false}, {1, false}});
    ASSERT_EQ(crossing.size(), 1u);
    EXPECT_EQ(crossing[0].faceId, 1);
}

TEST(PlaneSweepOverlay, ArcsAreCutOnlyAtTheirHighestAndLowestPoints)
{
    struct Case
    {
        const char* name;
        PolyOutline outline;
        size_t vertices;
    };
    // A half disc over the x axis: the arc passes its top and is cut there.
    PolyOutline halfDisc({PolySegment::arc({1, 0}, {0, 0}, true), PolySegment::line({-1, 0})});
    // A quarter disc: the arc is monotone already.
    PolyOutline quarter({PolySegment::arc({1, 0}, {0, 0}, true), PolySegment::line({0, 1}), PolySegment::line({0, 0})});
    const Case cases[] = {
        {"half disc", halfDisc, 3},
        {"quarter disc", quarter, 3},
        {"whole circle", PolyOutline::circle({0, 0}, 1), 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DCEL d({PolyRegion(c.outline)});
        EXPECT_EQ(d.vertexCount(), c.vertices);
        d.overlay();
        for (DCELEdgePair* e : d.edgePairs())
        {
            // Every piece is monotone in y: no point of it above its upper end.
            const double top = e->getUpperVtx()->loc.y;
            for (double t : {0.25, 0.5, 0.75})
                EXPECT_LE(e->m_geometry.pointAt(t).y, top + 1e-12);
        }
        EXPECT_EQ(d.findBoundaryCycles().size(), 2u);
    }
}
