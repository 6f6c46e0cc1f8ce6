#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include <gp_GTrsf.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <gp_XYZ.hxx>

#include "error/MessagingSystem.h"
#include "geometry/Segment3D.h"
#include "geometry/transform3.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace {

constexpr double pi = std::numbers::pi;

class MessageWatch
{
public:
    MessageWatch() : mMode(modeLogOnly), mStart(MessagingSystem::instance().history().size()) {}
    int count(int32_t code) const
    {
        int n = 0;
        const auto& history = MessagingSystem::instance().history();
        for (size_t i = mStart; i < history.size(); ++i)
            n += history[i].mCode == code ? 1 : 0;
        return n;
    }

private:
    ScopedMessageMode mMode;
    size_t mStart;
};

void expectNear(const Location3& actual, const Location3& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectMatrixNear(const transform3& actual, const transform3& expected, double tolerance = 1e-12)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "entry " << i << j;
}

transform3 fromRows(std::initializer_list<double> values)
{
    double entries[16];
    int i = 0;
    for (double v : values)
        entries[i++] = v;
    transform3 t;
    t.setMatrix(entries);
    return t;
}

// An arbitrary invertible affine matrix with a rotation, a non-uniform
// scale and a translation.
transform3 generalMatrix()
{
    transform3 t = transform3::multiply(transform3::makeAxisRotation({1, 2, 3}, 0.7),
                                        transform3::makeScale({2, 0.5, 3}));
    t = transform3::multiply(transform3::makeTranslation({4, -5, 6}), t);
    return t;
}

} // namespace

TEST(Transform3, RotationBuilders)
{
    struct Case
    {
        const char* name;
        transform3 t;
        Location3 in, out;
    };
    const Case cases[] = {
        {"z by pi/2", transform3::makeRotationZ(pi / 2), {1, 0, 0}, {0, 1, 0}},
        {"x by pi/2", transform3::makeRotationX(pi / 2), {0, 1, 0}, {0, 0, 1}},
        {"y by pi/2", transform3::makeRotationY(pi / 2), {0, 0, 1}, {1, 0, 0}},
        {"axis (0, 0, 2) by pi/2", transform3::makeAxisRotation({0, 0, 2}, pi / 2), {1, 0, 0}, {0, 1, 0}},
        {"axis (1, 1, 1) by 2pi/3", transform3::makeAxisRotation({1, 1, 1}, 2 * pi / 3), {1, 0, 0}, {0, 1, 0}},
        {"zero axis", transform3::makeAxisRotation({0, 0, 0}, 1.0), {1, 2, 3}, {1, 2, 3}},
        {"about a point", transform3::makeRotation({1, 1, 0}, {0, 0, 1}, pi), {2, 1, 0}, {0, 1, 0}},
        {"about a point, angle 0", transform3::makeRotation({1, 1, 0}, {0, 0, 1}, 0), {2, 1, 0}, {2, 1, 0}},
        {"about a point, zero axis", transform3::makeRotation({1, 1, 0}, {0, 0, 0}, 1), {2, 1, 0}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.t.transformPoint(c.in), c.out);
    }
    expectMatrixNear(transform3::makeAxisRotation({0, 0, 2}, pi / 2), transform3::makeRotationZ(pi / 2));
    expectMatrixNear(transform3::makeAxisRotation({3, 0, 0}, 0.4), transform3::makeRotationX(0.4));
    expectMatrixNear(transform3::makeAxisRotation({0, 5, 0}, -1.1), transform3::makeRotationY(-1.1));
}

