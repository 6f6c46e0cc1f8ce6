#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "geometry/AngleX.h"
#include "geometry/Direction2D.h"
#include "geometry/Direction3.h"
#include "objectmodel/baseIOStream.h"
#include "utility/DiagnosticsCapture.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

void expectDirection(const Direction2D& d, double x, double y, double length, double tolerance = 1e-12)
{
    EXPECT_NEAR(d.x, x, tolerance);
    EXPECT_NEAR(d.y, y, tolerance);
    EXPECT_NEAR(d.length, length, tolerance);
}

void expectDirection3(const Direction3& d, double x, double y, double z, double length, bool normalized,
                      double tolerance = 1e-12)
{
    EXPECT_NEAR(d.x, x, tolerance);
    EXPECT_NEAR(d.y, y, tolerance);
    EXPECT_NEAR(d.z, z, tolerance);
    EXPECT_NEAR(d.length, length, tolerance);
    EXPECT_EQ(d.normalized, normalized);
}

// The represented vector of a Direction3.
void expectVector3(const Direction3& d, double x, double y, double z, double tolerance = 1e-12)
{
    EXPECT_NEAR(d.x * d.length, x, tolerance);
    EXPECT_NEAR(d.y * d.length, y, tolerance);
    EXPECT_NEAR(d.z * d.length, z, tolerance);
}

// A reading stream of the given version over bytes.
struct ReadStream
{
    ReadStream(int32_t version, const std::vector<unsigned char>& data) : stream(version, baseIOStream::streamRead)
    {
        stream.assign(data.data(), static_cast<uint32_t>(data.size()));
    }
    memoryBufferIOStream stream;
};

// ---- Direction2D construction and invariants ------------------------------------

TEST(Direction2DTest, ConstructionKeepsTheInvariants)
{
    expectDirection(Direction2D(), 0, 1, 0);
    expectDirection(Direction2D(Location(3, 4), Location(3, 4)), 0, 1, 0);
    expectDirection(Direction2D(Location(0, 0), Location(3, 4)), 0.6, 0.8, 5);
    expectDirection(Direction2D(Location(3, 4), Location(0, 0)), -0.6, -0.8, 5);
    expectDirection(Direction2D(-3.0, 0.0), -1, 0, 3);
    expectDirection(Direction2D(0.0, 0.0), 0, 1, 0);
    expectDirection(Direction2D(nan, 1.0), 0, 1, 0); // no NaN direction
    expectDirection(Direction2D(1, 0, -2), -1, 0, 2);
    expectDirection(Direction2D(0.6, 0.8, 7), 0.6, 0.8, 7);
    // fromPoints is the direction of a - b.
    expectDirection(Direction2D::fromPoints(Location(0, 0), Location(3, 4)), -0.6, -0.8, 5);
    // The raw copy keeps whatever it is given.
    Direction2D raw;
    raw.assignRaw(1, 0, -2);
    expectDirection(raw, 1, 0, -2);
}

TEST(Direction2DTest, SettersKeepOrSkipTheInvariantAsDocumented)
{
    Direction2D d(1, 0, 5);
    d.setLength(-3);
    expectDirection(d, -1, 0, 3);
    d.setLength(0);
    expectDirection(d, -1, 0, 0);

    // setAngle touches only the unit part, even a negative raw length.
    Direction2D raw;
    raw.assignRaw(1, 0, -4);
    raw.setAngle(pi / 2);
    expectDirection(raw, 0, 1, -4);
    // setAngleDegrees repairs it.
    raw.setAngleDegrees(-270); // 90 degrees
    expectDirection(raw, 0, -1, 4);
    Direction2D e(1, 0, 2);
    e.setAngleDegrees(720 + 180);
    expectDirection(e, -1, 0, 2);
}

TEST(Direction2DTest, AngleQueries)
{
    EXPECT_NEAR(Direction2D(0.0, -1.0).atan2(), -pi / 2, 1e-15);
    struct Case
    {
        double dx, dy, degrees;
    };
    const Case cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}, {1, 1e-18, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(Direction2D(c.dx, c.dy).angleDegrees(), c.degrees, 1e-12) << c.dx << "," << c.dy;
    const double a = Direction2D(1.0, -1e-18).angleDegrees();
    EXPECT_TRUE(a >= 0.0 && a < 360.0) << a;
}

