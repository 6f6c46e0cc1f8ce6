#include <gtest/gtest.h>

#include <cmath>

#include "geometry/devTrans.h"
#include "objectmodel/figureData.h"

namespace
{
constexpr double kPi = 3.141592653589793;

Direction2D atDegrees(double degrees)
{
    Direction2D d(1.0, 0.0, 1.0);
    d.setAngleDegrees(degrees);
    return d;
}

figureData segment(const Location& a, const Location& b)
{
    return figureData(a, b, {}, 0.0, 0.0, {}, {}, 0.0, false, true);
}

figureDataArc arc(const Location& center, double radius, double from, double to, bool ccw)
{
    const Direction2D start = atDegrees(from);
    const Direction2D end = atDegrees(to);
    return figureDataArc({center.x + radius * start.x, center.y + radius * start.y},
                         {center.x + radius * end.x, center.y + radius * end.y}, center, 0.0, 0.0, start, end, radius,
                         ccw, true);
}
}

TEST(FigureData, StraightSegment)
{
    const figureData figure = segment({0, 0}, {3, 4});
    EXPECT_DOUBLE_EQ(figure.length(), 5.0);
    const Location p = figure.pointAt(2.5);
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, 2.0);
    EXPECT_EQ(figure.getStart(), Location(0, 0));
    EXPECT_EQ(figure.getEnd(), Location(3, 4));
    EXPECT_EQ(figure.distanceToDegrees(10.0), 0.0);
    EXPECT_EQ(figure.degreesToDistance(90.0), 0.0);
    EXPECT_FALSE(figure.isSecondFlagClear());
    EXPECT_FALSE(figure.isCounterClockwise());
    // A figure of no length stays put instead of producing NaN.
    const figureData point = segment({1, 1}, {1, 1});
    EXPECT_EQ(point.length(), 0.0);
    EXPECT_TRUE(std::isfinite(point.pointAt(2.0).x));
}

TEST(FigureData, ArcLengthBySense)
{
    const figureDataArc ccw = arc({0, 0}, 1.0, 0.0, 90.0, true);
    EXPECT_NEAR(ccw.length(), kPi / 2, 1e-12);
    EXPECT_TRUE(ccw.isCounterClockwise());
    const figureDataArc cw = arc({0, 0}, 1.0, 0.0, 90.0, false);
    EXPECT_NEAR(cw.length(), 3 * kPi / 2, 1e-12);
    // Across the 0 degree line.
    EXPECT_NEAR(arc({0, 0}, 2.0, 300.0, 30.0, true).length(), 2.0 * kPi * 2.0 * 90.0 / 360.0, 1e-9);
    EXPECT_NEAR(arc({0, 0}, 2.0, 30.0, 300.0, false).length(), 2.0 * kPi * 2.0 * 90.0 / 360.0, 1e-9);
}

TEST(FigureData, ArcPointsAndAngles)
{
    const figureDataArc ccw = arc({1, 1}, 2.0, 0.0, 180.0, true);
    EXPECT_NEAR(ccw.distanceToDegrees(2.0 * kPi * 2.0), 360.0, 1e-9);
    EXPECT_NEAR(ccw.degreesToDistance(-90.0), kPi, 1e-12);
    Location p = ccw.pointAt(kPi); // a quarter of the circle
    EXPECT_NEAR(p.x, 1.0, 1e-12);
    EXPECT_NEAR(p.y, 3.0, 1e-12);
    const figureDataArc cw = arc({1, 1}, 2.0, 0.0, 180.0, false);
    p = cw.pointAt(kPi);
    EXPECT_NEAR(p.x, 1.0, 1e-12);
    EXPECT_NEAR(p.y, -1.0, 1e-12);
}

TEST(FigureData, PlanAndDeviceConversions)
{
    figureData figure = segment({0, 0}, {10, 0});
    EXPECT_FALSE(figure.hasTransform());
    EXPECT_EQ(figure.toDeviceLength(3.0), 3.0);
    EXPECT_EQ(figure.toPlanLength(3.0), 3.0);
    EXPECT_EQ(figure.toDevice({2, 5}), Location(2, 5));

    // 200 device units show 100 plan units: scale 2, y flipped.
    const devTrans transform(200.0, 200.0, 100.0, 100.0);
    ASSERT_NEAR(transform.getAbsScale(), 2.0, 1e-12);
    figure.setTransform(transform);
    EXPECT_TRUE(figure.hasTransform());
    EXPECT_NEAR(figure.toDeviceLength(3.0), 6.0, 1e-12);
    EXPECT_NEAR(figure.toPlanLength(6.0), 3.0, 1e-12);
    const Location device = figure.toDevice({2, 5});
    const Location expected = transform.toDevice({2, 5});
    EXPECT_DOUBLE_EQ(device.x, expected.x);
    EXPECT_DOUBLE_EQ(device.y, expected.y);
    EXPECT_NE(device, Location(2, 5));
}
