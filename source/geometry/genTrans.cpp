#include "geometry/genTrans.h"

#include <cfloat>
#include <cmath>

#include "error/MessagingSystem.h"
#include "geometry/devTrans.h"
#include "objectmodel/baseIOStream.h"

namespace {

constexpr int32_t codeBadTransform = 272011607;

} // namespace

genTrans::genTrans() = default;

genTrans::genTrans(double xd, double yd) : xDev(xd), yDev(yd), deviceRect(0.0, 0.0, xd, yd)
{
    QV_ASSERT(xd != 0 && yd != 0);
}

genTrans::~genTrans() = default;

bool genTrans::is2D() const
{
    return which() == devTrans::typeId;
}

bool genTrans::isPerspective() const
{
    return false;
}

void genTrans::setYDirection(double value)
{
    yDirection = value;
    update();
}

void genTrans::setDeviceSizeScaled(double width, double height, double factor)
{
    xDev = width;
    yDev = height;
    deviceRect.scaleBy(factor);
}

baseIOStream& genTrans::read(baseIOStream& stream)
{
    readBase(stream, nullptr);
    return stream;
}

void genTrans::readBase(baseIOStream& stream, int16_t* legacyFlags)
{
    const int32_t version = stream.getVersion();
    // The object base's part: 4 bytes in the oldest files, nothing since.
    if (version < 300)
        stream.skip(4);
    if (version >= 315) {
        stream.read8(xDev);
        stream.read8(yDev);
        stream.read8(deviceRect.left);
        stream.read8(deviceRect.top);
        stream.read8(deviceRect.right);
        stream.read8(deviceRect.bottom);
    } else {
        int16_t width = 0;
        int16_t height = 0;
        stream.read2(width);
        stream.read2(height);
        int32_t rect[4] = {0, 0, 0, 0};
        for (int32_t& value : rect)
            stream.read4(value);
        xDev = width;
        yDev = height;
        deviceRect = DoubleRect(rect[0], rect[1], rect[2], rect[3]);
    }
    stream.read8(yDirection);
    const double values[] = {xDev, yDev, deviceRect.left, deviceRect.top, deviceRect.right, deviceRect.bottom,
                             yDirection};
    bool damaged = false;
    for (double value : values)
        damaged = damaged || !std::isfinite(value);
    if (damaged) {
        xDev = 1.0;
        yDev = 1.0;
        deviceRect = DoubleRect(0.0, 0.0, 1.0, 1.0);
        yDirection = -1.0;
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, codeBadTransform);
    }
    if (version < 1262) {
        int16_t value = 0;
        stream.read2(value);
        if (legacyFlags != nullptr)
            *legacyFlags = value;
    }
}

baseIOStream& genTrans::write(baseIOStream& stream) const
{
    stream.write8(xDev);
    stream.write8(yDev);
    stream.write8(deviceRect.left);
    stream.write8(deviceRect.top);
    stream.write8(deviceRect.right);
    stream.write8(deviceRect.bottom);
    stream.write8(yDirection);
    return stream;
}

bool fitRectToAspect(DoubleRect& rect, double xDev, double yDev, double& ratio)
{
    ratio = 1e10;
    if (xDev == 0.0 || yDev == 0.0)
        return false;
    const double w = std::fabs(rect.right - rect.left);
    const double f = w / xDev;
    ratio = f;
    if (!(std::fabs(f) >= DBL_EPSILON))
        return false;
    const double h = std::fabs(rect.bottom - rect.top);
    const double g = h / yDev;
    if (!(std::fabs(g) >= DBL_EPSILON))
        return false;
    if (f > g) {
        const double l = (f / g - 1.0) * (h / 2.0);
        rect.top -= l;
        rect.bottom += l;
    } else if (f < g) {
        ratio = g;
        const double l = (g / f - 1.0) * (w / 2.0);
        rect.left -= l;
        rect.right += l;
    }
    return true;
}