TEST(Direction2DTest, CrossDotAndTangent)
{
    const Direction2D east(1.0, 0.0), north(0.0, 1.0), diagonal(1.0, 1.0);
    EXPECT_EQ(east.cross(north), 1.0);
    EXPECT_EQ(north.cross(east), -1.0);
    EXPECT_EQ(east.dot(north), 0.0);
    EXPECT_EQ(east.tanAngleTo(north), 0.0); // dot exactly 0
    EXPECT_NEAR(east.tanAngleTo(diagonal), 1.0, 1e-15);
    // Only the unit parts count.
    EXPECT_EQ(Direction2D(1, 0, 100).cross(Direction2D(0, 1, 0.01)), 1.0);
}

TEST(Direction2DTest, ParallelSameAndPerpendicular)
{
    const Direction2D east(1.0, 0.0), west(-1.0, 0.0), north(0.0, 1.0), south(0.0, -1.0);
    EXPECT_TRUE(east.isParallel(west, 1e-9));
    EXPECT_FALSE(east.isSameDirection(west, 1e-9));
    EXPECT_TRUE(east.isSameDirection(Direction2D(1.0, 1e-12), 1e-9));
    EXPECT_FALSE(east.isParallel(Direction2D(1.0, 1e-3), 1e-6));
    EXPECT_TRUE(east.isPerpendicular(north, 1e-9));
    EXPECT_TRUE(east.isPerpendicular(south, 1e-9));
    EXPECT_FALSE(east.isPerpendicular(west, 1e-9));
    EXPECT_FALSE(east.isPerpendicular(Direction2D(0.1, 1.0), 1e-3));
}

TEST(Direction2DTest, StandardAngleCodeOfTheBuiltInAngles)
{
    EXPECT_EQ(Direction2D(1.0, 0.0).standardAngleCode(), AngleX::findAngleCode(Direction2D(1.0, 0.0), 0.0001));
    EXPECT_NE(Direction2D(1.0, 0.0).standardAngleCode(), 0);
    EXPECT_EQ(Direction2D(1.0, 0.0).standardAngleCode(), -Direction2D(-1.0, 0.0).standardAngleCode());
    EXPECT_EQ(Direction2D(0.0, 1.0).standardAngleCode(), 2);
    EXPECT_EQ(Direction2D(std::cos(pi / 12), std::sin(pi / 12)).standardAngleCode(), 11); // 15 degrees
    EXPECT_EQ(Direction2D(1.0, 0.2).standardAngleCode(), 0);
}

TEST(Direction2DTest, ComponentAlongHasANonNegativeLength)
{
    const Direction2D east(1.0, 0.0);
    expectDirection(east.componentAlong(Direction2D(0.6, 0.8, 5)), 1, 0, 3);
    expectDirection(east.componentAlong(Direction2D(-0.6, 0.8, 5)), -1, 0, 3);
    // The length of this direction does not count.
    expectDirection(Direction2D(0, 1, 42).componentAlong(Direction2D(0.6, 0.8, 5)), 0, 1, 4);
}

// ---- Direction2D arithmetic --------------------------------------------------------

