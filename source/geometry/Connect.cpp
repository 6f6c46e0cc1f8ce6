#include "geometry/Connect.h"

#include <algorithm>
#include <memory>

#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"
#include "polygons/polyLineS2.h"

namespace
{
constexpr double intersectTolerance = 0.0001;
constexpr double directionTolerance = 0.0001;
constexpr double shortestBridge = 0.0001;

// Joins end ea of record a with end eb of record b when that is the best
// join of both ends so far (or the same-owner rule asks for it).
void tryJoin(ConnectRecord* records, int16_t a, int16_t ea, int16_t b, int16_t eb)
{
    ConnectRecord& ra = records[a];
    ConnectRecord& rb = records[b];
    const double d = ra.segment.endPoint(ea).distance(rb.segment.endPoint(eb));
    const double bound = std::min(ra.best[ea], rb.best[eb]);
    const bool same = ra.owner == rb.owner && d < 0.1 * draftInch && d < 2.0 * bound;
    if (!((d < bound && !ra.locked[ea] && !rb.locked[eb]) || same))
        return;
    // A join that replaces an earlier one frees the earlier partner's end,
    // so that every link is answered by its partner.
    const int16_t oldA = ra.link[ea];
    if (oldA >= 0 && oldA != b && records[oldA].link[eb] == a)
        records[oldA].link[eb] = -1;
    const int16_t oldB = rb.link[eb];
    if (oldB >= 0 && oldB != a && records[oldB].link[ea] == b)
        records[oldB].link[ea] = -1;
    ra.best[ea] = d;
    rb.best[eb] = d;
    ra.link[ea] = b;
    rb.link[eb] = a;
    ra.locked[ea] = same;
    rb.locked[eb] = same;
}

JoinedLine makeLine(const ConnectRecord& record, int32_t options)
{
    JoinedLine line;
    line.segment = record.segment;
    line.tag = record.tag;
    line.roomLine = (options & Connect::markRoomLines) != 0;
    return line;
}

// When the infinite lines of two lines meet, the end of the first and the
// start of the second move to the meeting point; false when they are parallel.
bool trimCorner(JoinedLine& before, JoinedLine& after)
{
    int16_t parallel = 0;
    const Location corner = before.segment.intersectLines(after.segment, parallel, intersectTolerance);
    if (parallel != 0)
        return false;
    before.segment.setEnd(ENDV, corner);
    after.segment.setEnd(STARTV, corner);
    return true;
}

// Appends the line, trimmed at the corner with the previous line.
void appendTrimmed(JoinedOutline& outline, JoinedLine line)
{
    if (!outline.empty())
        trimCorner(outline.back(), line);
    outline.push_back(line);
}

// Closes the outline from its last line to its first.
void closeOutline(JoinedOutline& outline, int32_t options)
{
    if (outline.size() < 2)
        return;
    JoinedLine& last = outline.back();
    JoinedLine& first = outline.front();
    if (trimCorner(last, first))
        return;
    const Location lastEnd = last.segment.endPoint(ENDV);
    const Location firstStart = first.segment.start;
    const double gap = lastEnd.distance(firstStart);
    if (gap > 0.01 * draftInch || (options & Connect::keepSegments) != 0) {
        if (gap > shortestBridge) {
            JoinedLine bridge;
            bridge.segment = Segment2D(lastEnd, firstStart);
            bridge.tag = 0;
            bridge.roomLine = (options & Connect::markRoomLines) != 0;
            outline.push_back(bridge);
        }
    } else if (last.segment.direction.isSameDirection(first.segment.direction, directionTolerance)) {
        first.segment.set(last.segment.start, first.segment.endPoint(ENDV));
        outline.pop_back();
    }
}
}

void ConnectRecord::reset()
{
    link[0] = link[1] = -1;
    best[0] = best[1] = 0.5 * draftInch;
    locked[0] = locked[1] = false;
}

int32_t Connect::linkRecords(ConnectRecord* records, int32_t count)
{
    if (records == nullptr || count <= 0)
        return 0;
    if (count > maxRecords) {
        QV_ASSERT(count <= maxRecords);
        count = maxRecords;
    }
    bool firstPass = true;
    for (;;) {
        if (!firstPass) {
            for (int32_t i = 0; i < count; ++i)
                records[i].reset();
        }
        firstPass = false;
        for (int32_t i = 0; i < count; ++i) {
            for (int32_t j = i + 1; j < count; ++j) {
                tryJoin(records, static_cast<int16_t>(i), STARTV, static_cast<int16_t>(j), ENDV);
                tryJoin(records, static_cast<int16_t>(i), ENDV, static_cast<int16_t>(j), STARTV);
            }
        }
        int32_t kept = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (records[i].link[STARTV] >= 0 || records[i].link[ENDV] >= 0) {
                if (kept != i)
                    records[kept] = records[i];
                ++kept;
            }
        }
        if (kept == count)
            return count;
        count = kept;
        if (count == 0)
            return 0;
    }
}

std::vector<JoinedOutline> Connect::joinOutlines(ConnectRecord* records, int32_t count, int32_t capacity,
                                                 int32_t options)
{
    std::vector<JoinedOutline> outlines;
    count = linkRecords(records, count);
    if (count == 0 || capacity <= 0)
        return outlines;

    auto consumed = [&](int16_t index) { return records[index].link[STARTV] < 0; };
    for (;;) {
        if (static_cast<int32_t>(outlines.size()) >= capacity)
            return outlines;
        int32_t firstIndex = -1;
        for (int32_t i = 0; i < count; ++i) {
            if (!consumed(static_cast<int16_t>(i))) {
                firstIndex = i;
                break;
            }
        }
        if (firstIndex < 0)
            return outlines;

        JoinedOutline outline;
        auto current = static_cast<int16_t>(firstIndex);
        appendTrimmed(outline, makeLine(records[current], options));
        bool closed = false;
        // Every step consumes a record, so the walk ends within count steps.
        for (;;) {
            const int16_t next = records[current].link[ENDV];
            records[current].link[STARTV] = -1;
            if (next < 0 || next >= count)
                break;
            if (consumed(next)) {
                // Back at the first record closes the outline; any other
                // consumed record means the links do not form one loop.
                closed = next == firstIndex;
                break;
            }
            const ConnectRecord& following = records[next];
            if ((options & keepSegments) == 0 &&
                following.segment.direction.isSameDirection(outline.back().segment.direction, directionTolerance)) {
                JoinedLine& line = outline.back();
                line.segment.set(line.segment.start, following.segment.endPoint(ENDV));
            } else {
                appendTrimmed(outline, makeLine(following, options));
            }
            current = next;
        }
        if (!closed)
            continue;
        closeOutline(outline, options);
        if (outline.size() > 2)
            outlines.push_back(std::move(outline));
    }
}

int32_t Connect::joinSegments(ConnectRecord* records, int32_t count, polyLineS2** outlines, int32_t capacity,
                              int32_t options)
{
    if (outlines == nullptr)
        return 0;
    const std::vector<JoinedOutline> joined = joinOutlines(records, count, capacity, options);
    int32_t made = 0;
    for (const JoinedOutline& outline : joined) {
        QV_ASSERT(made >= 0);
        outlines[made++] = polyLineS2::makeClosedOutline(outline);
    }
    return made;
}
