#include "geometry/Segment3D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "error/MessagingSystem.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/NumericHelpers.h"
#include "geometry/Vector3D.h"
#include "geometry/transform3.h"
#include "objectmodel/baseIOStream.h"
#include "render3d/Face.h"

namespace
{
// The first stream version whose Segment3D origin is three doubles.
constexpr int32_t kVersionDoubleOrigin = 1413;

double coord(const Location3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

void setCoord(Location3& v, int axis, double value)
{
    if (axis == 0)
        v.x = value;
    else if (axis == 1)
        v.y = value;
    else
        v.z = value;
}

// The axis of the largest magnitude; ties keep the lower axis.
int largestAxis(const Location3& v)
{
    int best = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (std::fabs(coord(v, axis)) > std::fabs(coord(v, best)))
            best = axis;
    }
    return best;
}

// A normalized copy of a direction: unit components and the true length.
Direction3 normalizedCopy(const Direction3& d)
{
    Direction3 copy = d;
    if (!copy.normalized)
        copy.normalize();
    return copy;
}

Location3 unitOf(const Location3& v)
{
    return Vector3D::normalized(v);
}
} // namespace

// ---------------------------------------------------------------------------
// Edge3D
// ---------------------------------------------------------------------------

Segment2D Edge3D::toSegment2D() const
{
    return Segment2D(Location(start.x, start.y), Location(delta.x, delta.y).asDirection2D());
}

Edge3D Edge3D::reversed() const
{
    return Edge3D(delta.negated(), start + delta);
}

Edge3D Edge3D::reversedByPoints() const
{
    const Location3 newStart = start + delta;
    return Edge3D(start - newStart, newStart);
}

void Edge3D::applyTransform(const transform3& t)
{
    *this = t.transformEdge(*this);
}

void Edge3D::mirrorInPlane(const Edge3D& plane)
{
    delta.mirrorVector(plane.delta);
    start.mirrorInPlane(plane);
}

Location3 Edge3D::pointAt(double distance, int16_t fromEnd) const
{
    const double c = fromEnd == 1 ? delta.length() - distance : distance;
    return start + unitOf(delta) * c;
}

double Edge3D::distanceAlong(const Location3& p) const
{
    return unitOf(delta).dot(p - start);
}

double Edge3D::distanceAlongFrom(const Location3& p, int16_t fromEnd) const
{
    if (fromEnd != 0)
        return unitOf(delta).dot(endPoint() - p);
    return distanceAlong(p);
}

double Edge3D::squaredDistanceFromLine(const Location3& p) const
{
    const double d = delta.dot(delta);
    const Location3 e = p - start;
    double f = e.dot(e);
    if (d != 0.0) {
        const double along = e.dot(delta);
        f -= along * along / d;
    }
    return f > 0.0 ? f : 0.0;
}

double Edge3D::distanceFromLine(const Location3& p) const
{
    return std::sqrt(squaredDistanceFromLine(p));
}

double Edge3D::distanceFromLineByCross(const Location3& p) const
{
    return (p - start).cross(unitOf(delta)).length();
}

void Edge3D::extend(int16_t atEnd, double amount)
{
    const Location3 u = unitOf(delta);
    const double newLength = delta.length() + amount;
    if (atEnd == 0)
        start = start - u * amount;
    delta = u * newLength;
}

void Edge3D::extendToPoint(int16_t atEnd, const Location3& p)
{
    const Location3 u = unitOf(delta);
    const double a = u.dot(p - start);
    double newLength = a;
    if (atEnd == 0) {
        start = start + u * a;
        newLength = delta.length() - a;
    }
    delta = u * newLength;
}

void Edge3D::moveEndTo(int16_t atEnd, const Location3& p, int16_t& flipped)
{
    const Location3 u = unitOf(delta);
    const double a = u.dot(p - start);
    double newLength = a;
    if (atEnd == 0) {
        start = start + u * a;
        newLength = delta.length() - a;
    }
    flipped = 0;
    if (newLength < 0.0) {
        delta = delta.negated();
        Vector3D::setLength(delta, -newLength);
        flipped = 1;
    } else {
        delta = u * newLength;
    }
}

