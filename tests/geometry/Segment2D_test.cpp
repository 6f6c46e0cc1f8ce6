#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "geometry/BoundingBox3D.h"
#include "geometry/DraftUnits.h"
#include "geometry/Segment2D.h"
#include "geometry/transform.h"
#include "objectmodel/baseIOStream.h"
#include "utility/DiagnosticsCapture.h"

namespace {

void expectPoint(const Location& p, double x, double y, double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

void expectSegment(const Segment2D& s, double x0, double y0, double x1, double y1, double tolerance = 1e-12)
{
    expectPoint(s.endPoint(STARTV), x0, y0, tolerance);
    expectPoint(s.endPoint(ENDV), x1, y1, tolerance);
    EXPECT_GE(s.length(), 0.0);
}

// Restores the process-wide default distance of classifyPoint.
class DefaultDistanceScope
{
public:
    DefaultDistanceScope() : mPrevious(Segment2D::getDefaultDistance()) {}
    ~DefaultDistanceScope() { Segment2D::setDefaultDistance(mPrevious); }
    DefaultDistanceScope(const DefaultDistanceScope&) = delete;
    DefaultDistanceScope& operator=(const DefaultDistanceScope&) = delete;

private:
    double mPrevious;
};

const Segment2D xAxis10(Location(0, 0), Location(10, 0));

// ---- construction and points ----------------------------------------------------

TEST(Segment2DTest, DefaultIsTheZeroSegment)
{
    const Segment2D s;
    EXPECT_EQ(s.start, Location(0, 0));
    EXPECT_EQ(s.direction, Direction2D(0, 1, 0));
    EXPECT_EQ(s.length(), 0.0);
    EXPECT_EQ(s.endPoint(ENDV), Location(0, 0));
}

TEST(Segment2DTest, ConstructionFromPointsAndSet)
{
    const Segment2D s(Location(1, 1), Location(4, 5));
    EXPECT_EQ(s.direction, Direction2D(0.6, 0.8, 5));
    expectSegment(s, 1, 1, 4, 5);
    Segment2D t;
    t.set(Location(2, 2), Location(2, 2));
    EXPECT_EQ(t.direction, Direction2D(0, 1, 0));
    t.assign(s);
    EXPECT_EQ(t.start, s.start);
    EXPECT_EQ(t.direction, s.direction);
    // Any non-zero index is the end point.
    EXPECT_EQ(s.endPoint(7), s.endPoint(ENDV));
}

TEST(Segment2DTest, PointsAlongTheSegment)
{
    const Segment2D s(Location(1, 1), Location(4, 5)); // unit (0.6, 0.8), length 5
    expectPoint(s.pointAt(5, STARTV), 4, 5);
    expectPoint(s.pointAt(1, ENDV), 3.4, 4.2);
    expectPoint(s.pointAt(-5, 2), 7, 9); // any non-zero from-end flag; negative runs on
    // The right-hand normal of (0.6, 0.8) is (0.8, -0.6).
    expectPoint(s.pointAtOffset(0, STARTV, 2, 1), 2.6, -0.2);
    expectPoint(s.pointAtOffset(0, STARTV, 2, 0), 1, 1);
    expectPoint(s.getMidPoint(), 2.5, 3);

    EXPECT_EQ(s.unitDirectionAt(STARTV), Direction2D(0.6, 0.8, 1));
    EXPECT_EQ(s.unitDirectionAt(ENDV), Direction2D(-0.6, -0.8, 1));
    EXPECT_EQ(s.unitDirectionAt(2), Direction2D(0.6, 0.8, 1)); // exactly ENDV only
}

TEST(Segment2DTest, FootParameterAndFoot)
{
    EXPECT_DOUBLE_EQ(xAxis10.projectParameter(Location(3, 7)), 3);
    EXPECT_DOUBLE_EQ(xAxis10.projectParameter(Location(-2, -7)), -2);
    EXPECT_DOUBLE_EQ(xAxis10.distanceAlong(Location(3, 7), STARTV), 3);
    EXPECT_DOUBLE_EQ(xAxis10.distanceAlong(Location(3, 7), ENDV), 7);
    expectPoint(xAxis10.foot(Location(12, 5)), 12, 0);

    EXPECT_TRUE(xAxis10.footWithin(Location(0, 4)));
    EXPECT_TRUE(xAxis10.footWithin(Location(-0.000009, 4)));
    EXPECT_TRUE(xAxis10.footWithin(Location(10.000009, 4)));
    EXPECT_FALSE(xAxis10.footWithin(Location(-0.00002, 4)));
    EXPECT_FALSE(xAxis10.footWithin(Location(10.00002, 4)));
}

TEST(Segment2DTest, NearerEndDistance)
{
    struct Case
    {
        Location p;
        double result;
        int16_t atEnd;
    };
    const Case cases[] = {
        {{3, 1}, -3, 0},
        {{12, 0}, 2, 1},
        {{5, 0}, -5, 1}, // ties go to the end
        {{-4, 3}, 4, 0},
    };
    for (const Case& c : cases) {
        int16_t atEnd = -1;
        EXPECT_DOUBLE_EQ(xAxis10.nearerEndDistance(c.p, atEnd), c.result) << c.p.x;
        EXPECT_EQ(atEnd, c.atEnd) << c.p.x;
    }
    EXPECT_TRUE(xAxis10.isNearerEnd(Location(5, 3)));
    EXPECT_TRUE(xAxis10.isNearerEnd(Location(9, -3)));
    EXPECT_FALSE(xAxis10.isNearerEnd(Location(4.9, 0)));
}

TEST(Segment2DTest, YAtXFailsOnlyForVerticalLines)
{
    double y = 42;
    EXPECT_FALSE(Segment2D(Location(1, 0), Location(1, 5)).yAtX(3, y));
    EXPECT_EQ(y, 42.0);
    EXPECT_TRUE(Segment2D(Location(0, 1), Location(2, 2)).yAtX(6, y));
    EXPECT_DOUBLE_EQ(y, 4);
}

TEST(Segment2DTest, IsNear)
{
    struct Case
    {
        Location p;
        bool near;
        double distance; // expected out-value (42 = untouched)
    };
    const Case cases[] = {
        {{5, 0.5}, true, 0.5},
        {{10.5, 0.9}, true, 42}, // beyond the end, end distance ~1.03 >= 1: left untouched
        {{10.3, 0.4}, true, 0.5},
        {{11, 0}, false, 42},
        {{-1, 0}, false, 42},
        {{5, 1}, false, 42},
        {{5, -0.99}, true, 0.99},
    };
    for (const Case& c : cases) {
        double distance = 42;
        EXPECT_EQ(xAxis10.isNear(c.p, 1.0, distance), c.near) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(distance, c.distance, 1e-12) << c.p.x << "," << c.p.y;
    }
}

TEST(Segment2DTest, IsNearReportsANegativeDistanceAndGoesOn)
{
    qvtest::DiagnosticsCapture capture;
    double distance = 42;
    EXPECT_FALSE(xAxis10.isNear(Location(5, 0), -1.0, distance));
    EXPECT_EQ(capture.assertions("within >= 0.0"), 1u);
}

// ---- classifyPoint -------------------------------------------------------------

TEST(Segment2DTest, ClassifyPointImperial)
{
    DraftUnitsScope imperial(false);
    const Segment2D s100(Location(0, 0), Location(100, 0));
    const Segment2D s3(Location(0, 0), Location(3, 0));
    struct Case
    {
        const Segment2D* segment;
        double t;
        int16_t expected;
    };
    // Tolerance 1 gives m = 1 + 1.01 = 2.01.
    const Case cases[] = {
        {&s100, 1, classifyNearStart},  {&s100, 99.5, classifyNearEnd}, {&s100, 50, classifyMiddle},
        {&s100, -5, classifyOutside},   {&s100, -2, classifyNearStart}, {&s100, 2.1, classifyMiddle},
        {&s100, 102, classifyNearEnd},  {&s100, 103, classifyOutside},  {&s100, 97.9, classifyMiddle},
        {&s3, 1, classifyMiddle},       {&s3, 0.5, classifyNearStart},  {&s3, 2.6, classifyNearEnd},
    };
    for (const Case& c : cases) {
        // The distance from the line does not matter, only the foot.
        EXPECT_EQ(c.segment->classifyPoint(Location(c.t, 30), 1.0), c.expected)
            << c.segment->length() << " t=" << c.t;
    }
}

TEST(Segment2DTest, ClassifyPointUsesTheProcessWideDefaultForTinyTolerances)
{
    DefaultDistanceScope restore;
    DraftUnitsScope imperial(false);
    const Segment2D s(Location(0, 0), Location(100, 0));
    EXPECT_EQ(Segment2D::getDefaultDistance(), 5.5); // before any plan sets it
    // m = 5.5 + 1.01 = 6.51
    EXPECT_EQ(s.classifyPoint(Location(6.5, 0), 0.0), classifyNearStart);
    EXPECT_EQ(s.classifyPoint(Location(6.5, 0), 0.00009), classifyNearStart);
    EXPECT_EQ(s.classifyPoint(Location(6.52, 0), 0.0), classifyMiddle);
    EXPECT_EQ(s.classifyPoint(Location(6.5, 0), 0.0001), classifyMiddle); // tolerance used as given

    Segment2D::setDefaultDistance(20);
    EXPECT_EQ(s.classifyPoint(Location(15, 0), 0.0), classifyNearStart);
}

TEST(Segment2DTest, ClassifyPointMetricAddsTheLargerNominalInch)
{
    DraftUnitsScope metric(true);
    const Segment2D s(Location(0, 0), Location(100, 0));
    // m = 1 + 1.01 * 2.5 = 3.525
    EXPECT_EQ(s.classifyPoint(Location(3.5, 0), 1.0), classifyNearStart);
    EXPECT_EQ(s.classifyPoint(Location(3.55, 0), 1.0), classifyMiddle);
}

// ---- bounds, snap points, marker size ---------------------------------------------------

TEST(Segment2DTest, AddToBoundsAddsBothEndsAndFlattensZ)
{
    BoundingBox3D box;
    box.addPoint(Location3(-1, -1, 50));
    Segment2D(Location(2, 3), Location(-4, 8)).addToBounds(box);
    EXPECT_EQ(box.minX, -4.0);
    EXPECT_EQ(box.maxX, 2.0);
    EXPECT_EQ(box.minY, -1.0);
    EXPECT_EQ(box.maxY, 8.0);
    EXPECT_EQ(box.minZ, 0.0);
    EXPECT_EQ(box.maxZ, 0.0);
}

TEST(Segment2DTest, SnapPointsAreMidStartEnd)
{
    std::vector<Location> points{{9, 9}};
    xAxis10.appendSnapPoints(points);
    const std::vector<Location> expected{{9, 9}, {5, 0}, {0, 0}, {10, 0}};
    EXPECT_EQ(points, expected);
}

TEST(Segment2DTest, MidpointMarkerSize)
{
    struct Case
    {
        bool metric;
        double length;
        double size;
    };
    const Case cases[] = {
        {false, 100, 60},          // 0.6 x length
        {false, 10, 12},           // at least a foot
        {false, 200, 0.75 * 120},  // above 72 inches: three quarters
        {true, 10, 30},            // a metric foot
        {true, 1000, 0.75 * 600},  // above 72 x 2.5
        {true, 250, 150},
    };
    for (const Case& c : cases) {
        DraftUnitsScope units(c.metric);
        EXPECT_DOUBLE_EQ(Segment2D(Location(0, 0), Location(c.length, 0)).midpointMarkerSize(), c.size)
            << c.metric << " " << c.length;
    }
}

// ---- intersections -------------------------------------------------------------------

TEST(Segment2DTest, IntersectLines)
{
    struct Case
    {
        Segment2D a, b;
        double tolerance;
        double x, y;
        int16_t parallel;
    };
    const double c = 0.005; // the cross product of the nearly parallel pair below
    const Case cases[] = {
        {xAxis10, Segment2D(Location(5, -5), Location(5, 5)), 1e-6, 5, 0, 0},
        {xAxis10, Segment2D(Location(0, 3), Location(10, 3)), 1e-6, -100, -100, 1},
        {xAxis10, Segment2D(Location(0, 3), Location(-10, 3)), 1e-6, -100, -100, 1},
        // The crossing lies on this segment's infinite line, beyond its ends.
        {xAxis10, Segment2D(Location(20, 1), Location(21, -1)), 1e-6, 20.5, 0, 0},
        // Nearly parallel: below the tolerance but not below min(tolerance,
        // 0.0001): parallel is set and the point is still computed.
        {xAxis10, Segment2D(Location(0, 1), Direction2D(std::sqrt(1 - c * c), -c, 10)), 0.01, 1 / c * std::sqrt(1 - c * c), 0, 1},
        // Nearly parallel with a cross product below 0.0001: the sentinel.
        {xAxis10, Segment2D(Location(0, 1), Direction2D(1.0, -0.00005)), 0.01, -100, -100, 1},
        // A short segment with a sound direction is accepted.
        {Segment2D(Location(2, 2), Direction2D(0, 1, 0)), xAxis10, 1e-6, 2, 0, 0},
        {xAxis10, Segment2D(Location(2, 2), Direction2D(0, 1, 0)), 1e-6, 2, 0, 0},
    };
    for (const Case& k : cases) {
        int16_t parallel = -1;
        const Location p = k.a.intersectLines(k.b, parallel, k.tolerance);
        EXPECT_NEAR(p.x, k.x, 1e-9) << k.b.start.x << "," << k.b.start.y;
        EXPECT_NEAR(p.y, k.y, 1e-9) << k.b.start.x << "," << k.b.start.y;
        EXPECT_EQ(parallel, k.parallel) << k.b.start.x << "," << k.b.start.y;
    }
}

TEST(Segment2DTest, IntersectLinesRejectsADegenerateStoredDirection)
{
    Segment2D zero;
    zero.direction.assignRaw(0, 0, 0); // a raw copy of a broken vector
    int16_t parallel = 0;
    EXPECT_EQ(zero.intersectLines(xAxis10, parallel, 1e-6), Location(-100, -100));
    EXPECT_EQ(parallel, 1);
    parallel = 0;
    EXPECT_EQ(xAxis10.intersectLines(zero, parallel, 1e-6), Location(-100, -100));
    EXPECT_EQ(parallel, 1);
    // A tiny segment whose direction is far from unit is rejected too.
    Segment2D tiny(Location(1, 1), Direction2D());
    tiny.direction.assignRaw(0.5, 0.5, 0.000001);
    parallel = 0;
    EXPECT_EQ(tiny.intersectLines(Segment2D(Location(0, 0), Location(0, 10)), parallel, 1e-6), Location(-100, -100));
    EXPECT_EQ(parallel, 1);
}

TEST(Segment2DTest, CircleIntersections)
{
    const Segment2D chord = xAxis10.circleIntersections(Location(5, 3), 5);
    expectSegment(chord, 1, 0, 9, 0);
    // A miss and a tangent give a zero-length chord at the foot of the centre.
    const Segment2D miss = xAxis10.circleIntersections(Location(12, 6), 5);
    expectPoint(miss.start, 12, 0);
    EXPECT_EQ(miss.length(), 0.0);
    EXPECT_EQ(miss.direction.x, 1.0);
    const Segment2D tangent = xAxis10.circleIntersections(Location(3, -2), 2);
    expectPoint(tangent.start, 3, 0);
    EXPECT_EQ(tangent.length(), 0.0);
}

TEST(Segment2DTest, OverlapAndOverlapLength)
{
    struct Case
    {
        Segment2D other;
        bool disjoint;
        double x0, x1, length;
    };
    const Case cases[] = {
        {Segment2D(Location(2, 1), Location(5, 1)), false, 2, 5, 3},
        {Segment2D(Location(5, 1), Location(2, 1)), false, 2, 5, 3},    // the other's direction does not matter
        {Segment2D(Location(-3, 1), Location(12, 1)), false, 0, 10, 10}, // covers all
        {Segment2D(Location(12, 1), Location(15, 1)), true, 12, 10, -2}, // the gap, running backwards
        {Segment2D(Location(-5, 1), Location(-1, -1)), true, 0, -1, -1},
        {Segment2D(Location(10, 4), Location(14, 4)), false, 10, 10, 0}, // touching
    };
    for (const Case& c : cases) {
        bool disjoint = !c.disjoint;
        const Segment2D o = xAxis10.overlap(c.other, disjoint);
        EXPECT_EQ(disjoint, c.disjoint) << c.other.start.x;
        expectPoint(o.endPoint(STARTV), c.x0, 0);
        expectPoint(o.endPoint(ENDV), c.x1, 0);
        EXPECT_DOUBLE_EQ(xAxis10.overlapLength(c.other), c.length) << c.other.start.x;
    }
}

TEST(Segment2DTest, SpanWith)
{
    const Segment2D span = xAxis10.spanWith(Segment2D(Location(-3, 2), Location(4, 2)));
    expectPoint(span.start, -3, 0);
    EXPECT_DOUBLE_EQ(span.length(), 13);
    EXPECT_EQ(span.direction.x, 1.0);
    const Segment2D inside = xAxis10.spanWith(Segment2D(Location(4, 2), Location(3, 2)));
    expectSegment(inside, 0, 0, 10, 0);
    const Segment2D far = xAxis10.spanWith(Segment2D(Location(20, -1), Location(30, -1)));
    expectSegment(far, 0, 0, 30, 0);
}

TEST(Segment2DTest, ExtendToCover)
{
    struct Case
    {
        Segment2D other;
        bool grew;
        double x0, x1;
    };
    const Case cases[] = {
        {Segment2D(Location(-3, 1), Location(12, 1)), true, -3, 12},
        {Segment2D(Location(12, 1), Location(-3, 1)), true, -3, 12},
        {Segment2D(Location(2, 1), Location(8, 1)), false, 0, 10},      // already covered: unchanged
        {Segment2D(Location(5, 1), Location(15, 1)), true, 0, 15},      // only the end moves
        {Segment2D(Location(-0.00005, 1), Location(5, 1)), false, -0.00005, 10}, // moved, but not by more than 0.0001
        {Segment2D(Location(1, 1), Location(10.00005, 1)), false, 0, 10.00005},
    };
    for (const Case& c : cases) {
        Segment2D s = xAxis10;
        EXPECT_EQ(s.extendToCover(c.other), c.grew) << c.other.start.x;
        expectSegment(s, c.x0, 0, c.x1, 0, 1e-12);
        EXPECT_EQ(s.direction.x, 1.0);
    }
}

// ---- editing ------------------------------------------------------------------------

TEST(Segment2DTest, SetEndKeepsTheOtherEnd)
{
    Segment2D s = xAxis10;
    s.setEnd(STARTV, Location(4, 3));
    expectSegment(s, 4, 3, 10, 0);
    s.setEnd(ENDV, Location(4, -1));
    expectSegment(s, 4, 3, 4, -1);
    s.setEnd(ENDV, Location(4, 3));
    EXPECT_EQ(s.direction, Direction2D(0, 1, 0)); // collapsed: the zero vector
}

TEST(Segment2DTest, SetEndWithABadIndexReportsAndChangesNothing)
{
    qvtest::DiagnosticsCapture capture;
    Segment2D s = xAxis10;
    s.setEnd(2, Location(50, 50));
    s.setEnd(-1, Location(50, 50));
    EXPECT_EQ(s.start, xAxis10.start);
    EXPECT_EQ(s.direction, xAxis10.direction);
    EXPECT_EQ(capture.assertions("which == STARTV || which == ENDV"), 2u);
}

TEST(Segment2DTest, OffsetMovesToTheRight)
{
    Segment2D s = xAxis10;
    s.offset(2);
    expectSegment(s, 0, -2, 10, -2);
    s.offset(-5);
    expectSegment(s, 0, 3, 10, 3);
}

TEST(Segment2DTest, Extend)
{
    Segment2D a = xAxis10;
    a.extend(ENDV, 5);
    expectSegment(a, 0, 0, 15, 0);
    Segment2D b = xAxis10;
    b.extend(STARTV, 5);
    expectSegment(b, -5, 0, 10, 0);
    Segment2D c = xAxis10;
    c.extend(STARTV, -4);
    expectSegment(c, 4, 0, 10, 0);
    // Past the other end: the length stays positive with the direction reversed.
    Segment2D d = xAxis10;
    d.extend(STARTV, -15);
    expectPoint(d.start, 15, 0);
    EXPECT_DOUBLE_EQ(d.length(), 5);
    EXPECT_EQ(d.direction.x, -1.0);
    expectPoint(d.endPoint(ENDV), 10, 0);
    Segment2D e = xAxis10;
    e.extend(ENDV, -12);
    expectSegment(e, 0, 0, -2, 0);
    EXPECT_EQ(e.direction.x, -1.0);
}

TEST(Segment2DTest, ExtendToPointMovesTheChosenEndToTheFoot)
{
    Segment2D a = xAxis10;
    a.extendToPoint(STARTV, Location(-2, 7));
    expectSegment(a, -2, 0, 10, 0);
    Segment2D b = xAxis10;
    b.extendToPoint(ENDV, Location(6, -7));
    expectSegment(b, 0, 0, 6, 0);
    Segment2D c = xAxis10;
    c.extendToPoint(ENDV, Location(13, 1));
    expectSegment(c, 0, 0, 13, 0);
}

TEST(Segment2DTest, MoveEndAlongUsesOnlyTheComponentAlongTheSegment)
{
    Segment2D a = xAxis10;
    a.moveEndAlong(ENDV, Direction2D(0.6, 0.8, 5)); // component 3 along x
    expectSegment(a, 0, 0, 13, 0);
    Segment2D b = xAxis10;
    b.moveEndAlong(STARTV, Direction2D(0.6, 0.8, 5));
    expectSegment(b, 3, 0, 10, 0);
    Segment2D c = xAxis10;
    c.moveEndAlong(STARTV, Direction2D(-1, 0, 2));
    expectSegment(c, -2, 0, 10, 0);
}

TEST(Segment2DTest, ReverseAndReversed)
{
    const Segment2D s(Location(1, 1), Location(4, 5));
    Segment2D r = s;
    r.reverse();
    expectSegment(r, 4, 5, 1, 1);
    EXPECT_EQ(r.direction.length, 5.0);
    EXPECT_EQ(s.reversed().start, r.start);
    EXPECT_EQ(s.reversed().direction, r.direction);
    EXPECT_EQ(s.directed(0).direction, s.direction);
    EXPECT_EQ(s.directed(3).direction, r.direction);

    Segment2D p = s;
    EXPECT_TRUE(p.reverseByPoints());
    expectSegment(p, 4, 5, 1, 1);
    // A zero segment reversed by points gets the zero vector.
    Segment2D z(Location(2, 2), Location(2, 2));
    z.direction.assignRaw(0, -1, 0);
    EXPECT_TRUE(z.reverseByPoints());
    EXPECT_EQ(z.direction, Direction2D(0, 1, 0));
}

TEST(Segment2DTest, ScaleAbout)
{
    Segment2D a(Location(1, 1), Location(3, 1));
    a.scaleAbout(Location(0, 0), 2, 3);
    expectSegment(a, 2, 3, 6, 3);
    // Uniform (sy exactly 0): the direction stays and the length scales.
    Segment2D b(Location(1, 1), Location(3, 1));
    b.scaleAbout(Location(0, 0), 2, 0);
    expectSegment(b, 2, 2, 6, 2);
    Segment2D c(Location(1, 1), Location(3, 1));
    c.scaleAbout(Location(0, 0), -1, 0);
    expectSegment(c, -1, -1, -3, -1);
    EXPECT_EQ(c.direction.x, -1.0);
    // Mirroring in y only.
    Segment2D d(Location(1, 1), Location(3, 2));
    d.scaleAbout(Location(0, 0), 1, -1);
    expectSegment(d, 1, -1, 3, -2);
}

TEST(Segment2DTest, TransformMapsStartAndDirection)
{
    transform t;
    t.applyOperation(transform::translateOperation, 5, -1);
    Segment2D s(Location(1, 1), Location(4, 5));
    s.transform(t);
    expectSegment(s, 6, 0, 9, 4);
}

// ---- stream form -----------------------------------------------------------------------

TEST(Segment2DStreamTest, WriteIsFortyBytesAndRoundTripsBitForBit)
{
    memoryBufferIOStream stream;
    const Segment2D s(Location(0.1, -1e-300), Location(3.3, 7.7));
    s.write(stream);
    ASSERT_EQ(stream.getData().size(), 40u);
    std::vector<unsigned char> first = stream.getData();
    stream.seek(0);
    Segment2D back;
    back.read(stream);
    EXPECT_EQ(std::memcmp(&back.start.x, &s.start.x, sizeof(double)), 0);
    EXPECT_EQ(back.start, s.start);
    EXPECT_EQ(back.direction, s.direction);
    memoryBufferIOStream again;
    back.write(again);
    EXPECT_EQ(again.getData(), first);
}

TEST(Segment2DStreamTest, ReadAppliesBothVersionCutsToEachHalf)
{
    struct Case
    {
        int32_t version;
        int64_t consumed;
    };
    const Case cases[] = {{299, 20 + 30}, {300, 16 + 26}, {915, 16 + 26}, {916, 40}, {1537, 40}};
    for (const Case& c : cases) {
        memoryBufferIOStream writer(c.version, baseIOStream::streamWrite);
        if (c.version < 300)
            writer.writeValue(int32_t(0));
        writer.writeValue(1.0).writeValue(2.0);
        if (c.version < 300)
            writer.writeValue(int32_t(0));
        writer.writeValue(0.0).writeValue(1.0).writeValue(-4.0); // a negative stored length
        if (c.version < 916)
            writer.writeValue(int16_t(0));
        const std::vector<unsigned char>& data = writer.getData();
        memoryBufferIOStream reader(c.version, baseIOStream::streamRead);
        reader.assign(data.data(), static_cast<uint32_t>(data.size()));
        Segment2D s;
        s.read(reader);
        EXPECT_EQ(reader.tell(), c.consumed) << c.version;
        EXPECT_EQ(s.start, Location(1, 2));
        EXPECT_EQ(s.direction, Direction2D(0, -1, 4)) << c.version;
        expectPoint(s.endPoint(ENDV), 1, -2);
    }
}

} // namespace
