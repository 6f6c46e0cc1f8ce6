// Union, intersection, difference and triangulation through the public
// operations.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "polygons/DCEL.h"
#include "polygons/PolyBooleanOps.h"
#include "polygons/SegmentGeometry.h"

namespace
{
PolyRegion rect(double x0, double y0, double x1, double y1, int32_t tag = 0)
{
    return PolyRegion(PolyOutline::rectangle(x0, y0, x1, y1, tag));
}

PolyRegion disc(double cx, double cy, double r)
{
    return PolyRegion(PolyOutline::circle({cx, cy}, r));
}

PolyRegion ccwRect(double x0, double y0, double x1, double y1)
{
    PolyRegion r = rect(x0, y0, x1, y1);
    r.outer.reverse();
    return r;
}

PolyRegion frame()
{
    // 0..10 square with a 4..6 hole.
    PolyRegion r = rect(0, 0, 10, 10);
    PolyOutline hole = PolyOutline::rectangle(4, 4, 6, 6);
    hole.reverse();
    r.holes.push_back(hole);
    return r;
}

void expectWellFormed(const PolyOpResult& r)
{
    for (const PolyRegion& g : r.regions)
    {
        EXPECT_GT(g.outer.signedArea(), 0.0);
        for (const PolyOutline& h : g.holes)
            EXPECT_LT(h.signedArea(), 0.0);
    }
}

struct BoolCase
{
    const char* name;
    std::vector<PolyRegion> a;
    std::vector<PolyRegion> b; // second operand(s)
    double unionArea;
    double intersectionArea;
    double differenceArea; // a[0] minus b
    size_t unionCount;
};

std::vector<BoolCase> cases()
{
    const double circle1 = M_PI;
    return {
        {"overlapping squares", {rect(0, 0, 2, 2)}, {rect(1, 1, 3, 3)}, 7.0, 1.0, 3.0, 1},
        {"shared edge", {rect(0, 0, 1, 1)}, {rect(1, 0, 2, 1)}, 2.0, 0.0, 1.0, 1},
        {"touching corner", {rect(0, 0, 1, 1)}, {rect(1, 1, 2, 2)}, 2.0, 0.0, 1.0, 2},
        {"collinear partial overlap", {rect(0, 0, 4, 1)}, {rect(1, 1, 3, 2)}, 6.0, 0.0, 4.0, 1},
        {"notch from the edge", {rect(0, 0, 10, 10)}, {rect(0, 4, 2, 6)}, 100.0, 4.0, 96.0, 1},
        {"diamond touching the edge at a point", {rect(0, 0, 10, 10)},
         {PolyRegion(PolyOutline::fromPoints({{5, 0}, {4, 1}, {5, 2}, {6, 1}}))}, 100.0, 2.0, 98.0, 1},
        {"nested", {rect(0, 0, 10, 10)}, {rect(2, 2, 4, 4)}, 100.0, 4.0, 96.0, 1},
        {"same square", {rect(0, 0, 3, 3)}, {rect(0, 0, 3, 3)}, 9.0, 9.0, 0.0, 1},
        {"opposite orientation", {ccwRect(0, 0, 2, 2)}, {rect(1, 0, 3, 2)}, 6.0, 2.0, 2.0, 1},
        {"square with hole and island", {frame()}, {rect(4.5, 4.5, 5.5, 5.5)}, 97.0, 0.0, 96.0, 2},
        {"hole covered by a bar", {frame()}, {rect(3, 4.5, 7, 5.5)}, 98.0, 2.0, 94.0, 1},
        {"disc and square corner", {disc(0, 0, 1)}, {rect(0, 0, 2, 2)}, circle1 + 4.0 - circle1 / 4.0, circle1 / 4.0,
         circle1 * 0.75, 1},
        {"two discs", {disc(0, 0, 1)}, {disc(1, 0, 1)}, 2 * circle1 - (2 * M_PI / 3 - std::sqrt(3.0) / 2),
         2 * M_PI / 3 - std::sqrt(3.0) / 2, circle1 - (2 * M_PI / 3 - std::sqrt(3.0) / 2), 1},
    };
}
}

