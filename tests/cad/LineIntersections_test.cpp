#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "polygons/polyLine.h"

namespace
{

constexpr double kPi = 3.141592653589793;

void expectPoint(const Location& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

Line lineOf(double x0, double y0, double x1, double y1)
{
    return Line(Segment2D(Location(x0, y0), Location(x1, y1)));
}

TEST(LineIntersectionsTest, StraightLinesMeetAsInfiniteLines)
{
    struct Case
    {
        Line a, b;
        int32_t want;
        bool parallel;
        double x, y;
    };
    const Case cases[] = {
        {lineOf(0, 0, 10, 0), lineOf(5, -5, 5, 5), 1, false, 5, 0},
        {lineOf(0, 0, 1, 0), lineOf(5, 1, 5, 2), 1, false, 5, 0},  // beyond both ends
        {lineOf(0, 0, 10, 0), lineOf(0, 1, 10, 1), 0, true, 0, 0}, // parallel
        {lineOf(0, 0, 10, 0), lineOf(3, 0, 7, 0), 0, true, 0, 0},  // coincident
        {lineOf(0, 0, 10, 0), lineOf(0, 1, 10, 1.00000001), 0, true, 0, 0}, // nearly parallel
    };
    for (const Case& c : cases) {
        Location points[2];
        bool parallel = false;
        EXPECT_EQ(c.a.intersectWith(c.b, points, 2, &parallel), c.want);
        EXPECT_EQ(parallel, c.parallel);
        if (c.want == 1)
            expectPoint(points[0], c.x, c.y);
    }
}

TEST(LineIntersectionsTest, CirclesAndLines)
{
    const cirArc a({0.0, 0.0}, 5.0, 0.0, 0.5, false);
    const cirArc same({0.0, 0.0}, 5.0, 1.0, 2.0, false);
    const cirArc touching({10.0, 0.0}, 5.0, 0.0, 1.0, false);
    const cirArc crossing({6.0, 0.0}, 5.0, 0.0, 1.0, false);
    Location points[2];
    bool parallel = false;
    EXPECT_EQ(a.intersectWith(same, points, 2, &parallel), 0);
    EXPECT_TRUE(parallel);
    EXPECT_EQ(a.intersectWith(touching, points, 2, &parallel), 1);
    EXPECT_FALSE(parallel);
    expectPoint(points[0], 5.0, 0.0);
    ASSERT_EQ(a.intersectWith(crossing, points, 2, &parallel), 2);
    EXPECT_NEAR(points[0].x, 3.0, 1e-9);
    EXPECT_NEAR(points[1].x, 3.0, 1e-9);
    EXPECT_NEAR(std::fabs(points[0].y), 4.0, 1e-9);
    EXPECT_NEAR(points[0].y, -points[1].y, 1e-9);

    // A line and a circle, either way round; the arc's extent is not checked.
    const Line horizontal = lineOf(-1, 3, 1, 3);
    ASSERT_EQ(horizontal.intersectWith(a, points, 2, nullptr), 2);
    expectPoint(points[0], -4.0, 3.0);
    expectPoint(points[1], 4.0, 3.0);
    ASSERT_EQ(a.intersectWith(horizontal, points, 2, nullptr), 2);
    EXPECT_EQ(horizontal.intersectWith(a, points, 2, nullptr), 2);
    const Line tangent = lineOf(-1, 5, 1, 5);
    EXPECT_EQ(tangent.intersectWith(a, points, 2, nullptr), 1);
    expectPoint(points[0], 0.0, 5.0);
    EXPECT_EQ(lineOf(-1, 6, 1, 6).intersectWith(a, points, 2, nullptr), 0);
    // Room for one point only: the first comes back.
    EXPECT_EQ(horizontal.intersectWith(a, points, 1, nullptr), 1);

    // intersectLineCircle against a full circle.
    EXPECT_EQ(Line::intersectLineCircle(&horizontal, {0.0, 0.0}, -5.0, points, 2), 2);
    EXPECT_EQ(Line::intersectLineCircle(nullptr, {0.0, 0.0}, 5.0, points, 2), 0);
}

// A closed square A(0,0) B(0,10) C(10,10) D(10,0) whose segments run
// A->B, B->C, C->D, D->A.
polyLine* makeSquare()
{
    auto* square = new polyLine();
    square->appendSegment(new Line(Segment2D(Location(0, 0), Location(0, 10))));
    square->appendSegment(new Line(Segment2D(Location(0, 10), Location(10, 10))));
    square->appendSegment(new Line(Segment2D(Location(10, 10), Location(10, 0))));
    square->appendSegment(new Line(Segment2D(Location(10, 0), Location(0, 0))));
    square->setClosed(true);
    return square;
}

TEST(LineIntersectionsTest, PolylineCandidatesDropRepeatsOfThePreviousPoint)
{
    std::unique_ptr<polyLine> square(makeSquare());
    // The diagonal through A and C: candidates A, C, C, A; the second C goes.
    const Line diagonal = lineOf(-5, -5, 15, 15);
    Location points[10];
    ASSERT_EQ(diagonal.intersectWith(*square, points, 10, nullptr), 3);
    expectPoint(points[0], 0.0, 0.0);
    expectPoint(points[1], 10.0, 10.0);
    expectPoint(points[2], 0.0, 0.0);
    // Never more than the caller's room.
    EXPECT_EQ(diagonal.intersectWith(*square, points, 2, nullptr), 2);

    // A line through the middle crosses two sides.
    const Line across = lineOf(-5, 5, 15, 5);
    ASSERT_EQ(across.intersectWith(*square, points, 10, nullptr), 2);
    expectPoint(points[0], 0.0, 5.0);
    expectPoint(points[1], 10.0, 5.0);

    // An arc against the square: the circle about the centre of radius 5
    // touches all four sides.
    const cirArc circle({5.0, 5.0}, 5.0, 0.0, 2 * kPi, false);
    EXPECT_EQ(circle.intersectWith(*square, points, 10, nullptr), 4);
}

TEST(LineIntersectionsTest, SortedIntersections)
{
    // Two plain lines meeting beyond their ends: nothing.
    Location points[4];
    bool onThis[4] = {};
    EXPECT_EQ(lineOf(0, 0, 1, 0).collectSortedIntersections(lineOf(5, 1, 5, 2), 0, {}, points, onThis, 4), 0);
    // Meeting on the other line but beyond this one.
    ASSERT_EQ(lineOf(0, 0, 1, 0).collectSortedIntersections(lineOf(5, -1, 5, 2), 0, {}, points, onThis, 4), 1);
    EXPECT_FALSE(onThis[0]);

    // Sorted by distance from this line's end.
    std::unique_ptr<polyLine> square(makeSquare());
    const Line across = lineOf(-5, 5, 15, 5);
    ASSERT_EQ(across.collectSortedIntersections(*square, ENDV, {}, points, onThis, 4), 2);
    expectPoint(points[0], 10.0, 5.0);
    expectPoint(points[1], 0.0, 5.0);
    EXPECT_TRUE(onThis[0]);
    // By distance from a reference point.
    ASSERT_EQ(across.collectSortedIntersections(*square, 2, {1.0, 5.0}, points, onThis, 4), 2);
    expectPoint(points[0], 0.0, 5.0);
}

TEST(LineIntersectionsTest, NearestIntersection)
{
    bool none = false;
    lineOf(0, 0, 10, 0).nearestIntersection(lineOf(0, 1, 10, 1), {}, none, false);
    EXPECT_TRUE(none);

    const cirArc circle({0.0, 0.0}, 5.0, 0.0, 1.0, false);
    const Line horizontal = lineOf(-1, 3, 1, 3);
    const Location p = horizontal.nearestIntersection(circle, {10.0, 3.0}, none, true);
    EXPECT_FALSE(none);
    expectPoint(p, 4.0, 3.0);
    // A single touching point of an arc does not count when asked so.
    const Location v = horizontal.nearestIntersectionWithSegment(Segment2D(Location(0, -1), Location(0, 1)), {}, none, true);
    EXPECT_FALSE(none); // both straight here: the point counts
    expectPoint(v, 0.0, 3.0);
    lineOf(-1, 5, 1, 5).nearestIntersection(circle, {}, none, true);
    EXPECT_TRUE(none);
    lineOf(-1, 5, 1, 5).nearestIntersection(circle, {}, none, false);
    EXPECT_FALSE(none);

    const Location q = horizontal.closestIntersectionTo(circle, {-10.0, 3.0}, none);
    EXPECT_FALSE(none);
    expectPoint(q, -4.0, 3.0);
    const Location r = lineOf(0, 0, 10, 0).closestIntersectionTo(lineOf(0, 1, 10, 1), {7.0, 7.0}, none);
    EXPECT_TRUE(none);
    expectPoint(r, 7.0, 7.0);
}

TEST(LineIntersectionsTest, Overlaps)
{
    const Line base = lineOf(0, 0, 10, 0);
    EXPECT_NEAR(base.overlapLength(lineOf(12, 0, 15, 0)), -2.0, 1e-12);
    EXPECT_NEAR(base.overlapLength(lineOf(4, 0, 20, 0)), 6.0, 1e-12);
    EXPECT_NEAR(base.overlapLength(lineOf(20, 1, 4, 1)), 6.0, 1e-12); // reversed and off the line
    EXPECT_NEAR(base.overlapLength(Segment2D(Location(-3, 0), Location(3, 0))), 3.0, 1e-12);
    bool disjoint = true;
    const Segment2D part = base.projectedOverlap(lineOf(4, 0, 20, 0), disjoint);
    EXPECT_FALSE(disjoint);
    expectPoint(part.start, 4.0, 0.0);
    expectPoint(part.endPoint(ENDV), 10.0, 0.0);

    const Segment2D onto = base.projectOnto(Segment2D(Location(12, 3), Location(-2, 3)));
    expectPoint(onto.start, 0.0, 0.0);
    EXPECT_NEAR(onto.length(), 10.0, 1e-12);
}

TEST(LineIntersectionsTest, ClassifySide)
{
    const Line other = lineOf(0, 0, 10, 0);
    struct Case
    {
        Line line;
        int32_t want;
    };
    const Case cases[] = {
        {lineOf(2, 0, 8, 0), 4},      // on the line
        {lineOf(2, 1, 8, 3), 1},      // left
        {lineOf(2, -1, 8, -3), 0},    // right
        {lineOf(2, 0, 8, 3), 1},      // touching with one end
        {lineOf(2, 0, 8, -3), 0},     // touching with one end, right
        {lineOf(2, -10, 8, 10), 5},   // crossing
        {lineOf(2, -1, 8, 20), 1},    // slightly across, within the side tolerance
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.line.classifySide(other), c.want);
    EXPECT_EQ(lineOf(2, 1, 8, 3).classifySide(other.getSegment()), 1);
}

TEST(LineIntersectionsTest, PointWithinAndOnLine)
{
    const Line line = lineOf(0, 0, 10, 0);
    double distance = -1.0;
    EXPECT_TRUE(line.isPointWithin({5.0, 0.3}, 0.5, distance));
    EXPECT_NEAR(distance, 0.3, 1e-12);
    EXPECT_FALSE(line.isPointWithin({5.0, 0.6}, 0.5, distance));
    // 0.5 beyond the end and 0.5 off: the end is 0.707 away.
    EXPECT_FALSE(line.isPointWithin({10.5, 0.5}, 0.6, distance));
    EXPECT_TRUE(line.isPointWithin({10.3, 0.3}, 0.6, distance));
    EXPECT_NEAR(distance, std::hypot(0.3, 0.3), 1e-12);
    EXPECT_TRUE(line.isPointOnLine({10.05, 0.05}, 0.1));
    EXPECT_FALSE(line.isPointOnLine({10.5, 0.0}, 0.1));
}

TEST(LineIntersectionsTest, SegmentsIntersect)
{
    struct Case
    {
        double c[8];
        bool lines;
        bool want;
        double x, y;
    };
    const Case cases[] = {
        {{0, 0, 10, 10, 0, 10, 10, 0}, false, true, 5, 5},
        {{0, 0, 1, 1, 5, 0, 6, -1}, false, false, 0, 0},   // boxes apart
        {{0, 0, 1, 1, 0, 3, 3, 0}, false, false, 0, 0},    // lines meet beyond the first
        {{0, 0, 1, 1, 0, 3, 3, 0}, true, true, 1.5, 1.5},  // infinite lines
        {{0, 0, 10, 0, 2, 0, 8, 0}, false, false, 0, 0},   // collinear
        {{0, 0, 10, 0, 0, 1, 10, 1}, true, false, 0, 0},   // parallel
        {{0, 0, 10, 0, 10, 0, 10, 5}, false, true, 10, 0}, // touching at an end
    };
    for (const Case& c : cases) {
        double x = -1.0;
        double y = -1.0;
        EXPECT_EQ(segmentsIntersect(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], c.c[6], c.c[7], c.lines, x, y),
                  c.want);
        if (c.want) {
            EXPECT_NEAR(x, c.x, 1e-12);
            EXPECT_NEAR(y, c.y, 1e-12);
        }
    }
}

} // namespace
