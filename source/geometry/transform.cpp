#include "geometry/transform.h"

#include <cmath>
#include <numbers>

#include "error/MessagingSystem.h"
#include "objectmodel/baseIOStream.h"

namespace {

constexpr int32_t codeBadTransform = 272011607;
constexpr double tinyLength = 1e-7;

} // namespace

void transform::setIdentity()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = (i == j) ? 1.0 : 0.0;
    xscale = 1.0;
    yscale = 1.0;
}

void transform::applyOperation(int16_t kind, double a, double b)
{
    switch (kind) {
    case translateOperation:
        m[0][2] += a;
        m[1][2] += b;
        break;
    case scaleOperation:
        if (b == 0.0)
            b = a;
        for (int j = 0; j < 3; ++j) {
            m[0][j] *= a;
            m[1][j] *= b;
        }
        xscale *= a;
        yscale *= b;
        break;
    case rotateOperation:
        for (int j = 0; j < 3; ++j) {
            const double top = m[0][j];
            const double bottom = m[1][j];
            m[0][j] = a * top - b * bottom;
            m[1][j] = b * top + a * bottom;
        }
        break;
    default:
        break;
    }
}

void transform::setRotation(const Location& centre, double cosAngle, double sinAngle)
{
    setIdentity();
    m[0][2] -= centre.x;
    m[1][2] -= centre.y;
    applyOperation(rotateOperation, cosAngle, sinAngle);
    m[0][2] += centre.x;
    m[1][2] += centre.y;
}

bool transform::invert(const transform& source)
{
    const double a = source.m[0][0];
    const double b = source.m[0][1];
    const double c = source.m[0][2];
    const double d = source.m[1][0];
    const double e = source.m[1][1];
    const double f = source.m[1][2];

    const double determinant = a * e - b * d;
    if (determinant == 0.0 || !std::isfinite(determinant))
        return false;

    double r00 = 0.0;
    double r01 = 0.0;
    double r10 = 0.0;
    double r11 = 0.0;
    // Divide by the larger entry of column 1 and its partner in column 0;
    // when the partner is 0 the pivot form would divide by it, so the plain
    // adjugate takes over.
    if (std::fabs(b) < std::fabs(e) && a != 0.0) {
        r00 = 1.0 / (a - b * d / e);
        r01 = -(r00 * b / e);
        r11 = 1.0 / (e - d * b / a);
        r10 = -(r11 * d / a);
    } else if (std::fabs(b) >= std::fabs(e) && b != 0.0 && d != 0.0) {
        r01 = 1.0 / (d - e * a / b);
        r00 = -(r01 * e / b);
        r10 = 1.0 / (b - a * e / d);
        r11 = -(r10 * a / d);
    } else {
        r00 = e / determinant;
        r01 = -b / determinant;
        r10 = -d / determinant;
        r11 = a / determinant;
    }
    const double r02 = -(c * r00) - f * r01;
    const double r12 = -(c * r10) - f * r11;
    if (!std::isfinite(r00) || !std::isfinite(r01) || !std::isfinite(r10) || !std::isfinite(r11) ||
        !std::isfinite(r02) || !std::isfinite(r12))
        return false;

    m[0][0] = r00;
    m[0][1] = r01;
    m[0][2] = r02;
    m[1][0] = r10;
    m[1][1] = r11;
    m[1][2] = r12;
    m[2][0] = 0.0;
    m[2][1] = 0.0;
    m[2][2] = 1.0;
    // A zero scale factor (set directly, not by scaling) has no reciprocal
    // and stays 0.
    xscale = source.xscale != 0.0 ? 1.0 / source.xscale : 0.0;
    yscale = source.yscale != 0.0 ? 1.0 / source.yscale : 0.0;
    return true;
}

transform transform::makeInverse(const transform& source, bool* succeeded)
{
    transform result;
    const bool ok = result.invert(source);
    if (succeeded != nullptr)
        *succeeded = ok;
    return result;
}

transform transform::multiply(const transform& a, const transform& b)
{
    transform r;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j];
        r.m[i][2] += a.m[i][2];
    }
    r.m[2][0] = 0.0;
    r.m[2][1] = 0.0;
    r.m[2][2] = 1.0;
    r.xscale = a.xscale * b.xscale;
    r.yscale = a.yscale * b.yscale;
    return r;
}

double transform::getRotation() const
{
    QV_ASSERT(xscale != 0);
    if (xscale == 0.0)
        return 0.0;
    const double x = m[0][0] / xscale;
    const double y = m[0][1] / xscale;
    if (std::fabs(y) < 1e-10 && x > 0.0)
        return 0.0;
    return -std::atan2(y, x);
}

double transform::getRotationDegrees() const
{
    return getRotation() * 180.0 / std::numbers::pi;
}

void transform::mapSegment(const Segment2D& from, const Segment2D& to)
{
    const double cosAngle = from.direction.dot(to.direction);
    const double sinAngle = from.direction.cross(to.direction);
    setRotation(from.start, cosAngle, sinAngle);
    m[0][2] += to.start.x - from.start.x;
    m[1][2] += to.start.y - from.start.y;
}

Direction2D transform::applyToDirection(const Direction2D& direction) const
{
    const bool tiny = direction.length < tinyLength;
    const double k = tiny ? 1.0 : direction.length;
    const double u = k * (m[0][0] * direction.x + m[0][1] * direction.y);
    const double v = k * (m[1][0] * direction.x + m[1][1] * direction.y);

    Direction2D result;
    const double squared = u * u + v * v;
    if (squared > 0.0) {
        const double n = std::sqrt(squared);
        result.x = u / n;
        result.y = v / n;
        result.length = n;
    } else {
        result.x = 0.0;
        result.y = 1.0;
        result.length = 0.0;
    }
    if (tiny) {
        result.length = std::fabs(direction.length);
        if (direction.length < 0.0) {
            result.x = -result.x;
            result.y = -result.y;
        }
    }
    return result;
}

Segment2D transform::applyToSegment(const Segment2D& segment) const
{
    Segment2D result;
    result.start = apply(segment.start);
    result.direction = applyToDirection(segment.direction);
    return result;
}

bool transform::operator==(const transform& other) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m[i][j] != other.m[i][j])
                return false;
    return xscale == other.xscale && yscale == other.yscale;
}

baseIOStream& transform::read(baseIOStream& stream)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            stream.read8(m[i][j]);
    if (stream.getVersion() < 300)
        stream.skip(12);
    stream.read8(xscale);
    stream.read8(yscale);
    // A damaged record: NaN scales (or entries) would poison every point
    // mapped through the transform.
    bool damaged = std::isnan(xscale) || std::isnan(yscale);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            damaged = damaged || std::isnan(m[i][j]);
    if (damaged) {
        setIdentity();
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, codeBadTransform);
    }
    return stream;
}

baseIOStream& transform::write(baseIOStream& stream) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            stream.write8(m[i][j]);
    stream.write8(xscale);
    stream.write8(yscale);
    return stream;
}