TEST(PolyBooleanOps, AreasOnATableOfCases)
{
    for (const BoolCase& c : cases())
    {
        SCOPED_TRACE(c.name);
        std::vector<PolyRegion> both = c.a;
        both.insert(both.end(), c.b.begin(), c.b.end());

        const PolyOpResult u = unionPolyLines(both);
        ASSERT_TRUE(u.ok) << u.message;
        EXPECT_NEAR(totalArea(u.regions), c.unionArea, 1e-6);
        EXPECT_EQ(u.regions.size(), c.unionCount);
        expectWellFormed(u);

        const PolyOpResult i = intersectPolyLines(both);
        ASSERT_TRUE(i.ok) << i.message;
        EXPECT_NEAR(totalArea(i.regions), c.intersectionArea, 1e-6);
        expectWellFormed(i);

        const PolyOpResult d = subtractPolyLines(c.a[0], c.b);
        ASSERT_TRUE(d.ok) << d.message;
        EXPECT_NEAR(totalArea(d.regions), c.differenceArea, 1e-6);
        expectWellFormed(d);
    }
}

TEST(PolyBooleanOps, UnionOfAdjacentSquaresIsOneCleanRectangle)
{
    const PolyOpResult u = unionPolyLines({rect(0, 0, 1, 1, 7), rect(1, 0, 2, 1, 7)});
    ASSERT_TRUE(u.ok);
    ASSERT_EQ(u.regions.size(), 1u);
    EXPECT_EQ(u.regions[0].outer.size(), 4u); // collinear pieces joined
    EXPECT_TRUE(u.regions[0].holes.empty());
    for (const PolySegment& s : u.regions[0].outer.segments)
        EXPECT_EQ(s.tag, 7);
}

TEST(PolyBooleanOps, ResultKeepsSegmentTagsAndArcs)
{
    PolyRegion a = rect(0, 0, 2, 2, 1);
    PolyRegion b = disc(2, 1, 0.5);
    for (PolySegment& s : b.outer.segments)
        s.tag = 2;
    const PolyOpResult d = subtractPolyLines(a, {b});
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.regions.size(), 1u);
    int arcs = 0;
    for (const PolySegment& s : d.regions[0].outer.segments)
    {
        if (s.isArc)
        {
            ++arcs;
            EXPECT_EQ(s.tag, 2);
            EXPECT_NEAR(s.center.x, 2.0, 1e-9);
        }
        else
        {
            EXPECT_EQ(s.tag, 1);
        }
    }
    EXPECT_GE(arcs, 1);
    EXPECT_NEAR(d.regions[0].area(), 4.0 - M_PI * 0.25 / 2.0, 1e-6);
}

TEST(PolyBooleanOps, DifferenceMakesAHoleAndSplitsInTwo)
{
    const PolyOpResult hole = subtractPolyLines(rect(0, 0, 10, 10), {rect(3, 3, 5, 5)});
    ASSERT_TRUE(hole.ok);
    ASSERT_EQ(hole.regions.size(), 1u);
    EXPECT_EQ(hole.regions[0].holes.size(), 1u);

    const PolyOpResult split = subtractPolyLines(rect(0, 0, 10, 2), {rect(4, -1, 6, 3)});
    ASSERT_TRUE(split.ok);
    EXPECT_EQ(split.regions.size(), 2u);
    EXPECT_NEAR(totalArea(split.regions), 16.0, 1e-9);
}

