#include "geometry/devTrans.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/baseIOStream.h"

namespace {

constexpr uint32_t traceOutsideLimits = 314030108;
constexpr double machineEpsilon = 2.220446049250313e-16; // 2^-52

// Nearest whole number, halves to even, clamped to the 32-bit range (NaN
// gives 0).
int32_t roundToDeviceUnit(double value)
{
    if (std::isnan(value))
        return 0;
    double rounded = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5)
        rounded = 2.0 * std::round(value / 2.0);
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(rounded, lowest, highest));
}

} // namespace

devTrans::devTrans() = default;

devTrans::devTrans(double xd, double yd, double w, double h) : genTrans(xd, yd)
{
    if (w == 0.0 || h == 0.0)
        return;
    const double g = std::min(xd / w, yd / h);
    if (g > 0.0 && std::isfinite(g)) {
        forward.applyOperation(transform::scaleOperation, g, -g);
        update();
    }
}

devTrans& devTrans::operator=(const devTrans& other)
{
    if (this == &other)
        return *this;
    genTrans::operator=(other);
    flags = other.flags;
    forward.assign(other.forward);
    inverse.assign(other.inverse);
    third.assign(other.third);
    inverseCurrent = other.inverseCurrent;
    return *this;
}

devTrans::~devTrans() = default;

double devTrans::getAbsScale() const
{
    return std::fabs(forward.getXScale());
}

void devTrans::setDeviceSize(double width, double height)
{
    QV_ASSERT(xDev != 0);
    if (xDev == 0.0)
        return;
    const double e = width / xDev;
    if (e == 0.0)
        return;
    xDev = width;
    yDev = height;
    deviceRect.scaleBy(e);
    forward.applyOperation(transform::scaleOperation, e, 0.0);
    update();
}

void devTrans::fitToExtent(const DoubleRect& rect)
{
    DoubleRect widened = rect;
    double ratio = 0.0;
    const bool fitted = fitRectToAspect(widened, xDev, yDev, ratio);
    if (!fitted || !(std::fabs(ratio) >= machineEpsilon))
        return;
    const double s = 1.0 / ratio;
    forward.applyOperation(transform::translateOperation, -widened.left, -widened.top);
    forward.applyOperation(transform::scaleOperation, s, 0.0);
    update();
    deviceRect = DoubleRect((deviceRect.left - widened.left) * s, (deviceRect.top - widened.top) * s,
                            (deviceRect.right - widened.right) * s + xDev,
                            (deviceRect.bottom - widened.bottom) * s + yDev);
}

void devTrans::translate(double dx, double dy)
{
    forward.applyOperation(transform::translateOperation, dx, dy);
    update();
    deviceRect.narrow(-dx, -dy);
}

void devTrans::setWindow(const DoubleRect& rect)
{
    translate(-rect.left, -rect.top);
    xDev = rect.right - rect.left;
    yDev = rect.bottom - rect.top;
}

void devTrans::zoom(double)
{
}

void devTrans::assignFrom(const genTrans& other)
{
    const auto* source = dynamic_cast<const devTrans*>(&other);
    QV_ASSERT(source != nullptr);
    if (source != nullptr)
        *this = *source;
}

void devTrans::scale(double sx, double sy)
{
    forward.applyOperation(transform::scaleOperation, sx, sy);
    update();
    // A zero y factor scales uniformly, as it did the forward transform.
    const double ry = sy == 0.0 ? sx : sy;
    deviceRect.left *= sx;
    deviceRect.right *= sx;
    deviceRect.top *= ry;
    deviceRect.bottom *= ry;
}

double devTrans::getXScale() const
{
    return forward.getXScale();
}

double devTrans::getYScale() const
{
    return forward.getYScale();
}

Location3 devTrans::vectorToDevice(const Location3& vector) const
{
    const Direction2D d = forward.applyToDirection(Direction2D(vector.x, vector.y));
    return {d.x * d.length, d.y * d.length, vector.z};
}

Location3 devTrans::pointToDevice(const Location3& point) const
{
    return Location3(forward.apply(Location(point.x, point.y)), point.z);
}

Location3 devTrans::vectorFromDevice(const Location3& vector) const
{
    const Direction2D d = inverse.applyToDirection(Direction2D(vector.x, vector.y));
    return {d.x * d.length, d.y * d.length, vector.z};
}

