// Joining loose segments into closed outlines: linking, dropping pieces,
// corner trimming and bridging, collinear merging, the output limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "geometry/Connect.h"
#include "geometry/DraftUnits.h"
#include "polygons/polyLineS2.h"

namespace
{
ConnectRecord record(double x0, double y0, double x1, double y1, int32_t owner = 0, int16_t tag = 0)
{
    ConnectRecord r;
    r.segment = Segment2D(Location(x0, y0), Location(x1, y1));
    r.owner = owner;
    r.tag = tag;
    r.reset();
    return r;
}

void expectNear(const Location& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9) << "x of (" << p.x << ", " << p.y << ")";
    EXPECT_NEAR(p.y, y, 1e-9) << "y of (" << p.x << ", " << p.y << ")";
}

// Every line ends where the next starts, the last where the first starts.
void expectClosed(const JoinedOutline& outline)
{
    ASSERT_GT(outline.size(), 2u);
    for (size_t i = 0; i < outline.size(); ++i) {
        const Location end = outline[i].segment.endPoint(ENDV);
        const Location start = outline[(i + 1) % outline.size()].segment.start;
        EXPECT_NEAR(end.distance(start), 0.0, 1e-9) << "corner after line " << i;
    }
}

// Joins all the records (a copy: the join may reorder them), which must give
// one closed outline of the given number of lines.
void expectOneClosedOutline(std::vector<ConnectRecord> records, int32_t options, size_t lines)
{
    const auto outlines = Connect::joinOutlines(records.data(), static_cast<int32_t>(records.size()), 24, options);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].size(), lines);
    expectClosed(outlines[0]);
}

// A 10 x 10 square, counter-clockwise, each side pulled back by gap/2 at
// both ends so that every corner has a diagonal gap.
std::vector<ConnectRecord> gappedSquare(double gap, int32_t ownerBase = 0, double dx = 0.0)
{
    const double h = gap / 2.0;
    return {
        record(dx + h, 0, dx + 10 - h, 0, ownerBase + 1, 1),
        record(dx + 10, h, dx + 10, 10 - h, ownerBase + 2, 2),
        record(dx + 10 - h, 10, dx + h, 10, ownerBase + 3, 3),
        record(dx + 0, 10 - h, dx + 0, h, ownerBase + 4, 4),
    };
}
}

TEST(Connect, GappedSquareClosesAtExactCorners)
{
    std::vector<ConnectRecord> records = gappedSquare(0.2 * draftInch);
    // Shuffled order: the join does not depend on the order.
    std::swap(records[0], records[2]);
    const auto outlines = Connect::joinOutlines(records.data(), 4, 24, 0);
    ASSERT_EQ(outlines.size(), 1u);
    const JoinedOutline& outline = outlines[0];
    ASSERT_EQ(outline.size(), 4u);
    expectClosed(outline);
    std::vector<int16_t> tags;
    for (const JoinedLine& line : outline) {
        tags.push_back(line.tag);
        EXPECT_FALSE(line.roomLine);
        const Location s = line.segment.start;
        EXPECT_TRUE((std::fabs(s.x) < 1e-9 || std::fabs(s.x - 10) < 1e-9) &&
                    (std::fabs(s.y) < 1e-9 || std::fabs(s.y - 10) < 1e-9))
            << s.x << ", " << s.y;
        EXPECT_NEAR(line.segment.length(), 10.0, 1e-9);
    }
    // The outline follows the links: each side is followed by the next.
    for (size_t i = 0; i < tags.size(); ++i)
        EXPECT_EQ(tags[(i + 1) % tags.size()], tags[i] % 4 + 1);
}

