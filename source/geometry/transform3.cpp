#include "geometry/transform3.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include <Standard_Failure.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>
#include <gp_XYZ.hxx>

#include "error/MessagingSystem.h"
#include "geometry/NumericHelpers.h"
#include "geometry/Segment3D.h"
#include "objectmodel/baseIOStream.h"

namespace {

constexpr int32_t codeBadTransform = 272011607;
constexpr uint32_t traceSingularMatrix = 314006100;
constexpr double machineEpsilon = DBL_EPSILON; // 2^-52

// How far the scaled-down 3 x 3 part of a matrix handed to the modelling
// kernel may stray from a rotation (entries of M^T M - I).
constexpr double rigidTolerance = 1e-9;

double degreesToRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

transform3::~transform3() = default;

transform3::transform3(const transform& t)
{
    setIdentity();
    for (int i = 0; i < 2; ++i) {
        m[i][0] = t.m[i][0];
        m[i][1] = t.m[i][1];
        m[i][2] = 0.0;
        m[i][3] = t.m[i][2];
    }
    m[3][0] = t.m[2][0];
    m[3][1] = t.m[2][1];
    m[3][2] = 0.0;
    m[3][3] = t.m[2][2];
    xscale = t.xscale;
    yscale = t.yscale;
    zscale = 1.0;
}

transform transform3::toTransform() const
{
    transform t;
    const int rows[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        t.m[i][0] = m[rows[i]][0];
        t.m[i][1] = m[rows[i]][1];
        t.m[i][2] = m[rows[i]][3];
    }
    t.xscale = xscale;
    t.yscale = yscale;
    return t;
}

void transform3::setIdentity()
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = (i == j) ? 1.0 : 0.0;
    xscale = 1.0;
    yscale = 1.0;
    zscale = 1.0;
}

void transform3::setMatrix(const double values[16])
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = values[i * 4 + j];
}

bool transform3::isNearlyEqual(const transform3& other) const
{
    if (!nearlyEqual(xscale, other.xscale, 100) || !nearlyEqual(yscale, other.yscale, 100) ||
        !nearlyEqual(zscale, other.zscale, 100))
        return false;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!nearlyEqual(m[i][j], other.m[i][j], 100))
                return false;
    return true;
}

bool transform3::toGpTrsf(gp_Trsf& target) const
{
    if (m[3][0] != 0.0 || m[3][1] != 0.0 || m[3][2] != 0.0 || m[3][3] != 1.0)
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            if (!std::isfinite(m[i][j]))
                return false;

    // The kernel keeps a rotation times a uniform scale. It refuses a null
    // determinant and silently straightens anything else, so a non-uniform
    // or sheared matrix is turned away here rather than changed.
    gp_Mat linear(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
    const double determinant = linear.Determinant();
    if (!std::isfinite(determinant) || std::fabs(determinant) <= 0.0)
        return false;
    const double s = std::cbrt(determinant);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double product = 0.0;
            for (int k = 0; k < 3; ++k)
                product += (m[k][i] / s) * (m[k][j] / s);
            if (std::fabs(product - (i == j ? 1.0 : 0.0)) > rigidTolerance)
                return false;
        }
    }
    try {
        gp_Trsf result;
        result.SetValues(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0],
                         m[2][1], m[2][2], m[2][3]);
        target = result;
        return true;
    }
    catch (const Standard_Failure&) {
        return false;
    }
}

bool transform3::toGpGTrsf(gp_GTrsf& target) const
{
    if (m[3][0] != 0.0 || m[3][1] != 0.0 || m[3][2] != 0.0 || m[3][3] != 1.0)
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            if (!std::isfinite(m[i][j]))
                return false;
    try {
        gp_GTrsf result;
        result.SetVectorialPart(
            gp_Mat(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]));
        result.SetTranslationPart(gp_XYZ(m[0][3], m[1][3], m[2][3]));
        target = result;
        return true;
    }
    catch (const Standard_Failure&) {
        return false;
    }
}

Location3 transform3::transformPoint(const Location3& p) const
{
    const double x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
    const double y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
    const double z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
    const double w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
    if (w == 0.0)
        return {0.0, 0.0, 0.0};
    return {x / w, y / w, z / w};
}

