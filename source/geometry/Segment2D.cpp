#include "geometry/Segment2D.h"

#include <algorithm>
#include <cmath>

#include "error/MessagingSystem.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/Draft2.h"
#include "geometry/DraftUnits.h"
#include "geometry/transform.h"
#include "objectmodel/baseIOStream.h"

namespace {

// The default tolerance of classifyPoint until the plan defaults set it.
double gDefaultDistance = 5.5;

// The sentinel of intersectLines for parallel lines and degenerate directions.
const Location noIntersection(-100.0, -100.0);

bool isSoundUnit(const Direction2D& d)
{
    const double squared = d.x * d.x + d.y * d.y;
    return squared >= 0.9 && squared <= 1.1;
}

} // namespace

double Segment2D::getDefaultDistance()
{
    return gDefaultDistance;
}

void Segment2D::setDefaultDistance(double value)
{
    gDefaultDistance = value;
}

void Segment2D::set(const Location& a, const Location& b)
{
    start = a;
    direction = Direction2D(a, b);
}

void Segment2D::read(baseIOStream& stream)
{
    start.read(stream);
    direction.read(stream);
}

void Segment2D::write(baseIOStream& stream) const
{
    start.write(stream);
    direction.write(stream);
}

void Segment2D::transform(const ::transform& t)
{
    *this = t.applyToSegment(*this);
}

void Segment2D::scaleAbout(const Location& centre, double sx, double sy)
{
    Location e = endPoint(ENDV);
    start.scaleAbout(centre, sx, sy);
    if (sy != 0.0) {
        e.scaleAbout(centre, sx, sy);
        direction = Direction2D(start, e);
    } else {
        direction.setLength(sx * direction.length);
    }
}

Location Segment2D::endPoint(int16_t which) const
{
    if (which == 0)
        return start;
    return start.plus(direction);
}

Location Segment2D::pointAt(double distance, int16_t fromEnd) const
{
    if (fromEnd == 0)
        return {start.x + direction.x * distance, start.y + direction.y * distance};
    const Location e = endPoint(ENDV);
    return {e.x - direction.x * distance, e.y - direction.y * distance};
}

Location Segment2D::pointAtOffset(double distance, int16_t fromEnd, double side, int16_t useSide) const
{
    Location p = pointAt(distance, fromEnd);
    if (useSide != 0) {
        p.x += direction.y * side;
        p.y += -direction.x * side;
    }
    return p;
}

Direction2D Segment2D::unitDirectionAt(int16_t which) const
{
    Direction2D result;
    if (which == ENDV)
        result.assignRaw(-direction.x, -direction.y, 1.0);
    else
        result.assignRaw(direction.x, direction.y, 1.0);
    return result;
}

Location Segment2D::getMidPoint() const
{
    const double half = direction.length / 2.0;
    return {start.x + direction.x * half, start.y + direction.y * half};
}

double Segment2D::projectParameter(const Location& p) const
{
    return (p.x - start.x) * direction.x + (p.y - start.y) * direction.y;
}

double Segment2D::distanceAlong(const Location& p, int16_t fromEnd) const
{
    const double t = projectParameter(p);
    return fromEnd != 0 ? direction.length - t : t;
}

double Segment2D::nearerEndDistance(const Location& p, int16_t& atEnd) const
{
    const double a = projectParameter(p);
    const double b = direction.length - a;
    atEnd = std::fabs(b) <= std::fabs(a) ? 1 : 0;
    const double v = atEnd != 0 ? b : a;
    return -v;
}

bool Segment2D::isNearerEnd(const Location& p) const
{
    const Location e = endPoint(ENDV);
    const double fromEnd = std::fabs(e.x - p.x) + std::fabs(e.y - p.y);
    const double fromStart = std::fabs(start.x - p.x) + std::fabs(start.y - p.y);
    return fromEnd <= fromStart;
}

bool Segment2D::footWithin(const Location& p) const
{
    const double t = projectParameter(p);
    return -0.00001 <= t && t <= direction.length + 0.00001;
}

Location Segment2D::foot(const Location& p) const
{
    return pointAt(projectParameter(p), STARTV);
}

bool Segment2D::yAtX(double xValue, double& y) const
{
    if (direction.x == 0.0)
        return false;
    y = (xValue - start.x) * direction.y / direction.x + start.y;
    return true;
}

bool Segment2D::isNear(const Location& p, double within, double& distance) const
{
    QV_ASSERT(within >= 0.0);
    const double h = std::fabs((start.y - p.y) * direction.x - (start.x - p.x) * direction.y);
    if (h >= within)
        return false;
    const double t = projectParameter(p);
    const double l = direction.length;
    if (t <= -within || t >= l + within)
        return false;
    if (t >= 0.0 && t <= l) {
        distance = h;
        return true;
    }
    // The foot lies beyond an end by less than within.
    const double m = std::min(p.distance(start), p.distance(endPoint(ENDV)));
    if (std::fabs(m) < within)
        distance = m;
    return true;
}

int16_t Segment2D::classifyPoint(const Location& p, double tolerance) const
{
    const double m = (tolerance >= 0.0001 ? tolerance : gDefaultDistance) + 1.01 * draftInch;
    const double l = direction.length;
    const double t = projectParameter(p);
    const double dS = std::fabs(t);
    const double dE = std::fabs(l - t);
    if (m > dS && dS < dE)
        return (3.0 * dS > dE && l > dE) ? classifyMiddle : classifyNearStart;
    if (m > dE)
        return (3.0 * dE > dS && l > dS) ? classifyMiddle : classifyNearEnd;
    return (m <= t && t <= l - m) ? classifyMiddle : classifyOutside;
}