Edge3D Edge3D::overlap(const Edge3D& other, bool& disjoint) const
{
    const Location3 u = unitOf(delta);
    const double a = u.dot(other.start - start);
    const double c = u.dot(other.endPoint() - start);
    const double lo = std::max(std::min(a, c), 0.0);
    const double hi = std::min(std::max(a, c), delta.length());
    disjoint = hi < lo;
    return Edge3D::fromPoints(start + u * lo, start + u * hi);
}

double Edge3D::overlapLength(const Edge3D& other) const
{
    bool disjoint = false;
    const double length = overlap(other, disjoint).length();
    return disjoint ? -length : length;
}

Location3 Edge3D::intersectLines(const Edge3D& other, int16_t& parallel) const
{
    const Location3 u1 = unitOf(delta);
    return intersectLines3D(start, u1, u1, other.start, unitOf(other.delta), parallel);
}

Location3 Edge3D::intersectPlaneEquation(const Location3& normal, double offset, int16_t& parallel) const
{
    const Location3 u = unitOf(delta);
    const Location3 n = unitOf(normal);
    const double c = u.dot(n);
    if (std::fabs(c) < 1000.0 * DBL_EPSILON) {
        parallel = 1;
        return start;
    }
    parallel = 0;
    return start + u * ((offset - n.dot(start)) / c);
}

double Edge3D::sideOfUp(const Location3& up, const Location3& p, Location3& normalOut) const
{
    Location3 d = delta;
    if (d.length() < 0.1)
        d = unitOf(d);
    normalOut = unitOf(up.cross(d)).negated();
    return normalOut.dot(p - start);
}

Edge3D Edge3D::planeFromDirections(const Location3& a, const Location3& b, const Location3& point)
{
    return Edge3D(unitOf(a.cross(b)), point);
}

Edge3D Edge3D::bisectorPlane(const Location3& p, const Location3& q, const Location3& point)
{
    const Location3 u = unitOf(p);
    const Location3 v = unitOf(q);
    const Location3 s = unitOf(u + v);
    const Location3 c = unitOf(u.cross(v));
    const bool sZero = s.isZero();
    const bool cZero = c.isZero();
    if (!sZero && cZero)
        return Edge3D(s, point);
    if (sZero && !cZero)
        return Edge3D(c, point);
    return planeFromDirections(s, c, point);
}

void Edge3D::orientTowards(const Location3& p)
{
    if (unitOf(delta).dot(p - start) < 0.0)
        delta = delta.negated();
}

Location3 Edge3D::intersectLine(const Edge3D& line, int16_t& parallel) const
{
    const double e = line.delta.dot(delta);
    if (e == 0.0) {
        parallel = 1;
        return start;
    }
    parallel = 0;
    return line.start + line.delta * (delta.dot(start - line.start) / e);
}

transform3 Edge3D::toXYTransform(const Location3& direction) const
{
    const Location3 a = unitOf(delta);
    const Location3 b = unitOf(direction);
    // The angle between the two directions, taken from both its sine and
    // its cosine: acos alone loses half the digits for nearly equal
    // directions (and fails when rounding takes the cosine past 1).
    const Location3 normalCross = a.cross(b);
    const double angle = std::atan2(normalCross.length(), b.dot(a));
    const Location3 axis = unitOf(normalCross);
    const transform3 rotation = transform3::makeAxisRotation(axis, angle);
    const Location3 p = rotation.transformPoint(start);
    const transform3 lift = transform3::makeTranslation(Location3(0.0, 0.0, -p.z));
    return transform3::multiply(lift, rotation);
}

bool Edge3D::triangleFacePoints(Location3 points[3]) const
{
    if (delta.length() < DBL_EPSILON)
        return false;
    const Location3 u = unitOf(delta);
    const Location3 d1 = u.perpendicular();
    const Location3 d2 = u.cross(d1);
    points[0] = start;
    points[1] = start + d1;
    points[2] = start + d2;
    return true;
}

std::unique_ptr<Face> Edge3D::makeTriangleFace() const
{
    Location3 points[3];
    if (!triangleFacePoints(points))
        return nullptr;
    const Location3 u = unitOf(delta);
    std::unique_ptr<Face> face = Face::make(3);
    for (size_t i = 0; i < 3; ++i)
        face->setVertex(i, points[i]);
    face->computeBoundsAndPlane();
    // The face's own normal decides its orientation: it is turned when that
    // normal does not point along the plane's normal. (A normal equal to the
    // plane's but for rounding is kept.)
    const Location3 faceNormal = face->normal.vector();
    if (!faceNormal.nearlyEquals(u, 1) && !(faceNormal.dot(u) > 0.0))
        face->reverse();
    return face;
}

