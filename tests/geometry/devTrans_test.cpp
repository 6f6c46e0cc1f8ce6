#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "error/MessagingSystem.h"
#include "geometry/devTrans.h"
#include "geometry/devTrans3.h"
#include "objectmodel/baseIOStream.h"

namespace {

class MessageWatch
{
public:
    MessageWatch() : mMode(modeLogOnly), mStart(MessagingSystem::instance().history().size()) {}
    bool sawText(const std::string& text) const
    {
        const auto& history = MessagingSystem::instance().history();
        for (size_t i = mStart; i < history.size(); ++i)
            if (history[i].mText.find(text) != std::string::npos)
                return true;
        return false;
    }
    size_t total() const { return MessagingSystem::instance().history().size() - mStart; }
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

void expectPointNear(const Location& actual, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

void expectRoundTrips(const devTrans& t)
{
    for (const Location& p : {Location(0, 0), Location(12.5, -3), Location(-400, 250)}) {
        const Location back = t.fromDevice(t.toDevice(p));
        expectPointNear(back, p.x, p.y, 1e-9 * (1 + std::fabs(p.x) + std::fabs(p.y)));
    }
}

} // namespace

TEST(DevTrans, ConstructionFitsThePlanExtent)
{
    const devTrans t(800, 600, 400, 200);
    expectPointNear(t.toDevice({10, 10}), 20, -20);
    expectPointNear(t.fromDevice({20, -20}), 10, 10);
    EXPECT_EQ(t.getXDev(), 800.0);
    EXPECT_EQ(t.getYDev(), 600.0);
    EXPECT_EQ(t.getYDirection(), -1.0);
    EXPECT_EQ(t.getDeviceRect(), DoubleRect(0, 0, 800, 600));
    EXPECT_EQ(t.getAbsScale(), 2.0);
    EXPECT_EQ(t.getXScale(), 2.0);
    EXPECT_EQ(t.getYScale(), -2.0);
    EXPECT_EQ(t.getFlags(), 0);
    EXPECT_EQ(t.getThird(), transform());
    EXPECT_TRUE(t.isValid());
    EXPECT_TRUE(t.is2D());
    EXPECT_EQ(t.which(), 84);

    const devTrans unit;
    EXPECT_EQ(unit.getXDev(), 1.0);
    EXPECT_EQ(unit.getDeviceRect(), DoubleRect(0, 0, 1, 1));
    EXPECT_EQ(unit.getForward(), transform());

    // A zero plan extent leaves the identity.
    const devTrans empty(800, 600, 0, 200);
    EXPECT_EQ(empty.getForward(), transform());
}

TEST(DevTrans, ZeroDeviceSizeIsReported)
{
    MessageWatch watch;
    const devTrans t(0, 600, 400, 200);
    EXPECT_TRUE(watch.sawText("xd != 0 && yd != 0"));
    EXPECT_EQ(t.getForward(), transform());
    devTrans resized = t;
    resized.setDeviceSize(100, 100);
    EXPECT_TRUE(watch.sawText("xDev != 0"));
    EXPECT_EQ(resized.getXDev(), 0.0);
}

TEST(DevTrans, SetDeviceSizeKeepsTheView)
{
    devTrans t(800, 600, 400, 200);
    const Location before = t.toDevice({10, 10});
    t.setDeviceSize(1600, 1200);
    const Location after = t.toDevice({10, 10});
    expectPointNear(after, before.x * 2, before.y * 2);
    EXPECT_EQ(t.getDeviceRect(), DoubleRect(0, 0, 1600, 1200));
    EXPECT_EQ(t.getXDev(), 1600.0);
    expectRoundTrips(t);

    t.setDeviceSize(0, 50);
    EXPECT_EQ(t.getXDev(), 1600.0);
    expectPointNear(t.toDevice({10, 10}), after.x, after.y);
}

TEST(DevTrans, FitToExtent)
{
    struct Case
    {
        const char* name;
        double xDev, yDev;
        DoubleRect rect;
        // The device points of the widened rectangle's corners before the fit.
        Location topLeft, bottomRight;
    };
    const Case cases[] = {
        {"device aspect", 800, 600, DoubleRect(100, 100, 500, 400), {100, 100}, {500, 400}},
        {"wide rectangle widened in y", 100, 100, DoubleRect(0, 0, 200, 100), {0, -50}, {200, 150}},
        {"tall rectangle widened in x", 100, 100, DoubleRect(0, 0, 50, 100), {-25, 0}, {75, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devTrans t(c.xDev, c.yDev, 400, 200);
        const Location a = t.fromDevice(c.topLeft);
        const Location b = t.fromDevice(c.bottomRight);
        t.fitToExtent(c.rect);
        expectPointNear(t.toDevice(a), 0, 0);
        expectPointNear(t.toDevice(b), c.xDev, c.yDev);
        expectRoundTrips(t);
        EXPECT_TRUE(t.isValid());
    }

    // The device rectangle is carried: for the full device it stays the device.
    devTrans t(800, 600, 400, 200);
    t.fitToExtent(DoubleRect(100, 100, 500, 400));
    EXPECT_EQ(t.getDeviceRect(), DoubleRect(-200, -200, 1400, 1000));

    // Degenerate rectangles change nothing.
    for (const DoubleRect& degenerate : {DoubleRect(5, 5, 5, 100), DoubleRect(5, 5, 100, 5)}) {
        devTrans d(800, 600, 400, 200);
        const devTrans before = d;
        d.fitToExtent(degenerate);
        EXPECT_EQ(d.getForward(), before.getForward());
        EXPECT_EQ(d.getDeviceRect(), before.getDeviceRect());
    }
}

TEST(DevTrans, PanScaleAndWindow)
{
    devTrans t(800, 600, 400, 200);
    t.translate(30, -40);
    expectPointNear(t.toDevice({10, 10}), 50, -60);
    // The device rectangle is narrowed by (-dx, -dy).
    EXPECT_EQ(t.getDeviceRect(), DoubleRect(-30, 40, 830, 560));
    expectRoundTrips(t);

    devTrans s(800, 600, 400, 200);
    s.scale(2, 3);
    expectPointNear(s.toDevice({10, 10}), 40, -60);
    EXPECT_EQ(s.getDeviceRect(), DoubleRect(0, 0, 1600, 1800));
    expectRoundTrips(s);

    devTrans w(800, 600, 400, 200);
    w.setWindow(DoubleRect(100, 50, 300, 250));
    expectPointNear(w.toDevice({50, -25}), 0, 0);
    EXPECT_EQ(w.getXDev(), 200.0);
    EXPECT_EQ(w.getYDev(), 200.0);

    devTrans z(800, 600, 400, 200);
    z.zoom(3);
    EXPECT_EQ(z.getForward(), devTrans(800, 600, 400, 200).getForward());
}

TEST(DevTrans, CenterOrigin)
{
    devTrans t(800, 600, 400, 200);
    t.translate(123, 45);
    t.centerOrigin();
    expectPointNear(t.toDevice({0, 0}), 400, 300);
    EXPECT_EQ(t.getDeviceRect(), DoubleRect(0, 0, 800, 600));
    expectRoundTrips(t);
}

TEST(DevTrans, RectanglesToAndFromDevice)
{
    const devTrans t(800, 600, 400, 200);
    const DoubleRect device = t.rectToDevice(DoubleRect(1, 2, 3, -4));
    EXPECT_EQ(device, DoubleRect(2, -4, 6, 8));
    EXPECT_EQ(t.rectFromDevice(device), DoubleRect(1, 2, 3, -4));

    const devTrans identity;
    EXPECT_EQ(identity.rectToDeviceInt(DoubleRect(2.5, 3.5, -2.5, 0.4)), (IntRect{2, 4, -2, 0}));
    EXPECT_EQ(identity.rectToDeviceInt(DoubleRect(-3.5, 1e30, 0.5000001, -1e30)),
              (IntRect{-4, std::numeric_limits<int32_t>::max(), 1, std::numeric_limits<int32_t>::min()}));
    EXPECT_EQ(t.rectFromDeviceInt(IntRect{2, -4, 6, 8}), DoubleRect(1, 2, 3, -4));

    const Direction2D d = t.directionToDevice(Direction2D(0, 1, 5));
    EXPECT_NEAR(d.x, 0, 1e-15);
    EXPECT_NEAR(d.y, -1, 1e-15);
    EXPECT_NEAR(d.length, 10, 1e-12);
}

TEST(DevTrans, GenericInterface)
{
    const devTrans t(800, 600, 400, 200);
    const Location3 p = t.pointToDevice({10, 10, 7});
    EXPECT_EQ(p, Location3(20, -20, 7));
    EXPECT_EQ(t.pointFromDevice(p), Location3(10, 10, 7));
    const Location3 v = t.vectorToDevice({3, 4, 1});
    EXPECT_NEAR(v.x, 6, 1e-12);
    EXPECT_NEAR(v.y, -8, 1e-12);
    EXPECT_EQ(v.z, 1);
    const Location3 back = t.vectorFromDevice(v);
    EXPECT_NEAR(back.x, 3, 1e-12);
    EXPECT_NEAR(back.y, 4, 1e-12);
    EXPECT_TRUE(t.isVisible({1e9, 0, 0}));
    EXPECT_FALSE(t.isPerspective());

    const Edge3D ray = t.viewRay(20, -20);
    EXPECT_EQ(ray.delta, Location3(0, 0, -1));
    EXPECT_EQ(ray.start, Location3(10, 10, 0));

    Location3 a(1, 2, 3);
    Location3 b(4, 5, 6);
    EXPECT_FALSE(t.clipSegment(a, b));
    EXPECT_EQ(a, Location3(1, 2, 3));

    const std::unique_ptr<genTrans> copy(t.copy());
    EXPECT_EQ(copy->which(), 84);
    EXPECT_EQ(copy->pointToDevice({10, 10, 0}), Location3(20, -20, 0));

    devTrans assigned;
    assigned.assignFrom(t);
    EXPECT_EQ(assigned.getForward(), t.getForward());
    EXPECT_EQ(assigned.getXDev(), 800.0);

    MessageWatch watch;
    const devTrans3 other(100, 100);
    devTrans untouched;
    untouched.assignFrom(other);
    EXPECT_EQ(watch.total(), 1u);
    EXPECT_EQ(untouched.getXDev(), 1.0);
}

TEST(DevTrans, SingularForwardKeepsThePreviousInverse)
{
    devTrans t(800, 600, 400, 200);
    const transform inverseBefore = t.getInverse();
    t.scale(0, 1);
    EXPECT_FALSE(t.hasCurrentInverse());
    EXPECT_EQ(t.getInverse(), inverseBefore);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_TRUE(std::isfinite(t.getInverse().m[i][j]));

    transform fresh;
    fresh.applyOperation(transform::scaleOperation, 4, -4);
    t.setForward(fresh);
    EXPECT_TRUE(t.hasCurrentInverse());
    expectRoundTrips(t);
}

TEST(DevTrans, IsWithinLimits)
{
    const double limit = devTrans::drawingLimit();
    EXPECT_TRUE(limit == 32767.0 / 16 * 5 || limit == 32767.0 / 10 * 5);

    devTrans inside(800, 600, 400, 200);
    EXPECT_TRUE(inside.isWithinLimits());

    struct Case
    {
        const char* name;
        Location corner; // the plan point at the device origin
    };
    // The device shows 400 x 300 plan units down and right of the corner.
    const Case cases[] = {
        {"left beyond", {-limit - 1, 0}},
        {"right beyond", {limit - 399, 0}},
        {"top beyond", {0, limit + 1}},
        {"bottom beyond", {0, -limit + 299}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devTrans t(800, 600, 400, 200);
        transform forward;
        forward.applyOperation(transform::translateOperation, -c.corner.x, -c.corner.y);
        forward.applyOperation(transform::scaleOperation, 2, -2);
        t.setForward(forward);
        EXPECT_FALSE(t.isWithinLimits());
        t.centerOrigin();
        EXPECT_TRUE(t.isWithinLimits());
    }
    // A corner exactly on the limit is still inside.
    devTrans edge(800, 600, 400, 200);
    transform forward;
    forward.applyOperation(transform::translateOperation, limit - 400, -(-limit + 300));
    forward.applyOperation(transform::scaleOperation, 2, -2);
    edge.setForward(forward);
    EXPECT_TRUE(edge.isWithinLimits());
}

TEST(DevTrans, IsValid)
{
    struct Case
    {
        const char* name;
        double xscale, yscale;
        bool valid;
    };
    const Case cases[] = {
        {"plan view", 2, -2, true},
        {"x scale negative", -2, -2, false},
        {"y scale positive", 2, 2, false},
        {"aspect above 1e10", 1e11, -1, false},
        {"aspect at 1e10", 1e10, -1, true},
        {"scale above 1e100", 1e101, -1e101, false},
        {"zero scales (0 / 0 passes)", 0, 0, true},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transform forward;
        forward.xscale = c.xscale;
        forward.yscale = c.yscale;
        devTrans t;
        t.setForward(forward);
        EXPECT_EQ(t.isValid(), c.valid);
    }
}

namespace {

// The stream image of a devTrans in the form of the given version.
void writeVersioned(baseIOStream& stream, int32_t version, const devTrans& t)
{
    if (version < 300)
        stream.write4(int32_t{0});
    const DoubleRect& r = t.getDeviceRect();
    if (version >= 315) {
        for (double v : {t.getXDev(), t.getYDev(), r.left, r.top, r.right, r.bottom})
            stream.write8(v);
    } else {
        stream.write2(static_cast<int16_t>(t.getXDev()));
        stream.write2(static_cast<int16_t>(t.getYDev()));
        for (double v : {r.left, r.top, r.right, r.bottom})
            stream.write4(static_cast<int32_t>(v));
    }
    stream.write8(t.getYDirection());
    if (version < 1262)
        stream.write2(t.getFlags());
    if (version < 1098)
        stream.write8(int64_t{-1});
    if (version >= 1262)
        stream.write2(t.getFlags());
    for (const transform* part : {&t.getForward(), &t.getInverse(), &t.getThird()}) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                stream.write8(part->m[i][j]);
        if (version < 300)
            stream.writeBytes("twelve bytes", 12);
        stream.write8(part->xscale);
        stream.write8(part->yscale);
    }
}

devTrans sampleView()
{
    devTrans t(640, 480, 320, 100);
    t.translate(-13, 27);
    t.setFlags(5);
    transform third;
    third.applyOperation(transform::translateOperation, 1, 2);
    t.setThird(third);
    return t;
}

} // namespace

TEST(DevTrans, StreamRoundTripAtTheCurrentVersion)
{
    const devTrans t = sampleView();
    memoryBufferIOStream stream(baseIOStream::currentVersion);
    t.write(stream);
    EXPECT_EQ(stream.size(), 7 * 8 + 2 + 3 * 88);
    stream.seek(0);
    devTrans back;
    back.read(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_EQ(back.getForward(), t.getForward());
    EXPECT_EQ(back.getInverse(), t.getInverse());
    EXPECT_EQ(back.getThird(), t.getThird());
    EXPECT_EQ(back.getFlags(), 5);
    EXPECT_EQ(back.getDeviceRect(), t.getDeviceRect());
    EXPECT_EQ(back.getXDev(), 640.0);
    EXPECT_EQ(back.getYDirection(), -1.0);

    // The same bytes are what writeVersioned gives for the current version.
    memoryBufferIOStream expected(baseIOStream::currentVersion);
    writeVersioned(expected, baseIOStream::currentVersion, t);
    EXPECT_EQ(stream.getData(), expected.getData());
}

TEST(DevTrans, StreamReadAtEachVersionCut)
{
    const devTrans t = sampleView();
    for (int32_t version : {299, 300, 314, 315, 1097, 1098, 1261, 1262, baseIOStream::currentVersion}) {
        SCOPED_TRACE(version);
        memoryBufferIOStream stream(baseIOStream::currentVersion);
        writeVersioned(stream, version, t);
        const int64_t length = stream.size();
        stream.write8(77.0); // the next value of the enclosing record
        stream.setVersion(version);
        stream.seek(0);
        devTrans back;
        back.read(stream);
        EXPECT_EQ(stream.tell(), length);
        EXPECT_EQ(back.getFlags(), 5);
        EXPECT_EQ(back.getXDev(), 640.0);
        EXPECT_EQ(back.getYDev(), 480.0);
        EXPECT_EQ(back.getDeviceRect(), DoubleRect(13, -27, 627, 507));
        EXPECT_EQ(back.getForward(), t.getForward());
        EXPECT_EQ(back.getInverse(), t.getInverse());
        EXPECT_EQ(back.getThird(), t.getThird());
        expectRoundTrips(back);
    }
}

TEST(DevTrans, StreamReadOfVersion314Consumes)
{
    // 2 + 2 + 16 + 8 bytes of device values plus the trailing 2 bytes.
    memoryBufferIOStream stream(baseIOStream::currentVersion);
    writeVersioned(stream, 314, sampleView());
    EXPECT_EQ(stream.size(), 2 + 2 + 16 + 8 + 2 + 8 + 3 * 88);
}

TEST(DevTrans, RecordWithADeviceSizeThatIsNotFiniteIsReported)
{
    memoryBufferIOStream stream(baseIOStream::currentVersion);
    sampleView().write(stream);
    std::vector<unsigned char> bytes = stream.getData();
    const double infinity = std::numeric_limits<double>::infinity();
    std::memcpy(bytes.data() + 8, &infinity, sizeof infinity); // yDev

    MessageWatch watch;
    memoryBufferIOStream damaged(baseIOStream::currentVersion);
    damaged.writeBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    damaged.seek(0);
    devTrans back;
    back.read(damaged);
    EXPECT_EQ(damaged.tell(), damaged.size());
    EXPECT_EQ(watch.count(272011607), 1);
    EXPECT_EQ(back.getXDev(), 1.0);
    EXPECT_EQ(back.getYDev(), 1.0);
    EXPECT_EQ(back.getFlags(), 5);
    EXPECT_EQ(back.getForward(), sampleView().getForward());
}
