// SnapPointRecord: the points an object offers to snapping, collected in
// the order the object adds them.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/Location3.h"

class SnapPointRecord
{
public:
    // Snapping never needs more points of one object than this; further
    // points are dropped.
    static constexpr size_t maxPoints = 100000;

    void addPoint(const Location3& point);
    const std::vector<Location3>& getPoints() const { return mPoints; }
    size_t size() const { return mPoints.size(); }
    void clear() { mPoints.clear(); }

private:
    std::vector<Location3> mPoints;
};
