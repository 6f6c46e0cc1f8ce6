#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "geometry/Direction3.h"
#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "geometry/Segment2D.h"
#include "geometry/Segment3D.h"
#include "geometry/transform.h"
#include "geometry/transform3.h"
#include "objectmodel/baseIOStream.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

void expectNear3(const Location3& p, double x, double y, double z, double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

// A reading stream of the given version over the bytes written so far.
std::vector<unsigned char> bytesOf(memoryBufferIOStream& writer)
{
    return writer.getData();
}

// ---- Location --------------------------------------------------------------

TEST(LocationTest, DefaultIsOriginAndEqualityIsExact)
{
    Location p;
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_TRUE(Location(1.0, 2.0).equals(Location{1.0, 2.0}));
    EXPECT_FALSE(Location(1.0, 2.0).equals(Location(1.0, std::nextafter(2.0, 3.0))));
    EXPECT_TRUE(Location(1.0, 2.0).nearlyEquals(Location(1.0, std::nextafter(2.0, 3.0)), 1.0));
    EXPECT_FALSE(Location(1.0, 2.0).nearlyEquals(Location(1.0, 2.0 + 1e-9), 1.0));
}

TEST(LocationTest, DistanceIsExactlyZeroToItselfAndEuclideanOtherwise)
{
    const Location p(0.1 + 0.2, 1e300);
    EXPECT_EQ(p.distance(p), 0.0);
    EXPECT_DOUBLE_EQ(Location(0, 0).distance(Location(3, 4)), 5.0);
    EXPECT_DOUBLE_EQ(Location(-1, -1).distance(Location(2, 3)), 5.0);
    // A NaN coordinate never yields the square root of a NaN sum: the rule
    // "not positive gives 0" also covers it.
    EXPECT_EQ(Location(nan, 0).distance(Location(1, 1)), 0.0);
}

TEST(LocationTest, InPlaceEditsAndSimplePointResults)
{
    Location p(1, 2);
    p.translate(3, -1);
    EXPECT_EQ(p, Location(4, 1));
    p.offsetBy(Location(-4, 1));
    EXPECT_EQ(p, Location(0, 2));
    p.setX(7);
    p.setY(8);
    EXPECT_EQ(p, Location(7, 8));
    EXPECT_EQ(Location(0, 0).midpoint(Location(4, -6)), Location(2, -3));
    EXPECT_EQ(Location(1, 1).reflectThrough(Location(3, 5)), Location(-1, -3));
}

TEST(LocationTest, ScaleAboutUsesSxForYWhenSyIsExactlyZero)
{
    struct Case
    {
        double sx, sy;
        Location expected;
    };
    const Case cases[] = {
        {2, 0, {9, 7}},   // uniform: y scaled by 2 as well
        {2, -1, {9, -2}}, // y mirrored about the centre
        {0.5, 3, {3, 10}},
    };
    for (const Case& c : cases) {
        Location p(5, 4);
        p.scaleAbout(Location(1, 1), c.sx, c.sy);
        EXPECT_EQ(p, c.expected) << c.sx << " " << c.sy;
    }
}

TEST(LocationTest, ReflectAcrossAndRightOfUseTheSegmentsUnitDirection)
{
    const Segment2D diagonal(Location(0, 0), Location(10, 10));
    Location p(4, 0);
    p.reflectAcross(diagonal);
    EXPECT_NEAR(p.x, 0.0, 1e-12);
    EXPECT_NEAR(p.y, 4.0, 1e-12);

    // The segment's length does not matter, only its line.
    const Segment2D horizontal(Location(0, 1), Location(100, 1));
    Location q(50, 3);
    q.reflectAcross(horizontal);
    EXPECT_NEAR(q.x, 50.0, 1e-12);
    EXPECT_NEAR(q.y, -1.0, 1e-12);

    EXPECT_TRUE(Location(5, 0).isRightOf(horizontal));
    EXPECT_FALSE(Location(5, 2).isRightOf(horizontal));
    EXPECT_FALSE(Location(5, 1).isRightOf(horizontal)); // on the line
    EXPECT_FALSE(Location(-50, 1).isRightOf(horizontal));
}

TEST(LocationTest, RectangleTestsIncludeEveryEdgeAndRejectNaN)
{
    const double r[4] = {0, 0, 10, 5};         // x0, y0, x1, y1
    const double topBottom[4] = {0, 5, 10, 0}; // left, top, right, bottom
    const Location inside[] = {{0, 0}, {10, 5}, {0, 5}, {10, 0}, {5, 2.5}};
    for (const Location& p : inside) {
        EXPECT_TRUE(p.isInRect(r)) << p.x << "," << p.y;
        EXPECT_TRUE(p.isInTopBottomRect(topBottom)) << p.x << "," << p.y;
    }
    const Location outside[] = {{-1e-9, 0}, {10, 5.0000001}, {nan, 1}, {1, nan}};
    for (const Location& p : outside) {
        EXPECT_FALSE(p.isInRect(r)) << p.x << "," << p.y;
        EXPECT_FALSE(p.isInTopBottomRect(topBottom)) << p.x << "," << p.y;
    }
    // The two orders are not interchangeable.
    EXPECT_FALSE(Location(5, 2).isInTopBottomRect(r));
}

TEST(LocationTest, NearestOfKeepsTheFirstOfEqualDistancesAndHasAZeroFallback)
{
    const std::vector<Location> none;
    const Location& fallback = Location(3, 3).nearestOf(none);
    EXPECT_EQ(fallback, Location(0, 0));
    EXPECT_EQ(&fallback, &Location(-8, 1).nearestOf(none)); // one shared point

    const std::vector<Location> tie{{5, 0}, {-5, 0}};
    EXPECT_EQ(&Location(0, 0).nearestOf(tie), &tie[0]);

    const std::vector<Location> points{{10, 10}, {1, 1}, {2, 2}, {1, 1}};
    EXPECT_EQ(&Location(0, 0).nearestOf(points), &points[1]);
    EXPECT_EQ(&Location(2.2, 2).nearestOf(points), &points[2]);
}

TEST(LocationTest, DirectionArithmeticUsesUnitTimesLength)
{
    const Direction2D d(0.6, 0.8, 5); // the vector (3, 4)
    Location p(1, 1);
    EXPECT_EQ(p.plus(d), Location(4, 5));
    EXPECT_EQ(p.minus(d), Location(-2, -3));
    p.add(d);
    EXPECT_EQ(p, Location(4, 5));
    p.subtract(d);
    EXPECT_EQ(p, Location(1, 1));
}

TEST(LocationTest, AsDirection2DGivesUnitAndLengthOrTheZeroVector)
{
    const Direction2D d = Location(-3, 4).asDirection2D();
    EXPECT_DOUBLE_EQ(d.x, -0.6);
    EXPECT_DOUBLE_EQ(d.y, 0.8);
    EXPECT_DOUBLE_EQ(d.length, 5);
    EXPECT_EQ(Location(0, 0).asDirection2D(), Direction2D(0, 1, 0));
}

TEST(LocationTest, ApplyTransformMapsThePoint)
{
    transform t;
    t.set(0, 2, 10.0); // translation by (10, -3)
    t.set(1, 2, -3.0);
    Location p(1, 2);
    p.applyTransform(t);
    EXPECT_EQ(p, Location(11, -1));
}

// ---- stream forms ------------------------------------------------------------

TEST(LocationStreamTest, ReadSkipsFourBytesBelowVersion300)
{
    struct Case
    {
        int32_t version;
        int64_t consumed;
    };
    const Case cases[] = {{152, 20}, {299, 20}, {300, 16}, {1537, 16}};
    for (const Case& c : cases) {
        memoryBufferIOStream writer(c.version, baseIOStream::streamWrite);
        if (c.version < 300)
            writer.writeValue(int32_t(0x7f7f7f7f));
        writer.writeValue(12.5);
        writer.writeValue(-0.25);
        writer.writeValue(99.0); // whatever follows stays unread
        const std::vector<unsigned char> data = bytesOf(writer);

        memoryBufferIOStream reader(c.version, baseIOStream::streamRead);
        reader.assign(data.data(), static_cast<uint32_t>(data.size()));
        Location p;
        p.read(reader);
        EXPECT_EQ(p, Location(12.5, -0.25)) << c.version;
        EXPECT_EQ(reader.tell(), c.consumed) << c.version;
    }
}

TEST(LocationStreamTest, WriteIsTwoLittleEndianDoublesAndRoundTrips)
{
    memoryBufferIOStream stream;
    const Location p(1.0, -2.0);
    p.write(stream);
    const std::vector<unsigned char>& data = stream.getData();
    ASSERT_EQ(data.size(), 16u);
    // 1.0 = 0x3FF0000000000000, little-endian.
    EXPECT_EQ(data[6], 0xF0);
    EXPECT_EQ(data[7], 0x3F);
    EXPECT_EQ(data[15], 0xC0); // -2.0 = 0xC000000000000000
    stream.seek(0);
    Location back;
    back.read(stream);
    EXPECT_EQ(back, p);
}

TEST(LocationStreamTest, ShortDataThrowsEndOfData)
{
    memoryBufferIOStream reader(1537, baseIOStream::streamRead);
    const unsigned char data[12] = {};
    reader.assign(data, sizeof data);
    Location p;
    EXPECT_THROW(p.read(reader), baseIOStream::exception);
}

// ---- Location3 ----------------------------------------------------------------

TEST(Location3Test, ConstructionSplitAndCoordinates)
{
    const Location3 p(Location(1, 2), 3);
    double z = 0;
    EXPECT_EQ(p.split(z), Location(1, 2));
    EXPECT_EQ(z, 3.0);

    Location3 q;
    q.assign(p);
    EXPECT_EQ(q, p);
    EXPECT_EQ(q.getCoord(0), 1.0);
    EXPECT_EQ(q.getCoord(1), 2.0);
    EXPECT_EQ(q.getCoord(2), 3.0);
    EXPECT_EQ(q.getCoord(3), 0.0);
    EXPECT_EQ(q.getCoord(-1), 0.0);
    q.setCoord(3, 99);
    q.setCoord(-1, 99);
    EXPECT_EQ(q, p);
    q.setCoord(2, -4);
    EXPECT_EQ(q, Location3(1, 2, -4));
}

TEST(Location3Test, DirectionArithmeticUsesStoredComponentsTimesLength)
{
    // Normalized or not, the represented vector is (x, y, z) * length.
    const Direction3 normalized(0, 0, 1, 4, true);
    const Direction3 raw(1, 2, 3, 2, false);
    Location3 p(1, 1, 1);
    p.add(normalized);
    EXPECT_EQ(p, Location3(1, 1, 5));
    p.add(raw);
    EXPECT_EQ(p, Location3(3, 5, 11));
    p.subtract(raw);
    p.subtract(normalized);
    EXPECT_EQ(p, Location3(1, 1, 1));
    p.translate(Location3(-1, 2, 0.5));
    EXPECT_EQ(p, Location3(0, 3, 1.5));
}

TEST(Location3Test, ScalingAboutACentreAndAsAVector)
{
    Location3 p(3, 4, 5);
    p.scaleAbout(Location3(1, 1, 1), Location3(2, -1, 0));
    EXPECT_EQ(p, Location3(5, -2, 1));
    Location3 v(3, 4, 5);
    v.scaleVector(Location3(100, 100, 100), Location3(2, -1, 0)); // the centre is ignored
    EXPECT_EQ(v, Location3(6, -4, 0));
}

TEST(Location3Test, SmallVectorOperations)
{
    const Location3 p(1, -2, 2);
    EXPECT_EQ(p.negated(), Location3(-1, 2, -2));
    EXPECT_EQ(p.dividedBy(2), Location3(0.5, -1, 1));
    EXPECT_TRUE(std::isinf(p.dividedBy(0).x));
    EXPECT_DOUBLE_EQ(p.length(), 3.0);
    EXPECT_EQ(p.manhattanDistance(Location3(0, 0, 0)), 5.0);
    EXPECT_EQ(manhattanDistance(Location3(0, 0, 0), p), 5.0);

    Location3 hi(0, 0, 0);
    hi.maxWith(p);
    EXPECT_EQ(hi, Location3(1, 0, 2));
    Location3 lo(0, 0, 0);
    lo.minWith(p);
    EXPECT_EQ(lo, Location3(0, -2, 0));
}

TEST(Location3Test, NearlyEqualsAndIsZero)
{
    const Location3 p(1, 1, 1);
    EXPECT_TRUE(p.nearlyEquals(1, 1 + DBL_EPSILON, 1, 1));
    EXPECT_FALSE(p.nearlyEquals(1, 1 + 4 * DBL_EPSILON, 1, 1));
    EXPECT_TRUE(p.nearlyEquals(1, 1 + 4 * DBL_EPSILON, 1, 4));

    EXPECT_TRUE(Location3(1e-17, 0, 0).isZero());
    EXPECT_FALSE(Location3(1e-15, 0, 0).isZero());
    EXPECT_TRUE(Location3(0, 0, 0).isZero());
    EXPECT_FALSE(Location3(0, -1e-15, 0).isZero());
}

TEST(Location3Test, Collinearity)
{
    EXPECT_TRUE(Location3::areCollinear({0, 0, 0}, {1, 1, 1}, {5, 5, 5}, 1e-9));
    EXPECT_FALSE(Location3::areCollinear({0, 0, 0}, {1, 1, 1}, {5, 5, 5.1}, 1e-9));
    EXPECT_TRUE(Location3::areCollinear({0, 0, 0}, {1, 0, 0}, {5, 0.01, 0}, 0.1));
}

TEST(Location3Test, PerpendicularIsAUnitVectorAtRightAngles)
{
    // Along the x axis the y axis is used: the result lies along +-z.
    const Location3 px = Location3(-1, 0, 0).perpendicular();
    expectNear3(Location3(0, 0, std::fabs(px.z)), 0, 0, 1);
    EXPECT_EQ(px.x, 0.0);
    EXPECT_EQ(px.y, 0.0);

    const Location3 samples[] = {{0, 0, 5}, {1, 2, 3}, {0, -7, 0}, {3, 0.1, 0}};
    for (const Location3& v : samples) {
        const Location3 n = v.perpendicular();
        EXPECT_NEAR(n.length(), 1.0, 1e-12);
        EXPECT_NEAR(n.dot(v), 0.0, 1e-12);
    }
    EXPECT_EQ(Location3(0, 0, 0).perpendicular(), Location3(0, 0, 0));
}

TEST(Location3Test, ProjectionOntoAPlane)
{
    const Location3 v(3, 4, 5);
    expectNear3(v.projectOntoPlane(Location3(0, 0, 10)), 3, 4, 0);
    // A component at or below DBL_EPSILON leaves the vector unchanged in the
    // tested form only.
    const Location3 flat(1, 1, 1e-17);
    EXPECT_EQ(flat.projectOntoPlane(Location3(0, 0, 1)), flat);
    EXPECT_EQ(flat.projectOntoPlaneAlways(Location3(0, 0, 1)), Location3(1, 1, 0));
    // A zero normal leaves the vector as it is.
    EXPECT_EQ(v.projectOntoPlane(Location3(0, 0, 0)), v);
}

TEST(Location3Test, MirrorsInPlanes)
{
    Location3 v(1, 2, 3);
    v.mirrorVector(Location3(0, 0, 7));
    expectNear3(v, 1, 2, -3);
    Location3 unchanged(1, 2, 3);
    unchanged.mirrorVector(Location3(0, 0, 0));
    EXPECT_EQ(unchanged, Location3(1, 2, 3));

    // The plane z = 2 with a non-unit normal, as an Edge3D.
    Location3 p(1, 2, 5);
    p.mirrorInPlane(Edge3D(Location3(0, 0, -3), Location3(9, 9, 2)));
    expectNear3(p, 1, 2, -1);
    // The plane x + y = 0 through the origin.
    Location3 q(1, 0, 4);
    q.mirrorInPlane(Location3(0, 0, 0), Location3(1, 1, 0));
    expectNear3(q, 0, -1, 4);
}

TEST(Location3Test, RotateAboutFollowsTheRightHandRule)
{
    Location3 v(1, 0, 0);
    v.rotateAbout(Location3(0, 0, 2), std::numbers::pi / 2);
    expectNear3(v, 0, 1, 0);
    Location3 w(1, 0, 5);
    w.rotateAbout(Location3(0, 0, 1), std::numbers::pi);
    expectNear3(w, -1, 0, 5);
    // About a diagonal axis by a third of a turn: the axes rotate cyclically.
    Location3 a(1, 0, 0);
    a.rotateAbout(Location3(1, 1, 1), 2 * std::numbers::pi / 3);
    expectNear3(a, 0, 1, 0);
}

TEST(Location3Test, DistanceAlongUsesTheUnitVector)
{
    EXPECT_DOUBLE_EQ(Location3::distanceAlong({0, 0, 10}, {1, 1, 1}, {5, 5, 4}), 3.0);
    EXPECT_DOUBLE_EQ(Location3::distanceAlong({0, -2, 0}, {0, 0, 0}, {0, 3, 0}), -3.0);
    EXPECT_EQ(Location3::distanceAlong({0, 0, 0}, {0, 0, 0}, {1, 2, 3}), 0.0);
}

TEST(Location3Test, TransformsGoThroughTheFullMatrixOrItsRotationPart)
{
    transform3 t;
    t.set(0, 3, 10.0); // translation by (10, 0, 0)
    Location3 p(1, 2, 3);
    p.applyTransform(t);
    EXPECT_EQ(p, Location3(11, 2, 3));
    Location3 v(1, 2, 3);
    v.applyRotation(t);
    EXPECT_EQ(v, Location3(1, 2, 3));
}

TEST(Location3Test, OrthonormalizeFrameCases)
{
    struct Case
    {
        Location3 a, b, c;
        Location3 ea, eb, ec;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{2, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // A non-zero first axis keeps its direction; c follows a x b.
        {{0, 3, 0}, {-1, 1, 0}, {5, 5, 5}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        // Only c given: a and b are filled in around it.
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 4}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 0}, {0, 0, 0}, {0, 2, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        // Only a given, along the z axis.
        {{0, 0, 5}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        // a and b parallel: b is rebuilt from c.
        {{1, 0, 0}, {3, 0, 0}, {0, 0, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Location3 a = c.a, b = c.b, cc = c.c;
        orthonormalizeFrame(a, b, cc);
        expectNear3(a, c.ea.x, c.ea.y, c.ea.z);
        expectNear3(b, c.eb.x, c.eb.y, c.eb.z);
        expectNear3(cc, c.ec.x, c.ec.y, c.ec.z);
    }
}

TEST(Location3Test, OrthonormalizeFrameGivesARightHandedOrthonormalFrame)
{
    // Whatever the input, the result is a right-handed orthonormal frame.
    const Location3 samples[][3] = {
        {{1, 2, 3}, {-2, 0.5, 1}, {0, 0, 0}},  {{0, 0, 0}, {0, 4, 4}, {0, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 3}},    {{0, 0, 0}, {0, 0, 2}, {0, 0, 3}},
        {{1, 1, 0}, {2, 2, 0}, {0, 0, 0}},    {{0, 0, -1}, {0, 0, 0}, {0, 0, 0}},
        {{0, 7, 0}, {0, 0, 0}, {0, -1, 0}},   {{1e-3, 0, 0}, {0, 1e3, 0}, {0, 0, 0}},
    };
    for (const auto& sample : samples) {
        Location3 a = sample[0], b = sample[1], c = sample[2];
        orthonormalizeFrame(a, b, c);
        EXPECT_NEAR(a.length(), 1, 1e-12);
        EXPECT_NEAR(b.length(), 1, 1e-12);
        EXPECT_NEAR(a.dot(b), 0, 1e-12);
        const Location3 axb = a.cross(b);
        expectNear3(axb, c.x, c.y, c.z);
        if (!sample[0].isZero()) // a non-zero first axis keeps its direction
            expectNear3(a, sample[0].unitVector().x, sample[0].unitVector().y, sample[0].unitVector().z);
    }

    Location3 a(1, 2, 3), b(-2, 0.5, 1), c(0, 0, 0);
    orthonormalizeFrame(a, b, c);
    EXPECT_NEAR(a.length(), 1, 1e-12);
    EXPECT_NEAR(b.length(), 1, 1e-12);
    EXPECT_NEAR(c.length(), 1, 1e-12);
    EXPECT_NEAR(a.dot(b), 0, 1e-12);
    EXPECT_NEAR(a.dot(c), 0, 1e-12);
    const Location3 axb = a.cross(b);
    expectNear3(axb, c.x, c.y, c.z);
    expectNear3(a, 1 / std::sqrt(14.0), 2 / std::sqrt(14.0), 3 / std::sqrt(14.0));
}

TEST(Location3StreamTest, DoublesRoundTripAndFloatFormWidens)
{
    memoryBufferIOStream stream;
    const Location3 p(0.1, -2, 1e300);
    p.write(stream);
    EXPECT_EQ(stream.getData().size(), 24u);
    stream.seek(0);
    Location3 back;
    back.read(stream);
    EXPECT_EQ(back, p);

    // The float form of old files: three 4-byte floats, never written.
    memoryBufferIOStream old(1413, baseIOStream::streamUpdate);
    old.writeValue(0.1f);
    old.writeValue(-2.5f);
    old.writeValue(3.0f);
    old.seek(0);
    location3f_v11 f;
    Location3& asBase = f;
    f.read(old);
    EXPECT_EQ(old.tell(), 12);
    EXPECT_EQ(asBase.x, 0.10000000149011612);
    EXPECT_EQ(asBase.y, -2.5);
    EXPECT_EQ(asBase.z, 3.0);
}

} // namespace
