// Joining loose segments into outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "layers/GeneratePolylines.h"

namespace
{
JoinSegment seg(double x0, double y0, double x1, double y1)
{
    return JoinSegment(Location(x0, y0), Location(x1, y1));
}

std::vector<JoinSegment> square()
{
    // Deliberately mixed directions and order.
    return {seg(0, 0, 10, 0), seg(10, 10, 10, 0), seg(0, 10, 10, 10), seg(0, 10, 0, 0)};
}

// Each segment starts where the one before ends.
void expectChained(const JoinedOutline& outline)
{
    const size_t n = outline.segments.size();
    for (size_t k = 0; k + 1 < n; ++k)
        EXPECT_LT(outline.segments[k].end.distance(outline.segments[k + 1].start), 0.0001) << k;
    if (outline.closed) {
        EXPECT_LT(outline.segments.back().end.distance(outline.segments.front().start), 0.0001);
    }
}
} // namespace

TEST(GeneratePolylines, EmptyListGivesNothing)
{
    std::vector<JoinSegment> none;
    EXPECT_TRUE(generateOutlines(none, true, true, true).empty());
}

TEST(GeneratePolylines, SquareBecomesOneClosedCounterClockwiseOutline)
{
    std::vector<JoinSegment> lines = square();
    const std::vector<JoinedOutline> result = generateOutlines(lines, false, true, false);
    EXPECT_TRUE(lines.empty()) << "the list is consumed";
    ASSERT_EQ(result.size(), 1u);
    const JoinedOutline& outline = result[0];
    EXPECT_TRUE(outline.closed);
    ASSERT_EQ(outline.segments.size(), 4u);
    EXPECT_GT(outline.signedArea(), 0.0);
    expectChained(outline);
    std::vector<int32_t> sources;
    for (const OutlineSegment& s : outline.segments)
        sources.push_back(s.source);
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(sources, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(GeneratePolylines, ClockwiseLoopIsReversed)
{
    std::vector<JoinSegment> lines = {seg(0, 0, 0, 10), seg(0, 10, 10, 10), seg(10, 10, 10, 0), seg(10, 0, 0, 0)};
    const auto result = generateOutlines(lines, false, true, false);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_GT(result[0].signedArea(), 0.0);
    expectChained(result[0]);
    for (const OutlineSegment& s : result[0].segments)
        EXPECT_TRUE(s.reversed);
}

TEST(GeneratePolylines, CollinearPiecesMergeOnlyWhenSimplifying)
{
    auto lines = [] {
        return std::vector<JoinSegment>{seg(0, 0, 4, 0), seg(4, 0, 10, 0), seg(10, 0, 10, 10), seg(10, 10, 0, 10),
                                        seg(0, 10, 0, 0)};
    };
    auto plain = lines();
    const auto kept = generateOutlines(plain, false, true, false);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].segments.size(), 5u);
    auto simple = lines();
    const auto merged = generateOutlines(simple, false, true, true);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].segments.size(), 4u);
    EXPECT_TRUE(merged[0].closed);
    expectChained(merged[0]);
}

TEST(GeneratePolylines, TouchingPairByMode)
{
    struct Case
    {
        bool closeOpen, closedOnly;
        size_t outlines, segments;
        bool closed;
    };
    const Case cases[] = {
        {false, false, 1, 2, false},
        {true, false, 1, 2, false},
        {true, true, 1, 3, true},
        {false, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closeOpen << c.closedOnly);
        std::vector<JoinSegment> lines = {seg(0, 0, 5, 0), seg(5, 0, 5, 5)};
        const auto result = generateOutlines(lines, c.closeOpen, c.closedOnly, false);
        ASSERT_EQ(result.size(), c.outlines);
        if (c.outlines == 0)
            continue;
        EXPECT_EQ(result[0].segments.size(), c.segments);
        EXPECT_EQ(result[0].closed, c.closed);
        expectChained(result[0]);
        if (c.closed) {
            EXPECT_EQ(result[0].segments.back().source, -1) << "the closing segment is new";
        }
    }
}

TEST(GeneratePolylines, LoneSegment)
{
    for (bool closeOpen : {false, true}) {
        std::vector<JoinSegment> lines = {seg(0, 0, 3, 4)};
        EXPECT_TRUE(generateOutlines(lines, closeOpen, true, false).empty());
        EXPECT_TRUE(lines.empty());
    }
    std::vector<JoinSegment> lines = {seg(0, 0, 3, 4)};
    const auto result = generateOutlines(lines, false, false, false);
    ASSERT_EQ(result.size(), 1u);
    ASSERT_EQ(result[0].segments.size(), 1u);
    EXPECT_FALSE(result[0].closed);
    EXPECT_FALSE(result[0].segments[0].reversed);
}