Location3 transform3::transformVector(const Location3& v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Edge3D transform3::transformEdge(const Edge3D& edge) const
{
    Edge3D result(edge);
    result.delta = transformVector(edge.delta);
    result.start = transformPoint(edge.start);
    return result;
}

void transform3::transformPlane(const Location3& normal, const Location3& point, Location3& normalOut,
                                Location3& pointOut) const
{
    bool inverted = false;
    const transform3 normalMap = inverse(transposed(*this), &inverted);
    if (inverted) {
        normalOut = normalMap.transformVector(normal);
    } else {
        // The cofactor matrix is the inverse transposed times the
        // determinant, and still carries the normal of a collapsed plane.
        const Location3 c0(m[0][0], m[1][0], m[2][0]);
        const Location3 c1(m[0][1], m[1][1], m[2][1]);
        const Location3 c2(m[0][2], m[1][2], m[2][2]);
        const Location3 r0 = c1.cross(c2);
        const Location3 r1 = c2.cross(c0);
        const Location3 r2 = c0.cross(c1);
        normalOut = Location3(r0.x * normal.x + r1.x * normal.y + r2.x * normal.z,
                              r0.y * normal.x + r1.y * normal.y + r2.y * normal.z,
                              r0.z * normal.x + r1.z * normal.y + r2.z * normal.z);
    }
    pointOut = transformPoint(point);
}

void transform3::scale(double sx, double sy, double sz)
{
    for (int j = 0; j < 4; ++j) {
        m[0][j] *= sx;
        m[1][j] *= sy;
        m[2][j] *= sz;
    }
    xscale *= sx;
    yscale *= sy;
    zscale *= sz;
}

int transform3::rotateAbout(int axis, double angle)
{
    transform3 rotation;
    switch (axis) {
    case 0:
        rotation = makeRotationX(angle);
        break;
    case 1:
        rotation = makeRotationY(angle);
        break;
    case 2:
        rotation = makeRotationZ(angle);
        break;
    default:
        return 1;
    }
    const transform3 result = multiply(rotation, *this);
    std::copy(&result.m[0][0], &result.m[0][0] + 16, &m[0][0]);
    return 0;
}

int transform3::rotateAboutDegrees(int axis, double angle)
{
    return rotateAbout(axis, degreesToRadians(angle));
}

void transform3::transpose()
{
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            std::swap(m[i][j], m[j][i]);
}

bool transform3::invert()
{
    double a[4][4];
    double b[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            b[i][j] = (i == j) ? 1.0 : 0.0;
        }
    }
    for (int k = 0; k < 4; ++k) {
        int pivotRow = k;
        for (int r = k + 1; r < 4; ++r)
            if (std::fabs(a[r][k]) > std::fabs(a[pivotRow][k]))
                pivotRow = r;
        if (pivotRow != k) {
            for (int j = 0; j < 4; ++j) {
                std::swap(a[pivotRow][j], a[k][j]);
                std::swap(b[pivotRow][j], b[k][j]);
            }
        }
        const double pivot = a[k][k];
        // Also stops on NaN entries, which never compare greater.
        if (!(std::fabs(pivot) > machineEpsilon)) {
            QV_DEBUG_TRACE(traceSingularMatrix);
            return false;
        }
        for (int j = 0; j < 4; ++j) {
            a[k][j] /= pivot;
            b[k][j] /= pivot;
        }
        for (int i = 0; i < 4; ++i) {
            if (i == k)
                continue;
            const double factor = a[i][k];
            if (std::fabs(factor) < machineEpsilon)
                continue;
            for (int j = 0; j < 4; ++j) {
                a[i][j] -= factor * a[k][j];
                b[i][j] -= factor * b[k][j];
            }
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!std::isfinite(b[i][j]))
                return false;
    std::copy(&b[0][0], &b[0][0] + 16, &m[0][0]);
    xscale = xscale != 0.0 ? 1.0 / xscale : 0.0;
    yscale = yscale != 0.0 ? 1.0 / yscale : 0.0;
    zscale = zscale != 0.0 ? 1.0 / zscale : 0.0;
    return true;
}

transform3 transform3::multiply(const transform3& a, const transform3& b)
{
    transform3 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    }
    r.xscale = a.xscale * b.xscale;
    r.yscale = a.yscale * b.yscale;
    r.zscale = a.zscale * b.zscale;
    return r;
}

transform3 transform3::transposed(const transform3& t)
{
    transform3 result(t);
    result.transpose();
    return result;
}

