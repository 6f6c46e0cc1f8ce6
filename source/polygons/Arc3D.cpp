#include "polygons/Arc3D.h"

#include <cmath>
#include <numbers>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/Segment2D.h"
#include "geometry/Segment3D.h"
#include "geometry/Vector3D.h"
#include "geometry/transform3.h"
#include "objectmodel/baseIOStream.h"

namespace
{

constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double degreesToRadians = std::numbers::pi / 180.0;
// Below this |normal z| the frame's up vector is the z axis.
constexpr double frameSwitch = 0.7071067811865476;
// An arc that spans less than this (degrees) is not stepped.
constexpr double leastSpanDegrees = 0.01;
// A first partial step shorter than this (degrees) joins the next one.
constexpr double leastFirstStepDegrees = 0.1;

// The angle reduced to [0, 2pi).
double normalizedAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    double reduced = std::fmod(angle, twoPi);
    if (reduced < 0.0)
        reduced += twoPi;
    if (reduced >= twoPi)
        reduced = 0.0;
    return reduced;
}

// The steps that walk an arc from start to end (degrees) so that the
// vertices between the ends fall on multiples of the step counted from 0;
// firstStep is the size of the first, partial step. A first step under 0.1
// degrees joins the next one; an arc under 0.01 degrees has no steps.
int32_t arcSteps(double startDegrees, double endDegrees, double step, double& firstStep)
{
    firstStep = 0.0;
    const double span = endDegrees - startDegrees;
    if (!(span >= leastSpanDegrees) || !(step > 0.0) || !std::isfinite(span))
        return 0;
    firstStep = std::ceil(startDegrees / step) * step - startDegrees;
    if (firstStep < leastFirstStepDegrees)
        firstStep += step;
    // The vertices strictly between the ends; a full circle has at most
    // 360 / step of them.
    const double room = span - firstStep;
    int32_t inner = 0;
    if (room > 1e-9)
        inner = static_cast<int32_t>(std::ceil(room / step - 1e-9));
    return inner + 1;
}

Location3 normalizedVector(const Location3& v)
{
    return Vector3D::normalized(v);
}

} // namespace

Arc3D::Arc3D(const Location3& startPoint, const Location3& endPoint, const Location3& centrePoint,
             const Location3& normalVector)
    : start(startPoint), end(endPoint), centre(centrePoint), normal(normalVector)
{
}

void Arc3D::set(const Location3& startPoint, const Location3& endPoint, const Location3& centrePoint,
                const Location3& normalVector)
{
    start = startPoint;
    end = endPoint;
    centre = centrePoint;
    normal = normalVector;
}

bool Arc3D::equals(const Arc3D& other) const
{
    return start == other.start && end == other.end && centre == other.centre && Vector3D::equals(normal, other.normal);
}

void Arc3D::read(baseIOStream& stream)
{
    start.read(stream);
    end.read(stream);
    centre.read(stream);
    normal.read(stream);
}

void Arc3D::write(baseIOStream& stream) const
{
    start.write(stream);
    end.write(stream);
    centre.write(stream);
    normal.write(stream);
}

double Arc3D::getRadius() const
{
    return (start - centre).length();
}

void Arc3D::getFrame(Location3& u, Location3& v, double& startAngle, double& endAngle) const
{
    const Location3 up = std::fabs(normal.z) < frameSwitch ? Location3(0, 0, 1) : Location3(0, 1, 0);
    u = normalizedVector(Vector3D::cross(up, normal));
    v = normalizedVector(Vector3D::cross(normal, u));
    const Location3 a = start - centre;
    const Location3 b = end - centre;
    startAngle = normalizedAngle(std::atan2(a.dot(v), a.dot(u)));
    endAngle = normalizedAngle(std::atan2(b.dot(v), b.dot(u)));
    if (endAngle < startAngle)
        endAngle += twoPi;
}

double Arc3D::getLength() const
{
    Location3 u;
    Location3 v;
    double a0 = 0.0;
    double a1 = 0.0;
    getFrame(u, v, a0, a1);
    return getRadius() * (a1 - a0);
}

