#include "cad/cirArc.h"
#include "dimensions/DimensionHelpers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "cad/ArcPanel.h"
#include "cad/picture.h"
#include "cad/CadDialogs.h"
#include "drawing/drawingContext.h"
#include "error/NotBuilt.h"
#include "geometry/AngleX.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/DraftUnits.h"
#include "geometry/Location3.h"
#include "geometry/NumericHelpers.h"
#include "geometry/transform.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/Visitor.h"
#include "objectmodel/baseIOStream.h"

namespace
{

Location unitFrom(const Location& from, const Location& to)
{
    const Direction2D d(from, to);
    return {d.x, d.y};
}

// Right normal of a chord direction.
Location rightNormal(const Segment2D& s)
{
    return {s.direction.y, -s.direction.x};
}

} // namespace

void registerArcTypes()
{
    ObjectFactory::registerObjectType(cirArc::typeId, &ObjectFactory::construct<cirArc>);
}

// ---- construction -------------------------------------------------------------------------

cirArc::cirArc() = default;

cirArc::cirArc(const cirArc& other)
    : Line(other), geometry(other.geometry), autoFacetAngle(other.autoFacetAngle), facetAngle(other.facetAngle)
{
}

cirArc::cirArc(const Location& centre, double radius, double startAngle, double endAngle, bool clockwise)
{
    geometry.center = centre;
    geometry.radius = radius;
    geometry.upperEnd = clockwise ? STARTV : ENDV;
    geometry.setAngles(startAngle, endAngle);
    syncChord();
}

cirArc::~cirArc() = default;

int16_t cirArc::which() const
{
    return typeId;
}

int32_t cirArc::getNameStringId() const
{
    return nameTextId;
}

int32_t cirArc::getHelpTopicId() const
{
    return nameTextId;
}

QV_DEFINE_ACCEPT(cirArc, Line)

lobject* cirArc::copy() const
{
    return new cirArc(*this);
}

Line* cirArc::cloneLine() const
{
    // The straight copy of the arc: its chord with the arc's attributes.
    return new Line(static_cast<const Line&>(*this));
}

// ---- the record ---------------------------------------------------------------------------

baseIOStream& cirArc::read(baseIOStream& stream)
{
    Line::read(stream);
    readArcPart(stream);
    return stream;
}

void cirArc::readArcPart(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    geometry.read(stream);
    if (v < 1302)
        stream.skip(2);
    bool rebuildFlag = false;
    if (v >= 945 && v <= 1402) {
        uint8_t b = 0;
        stream.read1(b);
        rebuildFlag = (b & 0x01) != 0;
        if (v <= 1325)
            geometry.keepCenter = (b & 0x02) != 0 ? 1 : 0;
    } else if (v < 945) {
        const auto word = static_cast<uint32_t>(mLegacyWord);
        geometry.keepCenter = (word & (1u << 9)) != 0 ? 1 : 0;
        rebuildFlag = (word & (1u << 6)) != 0;
    }
    if (v >= 1536) {
        stream.read1(autoFacetAngle);
        autoFacetAngle = autoFacetAngle != 0 ? 1 : 0;
        stream.read8(facetAngle);
    } else {
        autoFacetAngle = 0;
        facetAngle = defaultFacetAngle;
    }

    if (v < 905) {
        const int16_t k = geometry.upper();
        const int16_t o = geometry.lower();
        if (geometry.angles[k] < geometry.angles[o])
            std::swap(geometry.angles[STARTV], geometry.angles[ENDV]);
    }
    if (v < 1302 && std::fabs(geometry.radius) < 0.00001)
        geometry.radius = 0.00001;
    if (rebuildFlag) {
        const Segment2D& chord = mSegment;
        const Location n = rightNormal(chord);
        const double far = 100.0 * chord.length();
        const Location mid = chord.getMidPoint();
        geometry.setFromPoints(chord.start, chord.endPoint(ENDV), Location(mid.x + n.x * far, mid.y + n.y * far),
                               STARTV);
    }
}

