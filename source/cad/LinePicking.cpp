// Picking, snapping and dimension attachment of lines.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "polygons/polyLine.h"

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

int32_t Line::getDimensionHandle(const dimenLine&, const Location&) const
{
    QV_NOT_BUILT("dimenLine::getDirection");
}

int32_t Line::getDimensionMarkPoints(const dimenLine&, std::vector<int32_t>&) const
{
    QV_NOT_BUILT("dimenLine::getDirection");
}

Location Line::getDimensionPoint(int32_t pointId) const
{
    return pointId == 4 || pointId == 104 ? getStart() : getEnd();
}

double Line::getDistanceToDimensionPoint(const dimenLine&, int32_t) const
{
    QV_NOT_BUILT("dimenLine::signedDistance");
}

void Line::findDimensionAttachments(dimenLine&, VadreView&)
{
    QV_NOT_BUILT("dimenLine::addDimensionPoint");
}

void Line::updateAfterDimensionEdit(Edit&)
{
    QV_NOT_BUILT("Edit::getGenInfo");
}