TEST(PolyBooleanOps, ManyOperandsAndIntersectionDifference)
{
    const PolyOpResult u = unionPolyLines({rect(0, 0, 2, 2), rect(1, 0, 3, 2), rect(2, 0, 4, 2), rect(10, 10, 11, 11)});
    ASSERT_TRUE(u.ok);
    EXPECT_EQ(u.regions.size(), 2u);
    EXPECT_NEAR(totalArea(u.regions), 9.0, 1e-9);

    const PolyOpResult i = intersectPolyLines({rect(0, 0, 3, 3), rect(1, 0, 4, 3), rect(2, 0, 5, 3)});
    ASSERT_TRUE(i.ok);
    EXPECT_NEAR(totalArea(i.regions), 3.0, 1e-9);

    const PolyOpResult id = intersectDifferencePolyLines({rect(0, 0, 4, 4), rect(2, 0, 6, 4)}, {rect(3, 0, 4, 1)});
    ASSERT_TRUE(id.ok);
    EXPECT_NEAR(totalArea(id.regions), 8.0 - 1.0, 1e-9);
}

TEST(PolyBooleanOps, FastPathForApartBoxes)
{
    const PolyRegion a = rect(0, 0, 1, 1);
    const PolyRegion b = rect(5, 5, 6, 6);
    const PolyOpResult u = unionPolyLines({a, b});
    EXPECT_EQ(u.attempts, 0);
    EXPECT_EQ(u.regions.size(), 2u);
    EXPECT_TRUE(intersectPolyLines({a, b}).regions.empty());
    EXPECT_TRUE(polyLineBoxesDisjoint({&a, &b}));
    // Shortcut results are oriented like engine results.
    const PolyOpResult single = unionPolyLines({ccwRect(0, 0, 1, 1)});
    ASSERT_EQ(single.regions.size(), 1u);
    EXPECT_GT(single.regions[0].outer.signedArea(), 0.0);
    EXPECT_FALSE(polyLineBoxesDisjoint({&a}));
    // Boxes that only touch, or are apart by less than the tolerance, overlap.
    const PolyRegion c = rect(1 + 1e-5, 0, 2, 1);
    EXPECT_FALSE(polyLineBoxesDisjoint({&a, &c}));
}

TEST(PolyBooleanOps, RetriedRunsGiveResultsInTheCallersCoordinates)
{
    for (int retry = 0; retry <= 3; ++retry)
    {
        SCOPED_TRACE(retry);
        const auto out = runPolyOpAttempt(PolyOpType_INTERSECTION, {rect(0, 0, 2, 2), rect(1, 1, 3, 3)}, {}, retry);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(out[0].area(), 1.0, 1e-9);
        for (const PolySegment& s : out[0].outer.segments)
        {
            EXPECT_NEAR(s.start.x, std::round(s.start.x), 1e-9);
            EXPECT_NEAR(s.start.y, std::round(s.start.y), 1e-9);
        }
    }
}

TEST(PolyBooleanOps, FailureIsReportedToTheCallerAndMergeKeepsItsInputs)
{
    const int before = polyOpFailureCount();
    std::vector<PolyRegion> list{rect(0, 0, 2, 2), PolyRegion(PolyOutline::fromPoints({{1, 1}, {NAN, 3}, {3, 1}}))};
    const PolyOpResult u = unionPolyLines(list);
    EXPECT_FALSE(u.ok);
    EXPECT_EQ(u.attempts, 4);
    EXPECT_TRUE(u.regions.empty());
    EXPECT_FALSE(u.message.empty());
    EXPECT_EQ(polyOpFailureCount(), before + 1);

    const std::vector<PolyRegion> copy = list;
    std::string why;
    EXPECT_FALSE(mergeAllPolyLines(list, &why));
    EXPECT_FALSE(why.empty());
    ASSERT_EQ(list.size(), copy.size());
    EXPECT_EQ(list[0].outer.size(), copy[0].outer.size());

    EXPECT_THROW(runPolyOpAttempt(PolyOpType_DIFFERENCE, {rect(0, 0, 1, 1), rect(0, 0, 1, 1)}, {}, 0), DCELException);
    EXPECT_THROW(runPolyOpAttempt(PolyOpType_UNDEFINED, {rect(0, 0, 1, 1)}, {}, 0), DCELException);
}

