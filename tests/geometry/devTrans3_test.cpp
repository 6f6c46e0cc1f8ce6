#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "geometry/devTrans.h"
#include "geometry/devTrans3.h"
#include "objectmodel/baseIOStream.h"
#include "render3d/camera.h"

namespace {

constexpr double pi = std::numbers::pi;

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

void expectNear(const Location3& actual, const Location3& expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectNear2(const Location3& actual, double x, double y, double tolerance)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

void expectMatrixNear(const transform3& actual, const transform3& expected, double tolerance)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "entry " << i << j;
}

// World points in front of the camera of the views built below.
const Location3 samplePoints[] = {{0, 0, 0}, {30, -20, 10}, {-55, 40, -25}, {12.5, 7.25, 60}};

// An 800 x 600 view of the origin from 500 units at rotation 30 and tilt 60.
devTrans3 orthoView()
{
    devTrans3 t(800, 600);
    t.setOrthoSize(200);
    t.setCameraAnglesFit({0, 0, 0}, 500, 30, 60);
    return t;
}

devTrans3 perspectiveView()
{
    devTrans3 t(800, 600);
    t.setCameraAngles({0, 0, 0}, 500, 30, 60);
    t.setPerspective(1);
    t.setDepthRange(24, 2400);
    return t;
}

void expectRoundTrips(const devTrans3& t, double tolerance = 1e-7)
{
    for (const Location3& p : samplePoints)
        expectNear(t.pointFromDevice(t.pointToDevice(p)), p, tolerance);
    // Vectors go through the linear part alone, which only an orthographic
    // view inverts.
    if (!t.isPerspective()) {
        const Location3 v(3, -4, 5);
        expectNear(t.vectorFromDevice(t.vectorToDevice(v)), v, tolerance);
    }
}

class TestCamera : public camera
{
public:
    TestCamera(const Edge3D& edge, bool perspectiveCamera) : mEdge(edge)
    {
        _perspective = perspectiveCamera ? 1 : 0;
        _segment = Segment2D(Location(edge.start.x, edge.start.y), Direction2D(edge.delta.x, edge.delta.y));
    }
    double getFieldOfView() const override { return pi / 3; }
    double getNearDistance() const override { return _perspective != 0 ? 12.0 : 0.0; }
    double getTilt() const override { return _perspective != 0 ? 0.2 : 0.0; }
    Edge3D getViewEdge() const override { return mEdge; }
    bool isStored() const override { return false; }
    void setPlan(plan*) override {}

private:
    Edge3D mEdge;
};

} // namespace

TEST(DevTrans3, ResetLooksStraightDown)
{
    const devTrans3 t;
    EXPECT_EQ(t.getXDev(), 1.0);
    EXPECT_EQ(t.getEyePoint(), Location3(1, 1, 1));
    EXPECT_EQ(t.getTarget(), Location3(0, 0, 0));
    EXPECT_EQ(t.getTilt(), 0.0);
    EXPECT_EQ(t.getRotation(), 0.0);
    EXPECT_EQ(t.getAngleMode(), 1);
    EXPECT_EQ(t.getNearDistance(), 24.0);
    EXPECT_EQ(t.getFarDistance(), 2400.0);
    EXPECT_EQ(t.getPerspective(), 0);
    EXPECT_EQ(t.getViewFlag(), 0);
    EXPECT_EQ(t.getOrthoSize(), 1.0);
    EXPECT_EQ(t.getFieldOfView(), pi / 4);
    EXPECT_EQ(t.getWindowTransform(), transform());
    EXPECT_FALSE(t.is2D());
    EXPECT_FALSE(t.isPerspective());
    EXPECT_EQ(t.which(), 85);
    EXPECT_EQ(t.getYDirection(), -1.0);
    expectNear(t.getView().transformPoint(t.getEyePoint()), {0, 0, 0}, 1e-15);
    // Straight down: world z is the eye's viewing axis, world x and y stay.
    expectNear(t.getView().transformVector({0, 0, 1}), {0, 0, 1}, 1e-15);
    expectNear(t.getView().transformVector({1, 0, 0}), {1, 0, 0}, 1e-15);
    expectNear(t.getViewDirection(), Location3(1, 1, 1).unitVector(), 1e-15);
}

