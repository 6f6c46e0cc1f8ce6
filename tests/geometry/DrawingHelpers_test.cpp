#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/DrawingHelpers.h"
#include "geometry/transform.h"
#include "geometry/unitConv.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Records the pixel primitives it is given.
class RecordingDevice : public PixelDevice
{
public:
    void moveTo(int32_t x, int32_t y) override { calls.push_back("M" + pair(x, y)); }
    void lineTo(int32_t x, int32_t y) override { calls.push_back("L" + pair(x, y)); }
    void setPixel(int32_t x, int32_t y) override { calls.push_back("P" + pair(x, y)); }
    std::vector<std::string> calls;

private:
    static std::string pair(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }
};

void expectRect(const DoubleRect& r, double x1, double y1, double x2, double y2)
{
    EXPECT_EQ(r.left, x1);
    EXPECT_EQ(r.top, y1);
    EXPECT_EQ(r.right, x2);
    EXPECT_EQ(r.bottom, y2);
}
} // namespace

TEST(DrawingHelpers, UnionRectFollowsTheOrientationOfY)
{
    DoubleRect downward(0, 10, 5, 0);
    unionRect(downward, DoubleRect(2, 12, 8, 4));
    expectRect(downward, 0, 12, 8, 0);

    DoubleRect upward(0, 0, 5, 10);
    unionRect(upward, DoubleRect(2, 4, 8, 12));
    expectRect(upward, 0, 0, 8, 12);

    DoubleRect left(-3, 1, -1, 2);
    unionRect(left, DoubleRect(4, 0, 6, 3));
    expectRect(left, -3, 0, 6, 3);
}

