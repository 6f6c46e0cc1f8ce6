// Picking, snapping and dimension attachment of lines.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "dimensions/dimenLine.h"
#include "error/Checks.h"
#include "document/genPlanInfo.h"
#include "editing/Edit.h"
#include "error/MessagingSystem.h"
#include "polygons/polyLine.h"
#include "views/VadreView.h"

int32_t Line::find(FindInfoQuery& query)
{
    findInfo(query.parameters, query.result);
    return query.result.object != nullptr && query.result.distance != DBL_MAX ? 1 : 0;
}

void Line::findInfo(const FindInfoParameters& parameters, FindInfoResult& result) const
{
    const Location& point = parameters.point;
    if (parameters.extentPrefilter != 0) {
        result.distance = DBL_MAX;
        const Location start = getStart();
        const Location end = getEnd();
        const double margin = parameters.extentMargin;
        if (point.x < std::min(start.x, end.x) - margin || point.x > std::max(start.x, end.x) + margin ||
            point.y < std::min(start.y, end.y) - margin || point.y > std::max(start.y, end.y) + margin)
            return;
    }
    const double tolerance = getPickTolerance();
    const double a = signedDistance(point);
    int16_t end = STARTV;
    const double b = nearestEnd(point, end);
    result.hitCode = end;
    result.hitLine = const_cast<Line*>(this);
    if (b >= 0.0) {
        result.distance = a;
        if (std::fabs(b) > tolerance || std::fabs(a) > tolerance)
            result.hitCode = 2;
        return;
    }
    double sign = a;
    if (Line* neighbour = getNeighbour(end)) {
        const double other = neighbour->signedDistance(point);
        if (std::fabs(other) > std::fabs(sign))
            sign = other;
    }
    // One representable double more, so that a hit on the body at the same
    // distance wins.
    const double magnitude = std::nextafter(std::max(std::fabs(a), std::fabs(b)), DBL_MAX);
    result.distance = sign < 0.0 ? -magnitude : magnitude;
    if (magnitude > tolerance)
        result.hitCode = 3;
}

bool Line::hitsRectangle(drawingContext&, const double rectangle[4], bool whole) const
{
    // rectangle: left, top, right, bottom with top >= bottom (y up) or the
    // other way round; both orders are accepted.
    const double left = std::min(rectangle[0], rectangle[2]);
    const double right = std::max(rectangle[0], rectangle[2]);
    const double low = std::min(rectangle[1], rectangle[3]);
    const double high = std::max(rectangle[1], rectangle[3]);
    const Location start = getStart();
    const Location end = getEnd();
    auto inside = [&](const Location& p) { return p.x >= left && p.x <= right && p.y >= low && p.y <= high; };
    if (whole)
        return inside(start) && inside(end);
    if (std::max(start.x, end.x) < left || std::min(start.x, end.x) > right || std::max(start.y, end.y) < low ||
        std::min(start.y, end.y) > high)
        return false;
    if (inside(start) || inside(end))
        return true;
    const Location corners[4] = {{left, low}, {right, low}, {right, high}, {left, high}};
    for (int32_t side = 0; side < 4; ++side) {
        const Location& p = corners[side];
        const Location& q = corners[(side + 1) % 4];
        double x = 0.0;
        double y = 0.0;
        if (segmentsIntersect(start.x, start.y, end.x, end.y, p.x, p.y, q.x, q.y, false, x, y))
            return true;
    }
    return false;
}

void Line::getPickOutline(std::vector<Location>& outline) const
{
    double w = getPickTolerance();
    if (const polyLine* owner = getPolyLine()) {
        // Outlines drawn wide are picked over their width.
        const double wide = 1.5 * std::max(owner->getAuxSize1(), owner->getAuxSize2());
        w = std::max(w, wide);
    }
    const Direction2D normal = getLeftNormal();
    const Location start = getStart();
    const Location end = getEnd();
    outline.clear();
    outline.emplace_back(start.x + normal.x * w, start.y + normal.y * w);
    outline.emplace_back(end.x + normal.x * w, end.y + normal.y * w);
    outline.emplace_back(end.x - normal.x * w, end.y - normal.y * w);
    outline.emplace_back(start.x - normal.x * w, start.y - normal.y * w);
}

bool Line::snap(Location& result, int32_t kind, const Location& point, double distance,
                std::vector<SnapCross>* crosses) const
{
    switch (kind) {
    case 0: {
        int16_t end = -1;
        if (point.distance(getStart()) < distance)
            end = STARTV;
        else if (point.distance(getEnd()) < distance)
            end = ENDV;
        if (end < 0)
            return false;
        result = getEndPoint(end);
        if (crosses != nullptr) {
            crosses->push_back({0.0, 15, 15});
            crosses->push_back({getDirection(end == ENDV).angleDegrees(), 8, 11});
        }
        return true;
    }
    case 1: {
        const Location middle = mSegment.pointAt(mSegment.length() * 0.5, STARTV);
        if (point.distance(middle) >= distance)
            return false;
        result = middle;
        if (crosses != nullptr) {
            crosses->push_back({0.0, 16, 16});
            crosses->push_back({getDirection(false).angleDegrees(), 9, 12});
        }
        return true;
    }
    case 17: {
        const double length = mSegment.length();
        const double t = projectedDistance(point);
        const double w = std::min(length * 0.5, distance);
        if (t < -w || t > length + w)
            return false;
        const Location candidate = mSegment.pointAt(std::clamp(t, 0.0, length), STARTV);
        if (point.distance(candidate) >= distance)
            return false;
        result = candidate;
        return true;
    }
    default:
        return false;
    }
}

