#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "geometry/BoundingBox3D.h"
#include "geometry/Direction3.h"
#include "geometry/Segment2D.h"
#include "geometry/TwoThreeTrans.h"
#include "geometry/devTrans.h"
#include "geometry/Vector3D.h"

namespace
{
constexpr double pi = std::numbers::pi;

BoundingBox3D emptyBox()
{
    BoundingBox3D box;
    box.setEmpty();
    return box;
}
} // namespace

TEST(BoundingBox3DHelpers, AngleInArc)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double start, end, angle;
        bool inside;
    };
    const Case cases[] = {
        {0, pi / 2, pi / 4, true},
        {0, pi / 2, pi / 2, true},               // the end belongs to the arc
        {0, pi / 2, 2 * pi, true},               // a whole turn away from the start
        {0, pi / 2, -3 * pi / 2, true},          // a turn below
        {pi / 4, 7 * pi / 4, 0.0, false},
        {pi / 4, 7 * pi / 4, pi, true},
        {3 * pi / 2, 5 * pi / 2, 0.1, true},     // across the zero angle
        {0, pi / 2, 1e6 * pi + 0.5, true},       // far away, no long loop
        {0, pi / 2, inf, false},
        {0, pi / 2, std::nan(""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(angleInArc(c.start, c.end, c.angle), c.inside) << c.start << " " << c.end << " " << c.angle;
}

TEST(BoundingBox3DHelpers, ArcsCirclesAndSegmentsExtendTheBox)
{
    BoundingBox3D quarter = emptyBox();
    quarter.addArc2D(0.0, pi / 2, Location(0, 0), 1.0);
    EXPECT_NEAR(quarter.minX, 0.0, 1e-12);
    EXPECT_NEAR(quarter.maxX, 1.0, 1e-12);
    EXPECT_NEAR(quarter.minY, 0.0, 1e-12);
    EXPECT_NEAR(quarter.maxY, 1.0, 1e-12);

    BoundingBox3D wide = emptyBox();
    wide.addArc2D(pi / 4, 7 * pi / 4, Location(0, 0), 1.0);
    EXPECT_NEAR(wide.minX, -1.0, 1e-12);
    EXPECT_NEAR(wide.minY, -1.0, 1e-12);
    EXPECT_NEAR(wide.maxY, 1.0, 1e-12);
    EXPECT_NEAR(wide.maxX, std::cos(pi / 4), 1e-12) << "the point at 0 is not in the arc";

    BoundingBox3D positive = emptyBox();
    BoundingBox3D negative = emptyBox();
    positive.addCircle2D(Location(3, -2), 1.5);
    negative.addCircle2D(Location(3, -2), -1.5);
    EXPECT_TRUE(positive.equals(negative));
    EXPECT_EQ(positive.minX, 1.5);
    EXPECT_EQ(positive.maxY, -0.5);

    BoundingBox3D segment = emptyBox();
    segment.addSegment2D(Segment2D(Location(4, 1), Location(-2, 6)));
    EXPECT_EQ(segment.minX, -2.0);
    EXPECT_EQ(segment.maxX, 4.0);
    EXPECT_EQ(segment.minY, 1.0);
    EXPECT_NEAR(segment.maxY, 6.0, 1e-12);
    EXPECT_TRUE(segment.isValid());
}

TEST(BoundingBox3DHelpers, ProjectingToAPlanView)
{
    devTrans plan(800, 600, 400, 200);
    TwoThreeTrans view(&plan, &plan, nullptr);
    DoubleRect rect(-7, -7, -7, -7);
    emptyBox().projectToView(rect, view);
    EXPECT_EQ(rect.left, -7.0) << "an empty box leaves the rectangle as it was";
    EXPECT_EQ(rect.bottom, -7.0);

    BoundingBox3D box = emptyBox();
    box.addPoint2D(-10, 5);
    box.addPoint2D(30, 25);
    for (uint8_t inclusive : {0, 1}) {
        view.flags[0] = inclusive;
        box.projectToView(rect, view);
        // Every corner lies in the rectangle, and each side is reached.
        const Location corners[4] = {{-10, 5}, {-10, 25}, {30, 5}, {30, 25}};
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (const Location& c : corners) {
            const Location3 d = plan.pointToDevice(Location3(c, 0));
            minX = std::min(minX, d.x);
            maxX = std::max(maxX, d.x);
            minY = std::min(minY, d.y);
            maxY = std::max(maxY, d.y);
        }
        const double grow = inclusive != 0 ? 0.0 : 1.0;
        EXPECT_EQ(rect.left, minX);
        EXPECT_EQ(rect.top, minY);
        EXPECT_EQ(rect.right, maxX + grow);
        EXPECT_EQ(rect.bottom, maxY + grow);
        EXPECT_LT(rect.left, rect.right);
    }
}

TEST(BoundingBox3DHelpers, ValueHelpersLeaveTheirOperandsAlone)
{
    Direction3 a(3, 0, 4, 1, false);
    Direction3 b(0, 0, 2, 1, false);
    EXPECT_NEAR(Direction3::dotOfCopies(a, b), 0.8, 1e-12);
    EXPECT_FALSE(a.normalized) << "the caller's direction is not normalised";
    EXPECT_EQ(a.x, 3.0);

    Location3 p(1, 2, 3);
    Location3 q(4, 5, 6);
    Location3::swap(p, q);
    EXPECT_EQ(p, Location3(4, 5, 6));
    EXPECT_EQ(q, Location3(1, 2, 3));
    Location3::swap(p, p);
    EXPECT_EQ(p, Location3(4, 5, 6));

    const Location3 record[2] = {{5, 5, 5}, {9, 9, 9}};
    EXPECT_EQ(Vector3D::minus(record, Location3(1, 2, 3)), Vector3D::minus(record[0], Location3(1, 2, 3)));
}
