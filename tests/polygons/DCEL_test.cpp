// The polygon engine's subdivision: splitting, joining and the overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "polygons/DCEL.h"
#include "polygons/PolyOpDiagnostics.h"
#include "polygons/SegmentGeometry.h"

namespace
{
PolyRegion square(double x0, double y0, double size)
{
    return PolyRegion(PolyOutline::rectangle(x0, y0, x0 + size, y0 + size));
}

size_t cycleCount(const DCEL& d)
{
    return d.findBoundaryCycles().size();
}
}

TEST(DCELBuild, OverlappingSquaresAreSubdividedAtTheirCrossings)
{
    DCEL d({square(0, 0, 2), square(1, 1, 2)});
    // 8 corners + 2 crossings; each square edge cut once by the other where they cross.
    EXPECT_EQ(d.vertexCount(), 10u);
    EXPECT_EQ(d.edgePairCount(), 12u);
    d.overlay();
    // Faces: A only, B only, A and B, and the outside.
    EXPECT_EQ(cycleCount(d), 4u);
}

TEST(DCELBuild, SharedEdgeIsJoinedIntoOneEdgePair)
{
    DCEL d({square(0, 0, 1), square(1, 0, 1)});
    EXPECT_EQ(d.vertexCount(), 6u);
    EXPECT_EQ(d.edgePairCount(), 7u);
}

TEST(DCELBuild, CollinearOverlapIsSplitAndJoined)
{
    // The second rectangle's bottom edge lies on part of the first's top edge.
    DCEL d({PolyRegion(PolyOutline::rectangle(0, 0, 4, 1)), PolyRegion(PolyOutline::rectangle(1, 1, 3, 2))});
    // Top edge of the first is cut at x = 1 and x = 3; the middle piece is shared.
    EXPECT_EQ(d.vertexCount(), 8u);
    EXPECT_EQ(d.edgePairCount(), 9u);
}

TEST(DCELBuild, EdgesSharedByManyInputsKeepEveryCrossing)
{
    // Three squares on one spot and a fourth beside them: the common sides
    // bound three inputs, the side shared with the fourth bounds all four.
    DCEL d({square(0, 0, 1), square(0, 0, 1), square(0, 0, 1), square(1, 0, 1)});
    EXPECT_EQ(d.vertexCount(), 6u);
    EXPECT_EQ(d.edgePairCount(), 7u);
    size_t three = 0, four = 0;
    for (DCELEdgePair* e : d.edgePairs())
    {
        const size_t n = e->m_half[0].m_crossing.size();
        EXPECT_EQ(e->m_half[1].m_crossing.size(), n);
        three += n == 3 ? 1 : 0;
        four += n == 4 ? 1 : 0;
    }
    EXPECT_EQ(three, 3u);
    EXPECT_EQ(four, 1u);
    d.overlay();
    for (DCELEdgePair* e : d.edgePairs())
        for (DCELHalfEdge& h : e->m_half)
        {
            const Location m = h.geometry().midpoint();
            const Location t = h.geometry().midTangent();
            const Location p{m.x + t.y * 1e-3, m.y - t.x * 1e-3};
            const bool inFirst = p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1;
            const bool inFourth = p.x > 1 && p.x < 2 && p.y > 0 && p.y < 1;
            ASSERT_NE(h.m_pFaceSet, nullptr);
            for (size_t input = 0; input < 3; ++input)
                EXPECT_EQ(h.m_pFaceSet->isInside(input), inFirst);
            EXPECT_EQ(h.m_pFaceSet->isInside(3), inFourth);
        }
}

