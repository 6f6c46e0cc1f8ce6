#include <gtest/gtest.h>

#include <cmath>

#include "geometry/SegmentClip.h"

namespace
{
struct ClipCase
{
    const char* name;
    Location p1, p2;
    bool visible;
    Location c1, c2; // expected ends (the given ones when nothing is cut)
};

void expectNear(const Location& actual, const Location& expected, const char* name)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << name;
}

// All cases against the rectangle x 0..10, y 0..20 (top 0, bottom 20).
const ClipCase kCases[] = {
    {"inside", {1, 1}, {9, 19}, true, {1, 1}, {9, 19}},
    {"wholly left", {-5, 1}, {-1, 19}, false, {-5, 1}, {-1, 19}},
    {"wholly right", {11, 1}, {15, 30}, false, {11, 1}, {15, 30}},
    {"wholly below y 0", {1, -5}, {9, -1}, false, {1, -5}, {9, -1}},
    {"wholly above y 20", {1, 25}, {30, 21}, false, {1, 25}, {30, 21}},
    {"left to right", {-5, 5}, {15, 5}, true, {0, 5}, {10, 5}},
    {"right to left keeps roles", {15, 5}, {-5, 5}, true, {10, 5}, {0, 5}},
    {"bottom to top", {5, 25}, {5, -5}, true, {5, 20}, {5, 0}},
    {"first inside", {5, 5}, {15, 10}, true, {5, 5}, {10, 7.5}},
    {"second inside", {-10, 0}, {5, 15}, true, {0, 10}, {5, 15}},
    {"diagonal through corners", {-5, -10}, {15, 30}, true, {0, 0}, {10, 20}},
    {"misses a corner", {-5, 4}, {4, -5}, false, {-5, 4}, {4, -5}},
    {"along the right edge", {10, -5}, {10, 25}, true, {10, 0}, {10, 20}},
    {"along the top edge", {-3, 0}, {13, 0}, true, {0, 0}, {10, 0}},
    {"touches a corner", {-5, 5}, {5, -5 + 1e-12}, true, {0, 0}, {0, 0}},
};
} // namespace

TEST(SegmentClip, OutcodesOfANormalRectangle)
{
    const DoubleRect rect(0, 0, 10, 20);
    EXPECT_EQ(clipOutcode(Location(5, 10), rect), 0u);
    EXPECT_EQ(clipOutcode(Location(5, -1), rect), uint32_t(clipAboveTop));
    EXPECT_EQ(clipOutcode(Location(5, 21), rect), uint32_t(clipBelowBottom));
    EXPECT_EQ(clipOutcode(Location(11, 21), rect), uint32_t(clipBelowBottom | clipRightOfRight));
    EXPECT_EQ(clipOutcode(Location(-1, -1), rect), uint32_t(clipAboveTop | clipLeftOfLeft));
    // Edges are inside; the slack widens them.
    EXPECT_EQ(clipOutcode(Location(10, 20), rect), 0u);
    EXPECT_EQ(clipOutcode(Location(10.05, 20), rect, 0.1), 0u);
}

TEST(SegmentClip, ClipTableInEveryOrientationOfTheRectangle)
{
    // The same rectangle given in its four orientations clips alike.
    const DoubleRect orientations[] = {DoubleRect(0, 0, 10, 20), DoubleRect(0, 20, 10, 0), DoubleRect(10, 0, 0, 20),
                                       DoubleRect(10, 20, 0, 0)};
    for (const DoubleRect& rect : orientations) {
        for (const ClipCase& c : kCases) {
            Location p1 = c.p1;
            Location p2 = c.p2;
            EXPECT_EQ(clipSegmentToRect(p1, p2, rect), c.visible) << c.name << " rect " << rect.left << "," << rect.top;
            if (c.visible) {
                expectNear(p1, c.c1, c.name);
                expectNear(p2, c.c2, c.name);
            } else {
                EXPECT_EQ(p1, c.p1) << c.name;
                EXPECT_EQ(p2, c.p2) << c.name;
            }
        }
    }
}

TEST(SegmentClip, EndsStayInsideTheRectangleAfterClipping)
{
    // A fan of long segments through a rectangle away from the origin; every
    // clipped end lies on or inside the rectangle (within rounding).
    const DoubleRect rect(1000.25, 2000.5, 1003.75, 2007.0);
    const Location centre(1002.0, 2003.75);
    for (int i = 0; i < 360; i += 7) {
        const double a = i * 3.14159265358979323846 / 180.0;
        Location p1(centre.x - 1e4 * std::cos(a), centre.y - 1e4 * std::sin(a));
        Location p2(centre.x + 3e3 * std::cos(a), centre.y + 3e3 * std::sin(a));
        ASSERT_TRUE(clipSegmentToRect(p1, p2, rect)) << i;
        for (const Location& p : {p1, p2}) {
            EXPECT_GE(p.x, rect.left - 1e-9) << i;
            EXPECT_LE(p.x, rect.right + 1e-9) << i;
            EXPECT_GE(p.y, rect.top - 1e-9) << i;
            EXPECT_LE(p.y, rect.bottom + 1e-9) << i;
        }
        EXPECT_TRUE(std::isfinite(p1.x) && std::isfinite(p2.y)) << i;
    }
}

TEST(SegmentClip, TrivialOutsideTests)
{
    const DoubleRect rect(0, 20, 10, 0); // reversed vertically
    EXPECT_TRUE(segmentTriviallyOutside(Location(-5, 1), Location(-1, 19), rect));
    EXPECT_FALSE(segmentTriviallyOutside(Location(-5, 5), Location(15, 5), rect));
    // Crossing the corner region without a common bit is not trivially outside.
    EXPECT_FALSE(segmentTriviallyOutside(Location(-5, 5), Location(5, -5), rect));

    EXPECT_TRUE(rectTriviallyOutside(DoubleRect(11, 1, 15, 5), rect));
    EXPECT_TRUE(rectTriviallyOutside(DoubleRect(1, 25, 5, 21), rect));
    EXPECT_FALSE(rectTriviallyOutside(DoubleRect(-5, 5, 15, 8), rect)); // spans it
    EXPECT_FALSE(rectTriviallyOutside(DoubleRect(2, 2, 4, 4), rect));   // inside
    EXPECT_FALSE(rectTriviallyOutside(DoubleRect(-5, -5, 25, 45), rect)); // covers it
}