TEST(PolyBooleanOps, ManyOperandsWithABrokenOneFailOnceAndWhole)
{
    // Many operands are joined in groups; a group that fails must not leave
    // a partial union behind, and the failure is told once.
    std::vector<PolyRegion> list;
    for (int i = 0; i < 30; ++i)
        list.push_back(rect(i * 0.5, 0, i * 0.5 + 1, 1));
    list.push_back(PolyRegion(PolyOutline::fromPoints({{3, 0.5}, {NAN, 3}, {4, 0.5}})));
    const int before = polyOpFailureCount();
    const PolyOpResult u = unionPolyLines(list);
    EXPECT_FALSE(u.ok);
    EXPECT_TRUE(u.regions.empty());
    EXPECT_FALSE(u.message.empty());
    EXPECT_GE(u.attempts, 4);
    EXPECT_EQ(polyOpFailureCount(), before + 1);

    // Bad coordinates never take the shortcut for apart boxes.
    const PolyRegion farBroken(PolyOutline::fromPoints({{10, 10}, {INFINITY, 12}, {11, 10}}));
    EXPECT_FALSE(unionPolyLines({rect(0, 0, 1, 1), farBroken}).ok);
    EXPECT_EQ(polyOpFailureCount(), before + 2);

    // Without the broken one the same operands join into one strip.
    list.pop_back();
    const PolyOpResult ok = unionPolyLines(list);
    ASSERT_TRUE(ok.ok) << ok.message;
    ASSERT_EQ(ok.regions.size(), 1u);
    EXPECT_NEAR(ok.regions[0].area(), 15.5, 1e-9);
    EXPECT_EQ(ok.regions[0].outer.size(), 4u);
}

TEST(PolyBooleanOps, DegenerateInputsDoNotCrash)
{
    const std::vector<PolyRegion> odd{
        PolyRegion(PolyOutline::fromPoints({{0, 0}, {1, 1}})),               // a line there and back
        PolyRegion(PolyOutline::fromPoints({{0, 0}, {0, 0}, {0, 0}})),       // a point
        PolyRegion(PolyOutline::fromPoints({{0, 0}, {1, 0}, {2, 0}})),       // collinear
        PolyRegion(PolyOutline::fromPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}})), // bow tie
        PolyRegion(),
    };
    for (const PolyRegion& r : odd)
    {
        const PolyOpResult u = unionPolyLines({r, rect(0, 0, 1, 1)});
        EXPECT_TRUE(u.ok) << u.message;
        EXPECT_GE(totalArea(u.regions), 1.0 - 1e-9);
    }
    // The bow tie alone is two triangles of area 1 each.
    const auto bow = runPolyOpAttempt(PolyOpType_UNION, {odd[3]}, {}, 0);
    EXPECT_EQ(bow.size(), 2u);
    EXPECT_NEAR(totalArea(bow), 2.0, 1e-9);
}

namespace
{
double triangleArea(const std::vector<PolyTriangle>& t)
{
    double a = 0.0;
    for (const PolyTriangle& tri : t)
        a += tri.area();
    return a;
}
}