baseIOStream& cirArc::write(baseIOStream& stream) const
{
    Line::write(stream);
    geometry.write(stream);
    stream.write1(autoFacetAngle);
    stream.write8(facetAngle);
    return stream;
}

// ---- the curve ----------------------------------------------------------------------------

void cirArc::syncChord()
{
    mSegment = Segment2D(geometry.pointAt(STARTV), geometry.pointAt(ENDV));
}

void cirArc::setFromChord(const Segment2D& chord, const Location& centre, int16_t k)
{
    mSegment = chord;
    geometry.setFromPoints(chord.start, chord.endPoint(ENDV), centre, k);
}

bool cirArc::setFromChordAndPoint(const Segment2D& chord, const Location& p)
{
    ArcGeometry changed = geometry;
    if (!changed.setFromChordAndPoint(chord, p))
        return false;
    geometry = changed;
    mSegment = chord;
    return true;
}

void cirArc::setGeometry(const ArcGeometry& record)
{
    geometry = record;
    syncChord();
}

void cirArc::setFromChordAndRadius(const Segment2D& chord, int16_t k, double r, bool minor)
{
    const double h = chord.length() / 2.0;
    if (!(r >= h))
        return;
    const double dx = chord.direction.x;
    const double dy = chord.direction.y;
    const bool right = (minor && k == STARTV) || (!minor && k == ENDV);
    const Location n = right ? Location(dy, -dx) : Location(-dy, dx);
    const double a = std::sqrt(r * r - h * h);
    const Location mid = chord.getMidPoint();
    setFromChord(chord, Location(mid.x + n.x * a, mid.y + n.y * a), k);
}

void cirArc::setFromChordAndTangent(const Segment2D& chord, int16_t k, double angle, int16_t atEnd)
{
    const Direction2D t(std::cos(angle), std::sin(angle), 1.0);
    const Direction2D chordDir(chord.direction.x, chord.direction.y, 1.0);
    const double beta = AngleX::signedAngleBetween(t, chordDir);
    if (atEnd == 1 ? std::fabs(beta) >= 90.0 : std::fabs(beta) <= 90.0)
        return;
    const double gamma = std::atan2(chordDir.y, chordDir.x) - angle - kArcPi / 2.0;
    const double s = atEnd == 1 ? std::sin(-gamma) : std::sin(gamma);
    if (nearlyEqual(s, 0.0, 10.0))
        return;
    const double r = (chord.length() / 2.0) / s;
    if (r == DBL_MAX)
        return;
    const bool minor = (chordDir.cross(t) <= 0.0) != (k == STARTV);
    setFromChordAndRadius(chord, k, r, minor);
}

double cirArc::getFacetAngle()
{
    if (autoFacetAngle != 0)
        facetAngle = facetStepForRadius(geometry.radius);
    return facetAngle;
}

// ---- measuring ----------------------------------------------------------------------------

Location cirArc::getPosition() const
{
    return geometry.center;
}

double cirArc::getRadius() const
{
    return geometry.radius;
}

double cirArc::getSegmentLength() const
{
    return geometry.arcLength();
}

double cirArc::distanceAlong(bool fromEnd, const Location& point) const
{
    return geometry.radius * geometry.angularDistanceFromEnd(fromEnd ? ENDV : STARTV, point);
}

bool cirArc::containsPoint(const Location& point) const
{
    const double a = distanceAlong(false, point);
    return a >= -0.00001 && a <= getSegmentLength() + 0.00001;
}

double cirArc::signedDistance(const Location& point) const
{
    const double d = point.distance(geometry.center);
    return geometry.isCounterClockwise() ? d - geometry.radius : geometry.radius - d;
}

double cirArc::projectPoint(int16_t& outEnd, const Location& point) const
{
    const double a = distanceAlong(false, point);
    const double len = getSegmentLength();
    if (std::fabs(len - a) > std::fabs(a)) {
        outEnd = STARTV;
        return -a;
    }
    outEnd = ENDV;
    return a - len;
}

