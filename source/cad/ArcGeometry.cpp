#include "cad/ArcGeometry.h"

#include <cmath>

#include "geometry/DraftUnits.h"
#include "geometry/NumericHelpers.h"
#include "objectmodel/baseIOStream.h"

namespace
{

// Whole turns are taken off (or added) one at a time, as the drafting code
// always did; a value more than a few turns away (or not finite) is brought
// in with one division so that no loop can run away.
constexpr int kMaxTurnSteps = 64;

double subtractTurnsWhile(double value, double limit, bool orEqual)
{
    auto outside = [&](double v) { return orEqual ? v >= limit : v > limit; };
    if (!std::isfinite(value) || !std::isfinite(limit))
        return value;
    for (int i = 0; i < kMaxTurnSteps && outside(value); ++i)
        value -= kArcTwoPi;
    if (outside(value)) {
        value -= std::ceil((value - limit) / kArcTwoPi) * kArcTwoPi;
        while (outside(value))
            value -= kArcTwoPi;
    }
    return value;
}

double addTurnsWhileBelow(double value, double limit)
{
    if (!std::isfinite(value) || !std::isfinite(limit))
        return value;
    for (int i = 0; i < kMaxTurnSteps && value < limit; ++i)
        value += kArcTwoPi;
    if (value < limit) {
        value += std::ceil((limit - value) / kArcTwoPi) * kArcTwoPi;
        while (value < limit)
            value += kArcTwoPi;
    }
    return value;
}

double angleOf(const Location& from, const Location& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

} // namespace

Location ArcGeometry::pointAtAngle(double angle) const
{
    return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

Segment2D ArcGeometry::chord() const
{
    return Segment2D(pointAt(STARTV), pointAt(ENDV));
}

Location ArcGeometry::midPoint() const
{
    return pointAtAngle((angles[STARTV] + angles[ENDV]) * 0.5);
}

void ArcGeometry::setAngles(double a, double b)
{
    angles[STARTV] = a;
    angles[ENDV] = b;
    const int16_t k = upper();
    const int16_t o = lower();
    if (angles[o] > angles[k])
        angles[k] += kArcTwoPi;
}

void ArcGeometry::setFromPoints(const Location& p1, const Location& p2, const Location& c, int16_t k)
{
    center = c;
    upperEnd = k;
    radius = c.distance(p1);
    setAngles(angleOf(c, p1), angleOf(c, p2));
}

Location ArcGeometry::pointAt(int16_t end) const
{
    return pointAtAngle(angles[end == STARTV ? STARTV : ENDV]);
}

void ArcGeometry::setEndAngleFromPoint(int16_t end, const Location& p)
{
    angles[end == STARTV ? STARTV : ENDV] = angleOf(center, p);
    const int16_t k = upper();
    const int16_t o = lower();
    angles[k] = angles[o] + subtractTurnsWhile(angles[k] - angles[o], kArcTwoPi, true);
    setAngles(angles[STARTV], angles[ENDV]);
}

void ArcGeometry::changeRadius(double x)
{
    if (x == 0.0)
        return;
    double r = upper() == STARTV ? radius + x : radius - x;
    if (r < 0.0) {
        setAngles(angles[ENDV], angles[STARTV]);
        r = -r;
    }
    radius = r;
}

void ArcGeometry::reverse()
{
    upperEnd = oppositeSide(upperEnd);
    const double a = angles[STARTV];
    angles[STARTV] = angles[ENDV];
    angles[ENDV] = a;
}

double ArcGeometry::signedArcDistanceFromStart(const Location& p) const
{
    double theta = angleOf(center, p);
    const double m = (angles[STARTV] + angles[ENDV]) * 0.5;
    theta = subtractTurnsWhile(theta, m + kArcPi, false);
    theta = addTurnsWhileBelow(theta, m - kArcPi);
    const double d = radius * (theta - angles[STARTV]);
    return upper() == ENDV ? d : -d;
}

double ArcGeometry::arcDistanceFromEnd(int16_t end, const Location& p) const
{
    const int16_t k = upper();
    const int16_t o = lower();
    double theta = angleOf(center, p);
    if (theta < angles[o])
        theta += kArcTwoPi;
    double f = (end == k) ? angles[k] - theta : theta - angles[end == STARTV ? STARTV : ENDV];
    f = subtractTurnsWhile(f, kArcTwoPi, true);
    f = addTurnsWhileBelow(f, 0.0);
    return radius * f;
}

double ArcGeometry::angularDistanceFromEnd(int16_t end, const Location& p) const
{
    const int16_t k = upper();
    const int16_t o = lower();
    const int16_t e = end == STARTV ? STARTV : ENDV;
    const double lo = angles[o];
    const double hi = angles[k];
    double theta = angleOf(center, p);
    if (theta < lo)
        theta += kArcTwoPi;
    if (theta <= hi)
        return std::fabs(theta - angles[e]);
    const double a = lo - (theta - kArcTwoPi);
    const double b = theta - hi;
    const double m = std::min(a, b);
    const int16_t nearer = a < b ? o : k;
    if (e == nearer)
        return -m;
    return (hi - lo) + m;
}

bool ArcGeometry::setFromChordAndPoint(const Segment2D& chordSegment, const Location& p)
{
    const Location& s = chordSegment.start;
    const double dx = chordSegment.direction.x;
    const double dy = chordSegment.direction.y;
    const double c = chordSegment.direction.length;
    const double side = (s.y - p.y) * dx - (s.x - p.x) * dy;
    if (!(c > 0.001) || !(s.distance(p) > 0.001))
        return false;
    const Location chordMid(s.x + dx * c * 0.5, s.y + dy * c * 0.5);
    const Segment2D bisector1(chordMid, Direction2D(dy, -dx, 1.0));
    const Direction2D toP(s, p);
    const Segment2D bisector2(s.midpoint(p), Direction2D(toP.y, -toP.x, 1.0));
    int16_t parallel = 0;
    const Location centre = bisector1.intersectLines(bisector2, parallel, 0.01);
    if (parallel != 0)
        return false;
    const int16_t k = side >= 0.0 ? ENDV : STARTV;
    setFromPoints(s, chordSegment.endPoint(ENDV), centre, k);
    return true;
}

bool ArcGeometry::passThrough(const Location& p)
{
    return setFromChordAndPoint(chord(), p);
}

std::vector<Location> ArcGeometry::lineIntersections(const Segment2D& segment) const
{
    std::vector<Location> points;
    if (segment.direction.length == 0.0)
        return points;
    const Location& s = segment.start;
    const double dx = segment.direction.x;
    const double dy = segment.direction.y;
    const double t = (center.x - s.x) * dx + (center.y - s.y) * dy;
    const Location f(s.x + dx * t, s.y + dy * t);
    const double u = f.distance(center);
    if (u > radius)
        return points;
    if (u == radius) {
        points.push_back(f);
        return points;
    }
    const double h = std::sqrt(radius * radius - u * u);
    points.emplace_back(f.x - dx * h, f.y - dy * h);
    points.emplace_back(f.x + dx * h, f.y + dy * h);
    return points;
}

void ArcGeometry::read(baseIOStream& stream)
{
    center.read(stream);
    stream.read8(radius);
    stream.read8(angles[STARTV]);
    stream.read8(angles[ENDV]);
    stream.read2(upperEnd);
    uint8_t keep = 0;
    if (stream.getVersion() >= 1326) {
        stream.read1(keep);
        keepCenter = keep != 0 ? 1 : 0;
    }
    // Only the two end indices mean anything here; a damaged record gets the
    // end that matches its stored angles.
    if (upperEnd != STARTV && upperEnd != ENDV)
        upperEnd = angles[ENDV] >= angles[STARTV] ? ENDV : STARTV;
}

void ArcGeometry::write(baseIOStream& stream) const
{
    center.write(stream);
    stream.write8(radius);
    stream.write8(angles[STARTV]);
    stream.write8(angles[ENDV]);
    stream.write2(upperEnd);
    stream.write1(keepCenter);
}

bool ArcGeometry::operator==(const ArcGeometry& other) const
{
    return center == other.center && radius == other.radius && angles[0] == other.angles[0] &&
           angles[1] == other.angles[1] && upperEnd == other.upperEnd && keepCenter == other.keepCenter;
}

double facetStepForRadius(double radius)
{
    constexpr double coarse = kArcPi / 24.0;
    constexpr double fine = 0.05235987755982988; // pi / 60
    if (!(radius > 0.0))
        return coarse;
    double value = 2.0 * static_cast<double>(draftFoot) / radius;
    if (value >= coarse)
        return coarse;
    if (value <= fine)
        return fine;
    value = qv::clamp(value, kArcTwoPi / 10000.0, kArcPi / 4.0);
    return kArcTwoPi / std::round(kArcTwoPi / value);
}

bool withinTolerance(double a, double b, double tolerance)
{
    return std::fabs(a - b) < tolerance;
}