transform3 transform3::inverse(const transform3& t, bool* succeeded)
{
    transform3 result(t);
    const bool ok = result.invert();
    if (succeeded != nullptr)
        *succeeded = ok;
    return result;
}

transform3 transform3::makeTranslation(const Location3& v)
{
    transform3 t;
    t.m[0][3] = v.x;
    t.m[1][3] = v.y;
    t.m[2][3] = v.z;
    return t;
}

transform3 transform3::makeScale(const Location3& s)
{
    transform3 t;
    t.m[0][0] = s.x;
    t.m[1][1] = s.y;
    t.m[2][2] = s.z;
    return t;
}

transform3 transform3::makeRotationX(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    transform3 t;
    t.m[1][1] = c;
    t.m[1][2] = -s;
    t.m[2][1] = s;
    t.m[2][2] = c;
    return t;
}

transform3 transform3::makeRotationY(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    transform3 t;
    t.m[0][0] = c;
    t.m[0][2] = s;
    t.m[2][0] = -s;
    t.m[2][2] = c;
    return t;
}

transform3 transform3::makeRotationZ(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    transform3 t;
    t.m[0][0] = c;
    t.m[0][1] = -s;
    t.m[1][0] = s;
    t.m[1][1] = c;
    return t;
}

transform3 transform3::makeAxisRotation(const Location3& axis, double angle)
{
    transform3 t;
    if (axis.x == 0.0 && axis.y == 0.0 && axis.z == 0.0)
        return t;
    const Location3 u = axis.unitVector();
    const double x = u.x;
    const double y = u.y;
    const double z = u.z;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double k = 1.0 - c;
    t.m[0][0] = c + k * x * x;
    t.m[0][1] = k * x * y - s * z;
    t.m[0][2] = k * x * z + s * y;
    t.m[1][0] = k * x * y + s * z;
    t.m[1][1] = c + k * y * y;
    t.m[1][2] = k * y * z - s * x;
    t.m[2][0] = k * x * z - s * y;
    t.m[2][1] = k * y * z + s * x;
    t.m[2][2] = c + k * z * z;
    return t;
}

transform3 transform3::makeRotation(const Location3& point, const Location3& axis, double angle)
{
    if (angle == 0.0 || (axis.x == 0.0 && axis.y == 0.0 && axis.z == 0.0))
        return transform3();
    return multiply(multiply(makeTranslation(point), makeAxisRotation(axis, angle)),
                    makeTranslation(point.negated()));
}

Location3 perpendicularUnit(const Location3& a, const Location3& b)
{
    const Location3 ua = a.unitVector();
    const Location3 ub = b.unitVector();
    if (nearlyEqual(std::fabs(ua.dot(ub)), 1.0, 100)) {
        const Location3 across = ua.perpendicular();
        return across.projectOntoPlane(ub).unitVector();
    }
    return ua.cross(ub).unitVector();
}

transform3 transform3::makeRotationBetween(const Location3& from, const Location3& to)
{
    const Location3 f = from.unitVector();
    const Location3 g = to.unitVector();
    // acos of a cosine that rounding pushed past 1 would be NaN.
    const double d = std::clamp(f.dot(g), -1.0, 1.0);
    Location3 axis = f.cross(g);
    double angle = std::acos(d);
    if (nearlyEqual(d, -1.0, 100)) {
        axis = perpendicularUnit(f, g);
        angle = std::numbers::pi;
    } else if (nearlyEqual(d, 1.0, 100)) {
        angle = 0.0;
    }
    if (angle == 0.0)
        return transform3();
    return makeAxisRotation(axis, angle);
}

void transform3::makeRotationInPlane(const Location3& n, const Location3& a, const Location3& b)
{
    const Location3 p = a.unitVector().projectOntoPlane(n).unitVector();
    const Location3 q = b.unitVector().projectOntoPlane(n).unitVector();
    Location3 axis = p.cross(q);
    const double d = std::clamp(q.dot(p), -1.0, 1.0);
    double angle = std::acos(d);
    if (nearlyEqual(d, -1.0, 100)) {
        axis = n;
        angle = std::numbers::pi;
    } else if (nearlyEqual(d, 1.0, 100)) {
        return;
    }
    if (angle != 0.0) {
        const transform3 rotation = makeAxisRotation(axis, angle);
        std::copy(&rotation.m[0][0], &rotation.m[0][0] + 16, &m[0][0]);
    }
}