TEST(Transform3, RotationBetween)
{
    struct Case
    {
        const char* name;
        Location3 from, to;
    };
    const Case cases[] = {
        {"general", {1, 0, 0}, {0, 3, 4}},
        {"opposite", {0, 0, 2}, {0, 0, -5}},
        {"opposite along x", {1, 0, 0}, {-1, 0, 0}},
        {"equal", {1, 2, 3}, {2, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const transform3 r = transform3::makeRotationBetween(c.from, c.to);
        expectNear(r.transformVector(c.from.unitVector()), c.to.unitVector());
        // A rotation: lengths are kept.
        EXPECT_NEAR(r.transformVector({0.3, -2, 1}).length(), Location3(0.3, -2, 1).length(), 1e-12);
    }
    EXPECT_EQ(transform3::makeRotationBetween({1, 2, 3}, {1, 2, 3}), transform3());

    // Opposite vectors turn by pi about an axis perpendicular to both.
    const transform3 half = transform3::makeRotationBetween({0, 0, 1}, {0, 0, -1});
    EXPECT_NEAR(half.m[0][0] + half.m[1][1] + half.m[2][2], -1.0, 1e-12); // trace of a turn by pi
}

TEST(Transform3, PerpendicularUnit)
{
    const Location3 general = perpendicularUnit({1, 0, 0}, {0, 1, 0});
    expectNear(general, {0, 0, 1});
    for (const auto& [a, b] : {std::pair<Location3, Location3>{{0, 0, 3}, {0, 0, -1}}, {{2, 0, 0}, {1, 0, 0}}}) {
        const Location3 p = perpendicularUnit(a, b);
        EXPECT_NEAR(p.length(), 1.0, 1e-12);
        EXPECT_NEAR(p.dot(a), 0.0, 1e-12);
        EXPECT_NEAR(p.dot(b), 0.0, 1e-12);
    }
}

TEST(Transform3, RotationInPlane)
{
    transform3 t;
    t.makeRotationInPlane({0, 0, 1}, {1, 0, 5}, {0, 1, -3});
    expectNear(t.transformVector({1, 0, 0}), {0, 1, 0});
    expectNear(t.transformVector({0, 0, 1}), {0, 0, 1});

    transform3 opposite;
    opposite.makeRotationInPlane({0, 0, 1}, {1, 0, 0}, {-2, 0, 1});
    expectNear(opposite.transformVector({1, 0, 0}), {-1, 0, 0});
    expectNear(opposite.transformVector({0, 0, 1}), {0, 0, 1});

    // Projections that already agree leave the caller's transform as it was.
    transform3 kept = transform3::makeTranslation({1, 2, 3});
    kept.makeRotationInPlane({0, 0, 1}, {1, 1, 0}, {2, 2, 7});
    EXPECT_EQ(kept, transform3::makeTranslation({1, 2, 3}));
}

TEST(Transform3, FrameAlignment)
{
    const Edge3D frame1({0, 0, 1}, {0, 0, 0});
    const Edge3D frame2({2, 0, 0}, {5, 5, 5});
    const transform3 t = transform3::makeFrameAlignment(frame1, {1, 0, 0}, frame2, {0, 3, 0});
    expectNear(t.transformPoint({0, 0, 0}), {5, 5, 5});
    expectNear(t.transformVector({0, 0, 1}), {1, 0, 0});
    expectNear(t.transformVector({1, 0, 0}), {0, 1, 0});
}

TEST(Transform3, LookAt)
{
    const transform3 t = transform3::makeLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    expectNear(t.transformPoint({0, 0, 0}), {0, 0, -10});
    expectNear(t.transformPoint({0, 0, 10}), {0, 0, 0});
    expectNear(t.transformPoint({0, 1, 0}), {0, 1, -10});
    expectNear(t.transformPoint({1, 0, 0}), {1, 0, -10});

    const transform3 side = transform3::makeLookAt({5, 0, 0}, {0, 0, 0}, {0, 0, 1});
    expectNear(side.transformPoint({0, 0, 0}), {0, 0, -5});
    expectNear(side.transformPoint({5, 0, 1}), {0, 1, 0});

    // Degenerate input still gives a finite viewing matrix.
    const transform3 same = transform3::makeLookAt({1, 2, 3}, {1, 2, 3}, {0, 0, 1});
    expectNear(same.transformPoint({1, 2, 3}), {0, 0, 0});
    const transform3 upAlongSight = transform3::makeLookAt({0, 0, 10}, {0, 0, 0}, {0, 0, 1});
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_TRUE(std::isfinite(upAlongSight.m[i][j]));
    expectNear(upAlongSight.transformPoint({0, 0, 0}), {0, 0, -10});
}

TEST(Transform3, Ortho)
{
    const DoubleRect rect(-2, 1, 2, -1);
    const transform3 t = transform3::makeOrtho(rect, 1, 3);
    expectNear(t.transformPoint({-2, -1, -1}), {-1, -1, -1});
    expectNear(t.transformPoint({2, 1, -3}), {1, 1, 1});
    expectNear(t.transformPoint({0, 0, -2}), {0, 0, 0});

    EXPECT_EQ(transform3::makeOrtho(rect, 3, 3), transform3());
    EXPECT_EQ(transform3::makeOrtho(rect, 3, 1), transform3());
    EXPECT_EQ(transform3::makeOrtho(DoubleRect(1, 1, 1, -1), 1, 3), transform3());
    EXPECT_EQ(transform3::makeOrtho(DoubleRect(-1, 1, 1, 1), 1, 3), transform3());
}

TEST(Transform3, Perspective)
{
    const DoubleRect rect(-2, 1, 2, -1);
    const transform3 t = transform3::makePerspective(rect, 1, 10);
    // The near rectangle fills the normalised square at depth -1, the far
    // plane lies at +1.
    expectNear(t.transformPoint({-2, -1, -1}), {-1, -1, -1});
    expectNear(t.transformPoint({2, 1, -1}), {1, 1, -1});
    expectNear(t.transformPoint({20, 10, -10}), {1, 1, 1});
    // Points in the eye plane have W = 0 and map to the origin.
    expectNear(t.transformPoint({3, 3, 0}), {0, 0, 0});

    EXPECT_NE(transform3::makePerspective(rect, 10, 1), transform3());
    EXPECT_EQ(transform3::makePerspective(rect, 2, 2), transform3());
    EXPECT_EQ(transform3::makePerspective(DoubleRect(1, 1, 1, -1), 1, 3), transform3());
}

TEST(Transform3, InvertByGaussJordan)
{
    struct Case
    {
        const char* name;
        transform3 t;
    };
    transform3 scaled = generalMatrix();
    scaled.scale(2, 4, 0.5);
    const Case cases[] = {
        {"translation", transform3::makeTranslation({1, -2, 3})},
        {"general affine", generalMatrix()},
        {"scaled fields", scaled},
        // Zeros on the diagonal need row swaps.
        {"permutation", fromRows({0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1})},
        {"perspective", transform3::makePerspective(DoubleRect(-2, 1, 2, -1), 1, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform3 inverse = c.t;
        ASSERT_TRUE(inverse.invert());
        expectMatrixNear(transform3::multiply(inverse, c.t), transform3(), 1e-12);
        expectMatrixNear(transform3::multiply(c.t, inverse), transform3(), 1e-12);
        EXPECT_DOUBLE_EQ(inverse.xscale, 1.0 / c.t.xscale);
        EXPECT_DOUBLE_EQ(inverse.yscale, 1.0 / c.t.yscale);
        EXPECT_DOUBLE_EQ(inverse.zscale, 1.0 / c.t.zscale);
    }
    transform3 translation = transform3::makeTranslation({1, -2, 3});
    ASSERT_TRUE(translation.invert());
    EXPECT_EQ(translation, transform3::makeTranslation({-1, 2, -3}));
}

TEST(Transform3, InvertOfASingularMatrixFailsAndLeavesItUnchanged)
{
    const transform3 singular[] = {
        fromRows({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1}), // zero column
        transform3::makeScale({1, 0, 1}),
        fromRows({1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1}), // dependent rows
        fromRows({1e-17, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), // pivot below 2^-52
        fromRows({std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
    };
    for (const transform3& t : singular) {
        transform3 copy = t;
        EXPECT_FALSE(copy.invert());
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_TRUE(copy.m[i][j] == t.m[i][j] || (std::isnan(copy.m[i][j]) && std::isnan(t.m[i][j])));
        bool ok = true;
        transform3::inverse(t, &ok);
        EXPECT_FALSE(ok);
    }
    bool ok = false;
    transform3::inverse(generalMatrix(), &ok);
    EXPECT_TRUE(ok);
}

TEST(Transform3, MultiplyAppliesTheRightOperandFirst)
{
    transform3 a = transform3::makeRotationZ(0.3);
    a.scale(2, 3, 4);
    const transform3 b = generalMatrix();
    const transform3 ab = transform3::multiply(a, b);
    for (const Location3& p : {Location3(0, 0, 0), Location3(1, -2, 3)})
        expectNear(ab.transformPoint(p), a.transformPoint(b.transformPoint(p)), 1e-12);
    EXPECT_EQ(ab.xscale, 2.0);
    EXPECT_EQ(ab.yscale, 3.0);
    EXPECT_EQ(ab.zscale, 4.0);
}

TEST(Transform3, ApplyingPointsVectorsEdgesAndPlanes)
{
    const transform3 t = generalMatrix();
    const Location3 p(1, 2, 3);
    const Location3 v(-1, 0.5, 2);
    expectNear(t.transformVector(v), t.transformPoint(v) - t.transformPoint({0, 0, 0}));
    const Edge3D mapped = t.transformEdge(Edge3D(v, p));
    expectNear(mapped.start, t.transformPoint(p));
    expectNear(mapped.delta, t.transformVector(v));

    // The mapped normal stays normal to every mapped in-plane vector.
    const Location3 normal(1, 1, 0);
    Location3 normalOut;
    Location3 pointOut;
    t.transformPlane(normal, p, normalOut, pointOut);
    expectNear(pointOut, t.transformPoint(p));
    for (const Location3& inPlane : {Location3(1, -1, 0), Location3(0, 0, 1)})
        EXPECT_NEAR(normalOut.dot(t.transformVector(inPlane)), 0.0, 1e-12);

    // A map that flattens z still gives the plane z = 0 its normal.
    const transform3 flatten = transform3::makeScale({2, 3, 0});
    flatten.transformPlane({0, 0, 1}, {0, 0, 0}, normalOut, pointOut);
    EXPECT_EQ(normalOut.x, 0.0);
    EXPECT_EQ(normalOut.y, 0.0);
    EXPECT_GT(normalOut.z, 0.0);
}

TEST(Transform3, InPlaceChanges)
{
    transform3 t = transform3::makeTranslation({1, 2, 3});
    t.scale(2, 3, 4);
    expectNear(t.transformPoint({1, 1, 1}), {4, 9, 16});
    EXPECT_EQ(t.xscale, 2.0);
    EXPECT_EQ(t.zscale, 4.0);

    transform3 r = transform3::makeTranslation({1, 0, 0});
    EXPECT_EQ(r.rotateAbout(2, pi / 2), 0);
    expectNear(r.transformPoint({0, 0, 0}), {0, 1, 0});
    EXPECT_EQ(r.rotateAboutDegrees(0, 90), 0);
    expectNear(r.transformPoint({0, 0, 0}), {0, 0, 1});
    const transform3 before = r;
    EXPECT_NE(r.rotateAbout(3, 1.0), 0);
    EXPECT_EQ(r, before);

    transform3 transposed = generalMatrix();
    transposed.transpose();
    EXPECT_EQ(transposed.m[0][3], generalMatrix().m[3][0]);
    EXPECT_EQ(transposed.m[3][0], generalMatrix().m[0][3]);
    EXPECT_EQ(transform3::transposed(generalMatrix()), transposed);
}

TEST(Transform3, ConversionToAndFrom2D)
{
    transform t2;
    t2.applyOperation(transform::rotateOperation, std::cos(0.4), std::sin(0.4));
    t2.applyOperation(transform::scaleOperation, 2, -3);
    t2.applyOperation(transform::translateOperation, 5, 6);
    const transform3 t3(t2);
    EXPECT_EQ(t3.toTransform(), t2);
    EXPECT_EQ(t3.zscale, 1.0);
    const Location mapped = t2.apply({1, 2});
    expectNear(t3.transformPoint({1, 2, 7}), {mapped.x, mapped.y, 7});
    EXPECT_EQ(t3.getTranslation(), Location3(5, 6, 0));
}

TEST(Transform3, IsNearlyEqual)
{
    const transform3 a = generalMatrix();
    transform3 b = a;
    b.m[1][2] *= 1.0 + 50 * DBL_EPSILON;
    EXPECT_TRUE(a.isNearlyEqual(b));
    b.m[1][2] *= 1.0 + 1e-9;
    EXPECT_FALSE(a.isNearlyEqual(b));
    transform3 c = a;
    c.zscale = 2.0;
    EXPECT_FALSE(a.isNearlyEqual(c));
}

TEST(Transform3, ToGpTrsf)
{
    struct Case
    {
        const char* name;
        transform3 t;
        bool fits;
    };
    const transform3 rigid = transform3::multiply(transform3::makeTranslation({1, 2, 3}),
                                                  transform3::makeAxisRotation({1, -1, 2}, 0.9));
    transform3 uniform = rigid;
    uniform.scale(2, 2, 2);
    const Case cases[] = {
        {"identity", transform3(), true},
        {"rigid", rigid, true},
        {"uniform scale", uniform, true},
        {"mirror", transform3::makeScale({-1, 1, 1}), true},
        {"non-uniform scale", transform3::makeScale({1, 2, 1}), false},
        {"singular", transform3::makeScale({1, 0, 1}), false},
        {"perspective", transform3::makePerspective(DoubleRect(-1, 1, 1, -1), 1, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gp_Trsf trsf;
        trsf.SetTranslation(gp_Vec(9, 9, 9));
        ASSERT_EQ(c.t.toGpTrsf(trsf), c.fits);
        if (c.fits) {
            for (const Location3& p : {Location3(0, 0, 0), Location3(1, -2, 0.5)}) {
                const gp_Pnt q = gp_Pnt(p.x, p.y, p.z).Transformed(trsf);
                expectNear({q.X(), q.Y(), q.Z()}, c.t.transformPoint(p), 1e-9);
            }
        } else {
            // The target is left as it was.
            EXPECT_EQ(trsf.TranslationPart().X(), 9.0);
        }
    }
}

TEST(Transform3, ToGpGTrsfTakesNonUniformScales)
{
    transform3 t = transform3::makeScale({1, 2, 3});
    t = transform3::multiply(transform3::makeTranslation({1, 0, -1}), t);
    gp_GTrsf general;
    ASSERT_TRUE(t.toGpGTrsf(general));
    gp_XYZ p(1, 1, 1);
    general.Transforms(p);
    expectNear({p.X(), p.Y(), p.Z()}, {2, 2, 2});
    EXPECT_FALSE(transform3::makePerspective(DoubleRect(-1, 1, 1, -1), 1, 10).toGpGTrsf(general));
}

TEST(Transform3, StreamRoundTripAtTheCurrentVersion)
{
    transform3 t = generalMatrix();
    t.scale(2, 3, 4);
    memoryBufferIOStream stream(baseIOStream::currentVersion);
    t.write(stream);
    EXPECT_EQ(stream.size(), 152);
    stream.seek(0);
    transform3 back;
    back.read(stream);
    EXPECT_EQ(back, t);
    EXPECT_EQ(stream.tell(), 152);
}

TEST(Transform3, StreamReadByVersion)
{
    struct Case
    {
        int32_t version;
        bool floats;
        int64_t consumed;
    };
    const Case cases[] = {
        {299, true, 64 + 16 + 12 + 2},
        {899, true, 78},
        {900, false, 128 + 24 + 2},
        {1261, false, 154},
        {1262, false, 152},
        {baseIOStream::currentVersion, false, 152},
    };
    const transform3 expected = fromRows({0.5, 0, 0, 1.25, 0, 2, 0, -3, 0, 0, 4, 8, 0, 0, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        memoryBufferIOStream stream(baseIOStream::currentVersion);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                c.floats ? stream.write4(static_cast<float>(expected.m[i][j])) : stream.write8(expected.m[i][j]);
        if (c.version < 300)
            stream.writeBytes("sixteen  bytes!!", 16);
        for (double s : {2.0, 0.25, -1.0})
            c.floats ? stream.write4(static_cast<float>(s)) : stream.write8(s);
        if (c.version < 1262)
            stream.write2(int16_t{77});
        stream.write8(123.0); // the next value of the enclosing record
        stream.setVersion(c.version);
        stream.seek(0);
        transform3 t;
        t.read(stream);
        EXPECT_EQ(stream.tell(), c.consumed);
        expectMatrixNear(t, expected, 0.0);
        EXPECT_EQ(t.xscale, 2.0);
        EXPECT_EQ(t.yscale, 0.25);
        EXPECT_EQ(t.zscale, -1.0);
    }
}

TEST(Transform3, StreamWithNaNIsResetAndReported)
{
    MessageWatch watch;
    memoryBufferIOStream stream(baseIOStream::currentVersion);
    for (int i = 0; i < 19; ++i)
        stream.write8(i == 17 ? std::numeric_limits<double>::quiet_NaN() : 1.0);
    stream.seek(0);
    transform3 t = generalMatrix();
    t.read(stream);
    EXPECT_EQ(t, transform3());
    EXPECT_EQ(stream.tell(), 152);
    EXPECT_EQ(watch.count(272011607), 1);
}

TEST(Transform3, TypeId)
{
    EXPECT_EQ(transform3().which(), 82);
}

// ---- as a persistent object -----------------------------------------------------------


TEST(Transform3Object, TravelsAsAnObjectRecordOfType82)
{
    transform3 original = transform3::makeTranslation(Location3(1.5, -2.0, 3.25));
    original.scale(2.0, 3.0, 4.0);
    memoryBufferIOStream stream;
    writeObject(original, stream, true);
    stream.seek(0);
    std::unique_ptr<transform3> read(readObjectAs<transform3>(stream, true));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == original);
    EXPECT_EQ(read->which(), 82);
    EXPECT_EQ(stream.tell(), stream.size());

    // Copies keep the matrix; the object part carries nothing.
    const lobject& asObject = original;
    EXPECT_EQ(asObject.which(), 82);
    transform3 assigned;
    assigned = original;
    EXPECT_TRUE(assigned == original);
}