TEST(DCELBuild, CrossingListsMergeWithCancellation)
{
    // Entries held in place (up to two) and on the heap behave alike.
    struct Case
    {
        DCELCrossingList into;
        DCELCrossingList other;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{{0, false}}, {{1, false}}, {0, 1}},
        {{{0, false}}, {{0, true}}, {}},
        {{{0, false}, {1, true}}, {{2, false}, {3, true}}, {0, 1, 2, 3}},
        {{{0, false}, {1, true}, {2, false}}, {{1, false}, {0, true}}, {2}},
        {{{0, false}, {1, true}, {2, false}}, {{0, true}, {1, false}, {2, true}}, {}},
        {{{0, false}, {1, true}}, {{5, false}, {0, true}, {6, false}}, {1, 5, 6}},
        {{}, {{4, true}, {4, false}, {7, true}}, {7}},
    };
    for (const Case& c : cases)
    {
        DCELCrossingList list = c.into;
        mergeCrossingAttributes(list, c.other);
        std::vector<int32_t> ids;
        for (const DCELAttribute& a : list)
            ids.push_back(a.faceId);
        EXPECT_EQ(ids, c.expected);
        EXPECT_EQ(list.size(), c.expected.size());
        EXPECT_EQ(list.empty(), c.expected.empty());
        // Still usable after shrinking: entries added again land in order.
        list.push_back({9, false});
        EXPECT_EQ(list[list.size() - 1].faceId, 9);
    }
}

TEST(DCELBuild, PointsWithinTheToleranceMerge)
{
    const double e = kDcelPointTolerance * 0.5;
    DCEL d({square(0, 0, 1), square(1 + e, e, 1)});
    EXPECT_EQ(d.vertexCount(), 6u);
    EXPECT_EQ(d.edgePairCount(), 7u);
}

TEST(DCELBuild, WholeCircleBecomesDistinctArcPieces)
{
    DCEL d({PolyRegion(PolyOutline::circle({0, 0}, 1))});
    EXPECT_GE(d.edgePairCount(), 4u);
    for (DCELEdgePair* e : d.edgePairs())
    {
        EXPECT_NE(e->m_pVtx1, e->m_pVtx2);
        EXPECT_TRUE(e->m_geometry.isArc());
    }
    d.overlay();
    EXPECT_EQ(cycleCount(d), 2u);
}

TEST(DCELBuild, ArcCrossingALineIsSplitOnBoth)
{
    // A disc of radius 1 and a thin rectangle through its middle.
    DCEL d({PolyRegion(PolyOutline::circle({0, 0}, 1)), PolyRegion(PolyOutline::rectangle(-2, -0.1, 2, 0.1))});
    int onCircle = 0;
    for (DCELVertex* v : d.vertices())
        if (std::fabs(std::hypot(v->loc.x, v->loc.y) - 1.0) < 1e-9)
            ++onCircle;
    // 4 crossings plus the circle's own piece ends (at least 4).
    EXPECT_GE(onCircle, 8);
}

TEST(DCELBuild, BadCoordinatesRaiseTheEngineException)
{
    // Not a number, infinite, and too far out to be given a grid cell.
    for (const double x : {double(NAN), double(INFINITY), 1e300, -1e16})
    {
        PolyRegion bad(PolyOutline::fromPoints({{0, 0}, {x, 1}, {1, 1}}));
        EXPECT_THROW(DCEL d({bad}), DCELException) << x;
    }
}

TEST(DCELOverlay, FaceAttributesSayWhichInputsCoverEachSide)
{
    DCEL d({square(0, 0, 2), square(1, 1, 2)});
    d.overlay();
    int both = 0, none = 0, onlyA = 0, onlyB = 0;
    for (DCELHalfEdge* h : d.findBoundaryCycles())
    {
        ASSERT_NE(h->m_pFaceSet, nullptr);
        const bool inA = !h->faceAttributes().getAttribute(0).outside;
        const bool inB = !h->faceAttributes().getAttribute(1).outside;
        both += inA && inB;
        none += !inA && !inB;
        onlyA += inA && !inB;
        onlyB += !inA && inB;
    }
    EXPECT_EQ(both, 1);
    EXPECT_EQ(none, 1);
    EXPECT_EQ(onlyA, 1);
    EXPECT_EQ(onlyB, 1);
}

TEST(DCELAttributes, CheckedAccessReportsBadIndexAndMismatch)
{
    AttributeManager a;
    a.entries = {{0, false}, {1, true}};
    EXPECT_THROW(a.getAttribute(2), DCELException);
    AttributeManager b;
    b.entries = {{0, true}};
    EXPECT_THROW(a.updateFrom(b), DCELException);
    b.entries = {{0, true}, {1, false}};
    a.updateFrom(b);
    EXPECT_TRUE(a.matches(b));
}

