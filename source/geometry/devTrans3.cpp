#include "geometry/devTrans3.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"
#include "geometry/NumericHelpers.h"
#include "geometry/devTrans.h"
#include "objectmodel/baseIOStream.h"
#include "render3d/camera.h"
#include "rooms/room.h"

namespace {

constexpr double machineEpsilon = DBL_EPSILON; // 2^-52
constexpr int32_t codeBadTransform = 272011607;

// The process-wide change counter behind devTrans3::getRevision.
uint64_t gRevisionCounter = 0;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double degrees(double radiansValue)
{
    return radiansValue * 180.0 / std::numbers::pi;
}

transform scaling(double sx, double sy)
{
    transform t;
    t.applyOperation(transform::scaleOperation, sx, sy);
    return t;
}

// A "real" of the oldest records: a float below version 900, a double from
// then on.
double readReal(baseIOStream& stream)
{
    double value = 0.0;
    stream.readDoubles(&value, 1);
    return value;
}

void skipReals(baseIOStream& stream, int count)
{
    for (int i = 0; i < count; ++i)
        readReal(stream);
}

bool isFinite(const Location3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

// ---- construction -----------------------------------------------------------

devTrans3::devTrans3()
{
    initialise();
}

devTrans3::devTrans3(double xd, double yd) : genTrans(xd, yd)
{
    initialise();
}

devTrans3::devTrans3(const genTrans& deviceOf) : genTrans(deviceOf.getXDev(), deviceOf.getYDev())
{
    initialise();
}

devTrans3::devTrans3(const devTrans3& other) : genTrans(other)
{
    copyFields(other);
}

devTrans3& devTrans3::operator=(const devTrans3& other)
{
    if (this != &other) {
        genTrans::operator=(other);
        copyFields(other);
    }
    projectionStamp = 0;
    return *this;
}

devTrans3::~devTrans3() = default;

void devTrans3::initialise()
{
    full.setIdentity();
    inverseFull.setIdentity();
    inverseProjection.setIdentity();
    view.setIdentity();
    projection.setIdentity();
    viewEdge = Edge3D();
    window.setIdentity();
    orthoSize = 1.0;
    fieldOfView = std::numbers::pi / 4.0;
    reset();
}

void devTrans3::copyFields(const devTrans3& other)
{
    perspective = other.perspective;
    viewFlag = other.viewFlag;
    full = other.full;
    inverseFull = other.inverseFull;
    inverseProjection = other.inverseProjection;
    view = other.view;
    projection = other.projection;
    tilt = other.tilt;
    rotation = other.rotation;
    angleMode = other.angleMode;
    nearDist = other.nearDist;
    farDist = other.farDist;
    pendingFlag = other.pendingFlag;
    viewEdge = other.viewEdge;
    window = other.window;
    orthoSize = other.orthoSize;
    fieldOfView = other.fieldOfView;
    flipPending = other.flipPending;
    revision = other.revision;
    inversesCurrent = other.inversesCurrent;
    projectionStamp = 0;
}

void devTrans3::reset()
{
    perspective = 0;
    viewFlag = 0;
    pendingFlag = 0;
    revision = 0;
    projectionStamp = 0;
    angleMode = 1;
    viewEdge = Edge3D(Location3(-1.0, -1.0, -1.0), Location3(1.0, 1.0, 1.0));
    tilt = 0.0;
    rotation = 0.0;
    nearDist = 24.0;
    farDist = 2400.0;
    rebuildView();
    rebuildProjection();
    update();
}

int16_t devTrans3::which() const
{
    return typeId;
}

genTrans* devTrans3::copy() const
{
    return new devTrans3(*this);
}

// ---- composites ---------------------------------------------------------------

transform3 devTrans3::getViewportMatrix() const
{
    const double s = yDirection >= 0.0 ? 1.0 : -1.0;
    double b = 1.0;
    if (flipPending != 0) {
        flipPending = 0;
        b = -s;
    }
    transform3 v;
    v.m[0][0] = xDev / 2.0;
    v.m[0][3] = xDev / 2.0;
    v.m[1][1] = s * yDev / 2.0;
    v.m[1][3] = b * yDev / 2.0;
    v.m[2][2] = -1.0;
    v.m[2][3] = -1.0;
    return v;
}

void devTrans3::update()
{
    pendingFlag = 0;
    revision = ++gRevisionCounter;
    projectionStamp = 0;
    const transform3 viewport = getViewportMatrix();
    const transform3 deviceFromEye = transform3::multiply(viewport, projection);
    full = transform3::multiply(deviceFromEye, view);
    bool fullInverted = false;
    const transform3 newInverseFull = transform3::inverse(full, &fullInverted);
    bool projectionInverted = false;
    const transform3 newInverseProjection = transform3::inverse(deviceFromEye, &projectionInverted);
    if (fullInverted)
        inverseFull = newInverseFull;
    if (projectionInverted)
        inverseProjection = newInverseProjection;
    inversesCurrent = fullInverted && projectionInverted;
}

Location3 devTrans3::getDeviceScales() const
{
    const transform3 v = getViewportMatrix();
    const double k = perspective != 0 ? (farDist - nearDist) / 2.0 : 1.0;
    if (k == 0.0)
        return {0.0, 0.0, 0.0};
    return {v.m[0][0] * projection.m[0][0] / k, v.m[1][1] * projection.m[1][1] / k,
            v.m[2][2] * projection.m[2][2] / k};
}

void devTrans3::getViewExtent(double& w, double& h) const
{
    const double a = perspective != 0 ? 2.0 * nearDist * std::tan(fieldOfView / 2.0) : orthoSize;
    const double k = (xDev == 0.0 || yDev == 0.0) ? 1.0 : xDev / yDev;
    if (k > 1.0) {
        w = a * k;
        h = a;
    } else {
        w = a;
        h = a / k;
    }
}

void devTrans3::rebuildView()
{
    if (angleMode != 0) {
        view.setIdentity();
        (void)view.rotateAboutDegrees(2, -rotation);
        (void)view.rotateAboutDegrees(0, -tilt);
        view = transform3::multiply(view, transform3::makeTranslation(viewEdge.start.negated()));
    } else {
        view = transform3::makeLookAt(viewEdge.start, getTarget(), Location3(0.0, 0.0, 1.0));
    }
}

void devTrans3::rebuildProjection()
{
    double w = 0.0;
    double h = 0.0;
    getViewExtent(w, h);
    const transform m = transform::multiply(scaling(w, h), window);
    const Location c1 = m.apply(Location(-0.5, -0.5));
    const Location c2 = m.apply(Location(0.5, 0.5));
    const DoubleRect rect(c1.x, c2.y, c2.x, c1.y);
    projection = perspective != 0 ? transform3::makePerspective(rect, nearDist, farDist)
                                  : transform3::makeOrtho(rect, nearDist, farDist);
    update();
}

// ---- genTrans -----------------------------------------------------------------

double devTrans3::getAbsScale() const
{
    return getXScale();
}

double devTrans3::getXScale() const
{
    return getDeviceScales().x;
}

double devTrans3::getYScale() const
{
    return getDeviceScales().y;
}

void devTrans3::setDeviceSize(double width, double height)
{
    if (xDev == 0.0 || width == 0.0 || height == 0.0)
        return;
    const double c = width / xDev;
    setDeviceSizeScaled(width, height, c);
    rebuildProjection();
}

void devTrans3::fitToExtent(const DoubleRect& rect)
{
    DoubleRect r = rect;
    double ratio = 0.0;
    const bool fitted = fitRectToAspect(r, xDev, yDev, ratio);
    if (!fitted || !(std::fabs(ratio) >= machineEpsilon))
        return;
    const double s = 1.0 / ratio;

    const double sx = (r.right - r.left) / xDev;
    const double sy = std::fabs(r.bottom - r.top) / yDev;
    const double tx = ((r.right + r.left) / 2.0 - xDev / 2.0) / xDev;
    const double ty = -(((r.bottom + r.top) / 2.0 - yDev / 2.0) / yDev);
    transform step = scaling(sx, sy);
    step.applyOperation(transform::translateOperation, tx, ty);
    window = transform::multiply(window, step);

    if (angleMode != 0) {
        // Pan the camera instead of the window.
        const Location3 a = inverseProjection.transformPoint(Location3(r.left, r.top, 0.0));
        const Location3 b = inverseProjection.transformPoint(Location3(r.right, r.bottom, 0.0));
        const Location3 targetInEye = view.transformPoint(getTarget());
        const Location3 centreInEye((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, targetInEye.z);
        bool inverted = false;
        const transform3 worldFromEye = transform3::inverse(view, &inverted);
        if (inverted) {
            const Location3 newTarget = worldFromEye.transformPoint(centreInEye);
            if (isFinite(newTarget))
                viewEdge.start = newTarget - viewEdge.delta;
        }
        rebuildView();
        window.m[0][2] = 0.0;
        window.m[1][2] = 0.0;
    }
    rebuildProjection();
    deviceRect = DoubleRect((deviceRect.left - r.left) * s, (deviceRect.top - r.top) * s,
                            (deviceRect.right - r.right) * s + xDev, (deviceRect.bottom - r.bottom) * s + yDev);
}

void devTrans3::translate(double dx, double dy)
{
    fitToExtent(DoubleRect(-dx, -dy, xDev - dx, yDev - dy));
}

void devTrans3::setWindow(const DoubleRect& rect)
{
    const double width = rect.right - rect.left;
    const double height = rect.bottom - rect.top;
    const double oldX = xDev;
    const double oldY = yDev;

    DoubleRect widened = rect;
    double ratio = 0.0;
    (void)fitRectToAspect(widened, xDev, yDev, ratio);
    const double dx = widened.left - rect.left;
    const double dy = widened.top - rect.top;
    const DoubleRect moved(rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy);

    const double s0 = getAbsScale();
    if (s0 == 0.0 || !std::isfinite(s0))
        return;
    fitToExtent(moved);
    const double sx = getXScale();

    const Location3 p1 = pointFromDevice(Location3(0.0, 0.0, referenceDepth(xDev / 2.0, yDev / 2.0, nearDist)));
    const double u = 2.0 * sx * dx / s0 + oldX;
    const double v = 2.0 * sx * dy / s0 + oldY;
    const Location3 p2 = pointFromDevice(Location3(u, v, referenceDepth(u - oldX / 2.0, v - oldY / 2.0, nearDist)));

    setDeviceSize(width, height);
    const Location3 d1 = pointToDevice(p1);
    const Location3 d2 = pointToDevice(p2);
    fitToExtent(DoubleRect(d1.x, d1.y, d2.x, d2.y));
}

void devTrans3::zoom(double scale)
{
    const double current = getAbsScale();
    if (current == 0.0)
        return;
    const double r = scale / current;
    if (nearlyEqual(r, 1.0, 1000) || r == 0.0 || !std::isfinite(r))
        return;
    const double halfX = xDev / (2.0 * r);
    const double halfY = yDev / (2.0 * r);
    fitToExtent(DoubleRect(xDev / 2.0 - halfX, yDev / 2.0 - halfY, xDev / 2.0 + halfX, yDev / 2.0 + halfY));
}

void devTrans3::assignFrom(const genTrans& other)
{
    const auto* source = dynamic_cast<const devTrans3*>(&other);
    if (source == nullptr) {
        if (MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1,
                                                        "dynamic_cast<devTrans3*>(t) != NULL"))
            breakIntoDebugger();
        return;
    }
    *this = *source;
}

void devTrans3::scale(double sx, double sy)
{
    if (sx == 0.0 || sy == 0.0)
        return;
    if (sy < 0.0) {
        flipPending = 1;
        setYDirection(-yDirection);
    }
    fitToExtent(DoubleRect(0.0, 0.0, xDev / std::fabs(sx), yDev / std::fabs(sy)));
}

Location3 devTrans3::vectorToDevice(const Location3& vector) const
{
    return full.transformVector(vector);
}

Location3 devTrans3::pointToDevice(const Location3& point) const
{
    return full.transformPoint(point);
}

Location3 devTrans3::vectorFromDevice(const Location3& vector) const
{
    return inverseFull.transformVector(vector);
}

Location3 devTrans3::pointFromDevice(const Location3& point) const
{
    return inverseFull.transformPoint(point);
}

bool devTrans3::is2D() const
{
    return false;
}

bool devTrans3::isVisible(const Location3& point) const
{
    if (perspective == 0)
        return true;
    const double along = viewEdge.distanceAlong(point);
    return along >= nearDist && along <= farDist;
}

Edge3D devTrans3::viewRay(double x, double y) const
{
    const Location3 a = pointFromDevice(Location3(x, y, 0.0));
    const Location3 b = pointFromDevice(Location3(x, y, -2.0));
    const Edge3D line(b - a, a);
    const Location3 start = line.pointAt(line.distanceAlong(viewEdge.start), 0);
    return Edge3D(b - a, start);
}

bool devTrans3::clipSegment(Location3& a, Location3& b) const
{
    if (perspective == 0)
        return false;
    const double da = viewEdge.distanceAlong(a);
    const double db = viewEdge.distanceAlong(b);
    const bool cutA = nearDist > da;
    const bool cutB = db < nearDist;
    if (cutA && cutB)
        return true;
    if (!cutA && !cutB)
        return false;
    const Edge3D plane(viewEdge.delta, viewEdge.pointAt(nearDist, 0));
    int16_t parallel = 0;
    const Location3 crossing = plane.intersectLine(Edge3D(b - a, a), parallel);
    if (parallel != 0)
        return false;
    if (cutA)
        a = crossing;
    if (cutB)
        b = crossing;
    return false;
}

bool devTrans3::isPerspective() const
{
    return perspective != 0;
}

// ---- mapping ------------------------------------------------------------------

Location devTrans3::toDevice(const Location3& point, double& depth) const
{
    return pointToDevice(point).split(depth);
}

Location3 devTrans3::pointFromDeviceAtDepth(const Location& point, double depth) const
{
    return pointFromDevice(Location3(point, depth));
}

// ---- camera -------------------------------------------------------------------

Location3 devTrans3::getViewDirection() const
{
    return viewEdge.delta.negated().unitVector();
}

Edge3D devTrans3::cameraFromTarget(const Location3& target, double distance, double rotationDegrees,
                                   double tiltDegrees)
{
    const double r = radians(rotationDegrees);
    const double t = radians(tiltDegrees);
    const Location3 v(distance * std::sin(r) * std::sin(t), -distance * std::cos(r) * std::sin(t),
                      distance * std::cos(t));
    return Edge3D(v.negated(), target + v);
}

void devTrans3::setCameraAngles(const Location3& target, double distance, double rotationDegrees,
                                double tiltDegrees)
{
    rotation = rotationDegrees;
    tilt = tiltDegrees;
    angleMode = 1;
    viewEdge = cameraFromTarget(target, distance, rotation, tilt);
    rebuildView();
}

void devTrans3::setCameraAnglesFit(const Location3& target, double distance, double rotationDegrees,
                                   double tiltDegrees)
{
    window.setIdentity();
    setCameraAngles(target, distance, rotationDegrees, tiltDegrees);
    const double d = viewEdge.delta.length();
    nearDist = -d / 2.0;
    farDist = d / 2.0;
    rebuildProjection();
    update();
}

void devTrans3::setTilt(double tiltDegrees)
{
    setCameraAngles(getTarget(), viewEdge.delta.length(), rotation, tiltDegrees);
    update();
}

void devTrans3::setRotation(double rotationDegrees)
{
    setCameraAngles(getTarget(), viewEdge.delta.length(), rotationDegrees, tilt);
    update();
}

void devTrans3::zoomCamera(double factor)
{
    window = transform::multiply(window, scaling(factor, factor));
    setCameraAngles(getTarget(), viewEdge.delta.length() * factor, rotation, tilt);
    const double d = viewEdge.delta.length();
    nearDist = -d / 2.0;
    farDist = d / 2.0;
    rebuildProjection();
}

void devTrans3::setViewMatrix(const transform3& matrix)
{
    view = matrix;
    update();
}

void devTrans3::resetWindow()
{
    window.setIdentity();
    update();
}

void devTrans3::setDeviceRect(const DoubleRect& rect)
{
    if (&rect != &deviceRect)
        deviceRect = rect;
}

void devTrans3::setDepthRange(double nearDistance, double farDistance)
{
    nearDist = nearDistance;
    farDist = farDistance;
    rebuildProjection();
}

void devTrans3::setPerspective(int16_t value)
{
    perspective = value;
    rebuildProjection();
}

void devTrans3::setOrthoSize(double value)
{
    orthoSize = value;
    rebuildProjection();
}

void devTrans3::setFieldOfView(double value)
{
    fieldOfView = value;
    rebuildProjection();
}

void devTrans3::setFromCamera(const camera& source)
{
    viewEdge = source.getViewEdge();
    const double d = viewEdge.delta.length();
    const Location3 fromAngles = cameraFromTarget(getTarget(), d, rotation, tilt).delta.unitVector();
    const Location3 given = viewEdge.delta.unitVector();
    const bool agree = nearlyEqual(fromAngles.x, given.x, 10000) && nearlyEqual(fromAngles.y, given.y, 10000) &&
                       nearlyEqual(fromAngles.z, given.z, 10000);
    angleMode = agree ? 1 : 0;
    rebuildView();

    perspective = source._perspective;
    if (perspective != 0) {
        viewFlag = 1;
        fieldOfView = source.getFieldOfView();
        nearDist = source.getNearDistance();
        farDist = 2400.0;
    } else {
        const Direction2D& planDirection = source._segment.direction;
        rotation = degrees(std::atan2(planDirection.y, planDirection.x)) - 90.0;
        tilt = 90.0 - degrees(source.getTilt());
        nearDist = -d / 2.0;
        farDist = d / 2.0;
    }
    rebuildProjection();
}

// ---- 2D equivalents -----------------------------------------------------------

DoubleRect devTrans3::toDevTrans(devTrans& t) const
{
    t.xDev = xDev;
    t.yDev = yDev;
    t.yDirection = yDirection;
    t.flags = 0;
    const Location3 scales = getDeviceScales();
    transform forward;
    forward.applyOperation(transform::scaleOperation, scales.x, scales.y);
    const Location3 origin = full.transformPoint(Location3(0.0, 0.0, 0.0));
    const Location mapped = forward.apply(Location(0.0, 0.0));
    forward.applyOperation(transform::translateOperation, origin.x - mapped.x, origin.y - mapped.y);
    t.forward = forward;
    t.update();
    t.deviceRect = deviceRect;
    return t.deviceRect;
}

void devTrans3::matchDevTrans(const devTrans& t)
{
    devTrans fitted(t);
    fitted.fitToExtent(DoubleRect(0.0, 0.0, xDev, yDev));
    const double current = getXScale();
    if (current == 0.0)
        return;
    const double r = fitted.getForward().getXScale() / current;
    const Location3 origin = full.transformPoint(Location3(0.0, 0.0, 0.0));
    const double dx = origin.x * r - fitted.getForward().m[0][2];
    const double dy = origin.y * r - fitted.getForward().m[1][2];
    if (nearlyEqual(r, 1.0, 100) && nearlyEqual(dx, 0.0, 100) && nearlyEqual(dy, 0.0, 100))
        return;
    scale(r, r);
    translate(-dx, -dy);
}

// ---- depths -------------------------------------------------------------------

Location3 devTrans3::screenXDirection() const
{
    const double m = referenceDepth(xDev / 2.0, yDev / 2.0, 0.0);
    return pointFromDevice(Location3(xDev, yDev, m)) - pointFromDevice(Location3(0.0, yDev, m));
}

double devTrans3::depthAtDistance(double distance) const
{
    const Location3 point = viewEdge.start + viewEdge.delta.unitVector() * distance;
    return pointToDevice(point).z;
}

double devTrans3::referenceDepth(double a, double b, double c) const
{
    if (perspective == 0)
        return depthAtDistance(c);
    const double d = depthAtDistance(c + nearDist);
    return -(std::sqrt(a * a + b * b + d * d) - std::sqrt(a * a + b * b + 1.0));
}

double devTrans3::centreDepth(double c) const
{
    return referenceDepth(xDev / 2.0, yDev / 2.0, c);
}

// ---- elevation views ----------------------------------------------------------

ElevationExtent devTrans3::elevationExtent(const Segment2D& section, const std::vector<ElevationRoom>& rooms)
{
    ElevationExtent extent;
    // The unit segment at the section's start, turned clockwise from it.
    const Direction2D across(section.direction.y, -section.direction.x, 1.0);
    extent.across = Segment2D(section.start, across);

    double lowest = std::numeric_limits<double>::max();
    double highest = -std::numeric_limits<double>::max();
    int32_t ceiling = std::numeric_limits<int32_t>::min();
    int32_t floor = std::numeric_limits<int32_t>::max();
    for (const ElevationRoom& room : rooms) {
        for (const Location& p : room.outline) {
            const double along = (p.x - section.start.x) * across.x + (p.y - section.start.y) * across.y;
            lowest = std::min(lowest, along);
            highest = std::max(highest, along);
            extent.hasPoints = true;
        }
        if (!room.outline.empty()) {
            ceiling = std::max(ceiling, room.ceilingHeight);
            floor = std::min(floor, room.floorHeight);
        }
    }
    if (extent.hasPoints) {
        extent.across.start = Location(section.start.x + across.x * lowest, section.start.y + across.y * lowest);
        extent.across.direction = Direction2D(across.x, across.y, highest - lowest);
        extent.top = ceiling * draftGrid;
        extent.bottom = floor * draftGrid;
    } else {
        const double margin = 8.0 * draftFoot;
        extent.across.start = Location(section.start.x - across.x * margin, section.start.y - across.y * margin);
        extent.across.direction = Direction2D(across.x, across.y, 1.0 + 2.0 * margin);
        extent.top = 8.0 * draftFoot * draftGrid;
        extent.bottom = 0.0;
    }
    return extent;
}

void devTrans3::setElevationView(const Segment2D& section, const std::vector<ElevationRoom>& rooms, bool roomsListed,
                                 int floorsFromOne, bool hasFloorZero)
{
    std::vector<ElevationRoom> taking;
    for (const ElevationRoom& room : rooms)
        if (roomsListed || !room.excluded)
            taking.push_back(room);
    const ElevationExtent extent = elevationExtent(section, taking);

    double targetHeight = 0.0;
    double viewSize = 0.0;
    if (!roomsListed) {
        const int n = std::max(floorsFromOne, 0) + (hasFloorZero ? 1 : 0);
        const double h = (n * 108.0 - 42.0) * draftInch;
        targetHeight = h / 2.0 - (hasFloorZero ? 108.0 * draftInch : 0.0);
        viewSize = h;
    } else {
        targetHeight = (extent.top + extent.bottom) / 2.0;
        viewSize = extent.top - extent.bottom + draftFoot;
    }

    const Segment2D& across = extent.across;
    const double half = across.direction.length / 2.0;
    const Location middle(across.start.x + across.direction.x * half, across.start.y + across.direction.y * half);
    const Location3 target(middle.x + section.direction.x * section.direction.length,
                           middle.y + section.direction.y * section.direction.length, targetHeight);
    orthoSize = viewSize;
    const double acrossDegrees = degrees(std::atan2(across.direction.y, across.direction.x));
    setCameraAnglesFit(target, section.direction.length, acrossDegrees, 90.0);
    viewFlag = 1;
}

void devTrans3::setElevationView(const Segment2D& section, const std::vector<room*>& rooms, plan* owner)
{
    // With no rooms listed, every room of the floor that is not excluded
    // takes part, and the height comes from the document's floors.
    const bool listed = !rooms.empty();
    std::vector<room*> taking = rooms;
    if (!listed && owner != nullptr)
        taking = room::roomsOf(*owner);
    std::vector<ElevationRoom> values;
    values.reserve(taking.size());
    for (const room* r : taking) {
        if (r == nullptr)
            continue;
        ElevationRoom value;
        value.outline = r->getOutlinePoints();
        value.ceilingHeight = room::getCeilingHeightFor(*r, nullptr, 1);
        value.floorHeight = room::getFloorHeightFor(*r, nullptr, 1);
        value.excluded = r->isExcluded();
        values.push_back(std::move(value));
    }
    int floorsFromOne = 0;
    bool hasFloorZero = false;
    if (!listed && owner != nullptr) {
        if (const Document* document = owner->getDocPtr()) {
            hasFloorZero = document->getFloorPlan(0) != nullptr;
            while (floorsFromOne < INT16_MAX && document->getFloorPlan(static_cast<int16_t>(floorsFromOne + 1)) != nullptr)
                ++floorsFromOne;
        }
    }
    setElevationView(section, values, listed, floorsFromOne, hasFloorZero);
}

// ---- stream -------------------------------------------------------------------

baseIOStream& devTrans3::write(baseIOStream& stream) const
{
    genTrans::write(stream);
    view.write(stream);
    projection.write(stream);
    stream.write8(rotation);
    stream.write8(tilt);
    stream.write1(angleMode);
    viewEdge.write(stream);
    stream.write8(nearDist);
    stream.write8(farDist);
    stream.write2(perspective);
    stream.write2(viewFlag);
    // The projection stamp lives in memory only; the byte is kept as 0.
    stream.write1(0);
    stream.write2(static_cast<int16_t>(static_cast<uint16_t>(revision & 0xFFFF)));
    window.write(stream);
    stream.write8(orthoSize);
    stream.write8(fieldOfView);
    return stream;
}

baseIOStream& devTrans3::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    projectionStamp = 0;
    if (version < 1262) {
        readLegacy(stream);
        if (!hasFiniteCamera())
            resetDamaged();
        update();
        return stream;
    }
    readBase(stream, nullptr);
    view.read(stream);
    projection.read(stream);
    stream.read8(rotation);
    stream.read8(tilt);
    stream.read1(angleMode);
    viewEdge.read(stream);
    stream.read8(nearDist);
    stream.read8(farDist);
    stream.read2(perspective);
    stream.read2(viewFlag);
    uint8_t storedPending = 0;
    stream.read1(storedPending);
    uint16_t storedRevision = 0;
    stream.read2(storedRevision);
    pendingFlag = 0;
    if (version >= 1495) {
        window.read(stream);
        stream.read8(orthoSize);
        stream.read8(fieldOfView);
    } else {
        update();
        rebuildWindowFromProjection();
    }
    if (!hasFiniteCamera())
        resetDamaged();
    update();
    return stream;
}

bool devTrans3::hasFiniteCamera() const
{
    const double values[] = {rotation,         tilt,           nearDist,         farDist,
                             orthoSize,        fieldOfView,    viewEdge.delta.x, viewEdge.delta.y,
                             viewEdge.delta.z, viewEdge.start.x, viewEdge.start.y, viewEdge.start.z};
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!std::isfinite(window.m[i][j]))
                return false;
    return true;
}

