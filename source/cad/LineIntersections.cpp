// Intersections of lines and arcs with other objects, overlaps of one line
// with another, side classification and the point-within test.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cad/cirArc.h"
#include "cad/oval.h"
#include "error/MessagingSystem.h"
#include "geometry/transform.h"
#include "polygons/polyLine.h"

namespace
{

// The candidate buffer of one level of the dispatcher.
constexpr int32_t kCandidates = 30;

enum class Kind
{
    straight,
    circular,
    oval,
    box,
    polyline,
    block,
    other,
};

Kind kindOf(const lobject& object)
{
    switch (object.which()) {
    case 31:
    case 45:
        return Kind::straight;
    case 40:
    case 35:
        return Kind::circular;
    case 34:
        return Kind::oval;
    case 25:
    case 33:
    case 38:
    case 39:
    case 64:
    case 68:
    case 75:
    case 110:
        return Kind::box;
    case 41:
        return Kind::block;
    case 36:
    case 42:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 53:
    case 56:
    case 95:
    case 108:
    case 109:
    case 119:
    case 196:
    case 197:
    case 202:
    case 203:
    case 205:
    case 209:
    case 254:
    case 255:
    case 260:
    case 261:
    case 263:
    case 269:
    case 271:
    case 273:
    case 277:
    case 287:
    case 290:
    case 297:
        return Kind::polyline;
    default:
        return Kind::other;
    }
}

Segment2D segmentOf(const lobject& object)
{
    if (const auto* line = dynamic_cast<const Line*>(&object))
        return line->getSegment();
    if (const auto* cad = dynamic_cast<const CADObject*>(&object))
        return cad->getAxisSegment();
    return {};
}

void circleOf(const lobject& object, Location& centre, double& radius)
{
    centre = object.getPosition();
    if (object.which() == cirArc::typeId)
        radius = static_cast<const cirArc&>(object).getRadius();
    else if (const auto* cad = dynamic_cast<const CADObject*>(&object))
        radius = CADObject::halfExtentForDimension(*cad);
    else
        radius = 0.0;
}

const polyLine* polyLineOf(const lobject& object)
{
    auto* cad = dynamic_cast<CADObject*>(const_cast<lobject*>(&object));
    return cad != nullptr ? cad->asPolyLine() : nullptr;
}

double segmentDistance(const Line& line, const Location& p)
{
    if (line.isArc()) {
        if (line.containsPoint(p))
            return std::fabs(line.signedDistance(p));
        return std::min(p.distance(line.pointAtDistance(0.0, false)), p.distance(line.pointAtDistance(0.0, true)));
    }
    const Segment2D& s = line.getSegment();
    const double t = s.projectParameter(p);
    if (t >= 0.0 && t <= s.length())
        return std::fabs((s.start.y - p.y) * s.direction.x - (s.start.x - p.x) * s.direction.y);
    return std::min(p.distance(s.start), p.distance(s.endPoint(ENDV)));
}

// The distance of a point from an object, as its proximity answer gives it.
double objectDistance(const lobject& object, const Location& p)
{
    if (const auto* line = dynamic_cast<const Line*>(&object))
        return segmentDistance(*line, p);
    if (const polyLine* outline = polyLineOf(object)) {
        double best = DBL_MAX;
        for (int32_t i = 0; i < outline->getSegmentCount(); ++i)
            if (const Line* segment = outline->segmentAt(i))
                best = std::min(best, segmentDistance(*segment, p));
        return best;
    }
    if (object.which() == 35) {
        Location c;
        double r = 0.0;
        circleOf(object, c, r);
        return std::fabs(p.distance(c) - r);
    }
    FindInfoParameters parameters(Line::getPickTolerance());
    parameters.point = p;
    FindInfoResult result(const_cast<lobject*>(&object));
    FindInfoQuery query(parameters, result);
    const_cast<lobject&>(object).find(query);
    return std::fabs(result.distance);
}

void reportAssertion(const char* file, int32_t line, const char* text)
{
    MessagingSystem::instance().reportAssertion(file, line, -1, text);
}

int32_t dispatch(const lobject& a, const lobject& b, Location* points, int32_t max, bool* outParallel);

int32_t circleCircle(const lobject& a, const lobject& b, Location* points, int32_t max, bool* outParallel)
{
    Location c1;
    Location c2;
    double r1 = 0.0;
    double r2 = 0.0;
    circleOf(a, c1, r1);
    circleOf(b, c2, r2);
    r1 = std::fabs(r1);
    r2 = std::fabs(r2);
    const double d = c1.distance(c2);
    if (d < 0.001) {
        if (outParallel != nullptr)
            *outParallel = true;
        return 0;
    }
    if (d > r1 + r2 || d < std::fabs(r1 - r2))
        return 0;
    const double along = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    const double h2 = r1 * r1 - along * along;
    const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
    const double ux = (c2.x - c1.x) / d;
    const double uy = (c2.y - c1.y) / d;
    const Location foot(c1.x + ux * along, c1.y + uy * along);
    const Location first(foot.x + uy * h, foot.y - ux * h);
    const Location second(foot.x - uy * h, foot.y + ux * h);
    points[0] = first;
    if (2.0 * h < 0.01)
        return 1;
    if (max < 2) {
        reportAssertion(__FILE__, __LINE__, "numLocs > 1");
        return 1;
    }
    points[1] = second;
    return 2;
}

int32_t lineCircle(const lobject& a, const lobject& b, Location* points, int32_t max)
{
    const Segment2D s = segmentOf(a);
    Location c;
    double r = 0.0;
    circleOf(b, c, r);
    r = std::fabs(r);
    const Segment2D chord = s.circleIntersections(c, r);
    points[0] = chord.start;
    const double off = std::fabs((s.start.y - c.y) * s.direction.x - (s.start.x - c.x) * s.direction.y);
    if (s.direction.length == 0.0 || off > r + 0.01)
        return 0;
    if (chord.length() < 0.01)
        return 1;
    if (max < 2) {
        reportAssertion(__FILE__, __LINE__, "numLocs > 1");
        return 1;
    }
    points[1] = chord.endPoint(ENDV);
    return 2;
}

bool liesWithin(const Line& segment, const Location& p)
{
    if (segment.isArc())
        return segment.containsPoint(p);
    const Segment2D& s = segment.getSegment();
    const double t = s.projectParameter(p);
    const double slack = 1e-9 * std::max(1.0, s.length());
    return t >= -slack && t <= s.length() + slack;
}

// A straight, arc or circle a against the objects of a block instance: a
// is taken into the block's coordinates, met with each of the block's
// objects, and the points that lie on those objects are taken back out.
int32_t blockIntersections(const lobject& a, const lobject& instanceObject, Location* points, int32_t max)
{
    const auto* instance = dynamic_cast<const cadBlockInst*>(&instanceObject);
    if (instance == nullptr)
        return 0;
    const cadBlock* block = instance->getBlock();
    if (block == nullptr)
        return 0;
    const transform placement = instance->getPlacement();
    bool invertible = false;
    const transform inward = transform::makeInverse(placement, &invertible);
    if (!invertible)
        return 0;

    std::unique_ptr<Line> mapped;
    if (const auto* line = dynamic_cast<const Line*>(&a)) {
        mapped.reset(line->cloneLine());
    } else if (kindOf(a) == Kind::circular) {
        Location centre;
        double radius = 0.0;
        circleOf(a, centre, radius);
        mapped = std::make_unique<cirArc>(centre, std::fabs(radius), 0.0, kArcTwoPi, false);
    }
    if (mapped == nullptr)
        return 0;
    mapped->transformBy(inward);

    int32_t kept = 0;
    int32_t seen = 0;
    Location previous;
    block->forEachCADObject([&](const CADObject& child) {
        if (kept >= max || seen >= kCandidates)
            return;
        Location local[kCandidates];
        const int32_t n = dispatch(*mapped, child, local, kCandidates - seen, nullptr);
        seen += n;
        for (int32_t i = 0; i < n && kept < max; ++i) {
            if (!(objectDistance(child, local[i]) < 0.01))
                continue;
            if (kept > 0 && local[i].distance(previous) <= 0.0001)
                continue;
            previous = local[i];
            points[kept++] = placement.apply(local[i]);
        }
    });
    return kept;
}

int32_t dispatch(const lobject& a0, const lobject& b0, Location* points, int32_t max, bool* outParallel)
{
    if (max <= 0)
        return 0;
    const lobject* a = &a0;
    const lobject* b = &b0;
    Kind ka = kindOf(*a);
    Kind kb = kindOf(*b);
    if (ka == Kind::straight && kb == Kind::straight) {
        int16_t parallel = 0;
        points[0] = segmentOf(*a).intersectLines(segmentOf(*b), parallel, 0.0001);
        if (parallel != 0) {
            if (outParallel != nullptr)
                *outParallel = true;
            return 0;
        }
        return 1;
    }
    if ((ka == Kind::circular && kb == Kind::circular) || (ka == Kind::oval && kb == Kind::oval))
        return circleCircle(*a, *b, points, max, outParallel);
    if (ka == Kind::circular) {
        std::swap(a, b);
        std::swap(ka, kb);
    }
    if (ka == Kind::straight && kb == Kind::circular)
        return lineCircle(*a, *b, points, max);

    // Any other pair: the straight or circular one (or the block against a
    // polyline) walks the parts of the other.
    const lobject* other = &b0;
    if (kb == Kind::straight || kb == Kind::circular || (ka == Kind::polyline && kb == Kind::block)) {
        std::swap(a, b);
        std::swap(ka, kb);
    }
    Location candidates[kCandidates];
    int32_t found = 0;
    switch (kb) {
    case Kind::polyline: {
        const polyLine* outline = polyLineOf(*b);
        if (outline == nullptr)
            return 0;
        for (int32_t i = 0; i < outline->getSegmentCount() && found < kCandidates; ++i) {
            const Line* segment = outline->segmentAt(i);
            if (segment == nullptr)
                continue;
            Location local[kCandidates];
            const int32_t n = dispatch(*a, *segment, local, kCandidates - found, nullptr);
            for (int32_t k = 0; k < n && found < kCandidates; ++k)
                if (liesWithin(*segment, local[k]))
                    candidates[found++] = local[k];
        }
        break;
    }
    case Kind::box: {
        const auto* cad = dynamic_cast<const CADObject*>(b);
        if (cad == nullptr)
            return 0;
        for (int32_t side = 0; side < 4 && found < kCandidates; ++side) {
            const Line sideLine(cad->getAxis(side));
            found += dispatch(*a, sideLine, candidates + found, kCandidates - found, nullptr);
        }
        break;
    }
    case Kind::oval: {
        const auto* shape = dynamic_cast<const oval*>(b);
        if (shape == nullptr)
            return 0;
        // The full circles of the four arcs: the two ends, then the two
        // long sides (right, then left of the axis).
        const Segment2D axis = shape->getAxisSegment();
        const double endRadius = shape->getEndRadius();
        const double sideRadius = shape->getSideRadius();
        const Location middle = axis.getMidPoint();
        const double across = shape->getWidth() / 2.0 - sideRadius;
        const Direction2D right(axis.direction.y, -axis.direction.x, 1.0);
        const Location centres[4] = {axis.pointAt(endRadius, 0), axis.pointAt(endRadius, 1),
                                     Location(middle.x + right.x * across, middle.y + right.y * across),
                                     Location(middle.x - right.x * across, middle.y - right.y * across)};
        const double radii[4] = {endRadius, endRadius, sideRadius, sideRadius};
        for (int32_t i = 0; i < 4 && found < kCandidates; ++i)
            found += Line::intersectLineCircle(a, centres[i], radii[i], candidates + found, kCandidates - found);
        break;
    }
    case Kind::block:
        return blockIntersections(*a, *b, points, max);
    default:
        return 0;
    }
    if (found > kCandidates) {
        reportAssertion(__FILE__, __LINE__, "to < 30");
        found = kCandidates;
    }
    const double tolerance = Line::getPickTolerance();
    int32_t kept = 0;
    for (int32_t i = 0; i < found && kept < max; ++i) {
        if (!(objectDistance(*other, candidates[i]) < tolerance))
            continue;
        if (kept > 0 && candidates[i].distance(points[kept - 1]) <= 0.0001)
            continue;
        points[kept++] = candidates[i];
    }
    return kept;
}

} // namespace