void Arc3D::addToBox(BoundingBox3D& box) const
{
    Location3 u;
    Location3 v;
    double a0 = 0.0;
    double a1 = 0.0;
    getFrame(u, v, a0, a1);
    const double r = getRadius();
    box.addPoint(start);
    box.addPoint(end);
    const struct
    {
        double angle;
        Location3 offset;
    } extremes[] = {
        {std::numbers::pi / 2.0, v * r},
        {std::numbers::pi, u * -r},
        {3.0 * std::numbers::pi / 2.0, v * -r},
        {twoPi, u * r},
    };
    for (const auto& e : extremes)
        if (angleInArc(a0, a1, e.angle))
            box.addPoint(centre + e.offset);
}

double Arc3D::distanceTo(const Location3& point) const
{
    Location3 u;
    Location3 v;
    double a0 = 0.0;
    double a1 = 0.0;
    getFrame(u, v, a0, a1);
    const Location3 n = normalizedVector(normal);
    const Location3 d = point - centre;
    const Location3 w = d - n * d.dot(n);
    const double alpha = normalizedAngle(std::atan2(w.dot(v), w.dot(u)));
    if (angleInArc(a0, a1, alpha))
        return (point - (centre + normalizedVector(w) * getRadius())).length();
    return std::min((point - start).length(), (point - end).length());
}

// ---- transformations --------------------------------------------------------------------

void Arc3D::reverse()
{
    std::swap(start, end);
    normal = normal.negated();
}

void Arc3D::translate(const Location3& vector)
{
    start.translate(vector);
    end.translate(vector);
    centre.translate(vector);
}

void Arc3D::transform(const transform3& t)
{
    start.applyTransform(t);
    end.applyTransform(t);
    centre.applyTransform(t);
    normal.applyRotation(t);
    normal = normalizedVector(normal);
}

void Arc3D::scaleAbout(const Location3& c, const Location3& s)
{
    start.scaleAbout(c, s);
    end.scaleAbout(c, s);
    centre.scaleAbout(c, s);
    normal = normalizedVector(Location3(normal.x * s.x, normal.y * s.y, normal.z * s.z));
}

void Arc3D::mirror(const Edge3D& plane)
{
    start.mirrorInPlane(plane);
    end.mirrorInPlane(plane);
    centre.mirrorInPlane(plane);
    normal.mirrorVector(plane.delta);
    normal = normalizedVector(normal).negated();
}

void Arc3D::fitEnds(const Location3& fixed, const Location3& moving, const Location3& target)
{
    if (Vector3D::equals(moving, fixed))
        return;
    const double k = (target - fixed).length() / (moving - fixed).length();
    const Location3 d1 = normalizedVector(moving - fixed);
    const Location3 d2 = normalizedVector(target - fixed);
    Location3 axis = Vector3D::cross(d1, d2);
    const double angle = std::atan2(axis.length(), d1.dot(d2));
    if (axis.isZero() && angle > std::numbers::pi / 2.0) {
        // Opposite directions: the half turn about the arc's normal keeps
        // the arc in its plane when the normal is across the chord; any
        // axis across d1 does otherwise.
        axis = std::fabs(normalizedVector(normal).dot(d1)) < 1e-12 ? normal : d1.perpendicular();
    }
    const transform3 t = transform3::multiply(
        transform3::multiply(transform3::makeTranslation(fixed), transform3::makeAxisRotation(axis, angle)),
        transform3::multiply(transform3::makeScale(Location3(k, k, k)), transform3::makeTranslation(fixed.negated())));
    transform(t);
}

void Arc3D::moveStart(const Location3& point)
{
    if (Vector3D::equals(point, start))
        return;
    fitEnds(end, start, point);
    start = point;
}

void Arc3D::moveEnd(const Location3& point)
{
    if (Vector3D::equals(point, end))
        return;
    fitEnds(start, end, point);
    end = point;
}

// ---- plan arcs ----------------------------------------------------------------------------

