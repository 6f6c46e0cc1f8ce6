#include "geometry/CabinetOutlines.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cabinets/cabinet.h"
#include "geometry/DraftUnits.h"

namespace
{
constexpr double parallelTolerance = 0.0001;

// Cuts the overlap out of the record at index. Returns false when nothing
// of the record survived (the last record then took its place).
bool cutRecord(std::vector<ConnectRecord>& records, size_t index, const Segment2D& overlap, double t)
{
    ConnectRecord& record = records[index];
    const Location start = record.segment.start;
    const Location end = record.segment.endPoint(ENDV);
    const Location overlapStart = overlap.start;
    const Location overlapEnd = overlap.endPoint(ENDV);
    const double a = start.distance(overlapStart);
    const double e = overlapEnd.distance(end);
    const bool keepFirst = a > t;
    const bool keepLast = e > t;
    if (keepFirst)
        record.segment.set(start, overlapStart);
    if (keepLast) {
        if (keepFirst) {
            ConnectRecord part = record;
            part.segment.set(overlapEnd, end);
            records.push_back(part);
        } else {
            record.segment.set(overlapEnd, end);
        }
    }
    if (!keepFirst && !keepLast) {
        records[index] = records.back();
        records.pop_back();
        return false;
    }
    return true;
}

// Finds one pair of facing, coinciding edges and cuts both. False when
// there is none left.
bool cutOnePair(std::vector<ConnectRecord>& records, double t)
{
    for (size_t i = 0; i < records.size(); ++i) {
        for (size_t j = i + 1; j < records.size(); ++j) {
            const Segment2D si = records[i].segment;
            const Segment2D sj = records[j].segment;
            if (!si.direction.isParallel(sj.direction, parallelTolerance) ||
                si.direction.isSameDirection(sj.direction, parallelTolerance))
                continue;
            const double offLine = std::fabs(si.direction.x * (sj.start.y - si.start.y) -
                                             si.direction.y * (sj.start.x - si.start.x));
            if (!(offLine < t))
                continue;
            bool disjoint = false;
            const Segment2D overlapI = si.overlap(sj, disjoint);
            if (disjoint || !(overlapI.length() > t))
                continue;
            // j sits at the last place when i is removed and j was last.
            const size_t last = records.size() - 1;
            size_t jAt = j;
            if (!cutRecord(records, i, overlapI, t) && j == last)
                jAt = i;
            bool disjointJ = false;
            const Segment2D overlapJ = sj.overlap(si, disjointJ);
            cutRecord(records, jAt, overlapJ, t);
            return true;
        }
    }
    return false;
}
}

CabinetOutlineSource::~CabinetOutlineSource() = default;

const CabinetOutlineSource* cabinetOutlineSourceOf(const lobject* object)
{
    const auto* box = dynamic_cast<const cabinet*>(object);
    return box != nullptr ? box->getOutlineSource() : nullptr;
}

std::vector<ConnectRecord> cabinetOutlineRecords(const std::vector<const CabinetOutlineSource*>& cabinets,
                                                 int32_t listCount, double height, uint8_t kind)
{
    std::vector<ConnectRecord> records;
    if (listCount <= 0 || cabinets.empty())
        return records;
    const double t = draftInch / 2.0;
    // Room for 24 points per object of the list; a cabinet is asked only
    // while fewer than 24 n - 12 points are stored.
    const int64_t room = std::min<int64_t>(int64_t{24} * listCount, Connect::maxRecords * int64_t{2});
    std::vector<Location> points(static_cast<size_t>(room));
    std::vector<int32_t> owners(static_cast<size_t>(room));
    int64_t stored = 0;
    for (const CabinetOutlineSource* cabinet : cabinets) {
        if (cabinet == nullptr || cabinet->getOutlineKind() != kind)
            continue;
        const double floor = cabinet->getOutlineFloorElevation() * draftDivisions;
        const double bottom = floor + cabinet->getOutlineBottomOffset();
        const double top = floor + cabinet->getOutlineTopOffset();
        if (!(bottom <= height && height <= top))
            continue;
        if (stored >= room - 12)
            break;
        const auto free = static_cast<int32_t>(room - stored);
        int32_t got = cabinet->getOutlineAtHeight(height, points.data() + stored, free);
        got = std::clamp(got, 0, free);
        got -= got % 2;
        for (int32_t k = 0; k < got; ++k)
            owners[static_cast<size_t>(stored + k)] = cabinet->getOutlineIdentifier();
        stored += got;
    }

    records.reserve(static_cast<size_t>(stored / 2 + 20));
    for (int64_t k = 0; k + 1 < stored; k += 2) {
        ConnectRecord record;
        const Location& a = points[static_cast<size_t>(k)];
        const Location& b = points[static_cast<size_t>(k + 1)];
        if (a == b)
            record.segment = Segment2D(a, Direction2D(0.0, 1.0, 0.0));
        else
            record.segment = Segment2D(a, b);
        record.reset();
        record.best[0] = record.best[1] = t;
        record.tag = 0;
        record.owner = owners[static_cast<size_t>(k)];
        records.push_back(record);
    }

    // Every cut takes away more than t of edge length from two records, so
    // the cutting ends; the cap only guards against unsound input.
    for (int32_t cuts = 0; cuts < 100000 && cutOnePair(records, t); ++cuts) {
    }
    return records;
}

int16_t collectCabinetOutlines(const std::vector<const CabinetOutlineSource*>& cabinets, int32_t listCount,
                               double height, uint8_t kind, polyLineS2** outlines, int32_t capacity, int32_t options)
{
    std::vector<ConnectRecord> records = cabinetOutlineRecords(cabinets, listCount, height, kind);
    if (records.empty())
        return 0;
    return static_cast<int16_t>(Connect::joinSegments(records.data(), static_cast<int32_t>(records.size()),
                                                      outlines, capacity, options));
}