// ---- the dispatcher -----------------------------------------------------------------------

int32_t Line::intersectWith(const lobject& other, Location* points, int32_t max, bool* outParallel) const
{
    if (outParallel != nullptr)
        *outParallel = false;
    if (points == nullptr || max <= 0)
        return 0;
    return dispatch(*this, other, points, max, outParallel);
}

int32_t Line::intersectLineCircle(const lobject* object, const Location& centre, double radius, Location* points,
                                  int32_t max)
{
    if (object == nullptr) {
        reportAssertion(__FILE__, __LINE__, "ln1 != NULL");
        return 0;
    }
    if (points == nullptr || max <= 0)
        return 0;
    // The full circle: a whole turn, run clockwise for a negative radius.
    const bool clockwise = radius < 0.0;
    const cirArc circle(centre, std::fabs(radius), clockwise ? kArcTwoPi : 0.0, clockwise ? 0.0 : kArcTwoPi,
                        clockwise);
    return dispatch(*object, circle, points, max, nullptr);
}

int32_t Line::collectSortedIntersections(const lobject& other, int16_t sortEnd, const Location& reference,
                                         Location* points, bool* onThis, int32_t max) const
{
    if (points == nullptr || max <= 0)
        return 0;
    const auto* otherLine = dynamic_cast<const Line*>(&other);
    if (which() == Line::typeId && other.which() == Line::typeId && otherLine != nullptr) {
        int16_t parallel = 0;
        const Location p = mSegment.intersectLines(otherLine->getSegment(), parallel, 0.01);
        if (parallel != 0 || !otherLine->containsPoint(p))
            return 0;
        points[0] = p;
        if (onThis != nullptr)
            onThis[0] = containsPoint(p);
        return 1;
    }
    max = std::min(max, kCandidates);
    Location found[kCandidates];
    const int32_t n = intersectWith(other, found, max, nullptr);
    const double tolerance = getPickTolerance();
    double keys[kCandidates];
    int32_t kept = 0;
    for (int32_t i = 0; i < n && kept < max; ++i) {
        if (!(objectDistance(other, found[i]) < tolerance))
            continue;
        points[kept] = found[i];
        keys[kept] = sortEnd <= 1 ? std::fabs(distanceAlongFrom(sortEnd, found[i])) : found[i].distance(reference);
        ++kept;
    }
    // A stable exchange sort: out-of-order neighbours swap and the scan
    // steps back.
    for (int32_t i = 0; i + 1 < kept;) {
        if (keys[i + 1] < keys[i]) {
            std::swap(keys[i], keys[i + 1]);
            std::swap(points[i], points[i + 1]);
            i = std::max(i - 1, 0);
        } else {
            ++i;
        }
    }
    if (onThis != nullptr)
        for (int32_t i = 0; i < kept; ++i)
            onThis[i] = objectDistance(*this, points[i]) < tolerance;
    return kept;
}