TEST(PolyTriangulation, AreasSumToThePolygonsArea)
{
    struct Case
    {
        const char* name;
        std::vector<Location> pts;
        double area;
        size_t triangles;
    };
    const std::vector<Case> table{
        {"convex", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, 12.0, 2},
        {"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5.0, 4},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 11.0, 10},
        {"star", {{0, 3}, {1, 1}, {3, 1}, {1.5, -0.5}, {2, -3}, {0, -1.5}, {-2, -3}, {-1.5, -0.5}, {-3, 1}, {-1, 1}},
         0.0, 8},
        {"collinear points on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0, 2},
    };
    for (const Case& c : table)
    {
        SCOPED_TRACE(c.name);
        const double expected =
            c.area > 0.0 ? c.area : PolyOutline::fromPoints(c.pts).area();
        const PolyTriangulationResult r = triangulatePolyLine(c.pts);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_NEAR(triangleArea(r.triangles), expected, 1e-9);
        EXPECT_EQ(r.triangles.size(), c.triangles);
        // Either direction gives the same cover.
        std::vector<Location> rev(c.pts.rbegin(), c.pts.rend());
        const PolyTriangulationResult r2 = triangulatePolyLine(rev);
        ASSERT_TRUE(r2.ok);
        EXPECT_NEAR(triangleArea(r2.triangles), expected, 1e-9);
    }
}

TEST(PolyTriangulation, RegionWithHolesAndRefusedArcs)
{
    PolyRegion r = frame();
    PolyOutline second = PolyOutline::rectangle(1, 1, 2, 8);
    second.reverse();
    r.holes.push_back(second);
    const PolyTriangulationResult t = triangulateRegion(r);
    ASSERT_TRUE(t.ok) << t.message;
    EXPECT_NEAR(triangleArea(t.triangles), 100.0 - 4.0 - 7.0, 1e-9);
    // n + 2h - 2 triangles for n vertices and h holes.
    EXPECT_EQ(t.triangles.size(), 12u + 4u - 2u);

    const PolyTriangulationResult arcs = triangulateRegion(disc(0, 0, 1));
    EXPECT_FALSE(arcs.ok);
    EXPECT_TRUE(arcs.triangles.empty());
}

TEST(PolyTriangulation, TooFewPointsGiveNoTriangles)
{
    const PolyTriangulationResult r = triangulatePolyLine({{0, 0}, {1, 1}});
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.triangles.empty());
}

TEST(PolyBooleanOps, RandomShapesKeepTheAreaIdentities)
{
    // |A u B| = |A| + |B| - |A n B| and |A - B| = |A| - |A n B| for turned
    // rectangles and discs in general position.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    auto turnedRect = [&]() {
        const double cx = u(rng), cy = u(rng), w = 0.5 + std::fabs(u(rng)), h = 0.5 + std::fabs(u(rng));
        const double a = u(rng) * M_PI;
        const double c = std::cos(a), s = std::sin(a);
        std::vector<Location> pts;
        for (auto [dx, dy] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}})
            pts.push_back({cx + dx * c - dy * s, cy + dx * s + dy * c});
        return PolyRegion(PolyOutline::fromPoints(pts));
    };
    for (int k = 0; k < 40; ++k)
    {
        SCOPED_TRACE(k);
        const PolyRegion a = turnedRect();
        const PolyRegion b = (k % 3 == 0) ? disc(u(rng), u(rng), 0.3 + std::fabs(u(rng))) : turnedRect();
        const PolyOpResult un = unionPolyLines({a, b});
        const PolyOpResult in = intersectPolyLines({a, b});
        const PolyOpResult df = subtractPolyLines(a, {b});
        ASSERT_TRUE(un.ok && in.ok && df.ok);
        const double i = totalArea(in.regions);
        EXPECT_NEAR(totalArea(un.regions), a.area() + b.area() - i, 1e-7);
        EXPECT_NEAR(totalArea(df.regions), a.area() - i, 1e-7);
    }
}

TEST(PolyBooleanOps, UnionOfAGridOfOverlappingSquares)
{
    std::vector<PolyRegion> squares;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            squares.push_back(rect(i * 0.75, j * 0.75, i * 0.75 + 1, j * 0.75 + 1));
    const PolyOpResult u = unionPolyLines(squares);
    ASSERT_TRUE(u.ok) << u.message;
    ASSERT_EQ(u.regions.size(), 1u);
    EXPECT_TRUE(u.regions[0].holes.empty());
    EXPECT_NEAR(u.regions[0].area(), 4.75 * 4.75, 1e-9);
    EXPECT_EQ(u.regions[0].outer.size(), 4u);
}

TEST(PolyBooleanOps, RingOfSquaresLeavesAHole)
{
    std::vector<PolyRegion> ring{rect(0, 0, 3, 1), rect(0, 2, 3, 3), rect(0, 0, 1, 3), rect(2, 0, 3, 3)};
    const PolyOpResult u = unionPolyLines(ring);
    ASSERT_TRUE(u.ok);
    ASSERT_EQ(u.regions.size(), 1u);
    ASSERT_EQ(u.regions[0].holes.size(), 1u);
    EXPECT_NEAR(u.regions[0].holes[0].area(), 1.0, 1e-12);
    EXPECT_NEAR(u.regions[0].area(), 8.0, 1e-12);
}