Edge3D Edge3D::twoPlaneLine(const Location3& normal1, double offset1, const Location3& normal2, double offset2)
{
    const Location3 u1 = unitOf(normal1);
    const Location3 u2 = unitOf(normal2);
    // A zero normal is no plane: no line.
    if (u1.isZero() || u2.isZero())
        return Edge3D();
    if (nearlyEqual(std::fabs(u1.dot(u2)), 1.0, 1000.0))
        return Edge3D();

    const int d = largestAxis(u1);
    int f = 1;
    int g = 2;
    if (d == 1) {
        f = 2;
        g = 0;
    } else if (d == 2) {
        f = 1;
        g = 0;
    }
    const double h = coord(u2, d) / coord(u1, d);
    const double l = h * coord(u1, f) - coord(u2, f);
    const double m = h * coord(u1, g) - coord(u2, g);

    Location3 x;
    if (std::fabs(l) > std::fabs(m)) {
        setCoord(x, f, (h * offset1 - offset2) / l);
        setCoord(x, g, 0.0);
    } else if (std::fabs(m) > 0.0) {
        setCoord(x, g, (h * offset1 - offset2) / m);
        setCoord(x, f, 0.0);
    } else {
        return Edge3D();
    }
    setCoord(x, d, (offset1 - coord(x, g) * coord(u1, g) - coord(x, f) * coord(u1, f)) / coord(u1, d));
    return Edge3D(unitOf(u1.cross(u2)), x);
}

void Edge3D::read(baseIOStream& stream)
{
    delta.read(stream);
    start.read(stream);
}

void Edge3D::write(baseIOStream& stream) const
{
    writeThreeDoubles(stream, delta.x, delta.y, delta.z);
    writeThreeDoubles(stream, start.x, start.y, start.z);
}

// ---------------------------------------------------------------------------
// Segment3D
// ---------------------------------------------------------------------------

Segment3D::Segment3D(const Segment2D& segment, double z)
    : direction(segment.direction.x, segment.direction.y, 0.0, segment.direction.length, true),
      origin(segment.start, z)
{
}

Segment3D Segment3D::fromEdge3D(const Edge3D& edge)
{
    return Segment3D(Direction3::fromLocation3(edge.delta), edge.start);
}

Segment2D Segment3D::toSegment2D() const
{
    return Segment2D(Location(origin.x, origin.y), direction.toDirection2D());
}

Location3 Segment3D::unitVector() const
{
    return normalizedCopy(direction).components();
}

Location3 Segment3D::getEnd() const
{
    return origin + direction.components() * direction.length;
}

Location3 Segment3D::endPoint(int16_t which) const
{
    return which != 0 ? getEnd() : origin;
}

Segment3D Segment3D::reversed() const
{
    return Segment3D(direction.reversed(), getEnd());
}

Location3 Segment3D::pointAt(double distance, int16_t fromEnd) const
{
    const Direction3 n = normalizedCopy(direction);
    const double c = fromEnd == 1 ? n.length - distance : distance;
    return origin + n.components() * c;
}

double Segment3D::distanceAlong(const Location3& p, int16_t fromEnd) const
{
    const Location3 u = unitVector();
    if (fromEnd != 0)
        return u.dot(getEnd() - p);
    return u.dot(p - origin);
}

double Segment3D::distanceFromLine(const Location3& p) const
{
    Direction3 copy = direction;
    Direction3 perpendicular = copy.perpendicularComponent(p, origin);
    perpendicular.normalize();
    return perpendicular.length;
}

void Segment3D::extendToPoint(int16_t atEnd, const Location3& p)
{
    if (!direction.normalized)
        direction.normalize();
    const Location3 u = direction.components();
    const double a = u.dot(p - origin);
    if (atEnd == 0) {
        origin = origin + u * a;
        direction.setLength(direction.length - a);
    } else {
        direction.setLength(a);
    }
}

void Segment3D::extend(int16_t atEnd, double amount)
{
    if (!direction.normalized)
        direction.normalize();
    if (atEnd == 0)
        origin = origin - direction.components() * amount;
    direction.length += amount;
}