Location Line::nearestIntersection(const lobject& other, const Location& reference, bool& outNone,
                                   bool allowSingleArc) const
{
    Location points[2] = {Location(0.0, 0.0), Location(0.0, 0.0)};
    bool parallel = false;
    const int32_t n = intersectWith(other, points, 2, &parallel);
    const bool thisArc = which() == cirArc::typeId;
    const bool otherArc = other.which() == cirArc::typeId;
    if (n == 0) {
        outNone = true;
        return points[0];
    }
    if (n == 1 && (thisArc || otherArc) && allowSingleArc) {
        outNone = true;
        return points[0];
    }
    outNone = false;
    if (n == 1)
        return points[0];
    const double d0 = points[0].distance(reference);
    const double d1 = points[1].distance(reference);
    if (thisArc != otherArc && d0 > 0.0 && std::fabs(d0 - d1) < 0.001 * (d0 + d1)) {
        const lobject& arcObject = thisArc ? static_cast<const lobject&>(*this) : other;
        const auto& arc = static_cast<const cirArc&>(arcObject);
        int16_t end = STARTV;
        const double p0 = arc.projectPoint(end, points[0]);
        const double p1 = arc.projectPoint(end, points[1]);
        return p0 < p1 ? points[0] : points[1];
    }
    return d1 < d0 ? points[1] : points[0];
}

