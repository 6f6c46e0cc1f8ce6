#include "geometry/DrawingHelpers.h"

#include <array>
#include <cmath>
#include <limits>

#include <wx/dc.h>

#include "geometry/ArtUtil.h"
#include "geometry/transform.h"
#include "geometry/unitConv.h"

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr size_t kCacheSize = 629;
constexpr double kCacheMatch = 2.220446e-16;
constexpr int32_t kDeviceLow = -100;
constexpr int32_t kDefaultDeviceHigh = 18000;

struct CacheEntry
{
    double angle = std::numeric_limits<double>::quiet_NaN();
    double value = 0.0;
};

using TrigCache = std::array<CacheEntry, kCacheSize>;

double cached(TrigCache& cache, double angle, double (*compute)(double))
{
    if (!(angle >= 0.0 && angle <= kTwoPi))
        return compute(angle);
    CacheEntry& entry = cache[static_cast<size_t>(ArtUtil::roundToInt(angle * 100.0))];
    if (std::fabs(entry.angle - angle) <= kCacheMatch)
        return entry.value;
    entry.angle = angle;
    entry.value = compute(angle);
    return entry.value;
}

double sinOf(double angle)
{
    return std::sin(angle);
}

double cosOf(double angle)
{
    return std::cos(angle);
}

Location along(const Location& start, const Location& end, double fraction)
{
    return Location(start.x + (end.x - start.x) * fraction, start.y + (end.y - start.y) * fraction);
}

// Moves one end of a device segment along the segment so that the chosen
// coordinate becomes the bound. Answers false when the segment does not
// extend along that axis.
bool moveEndToBound(int32_t& endMain, int32_t& endOther, int32_t otherMain, int32_t otherOther, int32_t bound)
{
    const double run = static_cast<double>(otherMain) - endMain;
    if (run == 0.0)
        return false;
    const double t = (static_cast<double>(bound) - endMain) / run;
    endOther = ArtUtil::roundToInt(endOther + t * (static_cast<double>(otherOther) - endOther));
    endMain = bound;
    return true;
}

bool isOutside(int32_t value, int32_t high)
{
    return value < kDeviceLow || value > high;
}

int32_t boundFor(int32_t value, int32_t high)
{
    return value < kDeviceLow ? kDeviceLow : high;
}

// Clips one end against both axes; false when nothing is left to draw.
bool clipEnd(int32_t& x, int32_t& y, int32_t otherX, int32_t otherY, int32_t high)
{
    if (isOutside(x, high) && !moveEndToBound(x, y, otherX, otherY, boundFor(x, high)))
        return false;
    if (isOutside(y, high) && !moveEndToBound(y, x, otherY, otherX, boundFor(y, high)))
        return false;
    return true;
}

int signOf(double value)
{
    return value > 0.0 ? 1 : (value < 0.0 ? -1 : 0);
}
} // namespace

void unionRect(DoubleRect& target, const DoubleRect& other)
{
    const double x1 = std::min(target.left, other.left);
    const double x2 = std::max(target.right, other.right);
    double y1 = 0.0;
    double y2 = 0.0;
    if (target.top + other.top - target.bottom - other.bottom > 0.0) {
        y1 = std::max(target.top, other.top);
        y2 = std::min(target.bottom, other.bottom);
    } else {
        y1 = std::min(target.top, other.top);
        y2 = std::max(target.bottom, other.bottom);
    }
    target = DoubleRect(x1, y1, x2, y2);
}

void rectangleEdges(const DoubleRect& values, Segment2D out[4])
{
    const Location corners[4] = {Location(values.left, values.top), Location(values.right, values.top),
                                 Location(values.right, values.bottom), Location(values.left, values.bottom)};
    for (int i = 0; i < 4; ++i)
        out[i] = Segment2D(corners[i], corners[(i + 1) % 4]);
}

void wxDCPixelDevice::moveTo(int32_t x, int32_t y)
{
    mX = x;
    mY = y;
}

void wxDCPixelDevice::lineTo(int32_t x, int32_t y)
{
    mDC.DrawLine(mX, mY, x, y);
    mX = x;
    mY = y;
}

void wxDCPixelDevice::setPixel(int32_t x, int32_t y)
{
    mDC.DrawPoint(x, y);
}

void pixelOf(double x, double y, int32_t& px, int32_t& py)
{
    px = ArtUtil::roundToInt(x);
    py = ArtUtil::roundToInt(y);
}

void drawLineWithEnd(PixelDevice& device, double x1, double y1, double x2, double y2)
{
    int32_t sx = 0, sy = 0, ex = 0, ey = 0;
    pixelOf(x1, y1, sx, sy);
    pixelOf(x2, y2, ex, ey);
    device.moveTo(sx, sy);
    if (sx != ex || sy != ey)
        device.lineTo(ex, ey);
    // Device lines leave out their last pixel: one more step to the right
    // sets it.
    device.lineTo(ex + 1, ey);
}