TEST(Direction2DTest, ScaledFollowsTheSignRules)
{
    struct Case
    {
        Direction2D d;
        double k;
        double x, y, length;
    };
    const Case cases[] = {
        {{1, 0, 5}, 2, 1, 0, 10},
        {{1, 0, 5}, 0, -1, 0, 0}, // a zero factor reverses the direction
        {{1, 0, 5}, -2, -1, 0, 10},
        {{0.6, 0.8, 5}, 0.5, 0.6, 0.8, 2.5},
        {{0, 1, 0}, 3, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const Direction2D r = c.d.scaled(c.k);
        expectDirection(r, c.x, c.y, c.length);
        EXPECT_FALSE(std::signbit(r.length) && r.length != 0.0);
    }
    // A negative stored length (a raw copy) still yields a non-negative one.
    Direction2D raw;
    raw.assignRaw(1, 0, -5);
    expectDirection(raw.scaled(2), -1, 0, 10);
    expectDirection(raw.scaled(-2), 1, 0, 10);
    expectDirection(Direction2D::times(-2, Direction2D(1, 0, 5)), -1, 0, 10);
    expectDirection(Direction2D(1, 0, 5).divided(-0.5), -1, 0, 10);
}

TEST(Direction2DTest, ScaleByReversesForFactorsNotAboveZero)
{
    Direction2D d(1, 0, 5);
    d.scaleBy(0);
    expectDirection(d, -1, 0, 0);
    Direction2D e(1, 0, 5);
    e.scaleBy(-2);
    expectDirection(e, -1, 0, 10);
    Direction2D f(0.6, 0.8, 5);
    f.scaleBy(3);
    expectDirection(f, 0.6, 0.8, 15);
    Direction2D g(1, 0, 5);
    g.scaleBy(nan);
    EXPECT_EQ(g.x, -1.0);
    EXPECT_TRUE(std::isnan(g.length));
}

TEST(Direction2DTest, ReversedKeepsTheLength)
{
    expectDirection(Direction2D(0.6, 0.8, 5).reversed(), -0.6, -0.8, 5);
    Direction2D raw;
    raw.assignRaw(0.6, 0.8, -5);
    expectDirection(raw.reversed(), 0.6, 0.8, 5);
}

TEST(Direction2DTest, SumAndDifferenceAreVectorOperations)
{
    const Direction2D a(1, 0, 3), b(0, 1, 4);
    expectDirection(Direction2D::sum(a, b), 0.6, 0.8, 5);
    expectDirection(Direction2D::difference(a, b), 0.6, -0.8, 5);
    expectDirection(Direction2D::difference(a, a), 0, 1, 0); // the zero vector
    expectDirection(Direction2D::sum(a, a.reversed()), 0, 1, 0);
}

TEST(Direction2DTest, RotateAndReflectChangeOnlyTheUnitPart)
{
    Direction2D d(1, 0, 7);
    d.rotate(pi / 2);
    expectDirection(d, 0, 1, 7);
    d.rotateDegrees(-45);
    expectDirection(d, std::sqrt(0.5), std::sqrt(0.5), 7);
    Direction2D raw;
    raw.assignRaw(1, 0, -1);
    raw.rotateDegrees(180);
    expectDirection(raw, -1, 0, -1); // the negative raw length stays

    Direction2D r(0.6, 0.8, 5);
    r.reflectAbout(Direction2D(1.0, 0.0));
    expectDirection(r, 0.6, -0.8, 5);
    Direction2D s(1, 0, 2);
    s.reflectAbout(Direction2D(1.0, 1.0));
    expectDirection(s, 0, 1, 2);
}

// ---- Direction2D stream form ---------------------------------------------------------

TEST(Direction2DStreamTest, ReadAtEachVersionCut)
{
    struct Case
    {
        int32_t version;
        int64_t consumed;
    };
    const Case cases[] = {{299, 30}, {300, 26}, {915, 26}, {916, 24}, {1537, 24}};
    for (const Case& c : cases) {
        memoryBufferIOStream writer(c.version, baseIOStream::streamWrite);
        if (c.version < 300)
            writer.writeValue(int32_t(-1));
        writer.writeValue(0.6);
        writer.writeValue(0.8);
        writer.writeValue(5.0);
        if (c.version < 916)
            writer.writeValue(int16_t(0x1234));
        writer.writeValue(123.0); // the next value, not read
        ReadStream in(c.version, writer.getData());
        Direction2D d;
        d.read(in.stream);
        expectDirection(d, 0.6, 0.8, 5, 0);
        EXPECT_EQ(in.stream.tell(), c.consumed) << c.version;
    }
}

TEST(Direction2DStreamTest, NaNLengthReadsAsOneWithATraceAndNegativeIsRepaired)
{
    qvtest::DiagnosticsCapture capture;
    memoryBufferIOStream stream;
    writeThreeDoubles(stream, 1.0, 0.0, nan);
    writeThreeDoubles(stream, 0.6, 0.8, -3.0);
    stream.seek(0);
    Direction2D d;
    d.read(stream);
    expectDirection(d, 1, 0, 1);
    EXPECT_EQ(capture.traces("Direction2D"), 1u);
    d.read(stream);
    expectDirection(d, -0.6, -0.8, 3);
    EXPECT_EQ(capture.traces("Direction2D"), 1u);
}

TEST(Direction2DStreamTest, WriteIsThreeDoublesAndRoundTripsBitForBit)
{
    memoryBufferIOStream stream;
    const Direction2D d(0.1, std::sqrt(1 - 0.01), 1e-300);
    d.write(stream);
    ASSERT_EQ(stream.getData().size(), 24u);
    stream.seek(0);
    Direction2D back;
    back.read(stream);
    EXPECT_EQ(back, d);
}

TEST(Direction2DStreamTest, ShortDataThrows)
{
    const std::vector<unsigned char> data(25, 0);
    ReadStream in(915, data); // needs 26 bytes
    Direction2D d;
    EXPECT_THROW(d.read(in.stream), baseIOStream::exception);
}

// ---- Direction3 ------------------------------------------------------------------

TEST(Direction3Test, NormalizeMovesTheMagnitudeIntoTheLength)
{
    Direction3 d(3, 0, 4, 2, false);
    d.normalize();
    expectDirection3(d, 0.6, 0, 0.8, 10, true);

    Direction3 zero(0, 0, 0, 2, false);
    zero.normalize();
    expectDirection3(zero, 0, 0, 0, 0, false); // flag unchanged
    Direction3 zeroFlagged(0, 0, 0, 2, true);
    zeroFlagged.normalize();
    expectDirection3(zeroFlagged, 0, 0, 0, 0, true);

    Direction3 noLength(3, 0, 4, 0, false);
    noLength.normalize();
    expectDirection3(noLength, 3, 0, 4, 0, false); // nothing changes
}

TEST(Direction3Test, UnitNormalizesTheOperandButGetUnitDoesNot)
{
    Direction3 d(3, 0, 4, 1, false);
    const Direction3 u = d.unit();
    expectDirection3(d, 0.6, 0, 0.8, 5, true);
    expectDirection3(u, 0.6, 0, 0.8, 1, true);

    const Direction3 e(3, 0, 4, 1, false);
    const Direction3 v = e.getUnit();
    expectDirection3(e, 3, 0, 4, 1, false);
    expectDirection3(v, 0.6, 0, 0.8, 1, true);

    // An already normalized value is taken as it is.
    Direction3 n(1, 0, 0, 9, true);
    expectDirection3(n.unit(), 1, 0, 0, 1, true);
    expectDirection3(n, 1, 0, 0, 9, true);
}

TEST(Direction3Test, SetLengthNormalizesFirst)
{
    Direction3 d(0, 0, 2, 1, false);
    d.setLength(7);
    expectDirection3(d, 0, 0, 1, 7, true);
    d.setLength(-1);
    expectDirection3(d, 0, 0, 1, -1, true); // stored as given
}

TEST(Direction3Test, ScaledSetsTheFlagAndReversesForNonPositiveFactors)
{
    const Direction3 u(0, 1, 0, 1, true);
    expectDirection3(u.scaled(3), 0, 1, 0, 3, true);
    expectDirection3(u.scaled(-3), 0, -1, 0, 3, true);
    expectDirection3(u.scaled(0), 0, -1, 0, 0, true);
}

TEST(Direction3Test, FromPointsFromVectorReversedAndNegateAll)
{
    expectDirection3(Direction3::fromPoints({1, 1, 1}, {4, 5, 1}), 3, 4, 0, 1, false);
    expectDirection3(Direction3::fromLocation3({3, 4, 0}), 0.6, 0.8, 0, 5, true);
    expectDirection3(Direction3(3, 4, 0, 2, false).reversed(), -0.6, -0.8, 0, 10, true);

    Direction3 d(0.6, 0.8, 0, 5, true);
    d.negateAll();
    expectDirection3(d, -0.6, -0.8, 0, -5, true);
    expectVector3(d, 3, 4, 0);
}

TEST(Direction3Test, DotUnitAndDistanceAlongNormalizeTheirOperandsInPlace)
{
    Direction3 a(2, 0, 0, 1, false);
    Direction3 b(3, 3, 0, 1, false);
    EXPECT_NEAR(a.dotUnit(b), std::sqrt(0.5), 1e-15);
    // Both operands were normalized in place; callers read them afterwards.
    expectDirection3(a, 1, 0, 0, 2, true);
    expectDirection3(b, std::sqrt(0.5), std::sqrt(0.5), 0, std::sqrt(18.0), true);

    Direction3 up(0, 0, 5, 1, false);
    EXPECT_DOUBLE_EQ(up.distanceAlong({1, 1, 1}, {7, 7, 4}), 3.0);
    expectDirection3(up, 0, 0, 1, 5, true);
}

TEST(Direction3Test, SumAndDifferenceOfRepresentedVectors)
{
    const Direction3 a(1, 0, 0, 2, true);
    const Direction3 b(0, 3, 0, 1, false);
    expectDirection3(Direction3::sum(a, b), 2, 3, 0, 1, false);
    expectDirection3(Direction3::difference(a, b), 2, -3, 0, 1, false);
}

TEST(Direction3Test, PerpendicularComponentAndPerpendicularTo)
{
    Direction3 axis(0, 0, 4, 1, false);
    const Direction3 p = axis.perpendicularComponent({3, 4, 9}, {1, 1, 1});
    expectDirection3(p, 2, 3, 0, 1, false);
    expectDirection3(axis, 0, 0, 1, 4, true); // normalized in place

    const Direction3 v(1, 2, 3, 2, false); // the vector (2, 4, 6)
    Direction3 other(0, 3, 0, 1, false);
    const Direction3 r = v.perpendicularTo(other);
    expectVector3(r, 2, 0, 6);
    EXPECT_FALSE(r.normalized);
    expectDirection3(other, 0, 1, 0, 3, true); // normalized in place
}

TEST(Direction3Test, CrossOfStoredComponents)
{
    const Direction3 x(2, 0, 0, 3, false);
    const Direction3 y(0, 1, 0, 5, true);
    expectDirection3(x.cross(y), 0, 0, 1, 2 * 5 * 3, true);
    expectDirection3(y.cross(x), 0, 0, -1, 30, true);
    expectDirection3(x.cross(Direction3(-4, 0, 0, 1, false)), 0, 0, 0, 0, true);
}

TEST(Direction3Test, RotateAboutAnAxis)
{
    const Direction3 v(1, 0, 0, 2, true); // (2, 0, 0)
    const Direction3 r = v.rotate(Direction3(0, 0, 3, 1, false), pi / 2);
    expectVector3(r, 0, 2, 0);
    EXPECT_FALSE(r.normalized);
    const Direction3 s = Direction3(1, 0, 1, 1, false).rotate(Direction3(0, 0, 1, 1, true), pi);
    expectVector3(s, -1, 0, 1);
}

TEST(Direction3Test, ToDirection2DCases)
{
    expectDirection(Direction3(0.6, 0.8, 0.000001, 10, true).toDirection2D(), 0.6, 0.8, 10);
    expectDirection(Direction3(0.001, 0.001, 1, 1, false).toDirection2D(), 0, 1, 0);
    expectDirection(Direction3(3, 4, 12, 2, false).toDirection2D(), 0.6, 0.8, 10);
    // A negated value gives a positive length with the direction reversed.
    expectDirection(Direction3(0.6, 0.8, 0, -10, true).toDirection2D(), -0.6, -0.8, 10);
    // A normalized flat value keeps its unit part without renormalizing.
    expectDirection(Direction3(2, 0, 0, 1, true).toDirection2D(), 2, 0, 1);
}

TEST(Direction3Test, FromPlanAndRise)
{
    const Direction3 slope = Direction3::fromPlanAndRise(Direction2D(1, 0, 10), 5);
    expectVector3(slope, 10, 0, 5);
    EXPECT_FALSE(slope.normalized);
    expectDirection3(Direction3::fromPlanAndRise(Direction2D(0, 0, 0), -2), 0, 0, -1, 2, true);
    expectDirection3(Direction3::fromPlanAndRise(Direction2D(0, 1, 0), 3), 0, 0, 1, 3, true);
    expectDirection3(Direction3::fromPlanAndRise(Direction2D(0.6, 0.8, 4), 1e-7), 0.6, 0.8, 0, 4, true);
}

TEST(Direction3StreamTest, ReadAtEachVersionCut)
{
    struct Case
    {
        int32_t version;
        int64_t consumed;
    };
    const Case cases[] = {{299, 21}, {300, 17}, {1413, 17}, {1414, 33}, {1537, 33}};
    for (const Case& c : cases) {
        memoryBufferIOStream writer(c.version, baseIOStream::streamWrite);
        if (c.version > 1413) {
            writer.writeValue(0.1).writeValue(0.0).writeValue(-1.0).writeValue(2.5);
        } else {
            if (c.version < 300)
                writer.writeValue(int32_t(0));
            writer.writeValue(0.1f).writeValue(0.0f).writeValue(-1.0f).writeValue(2.5f);
        }
        writer.writeValue(uint8_t(1));
        writer.writeValue(uint8_t(0xEE)); // the next value, not read
        ReadStream in(c.version, writer.getData());
        Direction3 d;
        d.read(in.stream);
        EXPECT_EQ(in.stream.tell(), c.consumed) << c.version;
        EXPECT_EQ(d.x, c.version > 1413 ? 0.1 : 0.10000000149011612) << c.version;
        EXPECT_EQ(d.z, -1.0);
        EXPECT_EQ(d.length, 2.5);
        EXPECT_TRUE(d.normalized);
    }
}

TEST(Direction3StreamTest, WriteIsTheCurrentFormAndRoundTrips)
{
    memoryBufferIOStream stream;
    const Direction3 d(0.1, 0.2, 0.3, 4.5, false);
    d.write(stream);
    EXPECT_EQ(stream.getData().size(), 33u);
    stream.seek(0);
    Direction3 back(9, 9, 9, 9, true);
    back.read(stream);
    EXPECT_EQ(back, d);
}

} // namespace
