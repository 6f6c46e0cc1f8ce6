#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "error/MessagingSystem.h"
#include "geometry/transform.h"
#include "objectmodel/baseIOStream.h"

namespace {

constexpr double pi = std::numbers::pi;

// Counts the messages the messaging system handled while the scope lives
// (log-only mode, so nothing is shown).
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
    bool sawText(const std::string& text) const
    {
        const auto& history = MessagingSystem::instance().history();
        for (size_t i = mStart; i < history.size(); ++i)
            if (history[i].mText.find(text) != std::string::npos)
                return true;
        return false;
    }
    size_t total() const { return MessagingSystem::instance().history().size() - mStart; }

private:
    ScopedMessageMode mMode;
    size_t mStart;
};

void expectPointNear(const Location& actual, double x, double y, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

transform translated(double dx, double dy)
{
    transform t;
    t.applyOperation(transform::translateOperation, dx, dy);
    return t;
}

transform rotated(double angle)
{
    transform t;
    t.applyOperation(transform::rotateOperation, std::cos(angle), std::sin(angle));
    return t;
}

transform fromEntries(double a, double b, double c, double d, double e, double f)
{
    transform t;
    t.m[0][0] = a;
    t.m[0][1] = b;
    t.m[0][2] = c;
    t.m[1][0] = d;
    t.m[1][1] = e;
    t.m[1][2] = f;
    return t;
}

} // namespace