Location Line::nearestIntersectionWithSegment(const Segment2D& other, const Location& reference, bool& outNone,
                                              bool allowSingleArc) const
{
    const Line temporary(other);
    return nearestIntersection(temporary, reference, outNone, allowSingleArc);
}

Location Line::closestIntersectionTo(const lobject& other, const Location& point, bool& outNone) const
{
    Location points[10];
    const int32_t n = intersectWith(other, points, 10, nullptr);
    if (n <= 0) {
        outNone = true;
        return point;
    }
    outNone = false;
    int32_t best = 0;
    for (int32_t i = 1; i < n; ++i)
        if (points[i].distance(point) < points[best].distance(point))
            best = i;
    return points[best];
}

Location Line::intersectInfiniteLines(const Line& other, int16_t& code, double tolerance) const
{
    return mSegment.intersectLines(other.mSegment, code, tolerance);
}

// ---- overlaps -----------------------------------------------------------------------------

Segment2D Line::projectedOverlap(const Line& other, bool& disjoint) const
{
    double t0 = distanceAlongFrom(STARTV, other.getStart());
    double t1 = distanceAlongFrom(STARTV, other.getEnd());
    if (!isArc()) {
        t0 = projectedDistance(other.getStart());
        t1 = projectedDistance(other.getEnd());
    }
    if (t1 < t0)
        std::swap(t0, t1);
    const double length = getSegmentLength();
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, length);
    disjoint = t0 > t1;
    if (isArc()) {
        const Location a = pointAtDistance(t0, false);
        return Segment2D(a, disjoint ? a : pointAtDistance(t1, false));
    }
    return Segment2D(mSegment.pointAt(t0, STARTV), mSegment.pointAt(t1, STARTV));
}