TEST(DevTrans3, CameraFromTarget)
{
    const Edge3D north = devTrans3::cameraFromTarget({0, 0, 0}, 10, 0, 90);
    expectNear(north.start, {0, -10, 0}, 1e-12);
    expectNear(north.delta, {0, 10, 0}, 1e-12);
    const Edge3D above = devTrans3::cameraFromTarget({1, 2, 3}, 5, 45, 0);
    expectNear(above.start, {1, 2, 8}, 1e-12);
    const Edge3D east = devTrans3::cameraFromTarget({0, 0, 0}, 10, 90, 90);
    expectNear(east.start, {10, 0, 0}, 1e-12);

    devTrans3 t(800, 600);
    t.setCameraAngles({0, 0, 0}, 10, 0, 90);
    expectNear(t.getView().transformPoint({0, 0, 0}), {0, 0, -10}, 1e-12);
    // Looking north: east is to the right and up is up in eye space.
    expectNear(t.getView().transformVector({1, 0, 0}), {1, 0, 0}, 1e-12);
    expectNear(t.getView().transformVector({0, 0, 1}), {0, 1, 0}, 1e-12);
}

TEST(DevTrans3, TargetAtTheDeviceCentreWithYDown)
{
    for (const devTrans3& t : {orthoView(), perspectiveView()}) {
        SCOPED_TRACE(t.isPerspective() ? "perspective" : "orthographic");
        expectNear2(t.pointToDevice(t.getTarget()), 400, 300, 1e-9);
        // Up in the picture is up on the world's z axis and smaller device y.
        const Location3 above = t.pointToDevice(t.getTarget() + Location3(0, 0, 10));
        EXPECT_LT(above.y, 300);
        const Location3 right = t.pointToDevice(t.getTarget() + Location3(std::cos(pi / 6), std::sin(pi / 6), 0));
        EXPECT_GT(right.x, 400);
        EXPECT_NEAR(right.y, 300, 1e-9);
    }
    // The orthographic view shows orthoSize world units across the smaller
    // device extent.
    const devTrans3 ortho = orthoView();
    EXPECT_NEAR(ortho.getAbsScale(), 600.0 / 200.0, 1e-12);
}

TEST(DevTrans3, ProjectionRoundTrips)
{
    expectRoundTrips(orthoView());
    expectRoundTrips(perspectiveView());

    devTrans3 lookAt = perspectiveView();
    lookAt.setViewMatrix(transform3::makeLookAt({100, -300, 50}, {0, 0, 0}, {0, 0, 1}));
    expectRoundTrips(lookAt);

    // pointFromDeviceAtDepth and toDevice are the split forms.
    const devTrans3 t = perspectiveView();
    double depth = 0;
    const Location device = t.toDevice({30, -20, 10}, depth);
    expectNear(t.pointFromDeviceAtDepth(device, depth), {30, -20, 10}, 1e-7);
}

TEST(DevTrans3, PerspectiveDepths)
{
    const devTrans3 t = perspectiveView();
    // Near plane at device depth 0, far plane at -2.
    EXPECT_NEAR(t.depthAtDistance(24), 0.0, 1e-9);
    EXPECT_NEAR(t.depthAtDistance(2400), -2.0, 1e-9);
    EXPECT_NEAR(t.pointToDevice(t.getTarget()).z, t.depthAtDistance(500), 1e-9);

    const devTrans3 ortho = orthoView();
    EXPECT_NEAR(ortho.depthAtDistance(-250), 0.0, 1e-9);
    EXPECT_NEAR(ortho.depthAtDistance(250), -2.0, 1e-9);
    EXPECT_NEAR(ortho.referenceDepth(1, 2, 0), ortho.depthAtDistance(0), 1e-12);
    EXPECT_NEAR(ortho.centreDepth(100), ortho.depthAtDistance(100), 1e-12);

    const Location3 across = ortho.screenXDirection();
    EXPECT_NEAR(across.length(), 800.0 / ortho.getAbsScale(), 1e-9);
    EXPECT_NEAR(across.dot(ortho.getViewDirection()), 0.0, 1e-9);
}

TEST(DevTrans3, VisibilityAndNearPlaneClipping)
{
    const devTrans3 t = perspectiveView();
    const Location3 eye = t.getEyePoint();
    const Location3 sight = t.getViewEdge().delta.unitVector();
    EXPECT_TRUE(t.isVisible(eye + sight * 100));
    EXPECT_FALSE(t.isVisible(eye + sight * 10));
    EXPECT_FALSE(t.isVisible(eye + sight * 3000));

    // A segment crossing the near plane: its near end moves onto the plane.
    Location3 a = eye + sight * 10 + Location3(0, 0, 1);
    Location3 b = eye + sight * 300;
    EXPECT_FALSE(t.clipSegment(a, b));
    EXPECT_NEAR(t.getViewEdge().distanceAlong(a), 24.0, 1e-9);
    EXPECT_EQ(b, eye + sight * 300);

    // Reversed order cuts the second end.
    Location3 c = eye + sight * 300;
    Location3 d = eye + sight * 5;
    EXPECT_FALSE(t.clipSegment(c, d));
    EXPECT_NEAR(t.getViewEdge().distanceAlong(d), 24.0, 1e-9);

    // Wholly in front of the near plane.
    Location3 e = eye + sight * 5;
    Location3 f = eye - sight * 5;
    EXPECT_TRUE(t.clipSegment(e, f));

    // Wholly behind it: unchanged.
    Location3 g = eye + sight * 50;
    Location3 h = eye + sight * 60;
    EXPECT_FALSE(t.clipSegment(g, h));
    EXPECT_EQ(g, eye + sight * 50);

    // Orthographic views clip nothing and see everything.
    const devTrans3 ortho = orthoView();
    Location3 i = ortho.getEyePoint() + sight * 1;
    Location3 j = ortho.getEyePoint() - sight * 1;
    EXPECT_FALSE(ortho.clipSegment(i, j));
    EXPECT_EQ(i, ortho.getEyePoint() + sight * 1);
    EXPECT_TRUE(ortho.isVisible(ortho.getEyePoint() - sight * 1e6));
}

