#include "geometry/BoundingBox3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/DoubleRect.h"
#include "geometry/Segment2D.h"
#include "geometry/TwoThreeTrans.h"
#include "geometry/genTrans.h"

namespace
{
constexpr double twoPi = 2.0 * std::numbers::pi;
} // namespace

void BoundingBox3D::setEmpty(int32_t modeValue, bool firstOption, bool secondOption)
{
    minX = minY = minZ = DBL_MAX;
    maxX = maxY = maxZ = -DBL_MAX;
    mode = modeValue;
    flag2 = firstOption;
    flag3 = secondOption;
}

bool BoundingBox3D::isValid() const
{
    const bool planValid = minX != DBL_MAX && maxX != -DBL_MAX && minY != DBL_MAX && maxY != -DBL_MAX;
    if (mode != spatialMode)
        return planValid;
    return planValid && minZ != DBL_MAX && maxZ != -DBL_MAX;
}

bool BoundingBox3D::equals(const BoundingBox3D& other) const
{
    return mode == other.mode && minX == other.minX && maxX == other.maxX && minY == other.minY &&
           maxY == other.maxY && minZ == other.minZ && maxZ == other.maxZ;
}

bool BoundingBox3D::overlaps2D(const BoundingBox3D& other) const
{
    return !(other.maxX < minX || maxX < other.minX || other.maxY < minY || maxY < other.minY);
}

bool BoundingBox3D::overlaps(const BoundingBox3D& other) const
{
    return overlaps2D(other) && !(other.maxZ < minZ || maxZ < other.minZ);
}

void BoundingBox3D::inflate(double d)
{
    minX -= d;
    minY -= d;
    minZ -= d;
    maxX += d;
    maxY += d;
    maxZ += d;
}

void BoundingBox3D::translate(const Location3& v)
{
    minX += v.x;
    maxX += v.x;
    minY += v.y;
    maxY += v.y;
    minZ += v.z;
    maxZ += v.z;
}

void BoundingBox3D::addPoint2D(double x, double y)
{
    if (x < minX)
        minX = x;
    if (x > maxX)
        maxX = x;
    if (y < minY)
        minY = y;
    if (y > maxY)
        maxY = y;
}

void BoundingBox3D::addPoint(const Location3& point)
{
    addPoint2D(point.x, point.y);
    if (point.z < minZ)
        minZ = point.z;
    if (point.z > maxZ)
        maxZ = point.z;
}

void BoundingBox3D::addBox(const BoundingBox3D& other)
{
    if (other.minX < minX)
        minX = other.minX;
    if (other.maxX > maxX)
        maxX = other.maxX;
    if (other.minY < minY)
        minY = other.minY;
    if (other.maxY > maxY)
        maxY = other.maxY;
    if (other.minZ < minZ)
        minZ = other.minZ;
    if (other.maxZ > maxZ)
        maxZ = other.maxZ;
}

void BoundingBox3D::getCorners(Location3 corners[8]) const
{
    const double zs[2] = {minZ, maxZ};
    for (int level = 0; level < 2; ++level) {
        corners[level * 4 + 0] = Location3(minX, minY, zs[level]);
        corners[level * 4 + 1] = Location3(maxX, minY, zs[level]);
        corners[level * 4 + 2] = Location3(minX, maxY, zs[level]);
        corners[level * 4 + 3] = Location3(maxX, maxY, zs[level]);
    }
}

bool angleInArc(double start, double end, double angle)
{
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(angle))
        return false;
    // Whole turns at once first, so that a far-away angle takes no long
    // loop; the loops then settle the last turn exactly.
    if (angle > end)
        angle -= std::floor((angle - end) / twoPi) * twoPi;
    while (angle > end)
        angle -= twoPi;
    if (angle < start)
        angle += std::floor((start - angle) / twoPi) * twoPi;
    while (angle < start)
        angle += twoPi;
    return angle <= end;
}

void BoundingBox3D::addSegment2D(const Segment2D& segment)
{
    addPoint2D(segment.start);
    addPoint2D(segment.endPoint(ENDV));
}

void BoundingBox3D::addArc2D(double startAngle, double endAngle, const Location& centre, double radius)
{
    addPoint2D(centre.x + radius * std::cos(startAngle), centre.y + radius * std::sin(startAngle));
    const struct
    {
        double angle;
        double dx;
        double dy;
    } extremes[] = {
        {std::numbers::pi / 2.0, 0.0, radius},
        {std::numbers::pi, -radius, 0.0},
        {3.0 * std::numbers::pi / 2.0, 0.0, -radius},
        {twoPi, radius, 0.0},
    };
    for (const auto& e : extremes)
        if (angleInArc(startAngle, endAngle, e.angle))
            addPoint2D(centre.x + e.dx, centre.y + e.dy);
    addPoint2D(centre.x + radius * std::cos(endAngle), centre.y + radius * std::sin(endAngle));
}

void BoundingBox3D::addCircle2D(const Location& centre, double radius)
{
    const double r = std::fabs(radius);
    addPoint2D(centre.x - r, centre.y);
    addPoint2D(centre.x + r, centre.y);
    addPoint2D(centre.x, centre.y - r);
    addPoint2D(centre.x, centre.y + r);
}

void BoundingBox3D::projectToView(DoubleRect& out, const TwoThreeTrans& view) const
{
    const bool plan = mode == BoundingBox3D::planTransformMode || (view.defTrans != nullptr && view.is2D());
    std::vector<Location3> mapped;
    if (plan) {
        if (maxX < minX || maxY < minY || view.t2d == nullptr)
            return;
        const Location corners[4] = {
            {minX, minY}, {minX, maxY}, {maxX, minY}, {maxX, maxY}};
        for (const Location& c : corners)
            mapped.push_back(view.t2d->pointToDevice(Location3(c, 0.0)));
    } else {
        if (maxX < minX || maxY < minY || maxZ < minZ || view.t3d == nullptr)
            return;
        for (double x : {minX, maxX})
            for (double y : {minY, maxY})
                for (double z : {minZ, maxZ})
                    mapped.push_back(view.t3d->pointToDevice(Location3(x, y, z)));
    }
    DoubleRect rect(mapped.front().x, mapped.front().y, mapped.front().x, mapped.front().y);
    for (const Location3& p : mapped) {
        rect.left = std::min(rect.left, p.x);
        rect.top = std::min(rect.top, p.y);
        rect.right = std::max(rect.right, p.x);
        rect.bottom = std::max(rect.bottom, p.y);
    }
    if (view.flags[0] == 0) {
        rect.right += 1.0;
        rect.bottom += 1.0;
    }
    out = rect;
}