TEST(Transform2D, IdentityAndOperations)
{
    const transform identity;
    expectPointNear(identity.apply({3, -4}), 3, -4, 0);
    EXPECT_EQ(identity.getXScale(), 1.0);
    EXPECT_EQ(identity.getYScale(), 1.0);
    EXPECT_EQ(identity.m[2][2], 1.0);

    struct Case
    {
        const char* name;
        int16_t kind;
        double a, b;
        Location expected; // image of (2, 3)
        double xscale, yscale;
    };
    const Case cases[] = {
        {"translate", transform::translateOperation, 5, -1, {7, 2}, 1, 1},
        {"scale uniform when b is 0", transform::scaleOperation, 2, 0, {4, 6}, 2, 2},
        {"scale x and y", transform::scaleOperation, 2, -3, {4, -9}, 2, -3},
        {"rotate 90", transform::rotateOperation, 0, 1, {-3, 2}, 1, 1},
        {"unknown kind", 7, 5, 5, {2, 3}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform t;
        t.applyOperation(c.kind, c.a, c.b);
        expectPointNear(t.apply({2, 3}), c.expected.x, c.expected.y);
        EXPECT_EQ(t.getXScale(), c.xscale);
        EXPECT_EQ(t.getYScale(), c.yscale);
        EXPECT_EQ(t.m[2][0], 0.0);
        EXPECT_EQ(t.m[2][1], 0.0);
        EXPECT_EQ(t.m[2][2], 1.0);
    }
}

TEST(Transform2D, OperationsComposeOnTheOutputSide)
{
    // Translate, then scale: the scale also acts on the translation.
    transform t = translated(1, 1);
    t.applyOperation(transform::scaleOperation, 2, 3);
    expectPointNear(t.apply({0, 0}), 2, 3);
    // Rotating afterwards turns the result about the origin.
    t.applyOperation(transform::rotateOperation, 0, 1);
    expectPointNear(t.apply({0, 0}), -3, 2);
}

TEST(Transform2D, SetRotationTurnsAboutTheCentre)
{
    transform t;
    t.setRotation({10, 5}, 0, 1);
    expectPointNear(t.apply({10, 5}), 10, 5);
    expectPointNear(t.apply({11, 5}), 10, 6);
    expectPointNear(t.apply({10, 7}), 8, 5);
}

TEST(Transform2D, GetRotation)
{
    const transform identity;
    EXPECT_EQ(identity.getRotation(), 0.0);

    transform thirty;
    thirty.setRotation({4, -2}, std::cos(pi / 6), std::sin(pi / 6));
    EXPECT_NEAR(thirty.getRotation(), pi / 6, 1e-15);
    thirty.applyOperation(transform::scaleOperation, 2, 2);
    EXPECT_NEAR(thirty.getRotation(), pi / 6, 1e-15);
    EXPECT_NEAR(thirty.getRotationDegrees(), 30.0, 1e-12);

    for (double angle : {-pi / 2, -1.0, 0.25, pi / 2, 3.0, pi}) {
        SCOPED_TRACE(angle);
        EXPECT_NEAR(rotated(angle).getRotation(), angle, 1e-12);
    }
    // A non-uniform scale still reports the angle of the rotation.
    transform scaled = rotated(0.5);
    scaled.applyOperation(transform::scaleOperation, 3, 3);
    EXPECT_NEAR(scaled.getRotation(), 0.5, 1e-12);
}

TEST(Transform2D, GetRotationWithZeroScaleIsReported)
{
    MessageWatch watch;
    transform t = rotated(1.0);
    t.xscale = 0.0;
    EXPECT_EQ(t.getRotation(), 0.0);
    EXPECT_TRUE(watch.sawText("xscale != 0"));
}

TEST(Transform2D, InvertMapsEveryPointBack)
{
    transform rigid = translated(5, -3);
    rigid.applyOperation(transform::rotateOperation, 0, 1);
    transform scaledRotated = rotated(0.7);
    scaledRotated.applyOperation(transform::scaleOperation, 2, -0.5);
    scaledRotated.applyOperation(transform::translateOperation, -8, 13);

    struct Case
    {
        const char* name;
        transform source;
    };
    const Case cases[] = {
        {"translate then rotate 90", rigid},
        {"rotate, scale, translate", scaledRotated},
        // a = 0 with |b| < |e|: the pivoted form alone would divide by a.
        {"zero top-left entry", fromEntries(0, 1, 4, 1, 2, -6)},
        {"zero diagonal", fromEntries(0, -2, 1, 3, 0, 2)},
        {"shear", fromEntries(1, 5, 0, 0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform inverse;
        ASSERT_TRUE(inverse.invert(c.source));
        for (const Location& p : {Location(0, 0), Location(1, 2), Location(-7.5, 3.25)}) {
            expectPointNear(inverse.apply(c.source.apply(p)), p.x, p.y, 1e-12);
            expectPointNear(c.source.apply(inverse.apply(p)), p.x, p.y, 1e-12);
        }
        EXPECT_EQ(inverse.getXScale(), 1.0 / c.source.getXScale());
        EXPECT_EQ(inverse.getYScale(), 1.0 / c.source.getYScale());
        EXPECT_EQ(inverse.m[2][2], 1.0);
    }
}

TEST(Transform2D, InvertOfASingularMatrixFailsAndKeepsTheTarget)
{
    const transform keep = translated(9, 9);
    const transform singular[] = {
        fromEntries(0, 0, 1, 0, 0, 2),
        fromEntries(1, 2, 0, 2, 4, 0),
        fromEntries(0, 0, 0, 3, 1, 0),
    };
    for (const transform& source : singular) {
        transform target = keep;
        EXPECT_FALSE(target.invert(source));
        EXPECT_EQ(target, keep);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_TRUE(std::isfinite(target.m[i][j]));
    }
    transform zeroScale;
    zeroScale.applyOperation(transform::scaleOperation, 0, 0);
    bool ok = true;
    const transform none = transform::makeInverse(zeroScale, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(none, transform());

    const transform some = transform::makeInverse(translated(1, 2), &ok);
    EXPECT_TRUE(ok);
    expectPointNear(some.apply({1, 2}), 0, 0);
}

TEST(Transform2D, MultiplyAppliesTheRightOperandFirst)
{
    transform a = rotated(0.3);
    a.applyOperation(transform::scaleOperation, 2, 3);
    transform b = translated(4, -1);
    b.applyOperation(transform::rotateOperation, 0, 1);
    b.applyOperation(transform::scaleOperation, 5, 0);

    const transform ab = transform::multiply(a, b);
    const transform ba = transform::multiply(b, a);
    for (const Location& p : {Location(0, 0), Location(1, -2), Location(3.5, 7)}) {
        const Location viaB = a.apply(b.apply(p));
        expectPointNear(ab.apply(p), viaB.x, viaB.y, 1e-12);
        const Location viaA = b.apply(a.apply(p));
        expectPointNear(ba.apply(p), viaA.x, viaA.y, 1e-12);
    }
    EXPECT_EQ(ab.getXScale(), 10.0);
    EXPECT_EQ(ab.getYScale(), 15.0);
    EXPECT_EQ(ab.m[2][0], 0.0);
    EXPECT_EQ(ab.m[2][2], 1.0);
}

TEST(Transform2D, MapSegmentCarriesOneSegmentOntoAnother)
{
    const Segment2D from(Location(1, 1), Location(4, 1));
    const Segment2D to(Location(-2, 5), Location(-2, 15));
    transform t;
    t.mapSegment(from, to);
    expectPointNear(t.apply(from.start), -2, 5);
    expectPointNear(t.apply({2, 1}), -2, 6);
    // Rigid: lengths are kept, the end of from lies along to.
    expectPointNear(t.apply({4, 1}), -2, 8);
    EXPECT_EQ(t.getXScale(), 1.0);
    EXPECT_NEAR(t.getRotation(), pi / 2, 1e-12);
}

TEST(Transform2D, ApplyToDirection)
{
    transform doubled;
    doubled.applyOperation(transform::scaleOperation, 2, 0);
    transform quarter = rotated(pi / 2);

    struct Case
    {
        const char* name;
        const transform* t;
        Direction2D in;
        double x, y, length;
    };
    Direction2D negative;
    negative.assignRaw(1, 0, -5e-8);
    Direction2D negativeFive;
    negativeFive.assignRaw(1, 0, -5);
    Direction2D zeroLength;
    zeroLength.assignRaw(1, 0, 0);
    const Case cases[] = {
        {"length scaled", &doubled, Direction2D(1, 0, 10), 1, 0, 20},
        {"zero length keeps its direction", &doubled, zeroLength, 1, 0, 0},
        {"negative tiny length reverses", &doubled, negative, -1, 0, 5e-8},
        {"negative length reverses", &doubled, negativeFive, -1, 0, 5},
        {"rotated", &quarter, Direction2D(1, 0, 3), 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Direction2D d = c.t->applyToDirection(c.in);
        EXPECT_NEAR(d.x, c.x, 1e-12);
        EXPECT_NEAR(d.y, c.y, 1e-12);
        EXPECT_NEAR(d.length, c.length, 1e-12);
    }
    // A linear part that collapses the direction gives (0, 1, 0).
    const transform collapse = fromEntries(0, 0, 0, 0, 0, 0);
    const Direction2D d = collapse.applyToDirection(Direction2D(1, 0, 4));
    EXPECT_EQ(d.x, 0.0);
    EXPECT_EQ(d.y, 1.0);
    EXPECT_EQ(d.length, 0.0);
}

TEST(Transform2D, ApplyToSegment)
{
    transform t = translated(10, 0);
    t.applyOperation(transform::scaleOperation, 2, 0);
    const Segment2D s = t.applyToSegment(Segment2D(Location(1, 1), Direction2D(0, 1, 3)));
    expectPointNear(s.start, 22, 2);
    EXPECT_NEAR(s.direction.x, 0, 1e-15);
    EXPECT_NEAR(s.direction.y, 1, 1e-15);
    EXPECT_NEAR(s.direction.length, 6, 1e-15);
}

TEST(Transform2D, StreamRoundTripAtTheCurrentVersion)
{
    transform t = rotated(0.4);
    t.applyOperation(transform::scaleOperation, 2, -3);
    t.applyOperation(transform::translateOperation, 7, 8);

    memoryBufferIOStream stream(baseIOStream::currentVersion);
    t.write(stream);
    EXPECT_EQ(stream.size(), 11 * 8);
    stream.seek(0);
    transform back = rotated(2.0);
    back.read(stream);
    EXPECT_EQ(back, t);
    EXPECT_EQ(stream.tell(), 88);

    // The bytes are the nine entries row by row, then the scales.
    double first = 0;
    std::memcpy(&first, stream.getData().data(), 8);
    EXPECT_EQ(first, t.m[0][0]);
    double last = 0;
    std::memcpy(&last, stream.getData().data() + 80, 8);
    EXPECT_EQ(last, -3.0);
}

TEST(Transform2D, StreamReadByVersion)
{
    const struct
    {
        int32_t version;
        int64_t consumed;
    } cases[] = {{299, 9 * 8 + 12 + 16}, {300, 9 * 8 + 16}, {baseIOStream::currentVersion, 9 * 8 + 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        memoryBufferIOStream stream(baseIOStream::currentVersion);
        for (int i = 0; i < 9; ++i)
            stream.write8(i == 0 || i == 4 || i == 8 ? 2.0 : 0.5);
        if (c.version < 300)
            stream.writeBytes("twelve bytes", 12);
        stream.write8(2.0);
        stream.write8(4.0);
        stream.write8(99.0); // the next value of the enclosing record
        stream.setVersion(c.version);
        stream.seek(0);
        transform t;
        t.read(stream);
        EXPECT_EQ(stream.tell(), c.consumed);
        EXPECT_EQ(t.m[0][1], 0.5);
        EXPECT_EQ(t.getXScale(), 2.0);
        EXPECT_EQ(t.getYScale(), 4.0);
    }
}

TEST(Transform2D, StreamWithNaNIsResetAndReported)
{
    for (int nanIndex : {9, 10, 4}) {
        SCOPED_TRACE(nanIndex);
        MessageWatch watch;
        memoryBufferIOStream stream(baseIOStream::currentVersion);
        for (int i = 0; i < 11; ++i)
            stream.write8(i == nanIndex ? std::numeric_limits<double>::quiet_NaN() : 3.0);
        stream.seek(0);
        transform t = translated(1, 1);
        t.read(stream);
        EXPECT_EQ(t, transform());
        EXPECT_EQ(stream.tell(), 88);
        EXPECT_EQ(watch.count(272011607), 1);
    }
}

TEST(Transform2D, ShortStreamThrows)
{
    memoryBufferIOStream stream(baseIOStream::currentVersion);
    for (int i = 0; i < 10; ++i)
        stream.write8(1.0);
    stream.seek(0);
    transform t;
    EXPECT_THROW(t.read(stream), baseIOStream::exception);
}
