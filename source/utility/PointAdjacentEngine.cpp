#include "utility/PointAdjacentEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "error/MessagingSystem.h"
#include "render3d/Face.h"

namespace
{
double distance(const Location3& a, const Location3& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The length of the part of v perpendicular to the unit vector d (all of v
// when d is zero).
double perpendicularLength(const Location3& v, const Location3& d)
{
    const double along = v.x * d.x + v.y * d.y + v.z * d.z;
    const double px = v.x - along * d.x;
    const double py = v.y - along * d.y;
    const double pz = v.z - along * d.z;
    return std::sqrt(px * px + py * py + pz * pz);
}

// The distance from corner c to the line through p along the unit vector d.
double lineDistance(const Location3& c, const Location3& p, const Location3& d)
{
    return perpendicularLength(Location3(c.x - p.x, c.y - p.y, c.z - p.z), d);
}

double largestOf(const Location3& p)
{
    return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
}

// The unit vector and length of an edge vector (a zero vector gives a zero
// direction).
void storeEdge(AdjacentVertex& record, const Location3& edge)
{
    record.edgeLength = std::sqrt(edge.x * edge.x + edge.y * edge.y + edge.z * edge.z);
    if (record.edgeLength == 0.0)
        record.direction = Location3();
    else
        record.direction = Location3(edge.x / record.edgeLength, edge.y / record.edgeLength,
                                     edge.z / record.edgeLength);
}

// Vertex index of a face and the vector from it to the next vertex.
Location3 faceVertexAndEdge(const Face& face, int16_t index, Location3& edge)
{
    if (index < 0)
        throw std::out_of_range("face vertex index " + std::to_string(index));
    const size_t i = static_cast<size_t>(index);
    const Location3& here = face.vertexAt(i);
    const Location3& next = face.vertexAt((i + 1) % face.getVertexCount());
    edge = next - here;
    return here;
}

// Ascending key1; a key that is not a number goes after every other key, so
// the order stays a strict weak order whatever the points hold. Records with
// equal keys are put in a fixed order by their second key, owner and vertex
// index, so that the result does not depend on how the sort treats ties.
bool recordLess(const AdjacentVertex& a, const AdjacentVertex& b)
{
    if (a.key1 < b.key1)
        return true;
    if (b.key1 < a.key1)
        return false;
    const bool aNaN = std::isnan(a.key1);
    const bool bNaN = std::isnan(b.key1);
    if (aNaN != bNaN)
        return bNaN;
    if (a.key2 != b.key2) {
        const bool a2NaN = std::isnan(a.key2);
        const bool b2NaN = std::isnan(b.key2);
        if (a2NaN != b2NaN)
            return b2NaN;
        if (!a2NaN)
            return a.key2 < b.key2;
    }
    if (a.owner != b.owner)
        return a.owner < b.owner;
    return a.vertexIndex < b.vertexIndex;
}
} // namespace

// ---------------------------------------------------------------------------

AdjacentVertex& AdjacentVertex::set(const Location3& pointValue, int32_t ownerValue, int16_t vertexIndexValue,
                                    const Location3* edge, int32_t tagValue)
{
    point = pointValue;
    largestCoordinate = largestOf(point);
    owner = ownerValue;
    vertexIndex = vertexIndexValue;
    tag = tagValue;
    key1 = 0.0;
    key2 = 0.0;
    flags = 0;
    if (edge != nullptr) {
        storeEdge(*this, *edge);
    } else {
        direction = Location3();
        edgeLength = 0.0;
    }
    return *this;
}

AdjacentVertex& AdjacentVertex::setFromFace(const Face& face, int16_t vertexIndexValue)
{
    Location3 edge;
    const Location3 here = faceVertexAndEdge(face, vertexIndexValue, edge);
    return set(here, face.faceId, vertexIndexValue, &edge, face.floorNumber);
}

AdjacentVertex& AdjacentVertex::refreshFromFace(const Face& face)
{
    Location3 edge;
    point = faceVertexAndEdge(face, vertexIndex, edge);
    largestCoordinate = largestOf(point);
    storeEdge(*this, edge);
    return *this;
}

// ---------------------------------------------------------------------------

PointAdjacentEngine::PointAdjacentEngine(bool lineModeValue) : lineMode(lineModeValue)
{
    std::fill(std::begin(mCluster), std::end(mCluster), -1);
}

PointAdjacentEngine::~PointAdjacentEngine() = default;

bool PointAdjacentEngine::areApart(int32_t i, int32_t j) const
{
    const AdjacentVertex& a = records[static_cast<size_t>(i)];
    const AdjacentVertex& b = records[static_cast<size_t>(j)];
    double gap;
    if (lineMode) {
        const Location3 v(a.point.x - b.point.x, a.point.y - b.point.y, a.point.z - b.point.z);
        gap = perpendicularLength(v, a.direction);
    } else {
        gap = distance(a.point, b.point);
    }
    // Written as "not closer" so that a gap that is not a number is apart.
    return !(gap < tolerance);
}

bool PointAdjacentEngine::process()
{
    if (records.empty())
        return false;
    if (records.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 1)) {
        if (MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "records.size() < INT32_MAX"))
            breakIntoDebugger();
        return false;
    }