TEST(DevTrans3, ViewRay)
{
    for (const devTrans3& t : {orthoView(), perspectiveView()}) {
        SCOPED_TRACE(t.isPerspective() ? "perspective" : "orthographic");
        const Location3 p(30, -20, 10);
        const Location3 device = t.pointToDevice(p);
        const Edge3D ray = t.viewRay(device.x, device.y);
        // The ray passes through p and starts at the point nearest the eye.
        EXPECT_NEAR(ray.distanceFromLineByCross(p), 0.0, 1e-6);
        EXPECT_NEAR(ray.delta.unitVector().dot(t.getEyePoint() - ray.start), 0.0, 1e-6);
    }
}

TEST(DevTrans3, Zoom)
{
    devTrans3 same = orthoView();
    const transform3 before = same.getFull();
    same.zoom(same.getAbsScale());
    EXPECT_EQ(same.getFull(), before);

    for (devTrans3 t : {orthoView(), perspectiveView()}) {
        SCOPED_TRACE(t.isPerspective() ? "perspective" : "orthographic");
        const double scale = t.getAbsScale();
        t.zoom(2 * scale);
        EXPECT_NEAR(t.getAbsScale(), 2 * scale, 1e-9 * scale);
        expectNear2(t.pointToDevice(t.getTarget()), 400, 300, 1e-6);
        expectRoundTrips(t);
    }
}