void Arc3D::toPlanArc(cirArc& arc, const transform3& t) const
{
    const Location3 a = t.transformPoint(start);
    const Location3 b = t.transformPoint(end);
    const Location3 c = t.transformPoint(centre);
    const Location3 n = t.transformVector(normal);
    arc.setFromChord(Segment2D(Location(a.x, a.y), Location(b.x, b.y)), Location(c.x, c.y),
                     n.z >= 0.0 ? ENDV : STARTV);
    if (std::fabs(normal.z) != 1.0)
        arc.setFlagA(tiltedArcFlagBit, true);
}

void Arc3D::fromPlanArc(const Line& segment, double startHeight, double endHeight, const transform3& t)
{
    if (segment.getFlagA(tiltedArcFlagBit))
        return;
    const Line* next = segment.getNeighbour(1);
    const Location last = next != nullptr ? next->getStart() : segment.getEnd();
    const auto* arc = dynamic_cast<const cirArc*>(&segment);
    const bool counterClockwise = arc != nullptr && arc->getGeometry().upperEnd == ENDV;
    start = t.transformPoint(Location3(segment.getStart(), startHeight));
    end = t.transformPoint(Location3(last, startHeight));
    centre = t.transformPoint(Location3(segment.getPosition(), startHeight));
    normal = t.transformVector(Location3(0, 0, counterClockwise ? 1.0 : -1.0));
    moveEnd(t.transformPoint(Location3(segment.getEnd(), endHeight)));
}

// ---- views --------------------------------------------------------------------------------

Location3 Arc3D::pointUnderView(const transform3& view, const Location3& point) const
{
    const transform3 inverse = transform3::inverse(view);
    const Location3 p = inverse.transformPoint(Location3(point.x, point.y, 0.0));
    const Location3 direction = inverse.transformVector(Location3(0, 0, 1));
    if (direction.dot(normal) == 0.0) {
        // The arc is seen edge-on: the foot on its chord as seen in the
        // view, taken back into the arc's space.
        const Location3 a = view.transformPoint(start);
        const Location3 b = view.transformPoint(end);
        const Segment2D chord(Location(a.x, a.y), Location(b.x, b.y));
        const double along = chord.distanceAlong(Location(point.x, point.y), STARTV);
        const Location foot = chord.pointAt(along, STARTV);
        return inverse.transformPoint(Location3(foot, 0.0));
    }
    const double s = (centre - p).dot(normal) / direction.dot(normal);
    const Location3 x = p + direction * s;
    Location3 u;
    Location3 v;
    double a0 = 0.0;
    double a1 = 0.0;
    getFrame(u, v, a0, a1);
    const Location3 offset = x - centre;
    const double alpha = normalizedAngle(std::atan2(offset.dot(v), offset.dot(u)));
    if (angleInArc(a0, a1, alpha))
        return centre + normalizedVector(offset) * getRadius();
    const double middle = (a0 + a1) / 2.0;
    return angleInArc(middle, middle + std::numbers::pi, alpha) ? end : start;
}

void Arc3D::splitAt(Arc3D& second, const transform3& view, const Location3& point)
{
    const Location3 p = pointUnderView(view, point);
    second.set(p, end, centre, normal);
    end = p;
}

void Arc3D::tessellate(std::vector<Location3>& points) const
{
    points.push_back(start);
    Location3 u;
    Location3 v;
    double a0 = 0.0;
    double a1 = 0.0;
    getFrame(u, v, a0, a1);
    double firstStep = 0.0;
    const int32_t n = arcSteps(a0 / degreesToRadians, a1 / degreesToRadians, tessellationStepDegrees, firstStep);
    const double r = getRadius();
    double angle = a0 + firstStep * degreesToRadians;
    for (int32_t i = 0; i + 1 < n; ++i) {
        points.push_back(centre + u * (r * std::cos(angle)) + v * (r * std::sin(angle)));
        angle += tessellationStepDegrees * degreesToRadians;
    }
    points.push_back(end);
}