    int32_t start = 0;
    if (!prepared)
        prepare();
    else if (restartIndex >= 0)
        start = restartIndex; // resume after the records kept by compactMarked
    restartIndex = -1;

    sweep(start);
    while (restartIndex >= 0) {
        const int32_t from = restartIndex;
        restartIndex = -1;
        sweep(from);
    }
    return true;
}

void PointAdjacentEngine::prepare()
{
    const int64_t n = static_cast<int64_t>(records.size());
    if (n == 0)
        return;

    // The box of the finite coordinates: a coordinate that is infinite or not
    // a number (a damaged point) must not spoil the keys of all the others.
    // For finite points this is the box of all points.
    double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    for (const AdjacentVertex& record : records) {
        const double p[3] = {record.point.x, record.point.y, record.point.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (!std::isfinite(p[axis]))
                continue;
            high[axis] = std::max(high[axis], p[axis]);
            low[axis] = std::min(low[axis], p[axis]);
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (high[axis] < low[axis])
            high[axis] = low[axis] = 0.0; // no finite coordinate on this axis
    }
    maxCorner = Location3(high[0], high[1], high[2]);
    minCorner = Location3(low[0], low[1], low[2]);
    centre = Location3((maxCorner.x + minCorner.x) * 0.5, (maxCorner.y + minCorner.y) * 0.5,
                       (maxCorner.z + minCorner.z) * 0.5);

    const Location3 highCorner = maxCorner;
    const Location3 lowCorner = minCorner;
    AdjacentVertex* data = records.data();
    // Each iteration writes its own record only; the corners stay fixed.
    // Small sets are not worth starting the worker threads for.
    if (lineMode) {
#pragma omp parallel for schedule(static) if (n >= 8192)
        for (int64_t i = 0; i < n; ++i) {
            AdjacentVertex& record = data[i];
            record.key1 = lineDistance(highCorner, record.point, record.direction);
            record.key2 = lineDistance(lowCorner, record.point, record.direction);
        }
    } else {
#pragma omp parallel for schedule(static) if (n >= 8192)
        for (int64_t i = 0; i < n; ++i) {
            AdjacentVertex& record = data[i];
            record.key1 = distance(record.point, highCorner);
            record.key2 = distance(record.point, lowCorner);
        }
    }

    // Sorted in place: the records are moved as whole values, with no second
    // copy of them.
    std::sort(records.begin(), records.end(), recordLess);
}

void PointAdjacentEngine::sweep(int32_t start)
{
    int64_t a = std::max<int32_t>(start, 0);
    while (true) {
        const int64_t n = static_cast<int64_t>(records.size());
        if (a >= n - 1)
            break;
        const double firstKey = records[static_cast<size_t>(a)].key1;
        if (std::fabs(firstKey - records[static_cast<size_t>(a + 1)].key1) > tolerance) {
            ++a;
            continue;
        }

        // The run: a, a + 1, then every following record whose key1 is
        // within tolerance of the run's first member, at most maxRunLength.
        int length = 0;
        mCluster[length++] = static_cast<int32_t>(a);
        mCluster[length++] = static_cast<int32_t>(a + 1);
        for (int64_t k = a + 2; k < n && length < maxRunLength; ++k) {
            if (!(std::fabs(firstKey - records[static_cast<size_t>(k)].key1) <= tolerance))
                break;
            mCluster[length++] = static_cast<int32_t>(k);
        }
        mCluster[length] = -1;

        for (int r = 0; r < length; ++r) {
            for (int s = r + 1; s < length; ++s) {
                const int32_t i = mCluster[r];
                const int32_t j = mCluster[s];
                // onAdjacent may have dropped records without asking for a
                // restart: indexes past the end are left alone.
                const size_t count = records.size();
                if (static_cast<size_t>(i) >= count || static_cast<size_t>(j) >= count)
                    continue;
                if (!(std::fabs(records[static_cast<size_t>(i)].key2 - records[static_cast<size_t>(j)].key2) <=
                      tolerance))
                    continue;
                if (areApart(i, j))
                    continue;
                onAdjacent(i, j, mCluster);
                if (restartIndex >= 0)
                    return;
            }
        }
        a = static_cast<int64_t>(mCluster[length - 1]) + 1;
    }
}

bool PointAdjacentEngine::compactMarked()
{
    const size_t n = records.size();
    size_t first = 0;
    while (first < n && !records[first].isMarked())
        ++first;
    prepared = true;
    if (first == n) {
        records.clear();
        return false;
    }

    // Up to four unmarked records before the first marked one stay, then
    // every marked record follows in order.
    const size_t kept = std::min<size_t>(first, 4);
    size_t out = kept;
    for (size_t i = first; i < n; ++i) {
        if (records[i].isMarked()) {
            if (out != i)
                records[out] = records[i];
            ++out;
        }
    }
    records.resize(out);
    restartIndex = static_cast<int32_t>(kept);
    return true;
}
