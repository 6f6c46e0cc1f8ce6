#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cad/ArcGeometry.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/baseIOStream.h"

namespace
{

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

void expectPoint(const Location& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

ArcGeometry arcOf(Location c, double r, double a, double b, int16_t k)
{
    ArcGeometry g;
    g.center = c;
    g.radius = r;
    g.upperEnd = k;
    g.setAngles(a, b);
    return g;
}

TEST(ArcGeometryTest, DefaultIsAFullClockwiseTurnOfRadiusZero)
{
    ArcGeometry g;
    EXPECT_EQ(g.radius, 0.0);
    EXPECT_EQ(g.upperEnd, STARTV);
    EXPECT_EQ(g.keepCenter, 0);
    EXPECT_DOUBLE_EQ(g.sweep(), kTwoPi);
    expectPoint(g.center, 0.0, 0.0, 0.0);
}

TEST(ArcGeometryTest, SetAnglesKeepsTheUpperEndAbove)
{
    struct Case
    {
        double a, b;
        int16_t k;
        double wantStart, wantEnd;
    };
    const Case cases[] = {
        {0.0, 0.0, ENDV, 0.0, 0.0},              // equal directions: sweep 0, not a full turn
        {1.0, 0.0, ENDV, 1.0, kTwoPi},           // end below start: one turn added to the end
        {0.0, 1.0, ENDV, 0.0, 1.0},              // already in order
        {0.0, 1.0, STARTV, kTwoPi, 1.0},         // clockwise: the start is raised
        {-3.0, 3.0, STARTV, -3.0 + kTwoPi, 3.0}, // raised once only
    };
    for (const Case& c : cases) {
        ArcGeometry g = arcOf({}, 1.0, c.a, c.b, c.k);
        EXPECT_DOUBLE_EQ(g.angles[STARTV], c.wantStart) << c.a << " " << c.b;
        EXPECT_DOUBLE_EQ(g.angles[ENDV], c.wantEnd) << c.a << " " << c.b;
        EXPECT_GE(g.sweep(), 0.0);
        EXPECT_LT(g.sweep(), kTwoPi);
    }
}

TEST(ArcGeometryTest, SetFromPointsMeasuresTheRadiusToTheFirstPoint)
{
    ArcGeometry g;
    g.setFromPoints({13.0, 5.0}, {5.0, 100.0}, {5.0, 5.0}, ENDV);
    EXPECT_DOUBLE_EQ(g.radius, 8.0);
    EXPECT_DOUBLE_EQ(g.angles[STARTV], 0.0);
    EXPECT_DOUBLE_EQ(g.angles[ENDV], kPi / 2);
    expectPoint(g.pointAt(STARTV), 13.0, 5.0);
    expectPoint(g.pointAt(ENDV), 5.0, 13.0); // p2 only gives the direction
    expectPoint(g.midPoint(), 5.0 + 8.0 * std::cos(kPi / 4), 5.0 + 8.0 * std::sin(kPi / 4));
}

TEST(ArcGeometryTest, ChordAndPointBuildTheCircleThroughThem)
{
    ArcGeometry over;
    ASSERT_TRUE(over.setFromChordAndPoint(Segment2D(Location(0, 0), Location(2, 0)), {1.0, 1.0}));
    expectPoint(over.center, 1.0, 0.0);
    EXPECT_NEAR(over.radius, 1.0, 1e-12);
    EXPECT_EQ(over.upperEnd, STARTV); // clockwise over the top
    expectPoint(over.midPoint(), 1.0, 1.0);

    ArcGeometry under;
    ASSERT_TRUE(under.setFromChordAndPoint(Segment2D(Location(0, 0), Location(2, 0)), {1.0, -1.0}));
    EXPECT_EQ(under.upperEnd, ENDV);
    expectPoint(under.midPoint(), 1.0, -1.0);

    // A point off the middle: the circle still passes through all three.
    ArcGeometry skew;
    ASSERT_TRUE(skew.setFromChordAndPoint(Segment2D(Location(0, 0), Location(4, 2)), {0.5, 3.0}));
    EXPECT_NEAR(skew.center.distance({0.5, 3.0}), skew.radius, 1e-9);
    EXPECT_NEAR(skew.center.distance({4.0, 2.0}), skew.radius, 1e-9);
}

TEST(ArcGeometryTest, ChordAndPointRefuseDegenerateInputAndChangeNothing)
{
    const ArcGeometry before = arcOf({3.0, 4.0}, 2.0, 0.5, 1.5, ENDV);
    struct Case
    {
        Segment2D chord;
        Location p;
    };
    const Case cases[] = {
        {Segment2D(Location(0, 0), Location(0.0005, 0)), {1.0, 1.0}}, // chord too short
        {Segment2D(Location(0, 0), Location(2, 0)), {0.0005, 0.0}},   // p on the chord start
        {Segment2D(Location(0, 0), Location(2, 0)), {5.0, 0.0}},      // collinear
        {Segment2D(Location(0, 0), Location(2, 0)), {1.0, 0.0}},      // collinear, inside
    };
    for (const Case& c : cases) {
        ArcGeometry g = before;
        EXPECT_FALSE(g.setFromChordAndPoint(c.chord, c.p));
        EXPECT_TRUE(g == before);
    }
}

TEST(ArcGeometryTest, PassThroughKeepsTheEnds)
{
    ArcGeometry g = arcOf({0.0, 0.0}, 1.0, 0.0, kPi, ENDV); // upper half circle, counter-clockwise
    ASSERT_TRUE(g.passThrough({0.0, -2.0}));
    expectPoint(g.pointAt(STARTV), 1.0, 0.0);
    expectPoint(g.pointAt(ENDV), -1.0, 0.0);
    EXPECT_NEAR(g.center.distance({0.0, -2.0}), g.radius, 1e-9);
    EXPECT_EQ(g.upperEnd, STARTV); // the bulge moved below the chord: clockwise from start to end
}

TEST(ArcGeometryTest, ChangeRadiusFollowsTheTurningSense)
{
    ArcGeometry ccw = arcOf({}, 3.0, 0.0, 1.0, ENDV);
    ccw.changeRadius(5.0);
    EXPECT_DOUBLE_EQ(ccw.radius, 2.0);
    // The stored angles were exchanged and re-ordered for the same upper end.
    EXPECT_DOUBLE_EQ(ccw.angles[STARTV], 1.0);
    EXPECT_DOUBLE_EQ(ccw.angles[ENDV], kTwoPi);

    ArcGeometry cw = arcOf({}, 3.0, 1.0, 0.0, STARTV);
    cw.changeRadius(5.0);
    EXPECT_DOUBLE_EQ(cw.radius, 8.0);
    EXPECT_DOUBLE_EQ(cw.angles[STARTV], 1.0);

    ArcGeometry same = arcOf({}, 3.0, 1.0, 0.0, STARTV);
    same.changeRadius(0.0);
    EXPECT_TRUE(same == arcOf({}, 3.0, 1.0, 0.0, STARTV));
}

TEST(ArcGeometryTest, ReverseTravelsTheSameCurveBackwards)
{
    ArcGeometry g = arcOf({1.0, 1.0}, 2.0, 0.25, 1.25, ENDV);
    const Location s = g.pointAt(STARTV);
    const Location e = g.pointAt(ENDV);
    g.reverse();
    EXPECT_EQ(g.upperEnd, STARTV);
    expectPoint(g.pointAt(STARTV), e.x, e.y);
    expectPoint(g.pointAt(ENDV), s.x, s.y);
    EXPECT_DOUBLE_EQ(g.sweep(), 1.0);
}

TEST(ArcGeometryTest, SetEndAngleFromPointSlidesTheEnd)
{
    ArcGeometry g = arcOf({}, 2.0, 0.0, kPi / 2, ENDV);
    g.setEndAngleFromPoint(ENDV, {-5.0, 0.0});
    EXPECT_DOUBLE_EQ(g.angles[ENDV], kPi);
    EXPECT_DOUBLE_EQ(g.sweep(), kPi);

    // A start moved past the end wraps so that the sweep stays below a turn.
    ArcGeometry w = arcOf({}, 2.0, 0.0, kPi / 2, ENDV);
    w.setEndAngleFromPoint(STARTV, {1.0, 1.0});
    EXPECT_NEAR(w.sweep(), kPi / 4, 1e-12);
}

TEST(ArcGeometryTest, DistancesAlongTheArc)
{
    // Quarter circle of radius 10 from (10, 0) counter-clockwise to (0, 10).
    const ArcGeometry g = arcOf({}, 10.0, 0.0, kPi / 2, ENDV);
    const Location mid(10.0 * std::cos(kPi / 4), 10.0 * std::sin(kPi / 4));
    EXPECT_NEAR(g.signedArcDistanceFromStart(mid), 10.0 * kPi / 4, 1e-9);
    EXPECT_NEAR(g.signedArcDistanceFromStart({10.0, -10.0}), -10.0 * kPi / 4, 1e-9);
    EXPECT_NEAR(g.arcDistanceFromEnd(STARTV, mid), 10.0 * kPi / 4, 1e-9);
    EXPECT_NEAR(g.arcDistanceFromEnd(ENDV, {0.0, 3.0}), 0.0, 1e-9);
    // Beyond the start: a whole turn less the way back.
    EXPECT_NEAR(g.arcDistanceFromEnd(STARTV, {10.0, -10.0}), 10.0 * (kTwoPi - kPi / 4), 1e-9);

    // angularDistanceFromEnd: inside, beyond the near end (negative), beyond
    // the other end (more than the sweep).
    EXPECT_NEAR(g.angularDistanceFromEnd(STARTV, mid), kPi / 4, 1e-12);
    EXPECT_NEAR(g.angularDistanceFromEnd(STARTV, {10.0, -1.0}), -std::atan(0.1), 1e-12);
    EXPECT_NEAR(g.angularDistanceFromEnd(ENDV, {10.0, -1.0}), kPi / 2 + std::atan(0.1), 1e-12);
    EXPECT_NEAR(g.angularDistanceFromEnd(ENDV, {-1.0, 10.0}), -std::atan(0.1), 1e-12);

    // Clockwise arcs measure the same way from their own start.
    ArcGeometry cw = g;
    cw.reverse();
    EXPECT_NEAR(cw.signedArcDistanceFromStart(mid), 10.0 * kPi / 4, 1e-9);
    EXPECT_NEAR(cw.signedArcDistanceFromStart({-3.0, 10.0}), -10.0 * std::atan(0.3), 1e-9);
}

TEST(ArcGeometryTest, DistancesSurviveDamagedAngles)
{
    // Angles from a damaged record must not make the turn loops run away.
    ArcGeometry g = arcOf({}, 1.0, 0.0, 1e300, ENDV);
    EXPECT_TRUE(std::isfinite(g.signedArcDistanceFromStart({1.0, 1.0})) ||
                std::isnan(g.signedArcDistanceFromStart({1.0, 1.0})));
    g.setEndAngleFromPoint(STARTV, {0.0, 1.0});
    g.angles[ENDV] = std::numeric_limits<double>::infinity();
    (void)g.arcDistanceFromEnd(STARTV, {0.0, 1.0});
    g.setEndAngleFromPoint(STARTV, {0.0, 1.0});
    SUCCEED();
}

TEST(ArcGeometryTest, LineMeetsTheFullCircle)
{
    const ArcGeometry g = arcOf({0.0, 0.0}, 5.0, 0.0, 0.1, ENDV); // a short arc: the circle counts
    // Through the centre: two points ordered along the line's direction.
    std::vector<Location> two = g.lineIntersections(Segment2D(Location(-1, 0), Location(1, 0)));
    ASSERT_EQ(two.size(), 2u);
    expectPoint(two[0], -5.0, 0.0);
    expectPoint(two[1], 5.0, 0.0);
    std::vector<Location> back = g.lineIntersections(Segment2D(Location(1, 0), Location(-1, 0)));
    ASSERT_EQ(back.size(), 2u);
    expectPoint(back[0], 5.0, 0.0);
    // Exactly tangent: one point.
    std::vector<Location> one = g.lineIntersections(Segment2D(Location(-7, 5), Location(-6, 5)));
    ASSERT_EQ(one.size(), 1u);
    expectPoint(one[0], 0.0, 5.0);
    // A miss, and a zero-length segment.
    EXPECT_TRUE(g.lineIntersections(Segment2D(Location(-7, 6), Location(-6, 6))).empty());
    EXPECT_TRUE(g.lineIntersections(Segment2D(Location(0, 0), Location(0, 0))).empty());
    // Chord of the line y = 3: x = -4 and 4.
    std::vector<Location> chord = g.lineIntersections(Segment2D(Location(100, 3), Location(101, 3)));
    ASSERT_EQ(chord.size(), 2u);
    expectPoint(chord[0], -4.0, 3.0);
    expectPoint(chord[1], 4.0, 3.0);
}

TEST(ArcGeometryTest, FacetStepForRadius)
{
    {
        DraftUnitsScope imperial(false);
        EXPECT_DOUBLE_EQ(facetStepForRadius(0.0), kPi / 24);
        EXPECT_DOUBLE_EQ(facetStepForRadius(-4.0), kPi / 24);
        EXPECT_DOUBLE_EQ(facetStepForRadius(100.0), kPi / 24);
        EXPECT_DOUBLE_EQ(facetStepForRadius(1000.0), 0.05235987755982988);
        EXPECT_DOUBLE_EQ(facetStepForRadius(300.0), kTwoPi / 79.0);
    }
    {
        DraftUnitsScope metric(true);
        EXPECT_DOUBLE_EQ(facetStepForRadius(750.0), kTwoPi / 79.0); // 60 / 750 = 0.08
    }
}

TEST(ArcGeometryTest, StreamRoundTripAndOldVersions)
{
    ArcGeometry g = arcOf({1.5, -2.5}, 3.25, 0.5, 2.0, ENDV);
    g.keepCenter = 1;
    std::vector<unsigned char> bytes;
    {
        Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
        g.write(out);
    }
    ASSERT_EQ(bytes.size(), 16u + 8u + 16u + 2u + 1u);
    {
        Dyn_BuffIOStream in(bytes, baseIOStream::currentVersion, baseIOStream::streamRead);
        ArcGeometry r;
        r.read(in);
        EXPECT_TRUE(r == g);
        EXPECT_EQ(in.bytesLeft(), 0);
    }
    {
        // Before 1326 the keepCenter byte is not read.
        Dyn_BuffIOStream in(bytes, 1325, baseIOStream::streamRead);
        ArcGeometry r;
        r.read(in);
        EXPECT_EQ(r.keepCenter, 0);
        EXPECT_EQ(in.bytesLeft(), 1);
    }
    {
        // A damaged end index is repaired from the stored angles.
        std::vector<unsigned char> bad = bytes;
        bad[40] = 7;
        bad[41] = 0;
        Dyn_BuffIOStream in(bad, baseIOStream::currentVersion, baseIOStream::streamRead);
        ArcGeometry r;
        r.read(in);
        EXPECT_EQ(r.upperEnd, ENDV);
    }
}

TEST(ArcGeometryTest, WithinTolerance)
{
    EXPECT_TRUE(withinTolerance(1.0, 1.05, 0.1));
    EXPECT_FALSE(withinTolerance(1.0, 1.1, 0.1));
    EXPECT_FALSE(withinTolerance(1.0, 2.0, 0.5));
}

} // namespace