TEST(SegmentGeometryTest, LineAndArcIntersections)
{
    const SegmentGeometry l1 = SegmentGeometry::makeLine({0, 0}, {2, 2});
    const SegmentGeometry l2 = SegmentGeometry::makeLine({0, 2}, {2, 0});
    auto p = l1.intersect(l2, kDcelPointTolerance);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].x, 1.0, 1e-12);
    EXPECT_NEAR(p[0].y, 1.0, 1e-12);

    // Upper half circle, counter-clockwise from (1, 0) to (-1, 0).
    const SegmentGeometry arc = SegmentGeometry::makeArc({1, 0}, {-1, 0}, {0, 0}, true);
    EXPECT_NEAR(arc.sweep(), M_PI, 1e-12);
    EXPECT_NEAR(arc.box().y1, 1.0, 1e-12);
    EXPECT_EQ(arc.intersect(SegmentGeometry::makeLine({-2, 0.5}, {2, 0.5}), kDcelPointTolerance).size(), 2u);
    EXPECT_EQ(arc.intersect(SegmentGeometry::makeLine({-2, -0.5}, {2, -0.5}), kDcelPointTolerance).size(), 0u);
    // Tangent line at the top touches once.
    EXPECT_EQ(arc.intersect(SegmentGeometry::makeLine({-2, 1}, {2, 1}), kDcelPointTolerance).size(), 1u);

    const SegmentGeometry arc2 = SegmentGeometry::makeArc({2, 0}, {0, 0}, {1, 0}, true);
    EXPECT_EQ(arc.intersect(arc2, kDcelPointTolerance).size(), 1u); // at (0.5, 0.866)
    EXPECT_TRUE(arc.containsPoint({0, 1}, 1e-9));
    EXPECT_FALSE(arc.containsPoint({0, -1}, 1e-9));
    EXPECT_NEAR(arc.getParameterAtLoc({0, 1}), 0.5, 1e-12);
}

TEST(SegmentGeometryTest, AreaOfLoopsWithArcs)
{
    EXPECT_NEAR(PolyOutline::circle({3, 4}, 2).area(), M_PI * 4.0, 1e-9);
    EXPECT_GT(PolyOutline::rectangle(0, 0, 1, 1).signedArea(), 0.0);
    PolyOutline r = PolyOutline::rectangle(0, 0, 1, 1);
    r.reverse();
    EXPECT_NEAR(r.signedArea(), -1.0, 1e-12);
}