TEST(PolyTriangulation, TrianglesCoverRandomUnions)
{
    // Unions of turned rectangles give non-convex outlines, often with holes.
    std::mt19937 rng(777);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int k = 0; k < 40; ++k)
    {
        SCOPED_TRACE(k);
        std::vector<PolyRegion> parts;
        for (int n = 0; n < 6; ++n)
        {
            const double cx = 3 * u(rng), cy = 3 * u(rng), w = 0.2 + u(rng), h = 0.1 + 0.3 * u(rng);
            const double a = u(rng) * M_PI, c = std::cos(a), s = std::sin(a);
            std::vector<Location> pts;
            for (auto [dx, dy] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}})
                pts.push_back({cx + dx * c - dy * s, cy + dx * s + dy * c});
            parts.emplace_back(PolyOutline::fromPoints(pts));
        }
        const PolyOpResult un = unionPolyLines(parts);
        ASSERT_TRUE(un.ok);
        for (const PolyRegion& r : un.regions)
        {
            const PolyTriangulationResult t = triangulateRegion(r);
            ASSERT_TRUE(t.ok) << t.message;
            EXPECT_NEAR(triangleArea(t.triangles), r.area(), 1e-7);
            // Every triangle lies in the region: its centroid is inside.
            std::vector<SegmentGeometry> loops;
            auto add = [&](const PolyOutline& o) {
                for (size_t i = 0; i < o.size(); ++i)
                    loops.push_back(SegmentGeometry::fromSegment(o.segments[i], o.endOf(i)));
            };
            add(r.outer);
            for (const PolyOutline& h : r.holes)
                add(h);
            for (const PolyTriangle& tri : t.triangles)
            {
                const Location c{(tri.p[0].x + tri.p[1].x + tri.p[2].x) / 3, (tri.p[0].y + tri.p[1].y + tri.p[2].y) / 3};
                EXPECT_EQ(crossingCount(loops, c) % 2, 1) << tri.area() << " " << c.x << "," << c.y;
            }
        }
    }
}

TEST(PolyBooleanOps, ArcCases)
{
    struct Case
    {
        const char* name;
        PolyRegion a;
        PolyRegion b;
        double unionArea;
        double intersectionArea;
    };
    const double halfDisc = M_PI / 2.0;
    PolyRegion upperHalf(PolyOutline({PolySegment::arc({1, 0}, {0, 0}, true), PolySegment::line({-1, 0})}));
    const std::vector<Case> table{
        {"concentric discs", disc(0, 0, 2), disc(0, 0, 1), 4 * M_PI, M_PI},
        {"discs touching at a point", disc(0, 0, 1), disc(2, 0, 1), 2 * M_PI, 0.0},
        {"disc tangent to a square's side", disc(0, 2, 1), rect(-1, 0, 1, 1), M_PI + 2.0, 0.0},
        {"half disc on its diameter edge", upperHalf, rect(-1, -1, 1, 0), halfDisc + 2.0, 0.0},
        {"half disc and its own disc", upperHalf, disc(0, 0, 1), M_PI, halfDisc},
    };
    for (const Case& c : table)
    {
        SCOPED_TRACE(c.name);
        const PolyOpResult un = unionPolyLines({c.a, c.b});
        const PolyOpResult in = intersectPolyLines({c.a, c.b});
        ASSERT_TRUE(un.ok && in.ok);
        EXPECT_NEAR(totalArea(un.regions), c.unionArea, 1e-6);
        EXPECT_NEAR(totalArea(in.regions), c.intersectionArea, 1e-6);
        expectWellFormed(un);
    }
    const PolyOpResult ring = subtractPolyLines(disc(0, 0, 2), {disc(0, 0, 1)});
    ASSERT_TRUE(ring.ok);
    ASSERT_EQ(ring.regions.size(), 1u);
    ASSERT_EQ(ring.regions[0].holes.size(), 1u);
    EXPECT_TRUE(ring.regions[0].holes[0].hasArcs());
    EXPECT_NEAR(ring.regions[0].area(), 3 * M_PI, 1e-6);
}