void devTrans3::resetDamaged()
{
    // A damaged record: the view falls back to the default camera on the
    // device that was read.
    window.setIdentity();
    orthoSize = 1.0;
    fieldOfView = std::numbers::pi / 4.0;
    reset();
    MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, codeBadTransform);
}

void devTrans3::rebuildWindowFromProjection()
{
    // Records of versions 1262 to 1494 hold no window: it is recovered from
    // the stored projection, whose view rectangle it scaled and moved.
    const Location3 p = inverseProjection.transformPoint(Location3(0.0, 0.0, 0.0));
    const Location3 q = inverseProjection.transformPoint(Location3(xDev, yDev, 0.0));
    double w = 0.0;
    double h = 0.0;
    getViewExtent(w, h);
    if (w == 0.0 || h == 0.0 || !isFinite(p) || !isFinite(q))
        return;
    const Location a(p.x / w, q.y / h);
    const Location b(q.x / w, p.y / h);
    window.m[0][0] = b.x - a.x;
    window.m[0][2] = (b.x + a.x) / 2.0;
    window.m[1][1] = b.y - a.y;
    window.m[1][2] = (b.y + a.y) / 2.0;
}

void devTrans3::readLegacy(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    int16_t ignoredFlags = 0;
    readBase(stream, &ignoredFlags);
    if (version < 1098)
        skipReals(stream, 1);
    transform3 composite;
    composite.read(stream);
    inverseFull.read(stream);
    transform3 dropped;
    dropped.read(stream);
    rotation = readReal(stream);
    tilt = readReal(stream);
    angleMode = 1;
    skipReals(stream, 1);

    Location3 vector;
    Location3 point;
    if (version >= 1247) {
        vector.read(stream);
        point.read(stream);
    } else {
        float values[4] = {0, 0, 0, 0};
        for (float& value : values)
            stream.read4(value);
        vector = Location3(values[0], values[1], values[2]) * static_cast<double>(values[3]);
        location3f_v11 oldPoint;
        oldPoint.read(stream);
        point = oldPoint;
    }
    double distance = readReal(stream);
    if (nearlyEqual(distance, 0.0, 1000))
        distance = 1.0;
    const Edge3D edge(vector.negated() * distance, point);

    stream.read2(perspective);
    stream.read2(viewFlag);
    skipReals(stream, 4);
    int16_t divisor = 1;
    stream.read2(divisor);
    if (divisor < 1)
        divisor = 1;
    if (version < 907)
        stream.skip(6);
    uint8_t storedPending = 0;
    stream.read1(storedPending);
    pendingFlag = 0;
    stream.skip(1 + 2);
    if (version > 314) {
        stream.skip(4 * 8);
    } else {
        stream.skip(4 * 4);
    }
    skipReals(stream, 4);
    uint16_t storedRevision = 0;
    stream.read2(storedRevision);
    if (version > 993) {
        stream.skip(4 * 8);
    } else {
        stream.skip(4 * 4);
    }
    stream.skip(3);

    setFromMatrix(composite, Location3(composite.xscale / divisor, composite.yscale / divisor, composite.zscale), edge);
}

void devTrans3::setFromMatrix(const transform3& matrix, const Location3& scales, const Edge3D& edge)
{
    const transform3 viewport = getViewportMatrix();
    bool inverted = false;
    const transform3 viewportInverse = transform3::inverse(viewport, &inverted);
    viewEdge = edge;
    const transform3 eyeFromWorld = transform3::multiply(viewportInverse, matrix);
    if (angleMode != 0) {
        setCameraAngles(getTarget(), viewEdge.delta.length(), rotation, tilt);
        projection = transform3::multiply(eyeFromWorld, transform3::inverse(view));
        update();
        const Location3 device = getDeviceScales();
        if (device.x != 0.0 && device.y != 0.0)
            projection.scale(scales.x / device.x, scales.y / device.y, 1.0);
    } else {
        projection.setIdentity();
        view = eyeFromWorld;
        update();
        const Location3 device = getDeviceScales();
        if (device.x != 0.0 && device.y != 0.0) {
            const double g = scales.x / device.x;
            const double h = scales.y / device.y;
            if (g != 0.0 && h != 0.0)
                view.scale(1.0 / g, 1.0 / h, 1.0);
            projection.scale(g, h, 1.0);
        }
    }
}