TEST(GeneratePolylines, ToleranceIsStrict)
{
    std::vector<JoinSegment> near = {seg(0, 0, 1, 0), seg(1.00009, 0, 2, 0)};
    EXPECT_EQ(generateOutlines(near, false, false, false).size(), 1u);

    // Exactly one tolerance apart: not joined.
    const double gap = GeneratePolylineEngine::wallTolerance;
    ASSERT_EQ(Location(0, 0).distance(Location(0, gap)), gap);
    std::vector<JoinSegment> apart = {seg(-1, 0, 0, 0), seg(0, gap, 0, 1)};
    EXPECT_EQ(generateOutlines(apart, false, false, false).size(), 2u);
}

TEST(GeneratePolylines, DifferentPropertiesAreNotJoined)
{
    for (int property = 0; property < 5; ++property) {
        SCOPED_TRACE(property);
        std::vector<JoinSegment> lines = {seg(0, 0, 5, 0), seg(5, 0, 5, 5)};
        JoinSegment& b = lines[1];
        switch (property) {
        case 0:
            b.color = rgbColor(255, 0, 0);
            break;
        case 1:
            b.layer = -4;
            break;
        case 2:
            b.lineStyle = 2;
            break;
        case 3:
            b.lineWeight = 3;
            break;
        case 4:
            b.colorIsDefault = true;
            break;
        }
        EXPECT_EQ(generateOutlines(lines, false, false, false).size(), 2u);
    }
    std::vector<JoinSegment> same = {seg(0, 0, 5, 0), seg(5, 0, 5, 5)};
    for (JoinSegment& s : same) {
        s.color = rgbColor(1, 2, 3);
        s.layer = 40;
        s.lineStyle = 2;
        s.lineWeight = 3;
    }
    EXPECT_EQ(generateOutlines(same, false, false, false).size(), 1u);
}

TEST(GeneratePolylines, ThreeEndsAtOnePoint)
{
    std::vector<JoinSegment> lines = {seg(0, 0, 5, 5), seg(5, 5, 10, 0), seg(5, 5, 5, 10)};
    const auto result = generateOutlines(lines, false, false, false);
    ASSERT_EQ(result.size(), 2u);
    size_t total = 0;
    for (const JoinedOutline& outline : result) {
        total += outline.segments.size();
        EXPECT_FALSE(outline.closed);
        expectChained(outline);
    }
    EXPECT_EQ(total, 3u);
}

TEST(GeneratePolylines, TwoSegmentsMeetingAtBothEndsClose)
{
    std::vector<JoinSegment> lines = {seg(0, 0, 5, 0), seg(5, 0, 0, 0)};
    const auto result = generateOutlines(lines, false, true, false);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(result[0].closed);
    EXPECT_EQ(result[0].segments.size(), 2u);
}

TEST(GeneratePolylines, ZeroLengthSegmentIsNeverJoinedToItself)
{
    std::vector<JoinSegment> lines = {seg(2, 2, 2, 2)};
    const auto result = generateOutlines(lines, false, false, false);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_FALSE(result[0].closed);
    std::vector<JoinSegment> dropped = {seg(2, 2, 2, 2)};
    EXPECT_TRUE(generateOutlines(dropped, true, true, false).empty());
}

TEST(GeneratePolylines, EngineOverOwnListWithFineTolerance)
{
    std::vector<JoinSegment> lines = {seg(0, 0, 1, 0), seg(1.0000005, 0, 2, 0), seg(2.00001, 0, 3, 0)};
    GeneratePolylineEngine engine(&lines, GeneratePolylineEngine::fineTolerance);
    engine.addSegmentRecords();
    ASSERT_EQ(engine.records.size(), 6u);
    ASSERT_TRUE(engine.process());
    EXPECT_EQ(engine.neighbour(0, 1).segment, 1);
    EXPECT_EQ(engine.neighbour(1, 0).segment, 0);
    EXPECT_EQ(engine.neighbour(1, 1).segment, -1) << "0.00001 is beyond the fine tolerance";
    EXPECT_FALSE(engine.isJoined(2));
    EXPECT_EQ(engine.gatherOutlines(false).size(), 2u);
}