void drawLineOrDot(PixelDevice& device, double x1, double y1, double x2, double y2)
{
    int32_t sx = 0, sy = 0, ex = 0, ey = 0;
    pixelOf(x1, y1, sx, sy);
    pixelOf(x2, y2, ex, ey);
    if (sx == ex && sy == ey) {
        device.setPixel(sx, sy);
        return;
    }
    device.moveTo(sx, sy);
    device.lineTo(ex, ey);
}

BreakMarkPieces breakMarkPieces(const Location& start, const Location& end)
{
    BreakMarkPieces pieces;
    pieces.firstFrom = start;
    pieces.firstTo = along(start, end, 0.4);
    pieces.secondFrom = along(start, end, 0.6);
    pieces.secondTo = end;
    pieces.strokeFrom = along(start, end, 0.48);
    pieces.strokeTo = along(start, end, 0.52);
    return pieces;
}

void drawBreakMark(PixelDevice& device, const Location& start, const Location& end)
{
    const BreakMarkPieces p = breakMarkPieces(start, end);
    drawLineWithEnd(device, p.firstFrom.x, p.firstFrom.y, p.firstTo.x, p.firstTo.y);
    drawLineWithEnd(device, p.secondFrom.x, p.secondFrom.y, p.secondTo.x, p.secondTo.y);
    drawLineOrDot(device, p.strokeFrom.x, p.strokeFrom.y, p.strokeTo.x, p.strokeTo.y);
}

int32_t deviceClipLimit(const DeviceSize* deviceSize, bool useDefault)
{
    if (deviceSize == nullptr || useDefault)
        return kDefaultDeviceHigh;
    const int32_t larger = std::max(deviceSize->width, deviceSize->height);
    return std::max(1000, ArtUtil::roundToInt(1.2 * larger));
}

int clipDeviceSegment(DeviceSegment& segment, const DeviceSize* deviceSize, bool useDefault)
{
    const int32_t high = deviceClipLimit(deviceSize, useDefault);
    if (!clipEnd(segment.x1, segment.y1, segment.x2, segment.y2, high))
        return 1;
    if (!clipEnd(segment.x2, segment.y2, segment.x1, segment.y1, high))
        return 1;
    return 0;
}

double cachedSin(double angle)
{
    thread_local TrigCache cache;
    return cached(cache, angle, sinOf);
}

double cachedCos(double angle)
{
    thread_local TrigCache cache;
    return cached(cache, angle, cosOf);
}

Segment2D circleIntersection(const Location& c1, double r1, const Location& c2, double r2, int16_t& status)
{
    const double dx = c2.x - c1.x;
    const double dy = c2.y - c1.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!(d >= 0.001)) {
        status = 2;
        return Segment2D();
    }
    const double ux = dx / d;
    const double uy = dy / d;
    // The left normal of c1 -> c2.
    const double nx = -uy;
    const double ny = ux;
    const double x = (d * d - (r1 * r1 - r2 * r2)) / (2.0 * d);
    if (std::fabs(x) <= r2 + 0.01) {
        status = 0;
        const double squared = r2 * r2 - x * x;
        const double h = squared > 0.0 ? std::sqrt(squared) : 0.0;
        const Location middle(c2.x - ux * x, c2.y - uy * x);
        return Segment2D(Location(middle.x - nx * h, middle.y - ny * h),
                         Location(middle.x + nx * h, middle.y + ny * h));
    }
    status = 1;
    const Location near1(c1.x + ux * r1, c1.y + uy * r1);
    const Location near2(c2.x - ux * r2, c2.y - uy * r2);
    return Segment2D(near1.midpoint(near2), Direction2D(nx, ny, 1.0));
}

bool applyAxisRotation(const transform& t, Location3& axis)
{
    const double scale = t.getXScale();
    const double cosine = scale != 0.0 ? t.get(0, 0) / scale : t.get(0, 0);
    const double sine = scale != 0.0 ? t.get(1, 0) / scale : t.get(1, 0);
    if (!(std::fabs(cosine - 1.0) < 0.0001 && std::fabs(sine) < 0.0001)) {
        const double x = cosine * axis.x - sine * axis.y;
        const double y = sine * axis.x + cosine * axis.y;
        axis.x = x;
        axis.y = y;
        if (axis.z < 0.0)
            axis = axis.negated();
    }
    if (std::fabs(t.get(0, 0)) > 0.01)
        return signOf(t.get(0, 0)) != signOf(t.get(1, 1));
    return signOf(t.get(1, 0)) != signOf(-t.get(0, 1));
}

int32_t defaultLengthUnitIndex(bool metric, int32_t displayKind)
{
    if (metric)
        return displayKind == 2 ? 4 : 1;
    return displayKind == 2 ? 3 : 0;
}

std::string defaultLengthUnitName(const unitConv& table, bool metric, int32_t displayKind)
{
    return table.getUnitName(static_cast<size_t>(defaultLengthUnitIndex(metric, displayKind)));
}

std::string defaultLengthUnitName(int32_t displayKind)
{
    return defaultLengthUnitName(unitConv::instance(), metricUnits != 0, displayKind);
}
