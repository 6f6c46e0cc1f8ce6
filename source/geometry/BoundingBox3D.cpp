#include "geometry/BoundingBox3D.h"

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