transform3 transform3::makeFrameAlignment(const Edge3D& frame1, const Location3& reference1, const Edge3D& frame2,
                                          const Location3& reference2)
{
    const transform3 a = makeRotationBetween(frame1.delta, frame2.delta);
    transform3 b;
    b.makeRotationInPlane(frame2.delta, a.transformVector(reference1), reference2);
    return multiply(multiply(makeTranslation(frame2.start - frame1.start), b), a);
}

transform3 transform3::makeLookAt(const Location3& eye, const Location3& target, const Location3& up)
{
    const Location3 sight = target - eye;
    const double distance = sight.length();
    if (distance == 0.0)
        return makeTranslation(eye.negated());
    const Location3 f = sight.dividedBy(distance);
    Location3 u = up.unitVector();
    Location3 s = f.cross(u);
    if (s.length() == 0.0) {
        u = f.perpendicular();
        s = f.cross(u);
    }
    s = s.dividedBy(s.length());
    const Location3 upright = s.cross(f);

    transform3 rows;
    rows.m[0][0] = s.x;
    rows.m[0][1] = s.y;
    rows.m[0][2] = s.z;
    rows.m[1][0] = upright.x;
    rows.m[1][1] = upright.y;
    rows.m[1][2] = upright.z;
    rows.m[2][0] = -f.x;
    rows.m[2][1] = -f.y;
    rows.m[2][2] = -f.z;
    return multiply(rows, makeTranslation(eye.negated()));
}

transform3 transform3::makeOrtho(const DoubleRect& rect, double nearDistance, double farDistance)
{
    const double w = rect.right - rect.left;
    const double h = std::fabs(rect.top - rect.bottom);
    const double d = farDistance - nearDistance;
    transform3 t;
    if (w == 0.0 || h == 0.0 || !(farDistance > nearDistance))
        return t;
    t.m[0][0] = 2.0 / w;
    t.m[0][3] = -(rect.right + rect.left) / w;
    t.m[1][1] = 2.0 / h;
    t.m[1][3] = -(rect.top + rect.bottom) / h;
    t.m[2][2] = -2.0 / d;
    t.m[2][3] = -(farDistance + nearDistance) / d;
    return t;
}

transform3 transform3::makePerspective(const DoubleRect& rect, double nearDistance, double farDistance)
{
    const double w = rect.right - rect.left;
    const double h = std::fabs(rect.top - rect.bottom);
    const double d = farDistance - nearDistance;
    transform3 t;
    if (w == 0.0 || h == 0.0 || d == 0.0)
        return t;
    t.m[0][0] = 2.0 * nearDistance / w;
    t.m[0][2] = (rect.left + rect.right) / w;
    t.m[1][1] = 2.0 * nearDistance / h;
    t.m[1][2] = (rect.top + rect.bottom) / h;
    t.m[2][2] = -(farDistance + nearDistance) / d;
    t.m[2][3] = -(2.0 * farDistance * nearDistance) / d;
    t.m[3][2] = -1.0;
    t.m[3][3] = 0.0;
    return t;
}

bool transform3::operator==(const transform3& other) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != other.m[i][j])
                return false;
    return xscale == other.xscale && yscale == other.yscale && zscale == other.zscale;
}

baseIOStream& transform3::read(baseIOStream& stream)
{
    // The object base has no stored part from version 300 on, and is not
    // read before it.
    const int32_t version = stream.getVersion();
    double values[16];
    stream.readDoubles(values, 16);
    if (version < 300)
        stream.skip(16);
    double scales[3];
    stream.readDoubles(scales, 3);
    if (version < 1262)
        stream.skip(2);

    bool damaged = false;
    for (double value : values)
        damaged = damaged || std::isnan(value);
    for (double value : scales)
        damaged = damaged || std::isnan(value);
    if (damaged) {
        setIdentity();
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, codeBadTransform);
        return stream;
    }
    setMatrix(values);
    xscale = scales[0];
    yscale = scales[1];
    zscale = scales[2];
    return stream;
}

baseIOStream& transform3::write(baseIOStream& stream) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            stream.write8(m[i][j]);
    stream.write8(xscale);
    stream.write8(yscale);
    stream.write8(zscale);
    return stream;
}