TEST(CrossingIndex, CountsAsTheFullScan)
{
    // A star of lines with a round hole (two half-circle arcs), probed on a
    // grid that also runs through vertices and along the band edges.
    std::vector<SegmentGeometry> loops;
    std::vector<Location> star;
    for (int k = 0; k < 40; ++k) {
        const double a = k * 2.0 * 3.141592653589793 / 40.0;
        const double r = (k % 2 == 0) ? 100.0 : 45.0;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    for (size_t k = 0; k < star.size(); ++k)
        loops.push_back(SegmentGeometry::fromSegment(PolySegment::line(star[k]), star[(k + 1) % star.size()]));
    loops.push_back(SegmentGeometry::fromSegment(PolySegment::arc({20, 0}, {0, 0}, false), {-20, 0}));
    loops.push_back(SegmentGeometry::fromSegment(PolySegment::arc({-20, 0}, {0, 0}, false), {20, 0}));

    const CrossingIndex index(loops);
    int inside = 0;
    for (double x = -110; x <= 110; x += 2.5) {
        for (double y = -110; y <= 110; y += 2.5) {
            const Location p{x, y};
            const int expected = crossingCount(loops, p);
            ASSERT_EQ(index.crossingCount(p), expected) << x << ", " << y;
            inside += expected % 2;
        }
    }
    for (const Location& vertex : star)
        EXPECT_EQ(index.crossingCount(vertex), crossingCount(loops, vertex));
    EXPECT_GT(inside, 100);
    EXPECT_EQ(CrossingIndex(std::vector<SegmentGeometry>{}).crossingCount({0, 0}), 0);
}

TEST(SegmentGeometryTest, PseudoAngleOrdersDirectionsLikeTheirAngles)
{
    // Directions all round, every axis and diagonal among them, compared
    // pairwise against their true angles in [0, 2 pi).
    std::vector<Location> dirs{{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, -1e-12},
                               {-1, 1e-12}, {1e-12, 1}, {-1e-12, -1}};
    for (int k = 0; k < 64; ++k)
        dirs.push_back({std::cos(0.1 + k * 0.0981), std::sin(0.1 + k * 0.0981)});
    auto angle = [](const Location& d) {
        const double a = std::atan2(d.y, d.x);
        return a < 0.0 ? a + 2.0 * M_PI : a;
    };
    for (const Location& a : dirs)
    {
        const double pa = pseudoAngle(a.x, a.y);
        EXPECT_GE(pa, 0.0);
        EXPECT_LT(pa, 4.0);
        // Longer or shorter, the same direction has the same key.
        EXPECT_DOUBLE_EQ(pseudoAngle(3.0 * a.x, 3.0 * a.y), pa);
        for (const Location& b : dirs)
        {
            const double da = angle(a) - angle(b);
            if (std::fabs(da) < 1e-9)
                continue;
            EXPECT_EQ(pa < pseudoAngle(b.x, b.y), da < 0.0) << a.x << "," << a.y << " vs " << b.x << "," << b.y;
        }
    }
    // The tangent at an arc's start runs across its radius, in its sense.
    const SegmentGeometry ccw = SegmentGeometry::makeArc({1, 0}, {0, 1}, {0, 0}, true);
    const SegmentGeometry cw = SegmentGeometry::makeArc({1, 0}, {0, -1}, {0, 0}, false);
    EXPECT_DOUBLE_EQ(pseudoAngle(ccw.tangentAtStart().x, ccw.tangentAtStart().y), 1.0);
    EXPECT_DOUBLE_EQ(pseudoAngle(cw.tangentAtStart().x, cw.tangentAtStart().y), 3.0);
}

TEST(DCELWorkMemory, KeptBuffersComeBackEmptyAndRunsRepeatExactly)
{
    {
        DCELWorkVector<int> used(1000, 7);
        used.push_back(8);
    }
    DCELWorkVector<int> next;
    EXPECT_TRUE(next.empty());
    DCELWorkVector<int> sized(50);
    EXPECT_EQ(sized.size(), 50u);
    for (int v : sized)
        EXPECT_EQ(v, 0);

    // A subdivision made after a larger one (whose records and arrays are
    // kept for reuse) and after the memory was let go is the same.
    std::vector<PolyRegion> large;
    for (int i = 0; i < 30; ++i)
        large.push_back(square(i * 0.7, (i % 5) * 0.6, 1.3));
    auto describe = [](DCEL& d) {
        d.overlay();
        std::vector<double> out{static_cast<double>(d.vertexCount()), static_cast<double>(d.edgePairCount())};
        for (const DCELEdgePair* e : d.edgePairs())
            out.insert(out.end(), {e->m_pVtx1->loc.x, e->m_pVtx1->loc.y, e->m_pVtx2->loc.x, e->m_pVtx2->loc.y,
                                   static_cast<double>(e->m_half[0].m_crossing.size()),
                                   static_cast<double>(e->m_half[0].m_pFaceSet->inside.size()),
                                   static_cast<double>(e->m_half[1].m_pFaceSet->inside.size())});
        return out;
    };
    const std::vector<PolyRegion> small{square(0, 0, 2), square(1, 1, 2), square(1.5, -0.5, 1)};
    DCEL first(small);
    const std::vector<double> expected = describe(first);
    for (int round = 0; round < 2; ++round)
    {
        {
            DCEL big(large);
            big.overlay();
        }
        if (round == 1)
            DCEL::releaseWorkingMemory();
        DCEL again(small);
        EXPECT_EQ(describe(again), expected) << "round " << round;
    }
}
