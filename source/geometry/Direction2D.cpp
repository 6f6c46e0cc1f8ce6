#include "geometry/Direction2D.h"

#include <cmath>

#include "dimensions/DimensionHelpers.h"
#include "error/MessagingSystem.h"
#include "geometry/AngleX.h"
#include "objectmodel/baseIOStream.h"

namespace {

constexpr double pi = 3.141592653589793;

// The repaired form of a unit part and length: a negative length becomes
// its absolute value with the unit part reversed.
void repairSign(Direction2D& d)
{
    if (d.length < 0.0) {
        d.length = -d.length;
        d.x = -d.x;
        d.y = -d.y;
    }
}

// Reported when a stored vector length is not a number.
constexpr uint32_t traceNanLength = 314006678;

} // namespace

Direction2D::Direction2D(double dx, double dy)
{
    const double squared = dx * dx + dy * dy;
    if (squared > 0.0) {
        length = std::sqrt(squared);
        x = dx / length;
        y = dy / length;
    }
    // Otherwise (also for NaN) the zero vector of the defaults.
}

Direction2D::Direction2D(const Location& a, const Location& b) : Direction2D(b.x - a.x, b.y - a.y) {}

Direction2D::Direction2D(double unitX, double unitY, double lengthValue) : x(unitX), y(unitY), length(lengthValue)
{
    repairSign(*this);
}

Direction2D Direction2D::fromPoints(const Location& a, const Location& b)
{
    return Direction2D(b, a);
}

void Direction2D::setLength(double value)
{
    length = value;
    repairSign(*this);
}

void Direction2D::setAngle(double radians)
{
    x = std::cos(radians);
    y = std::sin(radians);
}

void Direction2D::setAngleDegrees(double degrees)
{
    const double radians = normalizeAngleDegrees(degrees) * pi / 180.0;
    x = std::cos(radians);
    y = std::sin(radians);
    repairSign(*this);
}

double Direction2D::atan2() const
{
    return std::atan2(y, x);
}

double Direction2D::angleDegrees() const
{
    return normalizeAngleDegrees(std::atan2(y, x) * 180.0 / pi);
}

double Direction2D::tanAngleTo(const Direction2D& other) const
{
    const double d = other.x * x + other.y * y;
    if (d == 0.0)
        return 0.0;
    return cross(other) / d;
}

bool Direction2D::isParallel(const Direction2D& other, double tolerance) const
{
    return std::fabs(cross(other)) < tolerance;
}

bool Direction2D::isSameDirection(const Direction2D& other, double tolerance) const
{
    return std::fabs(cross(other)) < tolerance && dot(other) > 0.0;
}

bool Direction2D::isPerpendicular(const Direction2D& other, double tolerance) const
{
    return std::fabs(y - other.x) + std::fabs(other.y + x) < tolerance ||
           std::fabs(x - other.y) + std::fabs(y + other.x) < tolerance;
}

int16_t Direction2D::standardAngleCode() const
{
    return AngleX::findAngleCode(*this, 0.0001);
}

Direction2D Direction2D::componentAlong(const Direction2D& v) const
{
    const double a = (v.x * x + v.y * y) * v.length;
    if (a < 0.0) {
        Direction2D result;
        result.assignRaw(-x, -y, -a);
        return result;
    }
    Direction2D result;
    result.assignRaw(x, y, a);
    return result;
}

Direction2D Direction2D::scaled(double k) const
{
    const double l = k * length;
    Direction2D result;
    if (k > 0.0) {
        if (l < 0.0)
            result.assignRaw(-x, -y, -l);
        else
            result.assignRaw(x, y, l);
    } else {
        // Zero and NaN factors land here: a factor of exactly 0 gives length
        // 0 with the direction reversed.
        if (-l < 0.0)
            result.assignRaw(x, y, l);
        else
            result.assignRaw(-x, -y, -l);
    }
    return result;
}

void Direction2D::scaleBy(double k)
{
    if (!(k > 0.0)) {
        x = -x;
        y = -y;
        k = -k;
    }
    length = k * length;
}

Direction2D Direction2D::reversed() const
{
    Direction2D result;
    if (length < 0.0)
        result.assignRaw(x, y, -length);
    else
        result.assignRaw(-x, -y, length);
    return result;
}

Direction2D Direction2D::sum(const Direction2D& a, const Direction2D& b)
{
    return Direction2D(a.x * a.length + b.x * b.length, a.y * a.length + b.y * b.length);
}

Direction2D Direction2D::difference(const Direction2D& a, const Direction2D& b)
{
    return Direction2D(a.x * a.length - b.x * b.length, a.y * a.length - b.y * b.length);
}

void Direction2D::rotate(double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double nx = c * x - s * y;
    const double ny = c * y + s * x;
    x = nx;
    y = ny;
}

void Direction2D::rotateDegrees(double degrees)
{
    rotate(degrees * pi / 180.0);
}

void Direction2D::reflectAbout(const Direction2D& axis)
{
    const double c = x * axis.y - y * axis.x;
    x = x - 2.0 * c * axis.y;
    y = y + 2.0 * c * axis.x;
}

void Direction2D::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < 300)
        stream.skip(4);
    stream.readValue(x);
    stream.readValue(y);
    stream.readValue(length);
    if (version < 916)
        stream.skip(2);
    if (std::isnan(length)) {
        length = 1.0;
        QV_DEBUG_TRACE(traceNanLength);
    }
    repairSign(*this);
}

void Direction2D::write(baseIOStream& stream) const
{
    writeThreeDoubles(stream, x, y, length);
}

void writeThreeDoubles(baseIOStream& stream, double a, double b, double c)
{
    stream.writeValue(a);
    stream.writeValue(b);
    stream.writeValue(c);
}