TEST(PolyBooleanOps, NearlyCoincidentEdgesNearTheTolerance)
{
    for (double shift : {0.3e-4, 1.1e-4, 1.3e-4, 5e-4, 1e-3})
    {
        SCOPED_TRACE(shift);
        const PolyRegion a = rect(0, 0, 1, 1);
        const PolyRegion b = rect(shift, shift * 0.5, 1 + shift, 1 - shift);
        const PolyOpResult un = unionPolyLines({a, b});
        const PolyOpResult in = intersectPolyLines({a, b});
        const PolyOpResult df = subtractPolyLines(a, {b});
        ASSERT_TRUE(un.ok && in.ok && df.ok) << un.message << in.message << df.message;
        // Within a few tolerances of the exact figures.
        const double exactIn = (1 - shift) * (1 - 1.5 * shift);
        EXPECT_NEAR(totalArea(in.regions), exactIn, 1e-3);
        EXPECT_NEAR(totalArea(un.regions), 1 + (1 - 1.5 * shift) - exactIn, 1e-3);
        EXPECT_NEAR(totalArea(df.regions), 1 - exactIn, 1e-3);
        expectWellFormed(un);
        expectWellFormed(df);
    }
}

TEST(PolyBooleanOps, ManyRandomSquaresUnionMatchesInclusionOnAGrid)
{
    // Compare the union's area with a fine sampling of the inputs.
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<PolyRegion> parts;
    for (int n = 0; n < 25; ++n)
    {
        const double x = 8 * u(rng), y = 8 * u(rng);
        const double s = 0.5 + 2 * u(rng);
        parts.push_back(rect(std::round(x * 8) / 8, std::round(y * 8) / 8, std::round((x + s) * 8) / 8,
                             std::round((y + s) * 8) / 8));
    }
    // Every corner is on a 1/8 grid, so sampling cell centres is exact.
    int covered = 0;
    for (int i = 0; i < 8 * 11; ++i)
        for (int j = 0; j < 8 * 11; ++j)
        {
            const double px = (i + 0.5) / 8, py = (j + 0.5) / 8;
            for (const PolyRegion& r : parts)
            {
                const Location& p0 = r.outer.segments[0].start;
                const Location& p2 = r.outer.segments[2].start;
                if (px > p0.x && px < p2.x && py > p0.y && py < p2.y)
                {
                    ++covered;
                    break;
                }
            }
        }
    const PolyOpResult un = unionPolyLines(parts);
    ASSERT_TRUE(un.ok) << un.message;
    EXPECT_NEAR(totalArea(un.regions), covered / 64.0, 1e-9);
    expectWellFormed(un);
}

TEST(PolyBooleanOps, OneClosedArcIsAWholeCircleAndZeroLengthSegmentsAreHarmless)
{
    const PolyRegion circle(PolyOutline({PolySegment::arc({0, -1}, {0, 0}, true)}));
    EXPECT_NEAR(circle.area(), M_PI, 1e-12);
    const PolyOpResult in = intersectPolyLines({circle, rect(0, -2, 2, 2)});
    ASSERT_TRUE(in.ok);
    EXPECT_NEAR(totalArea(in.regions), M_PI / 2.0, 1e-9);

    // A square with a repeated corner point.
    const PolyRegion doubled(PolyOutline::fromPoints({{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}}));
    const PolyOpResult un = unionPolyLines({doubled, rect(0.5, 0, 1.5, 1)});
    ASSERT_TRUE(un.ok);
    ASSERT_EQ(un.regions.size(), 1u);
    EXPECT_NEAR(un.regions[0].area(), 1.5, 1e-12);
    EXPECT_EQ(un.regions[0].outer.size(), 4u);
}