TEST(Connect, TouchingSegmentsAndRoomLineOption)
{
    std::vector<ConnectRecord> records = {
        record(0, 0, 4, 0), record(4, 0, 4, 3), record(4, 3, 0, 0),
    };
    const auto outlines = Connect::joinOutlines(records.data(), 3, 24, Connect::markRoomLines);
    ASSERT_EQ(outlines.size(), 1u);
    ASSERT_EQ(outlines[0].size(), 3u);
    expectClosed(outlines[0]);
    for (const JoinedLine& line : outlines[0])
        EXPECT_TRUE(line.roomLine);
    expectNear(outlines[0][0].segment.start, 0, 0);
    expectNear(outlines[0][1].segment.start, 4, 0);
    expectNear(outlines[0][2].segment.start, 4, 3);
}

TEST(Connect, GapsBeyondHalfAnInchAreNotJoined)
{
    // Gaps of 0.6 nominal inch at every corner: nothing links, all dropped.
    std::vector<ConnectRecord> records = gappedSquare(0.6 * draftInch / std::sqrt(0.5));
    EXPECT_EQ(Connect::linkRecords(records.data(), 4), 0);
    records = gappedSquare(0.6 * draftInch / std::sqrt(0.5));
    EXPECT_TRUE(Connect::joinOutlines(records.data(), 4, 24, 0).empty());
}

TEST(Connect, DanglingPiecesAreDroppedAndOpenChainsGiveNothing)
{
    // An open chain (a U) first, a lone segment, then a closed triangle.
    std::vector<ConnectRecord> records = {
        record(20, 0, 30, 0), record(30, 0, 30, 10), record(30, 10, 20, 10),
        record(50, 50, 60, 50),
        record(0, 0, 4, 0), record(4, 0, 4, 3), record(4, 3, 0, 0),
    };
    std::vector<ConnectRecord> linked = records;
    // The lone segment goes in the first pass; the U's open ends stay
    // linked on one side and survive until the walk.
    EXPECT_EQ(Connect::linkRecords(linked.data(), 7), 6);
    const auto outlines = Connect::joinOutlines(records.data(), 7, 24, 0);
    ASSERT_EQ(outlines.size(), 1u);
    ASSERT_EQ(outlines[0].size(), 3u);
    expectClosed(outlines[0]);
    expectNear(outlines[0][0].segment.start, 0, 0);
}

TEST(Connect, NearestJoinWins)
{
    // Two candidates after the end of the first side: the nearer is taken,
    // and the stub that lost its join links to nothing and is dropped.
    std::vector<ConnectRecord> records = {
        record(0, 0, 10, 0), record(10.3, 0, 10.3, -5), record(10.05, 0, 10, 10), record(10, 10, 0, 0),
    };
    std::vector<ConnectRecord> linked = records;
    ASSERT_EQ(Connect::linkRecords(linked.data(), 4), 3);
    EXPECT_EQ(linked[0].link[ENDV], 1);
    EXPECT_NEAR(linked[1].segment.start.x, 10.05, 1e-12);
    expectOneClosedOutline(records, 0, 3u);
}

TEST(Connect, CollinearPiecesMergeUnlessKept)
{
    // A rectangle whose bottom is made of three collinear pieces.
    auto pieces = [] {
        return std::vector<ConnectRecord>{
            record(0, 0, 4, 0), record(4, 0, 7, 0), record(7, 0, 12, 0),
            record(12, 0, 12, 5), record(12, 5, 0, 5), record(0, 5, 0, 0),
        };
    };
    std::vector<ConnectRecord> records = pieces();
    auto outlines = Connect::joinOutlines(records.data(), 6, 24, 0);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].size(), 4u);
    expectClosed(outlines[0]);
    bool hasWholeBottom = false;
    for (const JoinedLine& line : outlines[0])
        hasWholeBottom = hasWholeBottom || (std::fabs(line.segment.length() - 12) < 1e-9 &&
                                            std::fabs(line.segment.start.y) < 1e-9);
    EXPECT_TRUE(hasWholeBottom);

    expectOneClosedOutline(pieces(), Connect::keepSegments, 6u);
}