void Segment2D::addToBounds(BoundingBox3D& box) const
{
    box.addPoint2D(start);
    box.addPoint2D(endPoint(ENDV));
    box.minZ = 0.0;
    box.maxZ = 0.0;
}

void Segment2D::appendSnapPoints(std::vector<Location>& points) const
{
    points.push_back(getMidPoint());
    points.push_back(start);
    points.push_back(endPoint(ENDV));
}

double Segment2D::midpointMarkerSize() const
{
    double m = 0.6 * direction.length;
    if (m > 72.0 * draftInch)
        m = 0.75 * m;
    if (m < draftFoot)
        m = draftFoot;
    return m;
}

void Segment2D::drawMidpointMarker(drawingContext& context) const
{
    drawCircleMarker(context, getMidPoint(), midpointMarkerSize());
}

Location Segment2D::intersectLines(const Segment2D& other, int16_t& parallel, double tolerance) const
{
    parallel = 0;
    const Direction2D& a = direction;
    const Direction2D& b = other.direction;
    // A short segment is accepted as long as its stored direction is sound.
    if (a.length < 0.00001) {
        if (!isSoundUnit(a)) {
            parallel = 1;
            return noIntersection;
        }
    } else if (b.length < 0.00001) {
        if (!isSoundUnit(b)) {
            parallel = 1;
            return noIntersection;
        }
    }
    const double c = a.y * b.x - a.x * b.y;
    if (std::fabs(c) < tolerance) {
        parallel = 1;
        if (std::fabs(c) < std::min(tolerance, 0.0001))
            return noIntersection;
    }
    const double s = ((start.x - other.start.x) * b.y - (start.y - other.start.y) * b.x) / c;
    return pointAt(s, STARTV);
}

Segment2D Segment2D::circleIntersections(const Location& centre, double radius) const
{
    const double g = projectParameter(centre);
    const double h = direction.x * (start.y - centre.y) - direction.y * (start.x - centre.x);
    const double q = radius * radius - h * h;
    const double l = q > 0.0 ? std::sqrt(q) : 0.0;
    Direction2D chord;
    chord.assignRaw(direction.x, direction.y, 2.0 * l);
    return Segment2D(pointAt(g - l, STARTV), chord);
}

Segment2D Segment2D::overlap(const Segment2D& other, bool& disjoint) const
{
    const double a = projectParameter(other.start);
    const double c = projectParameter(other.endPoint(ENDV));
    const double lo = std::max(std::min(a, c), 0.0);
    const double hi = std::min(std::max(a, c), direction.length);
    disjoint = hi < lo;
    return Segment2D(pointAt(lo, STARTV), pointAt(hi, STARTV));
}

double Segment2D::overlapLength(const Segment2D& other) const
{
    bool disjoint = false;
    const double l = overlap(other, disjoint).length();
    return disjoint ? -l : l;
}

Segment2D Segment2D::spanWith(const Segment2D& other) const
{
    const double a = projectParameter(other.start);
    const double c = projectParameter(other.endPoint(ENDV));
    const double lo = std::min({0.0, a, c});
    const double hi = std::max({direction.length, a, c});
    Direction2D span;
    span.assignRaw(direction.x, direction.y, hi - lo);
    return Segment2D(pointAt(lo, STARTV), span);
}

bool Segment2D::extendToCover(const Segment2D& other)
{
    const double a = projectParameter(other.start);
    const double c = projectParameter(other.endPoint(ENDV));
    const double lo = std::min(a, c);
    const double hi = std::max(a, c);
    const double l = direction.length;
    bool grew = false;
    if (lo < 0.0) {
        extend(STARTV, -lo);
        grew = lo < -0.0001;
    }
    if (hi > l) {
        extend(ENDV, hi - l);
        if (hi > l + 0.0001)
            grew = true;
    }
    return grew;
}

void Segment2D::setEnd(int16_t which, const Location& p)
{
    if (which == STARTV) {
        const Location e = endPoint(ENDV);
        start = p;
        direction = Direction2D(p, e);
    } else if (which == ENDV) {
        set(start, p);
    } else {
        QV_ASSERT(which == STARTV || which == ENDV);
    }
}

void Segment2D::offset(double distance)
{
    start.x += direction.y * distance;
    start.y += -direction.x * distance;
}

void Segment2D::extend(int16_t atEnd, double amount)
{
    Direction2D unitPart;
    unitPart.assignRaw(direction.x, direction.y, 1.0);
    const Direction2D v = unitPart.scaled(amount);
    if (atEnd == 0)
        start.subtract(v);
    direction.setLength(direction.length + amount);
}

void Segment2D::extendToPoint(int16_t atEnd, const Location& p)
{
    const double t = projectParameter(p);
    if (atEnd == 0)
        extend(STARTV, -t);
    else
        extend(ENDV, t - direction.length);
}

void Segment2D::moveEndAlong(int16_t which, const Direction2D& v)
{
    Direction2D unitPart;
    unitPart.assignRaw(direction.x, direction.y, 1.0);
    const Direction2D c = unitPart.componentAlong(v);
    if (which != 0) {
        direction = Direction2D::sum(direction, c);
    } else {
        start.add(c);
        direction = Direction2D::difference(direction, c);
    }
}

void Segment2D::reverse()
{
    start = endPoint(ENDV);
    direction = direction.reversed();
}

bool Segment2D::reverseByPoints()
{
    const Location oldStart = start;
    const Location e = endPoint(ENDV);
    start = e;
    direction = Direction2D(e, oldStart);
    return true;
}

Segment2D Segment2D::reversed() const
{
    Segment2D copy = *this;
    copy.reverse();
    return copy;
}

Segment2D Segment2D::directed(int16_t reverseFlag) const
{
    return reverseFlag != 0 ? reversed() : *this;
}