Location cirArc::pointAtDistance(double distance, bool fromEnd) const
{
    const int16_t e = fromEnd ? ENDV : STARTV;
    const double r = geometry.radius;
    double angle = geometry.angles[e];
    if (r != 0.0)
        angle = e == geometry.upper() ? angle - distance / r : angle + distance / r;
    return geometry.pointAtAngle(angle);
}

Direction2D cirArc::getDirectionAt(int32_t end, const Location& point) const
{
    const Location v = unitFrom(geometry.center, point);
    Direction2D tangent(-v.y, v.x, 1.0);
    if (end == geometry.upper())
        tangent = Direction2D(v.y, -v.x, 1.0);
    return tangent;
}

Direction2D cirArc::unitDirectionAt(int16_t end) const
{
    return getDirectionAt(end, geometry.pointAt(end));
}

Direction2D cirArc::getDirection(bool reversed) const
{
    return unitDirectionAt(reversed ? ENDV : STARTV);
}

Direction2D cirArc::getLeftNormalAt(const Location& point) const
{
    const Location v = unitFrom(geometry.center, point);
    return geometry.isCounterClockwise() ? Direction2D(-v.x, -v.y, 1.0) : Direction2D(v.x, v.y, 1.0);
}

Direction2D cirArc::getRightNormalAt(const Location& point) const
{
    const Location v = unitFrom(geometry.center, point);
    return geometry.isCounterClockwise() ? Direction2D(v.x, v.y, 1.0) : Direction2D(-v.x, -v.y, 1.0);
}

Location cirArc::getPositionPoint() const
{
    const double sweep = geometry.sweep();
    const Location mid = pointAtDistance(getSegmentLength() / 2.0, false);
    if (sweep == 0.0)
        return mid;
    const Location u = unitFrom(geometry.center, mid);
    const double f = 2.0 * geometry.radius * std::sin(sweep / 2.0) / sweep;
    return {geometry.center.x + u.x * f, geometry.center.y + u.y * f};
}

double cirArc::projectedDistance(const Location& point) const
{
    return geometry.signedArcDistanceFromStart(point);
}

double cirArc::distanceAlongFrom(int16_t end, const Location& point) const
{
    return geometry.arcDistanceFromEnd(end, point);
}

double cirArc::distanceAlongFromEnd(int16_t end, const Location& point) const
{
    return geometry.arcDistanceFromEnd(end, point);
}

double cirArc::getLength(double offset) const
{
    const double r = geometry.isCounterClockwise() ? geometry.radius + offset : geometry.radius - offset;
    return r * geometry.sweep();
}

double cirArc::distanceAlongEnd(int16_t end, const Location& point, double offset) const
{
    const double r = geometry.isCounterClockwise() ? geometry.radius + offset : geometry.radius - offset;
    return geometry.angularDistanceFromEnd(end, point) * r;
}

Location cirArc::pointAtOffset(double distance, double offset, int16_t fromEnd, bool sideways) const
{
    const double r = geometry.radius;
    double e = geometry.isCounterClockwise() ? r + offset : r - offset;
    if (e < draftInch)
        e = r;
    const int16_t end = fromEnd == STARTV ? STARTV : ENDV;
    double angle = geometry.angles[end];
    if (e != 0.0)
        angle = end == geometry.upper() ? angle - distance / e : angle + distance / e;
    const double at = sideways ? e : r;
    return {geometry.center.x + at * std::cos(angle), geometry.center.y + at * std::sin(angle)};
}

double cirArc::parameterToLength(double parameter) const
{
    return geometry.isCounterClockwise() ? -parameter : parameter;
}

bool cirArc::isParallelTo(const Line& other, double tolerance) const
{
    if (other.which() != typeId)
        return false;
    const auto& arc = static_cast<const cirArc&>(other);
    const double r = arc.geometry.radius;
    if (!(r > 0.0001))
        return false;
    return geometry.center.distance(arc.geometry.center) / r < tolerance;
}