Segment2D Line::projectedOverlap(const Segment2D& other, bool& disjoint) const
{
    const Line temporary(other);
    return projectedOverlap(temporary, disjoint);
}

Segment2D Line::projectedOverlapWith(const lobject& other, bool& disjoint) const
{
    if (const auto* line = dynamic_cast<const Line*>(&other))
        return projectedOverlap(*line, disjoint);
    return projectedOverlap(segmentOf(other), disjoint);
}

double Line::overlapLength(const Line& other) const
{
    bool disjoint = false;
    const double length = projectedOverlap(other, disjoint).length();
    return disjoint ? -length : length;
}

double Line::overlapLength(const Segment2D& other) const
{
    const Line temporary(other);
    return overlapLength(temporary);
}

double Line::overlapLengthWith(const lobject& other) const
{
    bool disjoint = false;
    const double length = projectedOverlapWith(other, disjoint).length();
    return disjoint ? -length : length;
}

Segment2D Line::projectOnto(const Segment2D& segment) const
{
    double a = mSegment.projectParameter(segment.start);
    double b = mSegment.projectParameter(segment.endPoint(ENDV));
    if (b < a)
        std::swap(a, b);
    const double length = mSegment.length();
    a = std::clamp(a, 0.0, std::max(length, 0.0));
    b = std::clamp(b, 0.0, std::max(length, 0.0));
    Direction2D d = mSegment.direction;
    d.length = b - a;
    return Segment2D(mSegment.pointAt(a, STARTV), d);
}