TEST(Connect, CollinearRunAcrossTheClosingCorner)
{
    // The walk starts in the middle of the bottom side: the bottom's last
    // piece closes onto its first and the two become one line.
    const std::vector<ConnectRecord> records = {
        record(5, 0, 12, 0), record(12, 0, 12, 5), record(12, 5, 0, 5), record(0, 5, 0, 0), record(0, 0, 5, 0),
    };
    expectOneClosedOutline(records, 0, 4u);

    // With every segment kept, the closing corner is bridged only when
    // there is a gap; here the pieces touch, so the five lines stay.
    expectOneClosedOutline(records, Connect::keepSegments, 5u);
}

TEST(Connect, ParallelGapAtTheClosingCornerIsBridged)
{
    // The last piece is parallel to the first and offset by 0.2: no
    // meeting point, so a bridge closes the outline.
    const std::vector<ConnectRecord> records = {
        record(5, 0, 12, 0), record(12, 0, 12, 5), record(12, 5, 0, 5), record(0, 5, 0, 0.2), record(0, 0.2, 5, 0.2),
    };
    // The left side is trimmed to the last piece as usual; only the closing
    // corner needs the bridge.
    expectOneClosedOutline(records, 0, 6u);
}

TEST(Connect, OutputLimitStopsTheWalk)
{
    std::vector<ConnectRecord> records = gappedSquare(0, 0, 0);
    for (const ConnectRecord& r : gappedSquare(0, 10, 20))
        records.push_back(r);
    for (const ConnectRecord& r : gappedSquare(0, 20, 40))
        records.push_back(r);
    std::vector<ConnectRecord> all = records;
    EXPECT_EQ(Connect::joinOutlines(all.data(), 12, 24, 0).size(), 3u);
    EXPECT_EQ(Connect::joinOutlines(records.data(), 12, 2, 0).size(), 2u);
}

TEST(Connect, SameOwnerJoinIsLocked)
{
    // Record 1 and 2 share an owner and touch at 0.05 (below 0.1 inch);
    // record 3 of another owner is nearer but cannot take the locked end.
    std::vector<ConnectRecord> records = {
        record(0, 0, 10, 0, 7), record(10.05, 0, 10, 10, 7), record(10.01, 0.0, 10.01, -10, 8),
    };
    Connect::linkRecords(records.data(), 2);
    EXPECT_EQ(records[0].link[ENDV], 1);
    EXPECT_TRUE(records[0].locked[ENDV]);
    std::vector<ConnectRecord> three = {
        record(0, 0, 10, 0, 7), record(10.05, 0, 10, 10, 7), record(10.01, 0.0, 10.01, -10, 8),
    };
    ASSERT_EQ(Connect::linkRecords(three.data(), 3), 2);
    EXPECT_EQ(three[0].link[ENDV], 1);
    EXPECT_EQ(three[1].link[STARTV], 0);
}

TEST(Connect, EmptyInputAndPolylineWrapping)
{
    EXPECT_TRUE(Connect::joinOutlines(nullptr, 0, 24, 0).empty());
    std::vector<ConnectRecord> none;
    polyLineS2* out[4] = {};
    EXPECT_EQ(Connect::joinSegments(none.data(), 0, out, 4, 0), 0);
    // The joined square becomes one closed outline of four segments that
    // keep their tags, with the square's area.
    std::vector<ConnectRecord> records = gappedSquare(0.2 * draftInch);
    ASSERT_EQ(Connect::joinSegments(records.data(), 4, out, 4, 0), 1);
    std::unique_ptr<polyLineS2> outline(out[0]);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isClosed());
    ASSERT_EQ(outline->getSegmentCount(), 4);
    std::vector<int32_t> tags;
    for (int32_t i = 0; i < 4; ++i)
        tags.push_back(outline->segmentAt(i)->getAuxValue());
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_NEAR(std::fabs(outline->getSignedArea()), 100.0, 1e-9);
}