bool cirArc::hasSameDirection(const Line& other, double tolerance) const
{
    return isParallelTo(other, tolerance) &&
           static_cast<const cirArc&>(other).geometry.upperEnd == geometry.upperEnd;
}

namespace
{

// The axis-aligned box of the band between a chord and its sagitta point
// (the band of half-width w shifted by w toward the point).
void addBandBox(const Location& a, const Location& b, const Location& bulge, double box[4], bool& first)
{
    const Segment2D chord(a, b);
    const Location n = rightNormal(chord);
    const double side = (bulge.x - a.x) * n.x + (bulge.y - a.y) * n.y;
    const Location shift(n.x * side, n.y * side);
    const Location pts[4] = {a, b, {a.x + shift.x, a.y + shift.y}, {b.x + shift.x, b.y + shift.y}};
    for (const Location& p : pts) {
        if (first) {
            box[0] = box[2] = p.x;
            box[1] = box[3] = p.y;
            first = false;
        } else {
            box[0] = std::min(box[0], p.x);
            box[1] = std::min(box[1], p.y);
            box[2] = std::max(box[2], p.x);
            box[3] = std::max(box[3], p.y);
        }
    }
}

} // namespace

void cirArc::getPickOutline(std::vector<Location>& outline) const
{
    const Location c = geometry.center;
    const Location n = rightNormal(mSegment);
    const double x = (c.x - mSegment.start.x) * n.x + (c.y - mSegment.start.y) * n.y;
    const int16_t k = geometry.upper();
    const double len = getSegmentLength();
    const Location s = mSegment.start;
    const Location e = mSegment.endPoint(ENDV);
    const Location mid = pointAtDistance(len / 2.0, false);
    double box[4] = {0, 0, 0, 0};
    bool first = true;
    if (!(x < 0.0 && k == STARTV) && !(x > 0.0 && k == ENDV)) {
        addBandBox(s, e, mid, box, first);
    } else {
        addBandBox(s, mid, pointAtDistance(len / 4.0, false), box, first);
        addBandBox(mid, e, pointAtDistance(len * 0.75, false), box, first);
    }
    outline.clear();
    outline.emplace_back(box[0], box[1]);
    outline.emplace_back(box[0], box[3]);
    outline.emplace_back(box[2], box[3]);
    outline.emplace_back(box[2], box[1]);
}

double cirArc::getSagittaSign(double x) const
{
    const Location m = geometry.midPoint();
    const Location n = rightNormal(mSegment);
    const double side = (m.x - mSegment.start.x) * n.x + (m.y - mSegment.start.y) * n.y;
    return side > 0.0 ? x / 4.0 : -x / 4.0;
}

Segment2D cirArc::getMidChordBand() const
{
    const Location m = geometry.midPoint();
    const Location n = rightNormal(mSegment);
    const double side = (m.x - mSegment.start.x) * n.x + (m.y - mSegment.start.y) * n.y;
    Segment2D band = mSegment;
    band.start.translate(n.x * side, n.y * side);
    return band;
}