Location3 Segment3D::intersectPlane(const Direction3& normal, double offset, int16_t& parallel) const
{
    Direction3 ownCopy = direction;
    Direction3 normalCopy = normal;
    const double c = ownCopy.dotUnit(normalCopy);
    if (std::fabs(c) < 0.0001) {
        parallel = 1;
        return origin;
    }
    parallel = 0;
    const double w = offset - origin.dot(normal.components());
    if (!direction.getNormalized()) {
        if (MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "getNormalized()"))
            breakIntoDebugger();
    }
    return origin + unitVector() * (w / c);
}

Segment3D Segment3D::overlap(const Segment3D& other, bool& disjoint) const
{
    const Direction3 n = normalizedCopy(direction);
    const Location3 u = n.components();
    const double a = u.dot(other.origin - origin);
    const double c = u.dot(other.getEnd() - origin);
    const double lo = std::max(std::min(a, c), 0.0);
    const double hi = std::min(std::max(a, c), n.length);
    disjoint = hi < lo;
    const Location3 from = origin + u * lo;
    Direction3 d = Direction3::fromPoints(from, origin + u * hi);
    d.normalize();
    return Segment3D(d, from);
}

Location3 Segment3D::intersectLines(const Segment3D& other, int16_t& parallel) const
{
    const Location3 u1 = unitVector();
    return intersectLines3D(origin, u1, u1, other.origin, other.unitVector(), parallel);
}

void Segment3D::read(baseIOStream& stream)
{
    direction.read(stream);
    if (stream.getVersion() > kVersionDoubleOrigin) {
        origin.read(stream);
    } else {
        location3f_v11 old;
        old.read(stream);
        origin = Location3(old.x, old.y, old.z);
    }
}

Location3 intersectLines3D(const Location3& o1, const Location3& d1, const Location3& u1, const Location3& o2,
                           const Location3& d2, int16_t& parallel)
{
    const int b = largestAxis(d2);
    const double d2b = coord(d2, b);
    if (std::fabs(d2b) >= 0.000001) {
        int e = -1;
        double largest = 0.0;
        for (int i = 0; i < 3; ++i) {
            if (i == b)
                continue;
            const double v = std::fabs(coord(d1, i) - (coord(d2, i) / d2b) * coord(d1, b));
            if (e < 0 || v > largest) {
                e = i;
                largest = v;
            }
        }
        parallel = 0;
        if (largest > 0.0001) {
            const double c = coord(d2, e) / d2b;
            const double s = (coord(o1, b) * c + coord(o2, e) - coord(o2, b) * c - coord(o1, e)) /
                             (coord(d1, e) - c * coord(d1, b));
            return o1 + u1 * s;
        }
    }
    parallel = 1;
    return Location3(0.0, 0.0, 0.0);
}

// ---------------------------------------------------------------------------
// LineSegment3D
// ---------------------------------------------------------------------------

void LineSegment3D::addToBox(BoundingBox3D& box) const
{
    box.addPoint(first);
    box.addPoint(second);
}

void LineSegment3D::translate(const Location3& v)
{
    first.translate(v);
    second.translate(v);
}

void LineSegment3D::applyTransform(const transform3& t)
{
    first.applyTransform(t);
    second.applyTransform(t);
}

void LineSegment3D::scaleAbout(const Location3& centre, const Location3& factors)
{
    first.scaleAbout(centre, factors);
    second.scaleAbout(centre, factors);
}

void LineSegment3D::mirrorInPlane(const Edge3D& plane)
{
    first.mirrorInPlane(plane);
    second.mirrorInPlane(plane);
}

void LineSegment3D::swapEnds()
{
    std::swap(first, second);
}

double LineSegment3D::distanceTo(const Location3& p) const
{
    const Location3 d = second - first;
    const double t = unitOf(d).dot(p - first);
    if (t < FLT_EPSILON)
        return (p - first).length();
    if (d.length() + FLT_EPSILON < t)
        return (p - second).length();
    return Edge3D(d, first).distanceFromLine(p);
}

void LineSegment3D::read(baseIOStream& stream)
{
    first.read(stream);
    second.read(stream);
}

void LineSegment3D::write(baseIOStream& stream) const
{
    writeThreeDoubles(stream, first.x, first.y, first.z);
    writeThreeDoubles(stream, second.x, second.y, second.z);
}