namespace
{
// The distance of a segment as a whole from a dimension line: the end
// distance of smaller magnitude; 0 when the ends lie on both sides (or one
// on the line) of a dimension the segment crosses at a right angle.
double wholeSegmentDistance(const dimenLine& dimension, const Segment2D& segment)
{
    const double d0 = dimension.signedDistanceTo(segment.start);
    const double d1 = dimension.signedDistanceTo(segment.endPoint(ENDV));
    if (d0 * d1 <= 0.0 && segment.direction.isPerpendicular(dimension.getDirection(), 0.01))
        return 0.0;
    return std::fabs(d0) <= std::fabs(d1) ? d0 : d1;
}
} // namespace

int32_t Line::getDimensionHandle(const dimenLine& dimension, const Location& point) const
{
    if (mSegment.direction.isParallel(dimension.getDirection(), 0.0001))
        return 4;
    return mSegment.isNearerEnd(point) ? 105 : 104;
}

int32_t Line::getDimensionMarkPoints(const dimenLine& dimension, std::vector<int32_t>& points) const
{
    if (mSegment.direction.isPerpendicular(dimension.getDirection(), 0.0001))
        points.push_back(4);
    else
        points.insert(points.end(), {104, 105});
    return static_cast<int32_t>(points.size());
}

int32_t Line::getDimensionMarks(dimenLine& dimension, std::vector<dimenMark*>& marks) const
{
    std::vector<int32_t> points;
    getDimensionMarkPoints(dimension, points);
    for (int32_t point : points)
        marks.push_back(dimension.createMarkFor(*this, point));
    return static_cast<int32_t>(marks.size());
}

Location Line::getDimensionPoint(int32_t pointId) const
{
    return pointId == 4 || pointId == 104 ? getStart() : getEnd();
}

double Line::getDistanceToDimensionPoint(const dimenLine& dimension, int32_t pointId) const
{
    if (pointId >= 4 && pointId <= 103)
        return wholeSegmentDistance(dimension, mSegment);
    return dimension.signedDistanceTo(getDimensionPoint(pointId));
}

namespace
{
// The handle of a segment's end for a dimension line: where the two lines
// cross, the end nearer the crossing; else the end itself when it lies
// close to the dimension line, or none (-1).
// The segment is taken as seen from the end asked for (reversed for the
// line's end).
int32_t endHandle(const Segment2D& segment, const dimenLine& dimension, int32_t end, const Location& point)
{
    Location crossing;
    if (!dimension.crossesLine(segment, crossing, 0.01)) {
        const double reach = std::min(2.0 * dimension.getLength(), dimenLine::getSearchDistance());
        return std::fabs(dimension.signedDistanceTo(point)) <= reach ? 104 + end : -1;
    }
    const double along = segment.projectParameter(crossing);
    return segment.length() - along < along ? 105 : 104;
}

bool parallelTo(const Line* segment, const Direction2D& direction)
{
    return segment != nullptr && segment->getSegment().direction.isParallel(direction, 0.0001);
}
} // namespace

void Line::findDimensionAttachments(dimenLine& dimension, VadreView& view)
{
    if (!view.isWallShown(*this))
        return;
    const uint32_t flags = view.getDimensionFlags();
    const bool ends = (flags & 0x4000u) != 0;
    if (!ends && (flags & 0x2000u) == 0)
        return;
    const Direction2D direction = dimension.getDirection();
    const bool parallel = mSegment.direction.isParallel(direction, 0.0001);
    double d = parallel ? wholeSegmentDistance(dimension, mSegment) : dimension.signedDistanceTo(getStart());
    auto attach = [&](int32_t handle) {
        if (std::fabs(d) <= dimenLine::getSearchDistance())
            dimension.addDimensionPoint(view, *this, handle);
    };

    // The start, unless a parallel segment before it carries the point.
    if (!(ends && !parallel && parallelTo(getNeighbour(0), direction))) {
        int32_t handle = -1;
        if (parallel)
            handle = isArc() ? -1 : 4;
        else if (ends)
            handle = endHandle(mSegment, dimension, 0, getStart());
        attach(handle);
    }
    // The end.
    int32_t handle = -1;
    if (!parallel) {
        d = dimension.signedDistanceTo(getEnd());
        if (parallelTo(getNeighbour(1), direction))
            return;
        handle = endHandle(mSegment.reversed(), dimension, 1, getEnd());
    }
    attach(handle);
}

void Line::updateAfterDimensionEdit(Edit& edit)
{
    const genPlanInfo* info = edit.getGenInfo();
    QV_CHECK_NOT_NULL(info);
    buildObjectDimensions(&edit, info->getDimensionSettings().forCadObjects());
}