TEST(DevTrans3, FitToExtentAndPan)
{
    struct Case
    {
        const char* name;
        devTrans3 view;
    };
    devTrans3 lookAtMode(800, 600);
    lookAtMode.setOrthoSize(200);
    const TestCamera cam(Edge3D({-200, 300, -250}, {200, -300, 250}), false);
    lookAtMode.setFromCamera(cam);
    ASSERT_EQ(lookAtMode.getAngleMode(), 0);
    const Case cases[] = {{"camera angles", orthoView()}, {"look-at", lookAtMode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devTrans3 t = c.view;
        const double depth = t.pointToDevice(t.getTarget()).z;
        const Location3 corner1 = t.pointFromDevice({100, 100, depth});
        const Location3 corner2 = t.pointFromDevice({300, 250, depth});
        const double scale = t.getAbsScale();
        t.fitToExtent(DoubleRect(100, 100, 300, 250));
        expectNear2(t.pointToDevice(corner1), 0, 0, 1e-6);
        expectNear2(t.pointToDevice(corner2), 800, 600, 1e-6);
        EXPECT_NEAR(t.getAbsScale(), 4 * scale, 1e-9 * scale);
        expectRoundTrips(t);

        const Location3 centre = t.pointFromDevice({400, 300, depth});
        t.translate(30, -20);
        expectNear2(t.pointToDevice(centre), 430, 280, 1e-6);

        // Degenerate rectangles change nothing.
        const transform3 full = t.getFull();
        t.fitToExtent(DoubleRect(5, 5, 5, 100));
        EXPECT_EQ(t.getFull(), full);
    }
}

TEST(DevTrans3, SetDeviceSizeKeepsThePicture)
{
    devTrans3 t = orthoView();
    const Location3 p(30, -20, 10);
    const Location3 before = t.pointToDevice(p);
    t.setDeviceSize(1600, 1200);
    const Location3 after = t.pointToDevice(p);
    EXPECT_NEAR(after.x, 2 * before.x, 1e-9);
    EXPECT_NEAR(after.y, 2 * before.y, 1e-9);
    EXPECT_EQ(t.getDeviceRect(), DoubleRect(0, 0, 1600, 1200));

    const transform3 full = t.getFull();
    t.setDeviceSize(0, 100);
    t.setDeviceSize(100, 0);
    EXPECT_EQ(t.getFull(), full);
}

TEST(DevTrans3, SetWindowKeepsThePictureOfTheRectangle)
{
    devTrans3 t = orthoView();
    const DoubleRect r(100, 100, 500, 400);
    const double depth = t.pointToDevice(t.getTarget()).z;
    const Location3 topLeft = t.pointFromDevice({r.left, r.top, depth});
    const Location3 inside = t.pointFromDevice({250, 175, depth});
    t.setWindow(r);
    EXPECT_EQ(t.getXDev(), 400.0);
    EXPECT_EQ(t.getYDev(), 300.0);
    expectNear2(t.pointToDevice(topLeft), 0, 0, 1e-6);
    expectNear2(t.pointToDevice(inside), 150, 75, 1e-6);
    expectRoundTrips(t);
}

TEST(DevTrans3, CameraChanges)
{
    devTrans3 t = orthoView();
    t.setTilt(80);
    EXPECT_EQ(t.getTilt(), 80.0);
    EXPECT_NEAR((t.getTarget() - Location3(0, 0, 0)).length(), 0.0, 1e-9);
    EXPECT_NEAR(t.getViewEdge().delta.length(), 500.0, 1e-9);
    t.setRotation(-45);
    EXPECT_EQ(t.getRotation(), -45.0);
    expectNear(t.getEyePoint(), devTrans3::cameraFromTarget({0, 0, 0}, 500, -45, 80).start, 1e-9);
    expectRoundTrips(t);

    devTrans3 zoomed = orthoView();
    zoomed.zoomCamera(2);
    EXPECT_NEAR(zoomed.getViewEdge().delta.length(), 1000.0, 1e-9);
    EXPECT_NEAR(zoomed.getNearDistance(), -500.0, 1e-9);
    EXPECT_NEAR(zoomed.getFarDistance(), 500.0, 1e-9);
    EXPECT_EQ(zoomed.getWindowTransform().getXScale(), 2.0);
    expectRoundTrips(zoomed);

    zoomed.resetWindow();
    EXPECT_EQ(zoomed.getWindowTransform(), transform());

    devTrans3 fitted(800, 600);
    fitted.setCameraAnglesFit({10, 20, 30}, 300, 0, 90);
    EXPECT_EQ(fitted.getNearDistance(), -150.0);
    EXPECT_EQ(fitted.getFarDistance(), 150.0);
}

TEST(DevTrans3, ScaleWithNegativeYFlipsTheYDirection)
{
    devTrans3 t = orthoView();
    const double scale = t.getAbsScale();
    t.scale(2, 2);
    EXPECT_NEAR(t.getAbsScale(), 2 * scale, 1e-9 * scale);
    EXPECT_EQ(t.getYDirection(), -1.0);

    devTrans3 flipped = orthoView();
    flipped.scale(1, -1);
    EXPECT_EQ(flipped.getYDirection(), 1.0);
    expectRoundTrips(flipped);

    devTrans3 none = orthoView();
    const transform3 full = none.getFull();
    none.scale(0, 2);
    EXPECT_EQ(none.getFull(), full);
}

TEST(DevTrans3, SetFromCamera)
{
    // A perspective camera looking north, level.
    const TestCamera level(Edge3D({0, 500, 0}, {0, -500, 100}), true);
    devTrans3 t(800, 600);
    t.setFromCamera(level);
    EXPECT_EQ(t.getAngleMode(), 0); // the reset angles look straight down
    EXPECT_TRUE(t.isPerspective());
    EXPECT_EQ(t.getViewFlag(), 1);
    EXPECT_EQ(t.getFieldOfView(), pi / 3);
    EXPECT_EQ(t.getNearDistance(), 12.0);
    EXPECT_EQ(t.getFarDistance(), 2400.0);
    expectNear2(t.pointToDevice({0, 0, 100}), 400, 300, 1e-9);
    expectRoundTrips(t);

    // A camera that agrees with the view's angles keeps the angle mode.
    devTrans3 angled = orthoView();
    const TestCamera agreeing(devTrans3::cameraFromTarget({5, 5, 0}, 400, 30, 60), false);
    angled.setFromCamera(agreeing);
    EXPECT_EQ(angled.getAngleMode(), 1);
    EXPECT_FALSE(angled.isPerspective());
    EXPECT_NEAR(angled.getNearDistance(), -200.0, 1e-9);
    EXPECT_NEAR(angled.getFarDistance(), 200.0, 1e-9);
    expectNear2(angled.pointToDevice({5, 5, 0}), 400, 300, 1e-9);

    // Orthographic: the angles come from the camera's plan direction and tilt.
    const TestCamera east(Edge3D({300, 0, 0}, {-300, 0, 50}), false);
    devTrans3 o(800, 600);
    o.setFromCamera(east);
    EXPECT_NEAR(o.getRotation(), -90.0, 1e-12);
    EXPECT_NEAR(o.getTilt(), 90.0, 1e-12);
}

TEST(DevTrans3, ToAndMatchDevTrans)
{
    devTrans3 top(800, 600);
    top.setOrthoSize(300);
    top.setCameraAnglesFit({20, 10, 0}, 500, 0, 0);
    devTrans plan;
    const DoubleRect rect = top.toDevTrans(plan);
    EXPECT_EQ(rect, top.getDeviceRect());
    EXPECT_EQ(plan.getXDev(), 800.0);
    EXPECT_EQ(plan.getFlags(), 0);
    EXPECT_TRUE(plan.isValid());
    for (const Location3& p : samplePoints) {
        const Location3 device = top.pointToDevice({p.x, p.y, 0});
        const Location mapped = plan.toDevice({p.x, p.y});
        EXPECT_NEAR(mapped.x, device.x, 1e-9);
        EXPECT_NEAR(mapped.y, device.y, 1e-9);
    }

    devTrans3 other = top;
    other.zoom(other.getAbsScale() * 0.5);
    other.translate(50, 40);
    other.matchDevTrans(plan);
    EXPECT_NEAR(other.getAbsScale(), top.getAbsScale(), 1e-9);
    expectNear2(other.pointToDevice({0, 0, 0}), top.pointToDevice({0, 0, 0}).x, top.pointToDevice({0, 0, 0}).y,
                1e-6);
}

TEST(DevTrans3, AssignCopyAndRevision)
{
    const devTrans3 source = perspectiveView();
    devTrans3 target;
    target.assignFrom(source);
    EXPECT_EQ(target.getFull(), source.getFull());
    EXPECT_EQ(target.getXDev(), 800.0);

    MessageWatch watch;
    const devTrans plan(100, 100, 50, 50);
    devTrans3 untouched;
    untouched.assignFrom(plan);
    EXPECT_TRUE(watch.sawText("dynamic_cast<devTrans3*>(t) != NULL"));
    EXPECT_EQ(untouched.getXDev(), 1.0);

    devTrans3 stamped = perspectiveView();
    stamped.setProjectionStamp(7);
    const devTrans3 copied(stamped);
    EXPECT_EQ(copied.getProjectionStamp(), 0u);
    EXPECT_EQ(copied.getFull(), stamped.getFull());
    devTrans3 assigned;
    assigned = stamped;
    EXPECT_EQ(assigned.getProjectionStamp(), 0u);
    const std::unique_ptr<genTrans> cloned(stamped.copy());
    EXPECT_EQ(cloned->which(), 85);
    stamped.update();
    EXPECT_EQ(stamped.getProjectionStamp(), 0u);

    // Every update gives a revision never seen before.
    std::set<uint64_t> seen;
    devTrans3 t;
    for (int i = 0; i < 70000; ++i) {
        t.update();
        seen.insert(t.getRevision());
    }
    EXPECT_EQ(seen.size(), 70000u);
}

TEST(DevTrans3, SingularCompositesKeepTheirInverses)
{
    devTrans3 t = orthoView();
    const transform3 inverseBefore = t.getInverseFull();
    t.setViewMatrix(transform3::makeScale({1, 0, 1}));
    EXPECT_FALSE(t.hasCurrentInverses());
    EXPECT_EQ(t.getInverseFull(), inverseBefore);
    t.setViewMatrix(transform3::makeLookAt({0, -100, 0}, {0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(t.hasCurrentInverses());
    expectRoundTrips(t);
}

TEST(DevTrans3, ElevationExtent)
{
    DraftUnitsScope imperial(false);
    // Section line running north from the origin; across it runs east.
    const Segment2D section(Location(0, 0), Location(0, 100));
    ElevationRoom a;
    a.outline = {{-50, 10}, {80, 10}, {80, 60}};
    a.ceilingHeight = 1728; // 108 inches in sixteenths
    a.floorHeight = 0;
    ElevationRoom b;
    b.outline = {{20, 30}, {120, 30}};
    b.ceilingHeight = 1600;
    b.floorHeight = -160;
    const ElevationExtent extent = devTrans3::elevationExtent(section, {a, b});
    EXPECT_TRUE(extent.hasPoints);
    EXPECT_NEAR(extent.across.start.x, -50, 1e-12);
    EXPECT_NEAR(extent.across.start.y, 0, 1e-12);
    EXPECT_NEAR(extent.across.direction.x, 1, 1e-12);
    EXPECT_NEAR(extent.across.direction.length, 170, 1e-12);
    EXPECT_EQ(extent.top, 108.0);
    EXPECT_EQ(extent.bottom, -10.0);

    const ElevationExtent empty = devTrans3::elevationExtent(section, {});
    EXPECT_FALSE(empty.hasPoints);
    EXPECT_NEAR(empty.across.start.x, -96, 1e-12);
    EXPECT_NEAR(empty.across.direction.length, 193, 1e-12);
    EXPECT_EQ(empty.top, 6.0);
    EXPECT_EQ(empty.bottom, 0.0);
}

TEST(DevTrans3, SetElevationView)
{
    DraftUnitsScope imperial(false);
    const Segment2D section(Location(0, 0), Location(0, 100));
    ElevationRoom a;
    a.outline = {{-50, 10}, {50, 10}};
    a.ceilingHeight = 1728;
    a.floorHeight = 0;

    devTrans3 listed(800, 600);
    listed.setElevationView(section, {a}, true, 1, false);
    EXPECT_EQ(listed.getViewFlag(), 1);
    EXPECT_FALSE(listed.isPerspective());
    EXPECT_EQ(listed.getOrthoSize(), 108.0 + 12.0);
    expectNear(listed.getTarget(), {0, 100, 54}, 1e-9);
    expectNear(listed.getEyePoint(), {0, 0, 54}, 1e-9);
    EXPECT_NEAR(listed.getTilt(), 90, 1e-12);
    expectRoundTrips(listed);

    // Without a room list the height follows the floors.
    ElevationRoom excluded = a;
    excluded.excluded = true;
    excluded.outline = {{-500, 10}};
    devTrans3 all(800, 600);
    all.setElevationView(section, {a, excluded}, false, 2, true);
    const double h = (3 * 108.0 - 42.0);
    EXPECT_EQ(all.getOrthoSize(), h);
    expectNear(all.getTarget(), {0, 100, h / 2 - 108}, 1e-9);

    // From a floor: without a floor nor listed rooms it is the unlisted
    // view of no rooms on a document without floors.
    devTrans3 fromPlan(800, 600);
    fromPlan.setElevationView(section, std::vector<room*>{}, nullptr);
    devTrans3 noRooms(800, 600);
    noRooms.setElevationView(section, std::vector<ElevationRoom>{}, false, 0, false);
    EXPECT_EQ(fromPlan.getOrthoSize(), noRooms.getOrthoSize());
    expectNear(fromPlan.getTarget(), noRooms.getTarget(), 1e-12);
}

namespace {

// The 1262..1494 form: the current form up to the revision.
std::vector<unsigned char> currentBytes(const devTrans3& t)
{
    memoryBufferIOStream stream(baseIOStream::currentVersion);
    t.write(stream);
    return stream.getData();
}

constexpr size_t genTransBytes = 7 * 8;
constexpr size_t untilRevision = genTransBytes + 2 * 152 + 16 + 1 + 48 + 16 + 4 + 1 + 2;

} // namespace

TEST(DevTrans3, StreamRoundTripAtTheCurrentVersion)
{
    devTrans3 t = perspectiveView();
    t.fitToExtent(DoubleRect(100, 100, 500, 400));
    t.setViewFlag(3);
    t.setProjectionStamp(99);
    memoryBufferIOStream stream(baseIOStream::currentVersion);
    t.write(stream);
    EXPECT_EQ(stream.size(), static_cast<int64_t>(untilRevision + 88 + 16));
    // The projection stamp is not stored: its byte is 0.
    EXPECT_EQ(stream.getData()[untilRevision - 3], 0);

    // The byte image field by field.
    memoryBufferIOStream golden(baseIOStream::currentVersion);
    const DoubleRect& r = t.getDeviceRect();
    for (double v : {t.getXDev(), t.getYDev(), r.left, r.top, r.right, r.bottom, t.getYDirection()})
        golden.write8(v);
    for (const transform3* m : {&t.getView(), &t.getProjection()}) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                golden.write8(m->m[i][j]);
        for (double v : {m->xscale, m->yscale, m->zscale})
            golden.write8(v);
    }
    golden.write8(t.getRotation());
    golden.write8(t.getTilt());
    golden.write1(t.getAngleMode());
    const Edge3D& edge = t.getViewEdge();
    for (double v : {edge.delta.x, edge.delta.y, edge.delta.z, edge.start.x, edge.start.y, edge.start.z})
        golden.write8(v);
    golden.write8(t.getNearDistance());
    golden.write8(t.getFarDistance());
    golden.write2(t.getPerspective());
    golden.write2(t.getViewFlag());
    golden.write1(0);
    golden.write2(static_cast<int16_t>(t.getRevision() & 0xFFFF));
    const transform& w = t.getWindowTransform();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            golden.write8(w.m[i][j]);
    golden.write8(w.xscale);
    golden.write8(w.yscale);
    golden.write8(t.getOrthoSize());
    golden.write8(t.getFieldOfView());
    EXPECT_EQ(stream.getData(), golden.getData());

    stream.seek(0);
    devTrans3 back;
    back.setProjectionStamp(5);
    back.read(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_EQ(back.getProjectionStamp(), 0u);
    EXPECT_EQ(back.getView(), t.getView());
    EXPECT_EQ(back.getProjection(), t.getProjection());
    EXPECT_EQ(back.getWindowTransform(), t.getWindowTransform());
    EXPECT_EQ(back.getViewEdge(), t.getViewEdge());
    EXPECT_EQ(back.getViewFlag(), 3);
    EXPECT_EQ(back.getPerspective(), 1);
    EXPECT_EQ(back.getFieldOfView(), t.getFieldOfView());
    EXPECT_EQ(back.getDeviceRect(), t.getDeviceRect());
    EXPECT_NE(back.getRevision(), t.getRevision());
    expectMatrixNear(back.getFull(), t.getFull(), 1e-9);
    // Writing again gives the same bytes except for the revision.
    std::vector<unsigned char> again = currentBytes(back);
    std::vector<unsigned char> first = stream.getData();
    again[untilRevision - 2] = again[untilRevision - 1] = 0;
    first[untilRevision - 2] = first[untilRevision - 1] = 0;
    EXPECT_EQ(again, first);
}

TEST(DevTrans3, StreamBefore1495RebuildsTheWindow)
{
    for (bool perspectiveProjection : {false, true}) {
        SCOPED_TRACE(perspectiveProjection ? "perspective" : "orthographic");
        // A look-at view (its window keeps the pan) with the default
        // orthographic size and field of view, which these records do not
        // store.
        devTrans3 t(800, 600);
        t.setFromCamera(TestCamera(Edge3D({-200, 300, -250}, {200, -300, 250}), false));
        ASSERT_EQ(t.getAngleMode(), 0);
        t.setPerspective(perspectiveProjection ? 1 : 0);
        t.setDepthRange(24, 2400);
        t.fitToExtent(DoubleRect(100, 100, 300, 250));
        const transform window = t.getWindowTransform();
        ASSERT_NE(window, transform());

        const std::vector<unsigned char> bytes = currentBytes(t);
        for (int32_t version : {1262, 1494}) {
            SCOPED_TRACE(version);
            memoryBufferIOStream stream(version);
            stream.writeBytes(bytes.data(), static_cast<uint32_t>(untilRevision));
            stream.write8(55.0); // the next value of the enclosing record
            stream.seek(0);
            devTrans3 back(800, 600);
            back.read(stream);
            EXPECT_EQ(stream.tell(), static_cast<int64_t>(untilRevision));
            const transform& rebuilt = back.getWindowTransform();
            EXPECT_NEAR(rebuilt.m[0][0], window.m[0][0], 1e-9);
            EXPECT_NEAR(rebuilt.m[1][1], window.m[1][1], 1e-9);
            EXPECT_NEAR(rebuilt.m[0][2], window.m[0][2], 1e-9);
            EXPECT_NEAR(rebuilt.m[1][2], window.m[1][2], 1e-9);
            expectMatrixNear(back.getFull(), t.getFull(), 1e-9);
        }
        memoryBufferIOStream stream(1495);
        stream.writeBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        stream.seek(0);
        devTrans3 back(800, 600);
        back.read(stream);
        EXPECT_EQ(stream.tell(), stream.size());
        EXPECT_EQ(back.getWindowTransform(), window);
    }
}

namespace {

// The record form below version 1262, written from a view in angle mode.
int64_t writeLegacy(baseIOStream& stream, int32_t version, const devTrans3& t, int16_t divisor)
{
    const int64_t start = stream.tell();
    auto real = [&](double value) {
        if (version < 900)
            stream.write4(static_cast<float>(value));
        else
            stream.write8(value);
    };
    auto matrix = [&](const transform3& m) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                real(m.m[i][j]);
        if (version < 300)
            stream.writeBytes("sixteen  bytes!!", 16);
        real(m.xscale);
        real(m.yscale);
        real(m.zscale);
        stream.write2(int16_t{0});
    };
    // genTrans part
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
    stream.write2(int16_t{0});
    if (version < 1098)
        real(0);
    transform3 composite = t.getFull();
    const Location3 scales = t.getDeviceScales();
    composite.xscale = scales.x * divisor;
    composite.yscale = scales.y * divisor;
    matrix(composite);
    matrix(t.getInverseFull());
    matrix(transform3());
    real(t.getRotation());
    real(t.getTilt());
    real(0);
    const Location3 toEye = t.getViewDirection();
    const double distance = t.getViewEdge().delta.length();
    if (version >= 1247) {
        for (double v : {toEye.x, toEye.y, toEye.z})
            stream.write8(v);
        for (double v : {t.getEyePoint().x, t.getEyePoint().y, t.getEyePoint().z})
            stream.write8(v);
        real(distance);
    } else {
        // The vector as a unit and a length of 2; the distance halved.
        for (double v : {toEye.x, toEye.y, toEye.z, 2.0})
            stream.write4(static_cast<float>(v));
        for (double v : {t.getEyePoint().x, t.getEyePoint().y, t.getEyePoint().z})
            stream.write4(static_cast<float>(v));
        real(distance / 2);
    }
    stream.write2(t.getPerspective());
    stream.write2(int16_t{4});
    for (int i = 0; i < 4; ++i)
        real(0);
    stream.write2(divisor);
    if (version < 907)
        stream.writeBytes("six b.", 6);
    stream.write1(9);
    stream.writeBytes("abc", 3);
    for (int i = 0; i < 4; ++i)
        version > 314 ? stream.write8(0.0) : stream.write4(int32_t{0});
    for (int i = 0; i < 4; ++i)
        real(0);
    stream.write2(int16_t{1234});
    for (int i = 0; i < 4; ++i)
        version > 993 ? stream.write8(0.0) : stream.write4(int32_t{0});
    stream.writeBytes("end", 3);
    return stream.tell() - start;
}

} // namespace

TEST(DevTrans3, StreamReadBefore1262)
{
    // Coordinates and angles that survive single precision unchanged.
    devTrans3 t(800, 600);
    t.setOrthoSize(256);
    t.setCameraAnglesFit({16, -8, 4}, 512, 30, 60);
    t.setDepthRange(-256, 256);
    for (int32_t version : {1261, 1247, 1246, 1098, 1097, 994, 993, 907, 906, 900, 899, 315, 314, 299}) {
        SCOPED_TRACE(version);
        memoryBufferIOStream stream(baseIOStream::currentVersion);
        const int64_t length = writeLegacy(stream, version, t, 2);
        stream.write8(66.0);
        stream.setVersion(version);
        stream.seek(0);
        devTrans3 back(800, 600);
        back.read(stream);
        EXPECT_EQ(stream.tell(), length);
        EXPECT_EQ(back.getAngleMode(), 1);
        EXPECT_EQ(back.getViewFlag(), 4);
        EXPECT_EQ(back.getPendingFlag(), 0);
        EXPECT_NEAR(back.getRotation(), 30.0, 1e-5);
        EXPECT_NEAR(back.getTilt(), 60.0, 1e-5);
        expectNear(back.getEyePoint(), t.getEyePoint(), 1e-3);
        expectNear(back.getTarget(), t.getTarget(), 1e-3);
        // The stored composite is rebuilt from the camera and the projection.
        const double tolerance = version < 900 ? 1e-3 : 1e-7;
        for (const Location3& p : samplePoints)
            expectNear(back.pointToDevice(p), t.pointToDevice(p), tolerance * 100);
        expectRoundTrips(back, 1e-6);
    }
}

TEST(DevTrans3, ShortOrDamagedStreamsFailCleanly)
{
    const std::vector<unsigned char> bytes = currentBytes(orthoView());
    for (size_t cut : {size_t{0}, size_t{10}, untilRevision - 1, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        memoryBufferIOStream stream(baseIOStream::currentVersion);
        if (cut > 0)
            stream.writeBytes(bytes.data(), static_cast<uint32_t>(cut));
        stream.seek(0);
        devTrans3 back(800, 600);
        EXPECT_THROW(back.read(stream), baseIOStream::exception);
    }
}

TEST(DevTrans3, RecordWithValuesThatAreNotFiniteGivesTheDefaultCamera)
{
    std::vector<unsigned char> bytes = currentBytes(orthoView());
    // nearDist follows the genTrans part, view, projection, the two angles,
    // the angle mode and the view edge.
    const size_t nearOffset = genTransBytes + 2 * 152 + 16 + 1 + 48;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(bytes.data() + nearOffset, &nan, sizeof nan);

    MessageWatch watch;
    memoryBufferIOStream stream(baseIOStream::currentVersion);
    stream.writeBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.seek(0);
    devTrans3 back(800, 600);
    back.read(stream);
    EXPECT_EQ(stream.tell(), stream.size());
    EXPECT_EQ(watch.count(272011607), 1);
    EXPECT_EQ(back.getNearDistance(), 24.0);
    EXPECT_EQ(back.getEyePoint(), Location3(1, 1, 1));
    EXPECT_EQ(back.getXDev(), 800.0);
    expectRoundTrips(back);
}