// ---- points and sides ---------------------------------------------------------------------

bool Line::isPointOnLine(const Location& point, double tolerance) const
{
    return std::fabs(signedDistance(point)) < tolerance && distanceBeyondEnds(*this, point) < tolerance;
}

int32_t Line::classifySide(const Line& other) const
{
    return classifySide(other.getSegment());
}

int32_t Line::classifySide(const Segment2D& other) const
{
    auto leftDistance = [&other](const Location& p) {
        return other.direction.x * (p.y - other.start.y) - other.direction.y * (p.x - other.start.x);
    };
    const double d0 = leftDistance(mSegment.start);
    const double d1 = leftDistance(mSegment.endPoint(ENDV));
    if (std::fabs(d0) + std::fabs(d1) < 0.001)
        return 4;
    const bool endBigger = std::fabs(d1) >= std::fabs(d0);
    const double big = endBigger ? d1 : d0;
    const double small = endBigger ? d0 : d1;
    const double tol = getSideTolerance();
    if (big > 0.0)
        return small > -tol ? 1 : 5;
    if (big < 0.0)
        return small < tol ? 0 : 5;
    return 4;
}

bool Line::isPointWithin(const Location& point, double within, double& distance) const
{
    if (within < 0.0)
        reportAssertion(__FILE__, __LINE__, "within >= 0.0");
    const double d = std::fabs(signedDistance(point));
    if (d >= within)
        return false;
    const double t = distanceAlong(false, point);
    const double length = getSegmentLength();
    if (t <= -within || t >= length + within)
        return false;
    if (t >= 0.0 && t <= length) {
        distance = d;
        return true;
    }
    const double toEnds = std::min(point.distance(pointAtDistance(0.0, false)), point.distance(pointAtDistance(0.0, true)));
    if (toEnds < within) {
        distance = toEnds;
        return true;
    }
    return false;
}

bool segmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       bool lines, double& x, double& y)
{
    const double boxA[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    const double boxB[4] = {std::min(x3, x4), std::min(y3, y4), std::max(x3, x4), std::max(y3, y4)};
    if (!lines) {
        if (boxA[2] < boxB[0] || boxB[2] < boxA[0] || boxA[3] < boxB[1] || boxB[3] < boxA[1])
            return false;
    }
    const double a1 = y2 - y1;
    const double b1 = x1 - x2;
    const double c1 = x2 * y1 - x1 * y2;
    if (!lines) {
        const double r3 = a1 * x3 + b1 * y3 + c1;
        const double r4 = a1 * x4 + b1 * y4 + c1;
        if (r3 * r4 > 0.0 || (r3 == 0.0 && r4 == 0.0))
            return false;
    }
    const double a2 = y4 - y3;
    const double b2 = x3 - x4;
    const double c2 = x4 * y3 - x3 * y4;
    if (!lines) {
        const double r1 = a2 * x1 + b2 * y1 + c2;
        const double r2 = a2 * x2 + b2 * y2 + c2;
        if (r1 * r2 > 0.0 || (r1 == 0.0 && r2 == 0.0))
            return false;
    }
    const double denom = a1 * b2 - a2 * b1;
    if (!(std::fabs(denom) > DBL_EPSILON * std::max(std::fabs(a1 * b2), std::fabs(a2 * b1))))
        return false;
    x = (b1 * c2 - b2 * c1) / denom;
    y = (a2 * c1 - a1 * c2) / denom;
    if (!lines) {
        x = std::clamp(x, std::max(boxA[0], boxB[0]), std::max(std::min(boxA[2], boxB[2]), std::max(boxA[0], boxB[0])));
        y = std::clamp(y, std::max(boxA[1], boxB[1]), std::max(std::min(boxA[3], boxB[3]), std::max(boxA[1], boxB[1])));
    }
    return true;
}
