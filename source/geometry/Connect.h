// Joining loose segments into closed outlines.
//
// Some outlines are gathered from pieces rather than drawn: the footprints
// of cabinets at a height, the room-bounding edges found by room detection.
// Connect::joinSegments takes an unordered set of directed straight
// segments, links each segment's end to the start of the nearest other
// segment within a small gap (head to tail only, never reversed), drops the
// pieces that link to nothing, and walks the links into closed outlines,
// trimming or bridging the corners and merging collinear runs.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Segment2D.h"

class polyLineS2;

// The work record of one input segment.
struct ConnectRecord
{
    Segment2D segment;
    // The start link (the record whose end joins this start) and the end
    // link (the record whose start joins this end); -1 for none.
    int16_t link[2] = {-1, -1};
    // The distance of the best join found so far at the start and the end.
    double best[2] = {0.0, 0.0};
    // Copied to every line made from the record.
    int16_t tag = 0;
    // The object the segment came from.
    int32_t owner = 0;
    // The join at that end was made by the same-owner rule.
    bool locked[2] = {false, false};

    // Links -1, both best distances half a nominal inch, flags clear: the
    // state every search pass starts from.
    void reset();
};

// One line of a joined outline.
struct JoinedLine
{
    Segment2D segment;
    int16_t tag = 0;
    // The line carries a room-line record (option markRoomLines).
    bool roomLine = false;
};

// A closed outline: its lines in order, each ending where the next starts
// and the last ending at the first's start.
using JoinedOutline = std::vector<JoinedLine>;

class Connect
{
public:
    enum : int32_t
    {
        // Every segment stays its own line, and a gap at the closing corner
        // is always bridged by a new line.
        keepSegments = 0x1,
        // Every created line gets a room-line record.
        markRoomLines = 0x2,
    };

    // Links the records, walks them into closed outlines and makes each a
    // new polyLineS2 in outlines (owned by the caller), at most capacity of
    // them. Answers the number of outlines made.
    static int32_t joinSegments(ConnectRecord* records, int32_t count, polyLineS2** outlines, int32_t capacity,
                                int32_t options);

    // The same join with the outlines as plain lines.
    static std::vector<JoinedOutline> joinOutlines(ConnectRecord* records, int32_t count, int32_t capacity,
                                                   int32_t options);

    // The linking passes: joins the records' ends, compacts away records
    // with no link and repeats until nothing is dropped. Answers the number
    // of records kept (now at the front of the array, in their order).
    static int32_t linkRecords(ConnectRecord* records, int32_t count);

    // Links are 16-bit: at most this many records take part.
    static constexpr int32_t maxRecords = 32767;
};