void cirArc::getBoundingRect(double rect[4]) const
{
    const Location s = mSegment.start;
    const Location e = mSegment.endPoint(ENDV);
    double left = std::min(s.x, e.x);
    double right = std::max(s.x, e.x);
    double bottom = std::min(s.y, e.y);
    double top = std::max(s.y, e.y);
    for (int q = 0; q < 4; ++q) {
        const double angle = (q * 90.0) * kArcPi / 180.0;
        const Location p = geometry.pointAtAngle(angle);
        if (!containsPoint(p))
            continue;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    rect[0] = left;
    rect[1] = top;
    rect[2] = right;
    rect[3] = bottom;
}

void cirArc::getExtent(drawingContext*, BoundingBox3D& box) const
{
    double rect[4];
    getBoundingRect(rect);
    box.addPoint2D(rect[0], rect[3]);
    box.addPoint2D(rect[2], rect[1]);
}

// ---- drawing ------------------------------------------------------------------------------

void cirArc::draw(drawingContext& ctx)
{
    picture* owner = getPicture();
    if (owner != nullptr && getFlagA7())
        drawArcLabels(ctx);
    ctx.drawArc(geometry.center, geometry.radius, mSegment.start, mSegment.endPoint(ENDV),
                geometry.isCounterClockwise());
    if (owner != nullptr && (owner->getOptions() & 0x10) != 0 && which() != 65) {
        // The centre mark.
        drawDimensionTickMarks(ctx, geometry.center, 1);
    }
    if (getArrowRecord() != nullptr)
        drawArrows(ctx);
}

void cirArc::drawArcLabels(drawingContext& ctx)
{
    picture* owner = getPicture();
    if (owner == nullptr || !getFlagA7())
        return;
    double h = owner->getLabelTextSize() * (metricUnits != 0 ? 0.1 : 0.0625);
    if (!(h > 0.0))
        h = draftInch;
    const Segment2D band = getMidChordBand();
    const std::string lengthText = owner->formatLength(getSegmentLength());
    const std::string radiusText = "r=" + owner->formatLength(geometry.radius);
    const Location n = rightNormal(mSegment);
    const Location centre = band.pointAt(band.length() / 2.0, STARTV);

    const double lengthOffset = getSagittaSign(h);
    ctx.drawText(Location(centre.x + n.x * lengthOffset, centre.y + n.y * lengthOffset), lengthText, 0, 0);

    const double w = 0.3 * h * static_cast<double>(radiusText.size());
    const double x = geometry.radius != 0.0 ? std::clamp(w / geometry.radius, -1.0, 1.0) : 1.0;
    const double v = (1.0 - std::cos(std::asin(x))) * geometry.radius + h / 4.0;
    const Location m = geometry.midPoint();
    const double side = (m.x - mSegment.start.x) * n.x + (m.y - mSegment.start.y) * n.y;
    double radiusOffset = std::min(v, std::fabs(side));
    if (side > 0.0)
        radiusOffset = -radiusOffset;
    ctx.drawText(Location(centre.x + n.x * radiusOffset, centre.y + n.y * radiusOffset), radiusText, 0, 0);
}

// ---- changing -----------------------------------------------------------------------------

void cirArc::moveBy(const Location3& vector)
{
    Line::moveBy(vector);
    geometry.center.translate(vector.x, vector.y);
}

void cirArc::offsetBy(const Direction2D& offsetValue)
{
    Line::offsetBy(offsetValue);
    geometry.center.translate(offsetValue.dx(), offsetValue.dy());
}

void cirArc::transformBy(const transform& t)
{
    Line::transformBy(t);
    Location c = geometry.center;
    c.applyTransform(t);
    rebuild(c);
}

void cirArc::scaleBy(const Location& about, double xFactor, double yFactor)
{
    Line::scaleBy(about, xFactor, yFactor);
    Location c = geometry.center;
    c.scaleAbout(about, xFactor, yFactor);
    const Location mid = mSegment.getMidPoint();
    const Location n = rightNormal(mSegment);
    const double along = (c.x - mid.x) * n.x + (c.y - mid.y) * n.y;
    rebuild(Location(mid.x + n.x * along, mid.y + n.y * along));
}

void cirArc::mirror(const Segment2D& line)
{
    Line::mirror(line);
    Location c = geometry.center;
    c.reflectAcross(line);
    geometry.upperEnd = oppositeSide(geometry.upperEnd);
    rebuild(c);
}

void cirArc::offsetArcSideways(double x)
{
    if (x == 0.0 || getFlag5())
        return;
    geometry.changeRadius(x);
    syncChord();
}

void cirArc::offset(double distance)
{
    offsetArcSideways(-distance);
}

bool cirArc::reverse()
{
    Line::reverse();
    geometry.reverse();
    return true;
}

void cirArc::stretch(double origin, double factor, double target)
{
    const Location m = geometry.midPoint();
    Location s = mSegment.start;
    Location e = mSegment.endPoint(ENDV);
    s.x = (s.x - origin) * factor + target;
    e.x = (e.x - origin) * factor + target;
    mSegment = Segment2D(s, e);
    geometry.center.x = (geometry.center.x - origin) * factor + target;
    if (factor == 1.0)
        return;
    const Location moved((m.x - origin) * factor + target, m.y);
    setFromChordAndPoint(mSegment, moved);
}

void cirArc::copyGeometry(const Line& other)
{
    mSegment = other.getSegment();
    if (other.which() == typeId) {
        geometry = static_cast<const cirArc&>(other).geometry;
        return;
    }
    const Segment2D& chord = other.getSegment();
    const Location n = rightNormal(chord);
    const Location mid = chord.getMidPoint();
    const double far = 10.0 * chord.length();
    geometry.setFromPoints(chord.start, chord.endPoint(ENDV), Location(mid.x + n.x * far, mid.y + n.y * far), STARTV);
}

void cirArc::setEnd(int16_t which, const Location& point)
{
    const double l0 = mSegment.length();
    const Location n0 = rightNormal(mSegment);
    const double h0 = (geometry.center.x - mSegment.start.x) * n0.x + (geometry.center.y - mSegment.start.y) * n0.y;
    Line::setEnd(which, point);
    if (std::fabs(l0) < 0.000001)
        return;
    const double l1 = mSegment.length();
    const Location n1 = rightNormal(mSegment);
    const Location mid = mSegment.getMidPoint();
    const double h = l1 / l0 * h0;
    rebuild(Location(mid.x + n1.x * h, mid.y + n1.y * h));
}

void cirArc::moveEnds(const Location& start, const Location& end)
{
    if (geometry.keepCenter != 0) {
        const double a = start.distance(mSegment.start);
        const double b = end.distance(mSegment.endPoint(ENDV));
        geometry.radius = geometry.center.distance(b < a ? start : end);
        syncChord();
        moveEditPoint(ENDV, end, true);
        moveEditPoint(STARTV, start, true);
        return;
    }
    const double r = geometry.radius;
    const double sweep = geometry.angularDistanceFromEnd(STARTV, mSegment.endPoint(ENDV));
    const double h = r - r * std::cos(sweep / 2.0);
    mSegment = Segment2D(start, end);
    const double l = mSegment.length();
    const double r1 = h > 0.0 ? (h + l * l / (4.0 * h)) / 2.0 : 0.0;
    const double dx = mSegment.direction.x;
    const double dy = mSegment.direction.y;
    const Location n = geometry.isCounterClockwise() ? Location(-dy, dx) : Location(dy, -dx);
    const Location mid = mSegment.getMidPoint();
    rebuild(Location(mid.x + n.x * (r1 - h), mid.y + n.y * (r1 - h)));
}

void cirArc::moveEditPoint(int16_t end, const Location& point, bool allowFlip)
{
    const Location c = geometry.center;
    const Location u = unitFrom(c, point);
    const Location onCircle(c.x + geometry.radius * u.x, c.y + geometry.radius * u.y);
    if (allowFlip && distanceAlong(end == STARTV, point) < 0.0)
        geometry.upperEnd = oppositeSide(geometry.upperEnd);
    if (end == ENDV)
        mSegment = Segment2D(mSegment.start, onCircle);
    else
        mSegment = Segment2D(onCircle, mSegment.endPoint(ENDV));
    rebuild(c);
}

void cirArc::extend(int16_t end, double amount)
{
    moveEditPoint(end, pointAtDistance(-amount, end == ENDV), true);
}

void cirArc::setEndFromPoint(int16_t end, const Location& point)
{
    geometry.setEndAngleFromPoint(end, point);
    syncChord();
}

void cirArc::extendToPoint(int16_t end, const Location& point)
{
    if (geometry.radius == 0.0)
        return;
    const double l0 = mSegment.length();
    const double t = mSegment.distanceAlong(point, end == ENDV ? ENDV : STARTV);
    const Location n = rightNormal(mSegment);
    const double h0 = (geometry.center.x - mSegment.start.x) * n.x + (geometry.center.y - mSegment.start.y) * n.y;
    const Direction2D de = mSegment.unitDirectionAt(end == ENDV ? ENDV : STARTV);
    mSegment.extendToPoint(end, point);
    const double b = std::fabs(l0) < 1e-11 ? 1.0 : mSegment.length() / l0;
    Location c = geometry.center;
    c.translate(n.x * (b - 1.0) * h0 + de.x * t / 2.0, n.y * (b - 1.0) * h0 + de.y * t / 2.0);
    rebuild(c);
}

void cirArc::refitArc()
{
    const Location c = geometry.center;
    const Location mid = mSegment.getMidPoint();
    const double dx = mSegment.direction.x;
    const double dy = mSegment.direction.y;
    const double along = (mid.x - c.x) * dx + (mid.y - c.y) * dy;
    rebuild(Location(c.x + dx * along, c.y + dy * along));
}

void cirArc::bulgeToward(const Location& p)
{
    const Location c = geometry.center;
    const Location m = pointAtDistance(getSegmentLength() / 2.0, false);
    const Location u = unitFrom(c, m);
    if ((p.x - c.x) * u.x + (p.y - c.y) * u.y < 0.0) {
        geometry.upperEnd = oppositeSide(geometry.upperEnd);
        geometry.setAngles(geometry.angles[STARTV], geometry.angles[ENDV]);
        syncChord();
    }
}

Segment2D cirArc::overlapChord(const cirArc& other) const
{
    double a = distanceAlong(false, other.mSegment.start);
    double b = distanceAlong(false, other.mSegment.endPoint(ENDV));
    if (a > b)
        std::swap(a, b);
    a = std::max(a, 0.0);
    b = std::min(b, getSegmentLength());
    return Segment2D(pointAtDistance(a, false), pointAtDistance(std::max(a, b), false));
}

double distanceBeyondEnds(const Line& segment, const Location& p)
{
    if (segment.which() == cirArc::typeId) {
        int16_t end = STARTV;
        return static_cast<const cirArc&>(segment).projectPoint(end, p);
    }
    const Segment2D& s = segment.getSegment();
    const double a = s.projectParameter(p);
    const double length = s.length();
    if (a < 0.0)
        return -a;
    if (a > length)
        return a - length;
    return -std::min(a, length - a);
}

// ---- dialog -----------------------------------------------------------------------------

int32_t cirArc::openDialog(Edit* edit, wxWindow* parent)
{
    if (!isEditable())
        return 0;
    constexpr uint32_t noOtherPanels = 0;
    constexpr int32_t titleArcSpecification = 6379;
    return runObjectDialog<ArcPanel>(edit, parent, noOtherPanels, titleArcSpecification, *this);
}

// ---- tangent continuation and tangent polygon ---------------------------------------------

void cirArc::dragEnd(lobject*& out, int16_t end, const Location& point, int32_t kind)
{
    switch (kind) {
    case 0:
        moveEditPoint(end, point, false);
        break;
    case 1:
        if (end == STARTV)
            moveEnds(point, getEnd());
        else
            moveEnds(getStart(), point);
        break;
    case 2:
        continueTangent(out, end, point);
        break;
    default:
        break;
    }
}

Line* cirArc::continueTangent(lobject*& out, int16_t end, const Location& p) const
{
    const bool fromStart = end == STARTV;
    // The end that stays, and the direction the curve leaves it in.
    const Location q = fromStart ? getEnd() : getStart();
    const Direction2D tau = unitDirectionAt(fromStart ? ENDV : STARTV);

    Segment2D chord(q, p);
    if (fromStart)
        chord = chord.reversed();
    const Location middle = chord.getMidPoint();
    const Segment2D bisector(middle, Direction2D(chord.direction.y, -chord.direction.x, 1.0));
    const Segment2D radial(q, Direction2D(-tau.y, tau.x, 1.0));
    int16_t parallel = 0;
    const Location h = bisector.intersectLines(radial, parallel, 0.01);

    Line* made = nullptr;
    if (parallel != 0) {
        // p lies on the tangent: the continuation is straight.
        auto straight = std::make_unique<Line>(static_cast<const Line&>(*this));
        const double along = (p.x - q.x) * tau.x + (p.y - q.y) * tau.y;
        Segment2D axis(q, Direction2D(tau.x, tau.y, 1.0));
        straight->setSegment(axis);
        straight->setLength(along);
        if (fromStart)
            straight->reverse();
        made = straight.release();
    } else {
        int16_t k = (q.y - h.y) * tau.x - (q.x - h.x) * tau.y <= 0.0 ? ENDV : STARTV;
        if (fromStart)
            k = k == ENDV ? STARTV : ENDV;
        auto arc = std::make_unique<cirArc>(*this);
        arc->setFromChord(chord, h, k);
        made = arc.release();
    }
    lobject* old = out;
    out = made;
    if (old != nullptr && old != made)
        delete old;
    return made;
}

bool cirArc::buildTangentLines(std::pair<Line*, Line*>& result, int32_t& tangentFlags, Line*& extra) const
{
    result = {nullptr, nullptr};
    extra = nullptr;
    tangentFlags = 0;
    const double r = geometry.radius;
    if (!(r > 0.0))
        return true;
    const double sweepDegrees = getSegmentLength() / r * 180.0 / 3.141592653589793;
    Direction2D tangents[2] = {unitDirectionAt(STARTV), unitDirectionAt(ENDV)};
    // A straight neighbour that meets an end tangentially lends its own
    // direction there.
    for (int16_t end : {STARTV, ENDV}) {
        const Line* neighbour = getNeighbour(end == STARTV ? 0 : 1);
        if (neighbour == nullptr || neighbour->which() != Line::typeId || !neighbour->getFlagA(4))
            continue;
        const Direction2D& along = neighbour->getSegment().direction;
        const double cross = std::fabs(along.cross(tangents[end]));
        const double dot = along.dot(tangents[end]);
        if (cross >= 0.0 && cross < 0.1 && (end == STARTV ? dot > 0.0 : dot < 0.0)) {
            tangents[end] = Direction2D(along.x, along.y, 1.0);
            tangentFlags |= 1 << end;
        }
    }
    const Location start = getStart();
    const Location finish = getEnd();
    const Segment2D startTangent(start, tangents[STARTV]);
    const Segment2D endTangent(finish, tangents[ENDV]);

    auto piece = [this](const Location& a, const Location& b) {
        Line* line = cloneLine();
        line->setSegment(Segment2D(a, b));
        line->setFlagA(4, true);
        return line;
    };
    int16_t parallel = 0;
    if (sweepDegrees <= 120.0) {
        const Location corner = startTangent.intersectLines(endTangent, parallel, 0.01);
        if (parallel != 0)
            return true;
        result = {piece(start, corner), piece(corner, finish)};
        return false;
    }
    // Past 120 degrees a third line touches the arc's middle.
    const Location m = geometry.midPoint();
    const Direction2D outward(geometry.center, m);
    const Location apexPoint(geometry.center.x + outward.x * outward.length * 1.01,
                             geometry.center.y + outward.y * outward.length * 1.01);
    const Segment2D apex(apexPoint, Direction2D(-outward.y, outward.x, 1.0));
    const Location first = startTangent.intersectLines(apex, parallel, 0.01);
    if (parallel != 0)
        return true;
    const Location second = endTangent.intersectLines(apex, parallel, 0.01);
    if (parallel != 0)
        return true;
    result = {piece(start, first), piece(second, finish)};
    extra = piece(first, second);
    return false;
}