Location3 devTrans::pointFromDevice(const Location3& point) const
{
    return Location3(inverse.apply(Location(point.x, point.y)), point.z);
}

bool devTrans::isVisible(const Location3&) const
{
    return true;
}

Edge3D devTrans::viewRay(double x, double y) const
{
    return Edge3D(Location3(0.0, 0.0, -1.0), pointFromDevice(Location3(x, y, 0.0)));
}

bool devTrans::clipSegment(Location3&, Location3&) const
{
    return false;
}

void devTrans::update()
{
    inverseCurrent = inverse.invert(forward);
}

int16_t devTrans::which() const
{
    return typeId;
}

genTrans* devTrans::copy() const
{
    return new devTrans(*this);
}

baseIOStream& devTrans::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    int16_t legacyFlags = 0;
    readBase(stream, &legacyFlags);
    if (version < 1262)
        flags = legacyFlags;
    if (version < 1098)
        stream.skip(8);
    if (version >= 1262)
        stream.read2(flags);
    forward.read(stream);
    inverse.read(stream);
    third.read(stream);
    inverseCurrent = true;
    return stream;
}

baseIOStream& devTrans::write(baseIOStream& stream) const
{
    genTrans::write(stream);
    stream.write2(flags);
    forward.write(stream);
    inverse.write(stream);
    third.write(stream);
    return stream;
}

DoubleRect devTrans::rectToDevice(const DoubleRect& rect) const
{
    const Location a = toDevice(Location(rect.left, rect.top));
    const Location b = toDevice(Location(rect.right, rect.bottom));
    return DoubleRect(a.x, a.y, b.x, b.y);
}

DoubleRect devTrans::rectFromDevice(const DoubleRect& rect) const
{
    const Location a = fromDevice(Location(rect.left, rect.top));
    const Location b = fromDevice(Location(rect.right, rect.bottom));
    return DoubleRect(a.x, a.y, b.x, b.y);
}

IntRect devTrans::rectToDeviceInt(const DoubleRect& rect) const
{
    const DoubleRect device = rectToDevice(rect);
    return IntRect{roundToDeviceUnit(device.left), roundToDeviceUnit(device.top), roundToDeviceUnit(device.right),
                   roundToDeviceUnit(device.bottom)};
}

DoubleRect devTrans::rectFromDeviceInt(const IntRect& rect) const
{
    return rectFromDevice(DoubleRect(rect.left, rect.top, rect.right, rect.bottom));
}

void devTrans::centerOrigin()
{
    const Location c = toDevice(Location(0.0, 0.0));
    translate(xDev / 2.0 - c.x, yDev / 2.0 - c.y);
    deviceRect = DoubleRect(0.0, 0.0, xDev, yDev);
}

double devTrans::drawingLimit()
{
    static const double limit = 32767.0 / draftDivisions * 5.0;
    return limit;
}

bool devTrans::isWithinLimits() const
{
    const double limit = drawingLimit();
    const Location p = fromDevice(Location(deviceRect.left, deviceRect.top));
    const Location q = fromDevice(Location(deviceRect.right, deviceRect.bottom));
    // NaN coordinates count as outside.
    if (!(std::fabs(p.x) <= limit)) {
        QV_DEBUG_TRACE(traceOutsideLimits);
        return false;
    }
    if (!(std::fabs(q.x) <= limit)) {
        QV_DEBUG_TRACE(traceOutsideLimits);
        return false;
    }
    if (!(std::fabs(p.y) <= limit)) {
        QV_DEBUG_TRACE(traceOutsideLimits);
        return false;
    }
    if (!(std::fabs(q.y) <= limit)) {
        QV_DEBUG_TRACE(traceOutsideLimits);
        return false;
    }
    return true;
}

bool devTrans::isValid() const
{
    const double a = forward.getXScale();
    const double b = forward.getYScale();
    const double c = inverse.getXScale();
    const double d = inverse.getYScale();
    for (double value : {a, b, c, d})
        if (!(std::fabs(value) <= 1e100))
            return false;
    if (!(a >= 0.0) || !(b <= 0.0))
        return false;
    // A ratio that is not a number (0 / 0) passes.
    const double forwardRatio = std::fabs(a / b);
    const double inverseRatio = std::fabs(c / d);
    if (forwardRatio > 1e10 || inverseRatio > 1e10)
        return false;
    return true;
}

void devTrans::setForward(const transform& t)
{
    forward = t;
    update();
}