TEST(DrawingHelpers, RectangleEdgesRunAroundTheRectangle)
{
    Segment2D edges[4];
    rectangleEdges(DoubleRect(0, 0, 4, 3), edges);
    const Location starts[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    const double lengths[4] = {4, 3, 4, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(edges[i].start, starts[i]) << i;
        EXPECT_DOUBLE_EQ(edges[i].direction.length, lengths[i]) << i;
        const Location end = edges[i].endPoint(ENDV);
        EXPECT_NEAR(end.x, starts[(i + 1) % 4].x, 1e-12) << i;
        EXPECT_NEAR(end.y, starts[(i + 1) % 4].y, 1e-12) << i;
    }
    EXPECT_EQ(edges[0].direction.x, 1.0);
    EXPECT_EQ(edges[1].direction.y, 1.0);

    // A flat rectangle has two zero-length edges with the direction (0, 1).
    rectangleEdges(DoubleRect(1, 2, 5, 2), edges);
    EXPECT_EQ(edges[1].direction.length, 0.0);
    EXPECT_EQ(edges[1].direction.x, 0.0);
    EXPECT_EQ(edges[1].direction.y, 1.0);
    EXPECT_EQ(edges[3].direction.length, 0.0);
}

TEST(DrawingHelpers, PixelLines)
{
    RecordingDevice dot;
    drawLineOrDot(dot, 1.2, 1.4, 0.8, 0.6);
    EXPECT_EQ(dot.calls, (std::vector<std::string>{"P1,1"}));

    RecordingDevice line;
    drawLineOrDot(line, 0.4, 0.4, 9.6, 2.5);
    EXPECT_EQ(line.calls, (std::vector<std::string>{"M0,0", "L10,3"}));

    RecordingDevice withEnd;
    drawLineWithEnd(withEnd, 0.4, 0.4, 9.6, 2.4);
    EXPECT_EQ(withEnd.calls, (std::vector<std::string>{"M0,0", "L10,2", "L11,2"}));

    RecordingDevice single;
    drawLineWithEnd(single, 3.1, 4.2, 2.9, 3.8);
    EXPECT_EQ(single.calls, (std::vector<std::string>{"M3,4", "L4,4"}));
}

TEST(DrawingHelpers, BreakMark)
{
    const BreakMarkPieces p = breakMarkPieces(Location(0, 0), Location(100, 50));
    EXPECT_EQ(p.firstFrom, Location(0, 0));
    EXPECT_NEAR(p.firstTo.x, 40, 1e-12);
    EXPECT_NEAR(p.firstTo.y, 20, 1e-12);
    EXPECT_NEAR(p.secondFrom.x, 60, 1e-12);
    EXPECT_EQ(p.secondTo, Location(100, 50));
    EXPECT_NEAR(p.strokeFrom.x, 48, 1e-12);
    EXPECT_NEAR(p.strokeTo.x, 52, 1e-12);
    EXPECT_NEAR(p.strokeTo.y, 26, 1e-12);

    RecordingDevice device;
    drawBreakMark(device, Location(0, 0), Location(100, 0));
    EXPECT_EQ(device.calls, (std::vector<std::string>{"M0,0", "L40,0", "L41,0", "M60,0", "L100,0", "L101,0",
                                                       "M48,0", "L52,0"}));
}

TEST(DrawingHelpers, DeviceSegmentClipping)
{
    EXPECT_EQ(deviceClipLimit(nullptr, false), 18000);
    const DeviceSize small{300, 200};
    const DeviceSize large{2000, 1500};
    EXPECT_EQ(deviceClipLimit(&small, false), 1000);
    EXPECT_EQ(deviceClipLimit(&large, false), 2400);
    EXPECT_EQ(deviceClipLimit(&large, true), 18000);

    struct Case
    {
        DeviceSegment given;
        const DeviceSize* size;
        int result;
        DeviceSegment expected;
    };
    const Case cases[] = {
        {{0, 0, 17000, 0}, nullptr, 0, {0, 0, 17000, 0}},
        {{0, 0, 20000, 0}, nullptr, 0, {0, 0, 18000, 0}},
        {{-1000, 500, 1000, 500}, nullptr, 0, {-100, 500, 1000, 500}},
        {{-200, -200, 200, 200}, nullptr, 0, {-100, -100, 200, 200}},
        {{0, 0, 4000, 2000}, &large, 0, {0, 0, 2400, 1200}},
        {{500, -300, 500, 300}, nullptr, 0, {500, -100, 500, 300}},
        {{-300, 50, -300, 80}, nullptr, 1, {-300, 50, -300, 80}},  // vertical, left of the square
        {{10, 20000, 900, 20000}, nullptr, 1, {10, 20000, 900, 20000}}, // horizontal, below it
    };
    for (const Case& c : cases) {
        DeviceSegment s = c.given;
        EXPECT_EQ(clipDeviceSegment(s, c.size, false), c.result) << c.given.x1 << "," << c.given.y1;
        if (c.result == 0) {
            EXPECT_EQ(s.x1, c.expected.x1) << c.given.x1;
            EXPECT_EQ(s.y1, c.expected.y1) << c.given.x1;
            EXPECT_EQ(s.x2, c.expected.x2) << c.given.x1;
            EXPECT_EQ(s.y2, c.expected.y2) << c.given.x1;
        }
    }
}

TEST(DrawingHelpers, CachedSineAndCosine)
{
    for (double a : {0.0, 0.5, 1.0, 3.0, 6.28, 2 * kPi}) {
        EXPECT_EQ(cachedSin(a), std::sin(a)) << a;
        EXPECT_EQ(cachedSin(a), std::sin(a)) << a; // the cached answer
        EXPECT_EQ(cachedCos(a), std::cos(a)) << a;
    }
    // Two angles in the same entry each get their own value.
    EXPECT_EQ(cachedSin(1.001), std::sin(1.001));
    EXPECT_EQ(cachedSin(1.004), std::sin(1.004));
    EXPECT_EQ(cachedSin(1.001), std::sin(1.001));
    // Outside [0, 2 pi] the value is computed directly.
    EXPECT_EQ(cachedSin(7.0), std::sin(7.0));
    EXPECT_EQ(cachedCos(-1.0), std::cos(-1.0));
    EXPECT_TRUE(std::isnan(cachedSin(NAN)));
}

TEST(DrawingHelpers, CircleIntersection)
{
    int16_t status = -1;
    Segment2D chord = circleIntersection(Location(0, 0), 5, Location(8, 0), 5, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(chord.start.x, 4, 1e-12);
    EXPECT_NEAR(chord.start.y, -3, 1e-12);
    const Location end = chord.endPoint(ENDV);
    EXPECT_NEAR(end.x, 4, 1e-12);
    EXPECT_NEAR(end.y, 3, 1e-12);

    // Unequal radii: both chord ends lie on both circles.
    chord = circleIntersection(Location(1, 2), 3, Location(4, 6), 4, status);
    ASSERT_EQ(status, 0);
    for (const Location& p : {chord.start, chord.endPoint(ENDV)}) {
        EXPECT_NEAR(p.distance(Location(1, 2)), 3, 1e-9);
        EXPECT_NEAR(p.distance(Location(4, 6)), 4, 1e-9);
    }

    // Touching circles: a chord of length 0 at the touching point.
    chord = circleIntersection(Location(0, 0), 2, Location(5, 0), 3, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(chord.start.x, 2, 1e-12);
    EXPECT_NEAR(chord.direction.length, 0, 1e-12);

    // Apart: the perpendicular through the middle of the gap.
    const Segment2D gap = circleIntersection(Location(0, 0), 1, Location(10, 0), 2, status);
    EXPECT_EQ(status, 1);
    EXPECT_NEAR(gap.start.x, 4.5, 1e-12);
    EXPECT_NEAR(gap.start.y, 0, 1e-12);
    EXPECT_NEAR(gap.direction.x, 0, 1e-12);
    EXPECT_NEAR(std::fabs(gap.direction.y), 1, 1e-12);

    circleIntersection(Location(0, 0), 1, Location(0.0005, 0), 1, status);
    EXPECT_EQ(status, 2);
}

TEST(DrawingHelpers, AxisRotationByATransform)
{
    transform rotation;
    rotation.setRotation(Location(0, 0), 0.0, 1.0); // 90 degrees
    Location3 axis(1, 0, -2);
    EXPECT_FALSE(applyAxisRotation(rotation, axis));
    EXPECT_NEAR(axis.x, 0, 1e-12);
    EXPECT_NEAR(axis.y, -1, 1e-12); // turned to (0, 1), then negated with z
    EXPECT_NEAR(axis.z, 2, 1e-12);

    transform identity;
    Location3 unchanged(1, 2, -3);
    EXPECT_FALSE(applyAxisRotation(identity, unchanged));
    EXPECT_EQ(unchanged, Location3(1, 2, -3));

    transform mirror; // y mirrored, as in device transforms
    mirror.applyOperation(transform::scaleOperation, 1.0, -1.0);
    Location3 kept(1, 2, 3);
    EXPECT_TRUE(applyAxisRotation(mirror, kept));
    EXPECT_EQ(kept, Location3(1, 2, 3));
}

TEST(DrawingHelpers, DefaultLengthUnitIndex)
{
    EXPECT_EQ(defaultLengthUnitIndex(false, 0), 0); // in
    EXPECT_EQ(defaultLengthUnitIndex(false, 1), 0);
    EXPECT_EQ(defaultLengthUnitIndex(false, 2), 3); // ft
    EXPECT_EQ(defaultLengthUnitIndex(false, 3), 0);
    EXPECT_EQ(defaultLengthUnitIndex(true, 0), 1); // mm
    EXPECT_EQ(defaultLengthUnitIndex(true, 2), 4); // m
    EXPECT_EQ(defaultLengthUnitIndex(true, 3), 1);
}

TEST(DrawingHelpers, DefaultLengthUnitName)
{
    const unitConv table(std::vector<std::string>{"in", "mm", "cm", "ft", "m", "dm"});
    EXPECT_EQ(defaultLengthUnitName(table, false, 0), "in");
    EXPECT_EQ(defaultLengthUnitName(table, false, 2), "ft");
    EXPECT_EQ(defaultLengthUnitName(table, true, 1), "mm");
    EXPECT_EQ(defaultLengthUnitName(table, true, 2), "m");
}
