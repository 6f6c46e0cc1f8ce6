#include "editing/SnapPointRecord.h"

void SnapPointRecord::addPoint(const Location3& point)
{
    if (mPoints.size() < maxPoints)
        mPoints.push_back(point);
}
