#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "cad/cirArc.h"
#include "error/MessagingSystem.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/Segment3D.h"
#include "geometry/transform3.h"
#include "objectmodel/baseIOStream.h"
#include "polygons/Arc3D.h"

namespace
{

constexpr double pi = std::numbers::pi;

void expectNear(const Location3& a, const Location3& b, double tolerance = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

Location3 onCircle(double degrees, double r = 1.0, double z = 0.0)
{
    const double a = degrees * pi / 180.0;
    return {r * std::cos(a), r * std::sin(a), z};
}

Arc3D quarterArc()
{
    return Arc3D(Location3(1, 0, 0), Location3(0, 1, 0), Location3(0, 0, 0), Location3(0, 0, 1));
}

// A tilted arc of radius 3 about (1, 2, 3) in the plane with normal
// (1, 1, 1) / sqrt 3, over two thirds of a turn.
Arc3D tiltedArc()
{
    const Location3 n = Location3(1, 1, 1).unitVector();
    const Location3 u = Location3(1, -1, 0).unitVector();
    const Location3 v = n.cross(u);
    const Location3 c(1, 2, 3);
    const double sweep = 4.0 * pi / 3.0;
    return Arc3D(c + u * 3.0, c + (u * std::cos(sweep) + v * std::sin(sweep)) * 3.0, c, n);
}

} // namespace

TEST(Arc3D, FrameAnglesLengthAndBoxOfPlanArcs)
{
    struct Case
    {
        const char* name;
        Location3 normal;
        Location3 u;
        Location3 v;
        double startAngle;
        double endAngle;
        // The box in x and y.
        double minX, maxX, minY, maxY;
    };
    const Case cases[] = {
        {"counter-clockwise quarter", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0.0, pi / 2, 0, 1, 0, 1},
        {"the same points clockwise: three quarters", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, pi, 5 * pi / 2, -1, 1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Arc3D arc(Location3(1, 0, 0), Location3(0, 1, 0), Location3(0, 0, 0), c.normal);
        Location3 u;
        Location3 v;
        double a0 = 0;
        double a1 = 0;
        arc.getFrame(u, v, a0, a1);
        expectNear(u, c.u, 1e-12);
        expectNear(v, c.v, 1e-12);
        EXPECT_NEAR(a0, c.startAngle, 1e-12);
        EXPECT_NEAR(a1, c.endAngle, 1e-12);
        EXPECT_NEAR(arc.getLength(), a1 - a0, 1e-12);
        BoundingBox3D box;
        box.setEmpty(BoundingBox3D::spatialMode);
        arc.addToBox(box);
        EXPECT_NEAR(box.minX, c.minX, 1e-12);
        EXPECT_NEAR(box.maxX, c.maxX, 1e-12);
        EXPECT_NEAR(box.minY, c.minY, 1e-12);
        EXPECT_NEAR(box.maxY, c.maxY, 1e-12);
        EXPECT_EQ(box.minZ, 0.0);
        EXPECT_EQ(box.maxZ, 0.0);
    }
}

TEST(Arc3D, DistanceToPointsOnOffAndBesideTheArc)
{
    const Arc3D arc = quarterArc();
    // On the arc, above its middle, on the circle's extension past an end,
    // and at the centre.
    EXPECT_NEAR(arc.distanceTo(onCircle(30)), 0.0, 1e-12);
    EXPECT_NEAR(arc.distanceTo(onCircle(45, 1.0, 2.0)), 2.0, 1e-12);
    EXPECT_NEAR(arc.distanceTo(onCircle(100)), (onCircle(100) - Location3(0, 1, 0)).length(), 1e-12);
    EXPECT_NEAR(arc.distanceTo(onCircle(-20)), (onCircle(-20) - Location3(1, 0, 0)).length(), 1e-12);
    EXPECT_NEAR(arc.distanceTo(onCircle(45, 3.0)), 2.0, 1e-12);
}

TEST(Arc3D, ReverseTwiceAndRecordRoundTrip)
{
    const Arc3D original = tiltedArc();
    Arc3D arc = original;
    arc.reverse();
    EXPECT_EQ(arc.start, original.end);
    expectNear(arc.normal, original.normal.negated(), 0.0);
    EXPECT_NEAR(arc.getLength(), original.getLength(), 1e-9) << "the same curve";
    arc.reverse();
    EXPECT_TRUE(arc.equals(original));

    std::vector<unsigned char> bytes;
    {
        Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
        original.write(out);
    }
    EXPECT_EQ(bytes.size(), static_cast<size_t>(Arc3D::recordSize));
    Dyn_BuffIOStream in(bytes, baseIOStream::currentVersion, baseIOStream::streamRead);
    Arc3D back;
    back.read(in);
    EXPECT_TRUE(back.equals(original));
    std::vector<unsigned char> shortRecord(bytes.begin(), bytes.begin() + 50);
    Dyn_BuffIOStream cut(shortRecord, baseIOStream::currentVersion, baseIOStream::streamRead);
    Arc3D damaged;
    EXPECT_THROW(damaged.read(cut), baseIOStream::exception);
}

TEST(Arc3D, TransformsCarryTheWholeCurve)
{
    const transform3 turn = transform3::multiply(transform3::makeTranslation(Location3(4, -1, 2)),
                                                 transform3::makeAxisRotation(Location3(0.3, -1, 2), 0.7));
    const Edge3D plane(Location3(1, 2, -0.5), Location3(0, 3, 1));
    struct Case
    {
        const char* name;
        std::function<void(Arc3D&)> apply;
        std::function<Location3(const Location3&)> map;
        double lengthFactor;
    };
    const Case cases[] = {
        {"translate", [](Arc3D& a) { a.translate(Location3(1, -2, 3)); },
         [](const Location3& p) { return p + Location3(1, -2, 3); }, 1.0},
        {"rigid transform", [&](Arc3D& a) { a.transform(turn); },
         [&](const Location3& p) { return turn.transformPoint(p); }, 1.0},
        {"uniform scale about a point", [](Arc3D& a) { a.scaleAbout(Location3(1, 1, 1), Location3(2, 2, 2)); },
         [](const Location3& p) { return (p - Location3(1, 1, 1)) * 2.0 + Location3(1, 1, 1); }, 2.0},
        {"mirror", [&](Arc3D& a) { a.mirror(plane); },
         [&](const Location3& p) {
             Location3 q = p;
             q.mirrorInPlane(plane);
             return q;
         },
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Arc3D original = tiltedArc();
        std::vector<Location3> points;
        original.tessellate(points);
        Arc3D arc = original;
        c.apply(arc);
        EXPECT_NEAR(arc.normal.length(), 1.0, 1e-12);
        EXPECT_NEAR(arc.getLength(), c.lengthFactor * original.getLength(), 1e-9);
        // Every point of the old curve maps onto the new one, and the arc
        // still runs from its (mapped) start to its (mapped) end.
        for (const Location3& p : points)
            EXPECT_NEAR(arc.distanceTo(c.map(p)), 0.0, 1e-9);
        expectNear(arc.start, c.map(original.start));
        expectNear(arc.end, c.map(original.end));
    }
}

TEST(Arc3D, MovingAnEndKeepsTheShape)
{
    Arc3D arc = quarterArc();
    arc.moveEnd(arc.end);
    EXPECT_TRUE(arc.equals(quarterArc())) << "moving to the current end changes nothing";

    // Twice as far from the start: twice the radius, the same sweep.
    const Location3 target = arc.start + (arc.end - arc.start) * 2.0;
    arc.moveEnd(target);
    EXPECT_EQ(arc.end, target);
    EXPECT_NEAR(arc.getRadius(), 2.0, 1e-12);
    EXPECT_NEAR((arc.end - arc.centre).length(), 2.0, 1e-12);
    EXPECT_NEAR(arc.getLength(), pi, 1e-12);

    // Out of the plane: the arc tilts and stays circular.
    Arc3D climbing = quarterArc();
    climbing.moveEnd(Location3(0, 1, 1));
    EXPECT_NEAR((climbing.end - climbing.centre).length(), climbing.getRadius(), 1e-12);
    EXPECT_NEAR((climbing.end - climbing.centre).dot(climbing.normal), 0.0, 1e-12);
    EXPECT_NEAR((climbing.start - climbing.centre).dot(climbing.normal), 0.0, 1e-12);

    // A start moved to the other side of the fixed end (a half turn) stays
    // finite and circular.
    Arc3D flipped = quarterArc();
    flipped.moveStart(Location3(0, 1, 0) - (Location3(1, 0, 0) - Location3(0, 1, 0)));
    EXPECT_TRUE(std::isfinite(flipped.centre.x) && std::isfinite(flipped.normal.z));
    EXPECT_NEAR((flipped.end - flipped.centre).length(), flipped.getRadius(), 1e-12);
}

TEST(Arc3D, TessellationVerticesFallOnMultiplesOfTheStep)
{
    struct Case
    {
        double from;
        double to;
        std::vector<double> inner; // degrees
    };
    const Case cases[] = {
        {3, 20, {7.5, 15}},
        {7.5, 22.5, {15}},       // a start on a multiple: the first step is whole
        {7.45, 8, {}},           // a first step under 0.1 degrees joins the next
        {350, 365, {352.5, 360}}, // across the zero angle
        {10, 10.005, {}},        // too short to step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const Arc3D arc(onCircle(c.from, 2.0), onCircle(c.to, 2.0), Location3(), Location3(0, 0, 1));
        std::vector<Location3> points;
        arc.tessellate(points);
        ASSERT_EQ(points.size(), c.inner.size() + 2);
        EXPECT_EQ(points.front(), arc.start);
        EXPECT_EQ(points.back(), arc.end);
        for (size_t i = 0; i < c.inner.size(); ++i)
            expectNear(points[i + 1], onCircle(c.inner[i], 2.0), 1e-9);
    }
}

TEST(Arc3D, PlanArcsConvertBothWays)
{
    ScopedMessageMode quiet(modeLogOnly);
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        cirArc plan(Location(2, 3), 5.0, 0.3, 1.9, clockwise);
        const transform3 identity;
        Arc3D arc;
        arc.fromPlanArc(plan, 4.0, 4.0, identity);
        expectNear(arc.start, Location3(plan.getStart(), 4.0));
        expectNear(arc.end, Location3(plan.getEnd(), 4.0));
        expectNear(arc.centre, Location3(2, 3, 4.0));
        EXPECT_EQ(arc.normal.z, plan.getGeometry().upperEnd == ENDV ? 1.0 : -1.0);

        cirArc back;
        arc.toPlanArc(back, identity);
        EXPECT_FALSE(back.getFlagA(Arc3D::tiltedArcFlagBit));
        EXPECT_EQ(back.getGeometry().upperEnd, plan.getGeometry().upperEnd);
        EXPECT_NEAR(back.getStart().distance(plan.getStart()), 0.0, 1e-9);
        EXPECT_NEAR(back.getEnd().distance(plan.getEnd()), 0.0, 1e-9);
        EXPECT_NEAR(back.getPosition().distance(Location(2, 3)), 0.0, 1e-9);
    }
    // A climbing arc is tilted: its plan arc carries the flag, and a flagged
    // segment makes no 3D arc.
    cirArc plan(Location(0, 0), 1.0, 0.0, pi / 2, false);
    Arc3D climbing;
    climbing.fromPlanArc(plan, 0.0, 3.0, transform3());
    EXPECT_NEAR(climbing.end.z, 3.0, 1e-12);
    cirArc tilted;
    climbing.toPlanArc(tilted, transform3());
    EXPECT_TRUE(tilted.getFlagA(Arc3D::tiltedArcFlagBit));
    Arc3D untouched = quarterArc();
    untouched.fromPlanArc(tilted, 0.0, 0.0, transform3());
    EXPECT_TRUE(untouched.equals(quarterArc()));
}

TEST(Arc3D, PointsUnderAViewAndSplitting)
{
    const transform3 view; // looking down the z axis
    const Arc3D arc = quarterArc();
    expectNear(arc.pointUnderView(view, Location3(0.3, 0.3, 0)), onCircle(45), 1e-12);
    // Outside the arc: the end when in the half turn after the middle
    // angle, else the start.
    expectNear(arc.pointUnderView(view, onCircle(150, 2.0)), arc.end, 0.0);
    expectNear(arc.pointUnderView(view, onCircle(-60, 2.0)), arc.start, 0.0);

    // Seen edge-on: the foot on the chord as seen in the view.
    const Arc3D upright(Location3(1, 0, 0), Location3(-1, 0, 0), Location3(0, 0, 0), Location3(0, 1, 0));
    expectNear(upright.pointUnderView(view, Location3(0.25, 7, 0)), Location3(0.25, 0, 0), 1e-12);

    Arc3D first = quarterArc();
    Arc3D second;
    first.splitAt(second, view, onCircle(30, 0.5));
    expectNear(first.end, onCircle(30), 1e-12);
    EXPECT_EQ(second.start, first.end);
    EXPECT_EQ(second.end, arc.end);
    EXPECT_EQ(second.centre, arc.centre);
    EXPECT_NEAR(first.getLength() + second.getLength(), arc.getLength(), 1e-12);
}