TEST(PolyBooleanOps, RandomRegionsWithArcsAndHolesKeepTheAreaIdentities)
{
    // Rounded slots (two half circles joined by lines) with a disc cut out.
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    auto slot = [&]() {
        const double cx = 2 * u(rng), cy = 2 * u(rng), len = 0.2 + u(rng), r = 0.3 + 0.4 * u(rng);
        const double a = u(rng) * M_PI, c = std::cos(a), s = std::sin(a);
        auto at = [&](double x, double y) { return Location{cx + x * c - y * s, cy + x * s + y * c}; };
        // Clockwise: along the top to the right, round the right end, back
        // along the bottom, round the left end.
        PolyOutline o({PolySegment::line(at(-len, r)), PolySegment::arc(at(len, r), at(len, 0), false),
                       PolySegment::line(at(len, -r)), PolySegment::arc(at(-len, -r), at(-len, 0), false)});
        PolyRegion reg(o);
        PolyOutline hole = PolyOutline::circle(at(0, 0), 0.5 * r * u(rng) + 0.05);
        hole.reverse();
        reg.holes.push_back(hole);
        return reg;
    };
    for (int k = 0; k < 25; ++k)
    {
        SCOPED_TRACE(k);
        const PolyRegion a = slot();
        const PolyRegion b = slot();
        ASSERT_GT(a.outer.signedArea(), 0.0);
        const PolyOpResult un = unionPolyLines({a, b});
        const PolyOpResult in = intersectPolyLines({a, b});
        const PolyOpResult df = subtractPolyLines(a, {b});
        ASSERT_TRUE(un.ok && in.ok && df.ok);
        const double i = totalArea(in.regions);
        EXPECT_NEAR(totalArea(un.regions), a.area() + b.area() - i, 1e-7);
        EXPECT_NEAR(totalArea(df.regions), a.area() - i, 1e-7);
        expectWellFormed(un);
        expectWellFormed(in);
        expectWellFormed(df);
    }
}

namespace
{
// Every segment of the results, as written out, for exact comparison.
std::vector<double> flatten(const std::vector<PolyRegion>& regions)
{
    std::vector<double> out;
    auto add = [&out](const PolyOutline& loop) {
        out.push_back(static_cast<double>(loop.size()));
        for (const PolySegment& s : loop.segments)
            out.insert(out.end(), {s.start.x, s.start.y, s.isArc ? 1.0 : 0.0, s.center.x, s.center.y,
                                   s.ccw ? 1.0 : 0.0, static_cast<double>(s.tag)});
    };
    for (const PolyRegion& r : regions)
    {
        add(r.outer);
        for (const PolyOutline& h : r.holes)
            add(h);
    }
    return out;
}
}

TEST(PolyBooleanOps, LaterRunsGiveTheSameResultsAsFreshOnes)
{
    // The engine keeps its working memory from run to run; a run after
    // larger ones (memory full of their records) or after the memory was let
    // go must give exactly what the first run gave.
    std::vector<PolyRegion> small{rect(0, 0, 4, 4, 1), disc(4, 4, 1.5), frame()};
    small[2].rotate(std::cos(0.3), std::sin(0.3));
    std::vector<PolyRegion> large;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0.0, 40.0);
    for (int i = 0; i < 60; ++i)
    {
        const double x = at(rng), y = at(rng);
        large.push_back(i % 3 == 0 ? disc(x, y, 2.5) : rect(x, y, x + 5, y + 3, i));
    }

    const PolyOpResult first = unionPolyLines(small);
    ASSERT_TRUE(first.ok) << first.message;
    const std::vector<double> expected = flatten(first.regions);
    ASSERT_FALSE(expected.empty());

    for (int round = 0; round < 3; ++round)
    {
        const PolyOpResult big = unionPolyLines(large);
        ASSERT_TRUE(big.ok) << big.message;
        const PolyOpResult cut = subtractPolyLines(large[0], {large[1], large[2], large[3]});
        ASSERT_TRUE(cut.ok) << cut.message;
        if (round == 1)
            DCEL::releaseWorkingMemory();
        const PolyOpResult again = unionPolyLines(small);
        ASSERT_TRUE(again.ok) << again.message;
        EXPECT_EQ(flatten(again.regions), expected) << "round " << round;
    }
}
