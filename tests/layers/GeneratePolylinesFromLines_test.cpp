#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/Line.h"
#include "layers/GeneratePolylines.h"
#include "polygons/polyLineS.h"

namespace
{
Line* line(double x0, double y0, double x1, double y1)
{
    return new Line(Segment2D(Location(x0, y0), Location(x1, y1)));
}

// Twice the signed area through the segment starts.
double signedArea(const polyLineS& outline)
{
    double area = 0.0;
    const int32_t n = outline.getSegmentCount();
    for (int32_t i = 0; i < n; ++i) {
        const Location a = outline.segmentAt(i)->getSegment().start;
        const Location b = outline.segmentAt((i + 1) % n)->getSegment().start;
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// Every segment ends where the next one starts.
bool isChained(const polyLineS& outline, bool closed)
{
    const int32_t n = outline.getSegmentCount();
    for (int32_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
        const Segment2D& here = outline.segmentAt(i)->getSegment();
        const Segment2D& next = outline.segmentAt((i + 1) % n)->getSegment();
        if (here.endPoint(1).distance(next.start) > 1e-9)
            return false;
    }
    return true;
}
} // namespace

TEST(GeneratePolylinesFromLines, SquareOfLinesBecomesOneClosedCounterClockwiseCopy)
{
    // Drawn clockwise, one side reversed.
    std::vector<Line*> lines = {line(0, 0, 0, 4), line(0, 4, 4, 4), line(4, 0, 4, 4), line(4, 0, 0, 0)};
    for (Line* l : lines)
        l->setLineWeight(7);
    const auto result = generatePolylines(lines, false, true, false);
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(result.size(), 1u);
    const polyLineS& outline = *result[0];
    EXPECT_TRUE(outline.isClosed());
    ASSERT_EQ(outline.getSegmentCount(), 4);
    EXPECT_TRUE(isChained(outline, true));
    EXPECT_GT(signedArea(outline), 0.0);
    for (int32_t i = 0; i < outline.getSegmentCount(); ++i) {
        // The copies keep the properties of the segments they came from.
        EXPECT_EQ(outline.segmentAt(i)->getLineWeightRaw(), 7);
        EXPECT_EQ(outline.segmentAt(i)->getPolyLine(), &outline);
    }
}

TEST(GeneratePolylinesFromLines, TouchingPairByMode)
{
    struct Case
    {
        bool closeOpen, closedOnly;
        size_t outlines;
        int32_t segments;
        bool closed;
    };
    const Case cases[] = {
        {false, false, 1, 2, false},
        {true, true, 1, 3, true},
        {false, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<Line*> lines = {line(0, 0, 3, 0), line(3, 0, 3, 2)};
        const auto result = generatePolylines(lines, c.closeOpen, c.closedOnly, false);
        EXPECT_TRUE(lines.empty());
        ASSERT_EQ(result.size(), c.outlines);
        if (c.outlines == 0)
            continue;
        EXPECT_EQ(result[0]->getSegmentCount(), c.segments);
        EXPECT_EQ(result[0]->isClosed(), c.closed);
        EXPECT_TRUE(isChained(*result[0], c.closed));
    }
}

TEST(GeneratePolylinesFromLines, CollinearPiecesMergeOnlyWhenSimplifying)
{
    for (const bool simplify : {false, true}) {
        std::vector<Line*> lines = {line(0, 0, 2, 0), line(2, 0, 4, 0), line(4, 0, 4, 4), line(4, 4, 0, 4),
                                    line(0, 4, 0, 0)};
        const auto result = generatePolylines(lines, false, true, simplify);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0]->getSegmentCount(), simplify ? 4 : 5);
        EXPECT_TRUE(isChained(*result[0], true));
    }
}

TEST(GeneratePolylinesFromLines, SegmentsThatDifferInAPropertyStayApart)
{
    for (int property = 0; property < 3; ++property) {
        std::vector<Line*> lines = {line(0, 0, 3, 0), line(3, 0, 3, 2)};
        if (property == 0)
            lines[1]->setColor(rgbColor(200, 0, 0));
        else if (property == 1)
            lines[1]->setStoredLayer(40);
        else
            lines[1]->setLineWeight(9);
        const auto result = generatePolylines(lines, false, false, false);
        ASSERT_EQ(result.size(), 2u) << property;
        EXPECT_EQ(result[0]->getSegmentCount(), 1);
        EXPECT_EQ(result[1]->getSegmentCount(), 1);
    }
}

TEST(GeneratePolylinesFromLines, LoneSegment)
{
    std::vector<Line*> kept = {line(1, 1, 2, 2)};
    const auto open = generatePolylines(kept, false, false, false);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_FALSE(open[0]->isClosed());
    EXPECT_EQ(open[0]->getSegmentCount(), 1);

    for (const bool closeOpen : {false, true}) {
        std::vector<Line*> dropped = {line(1, 1, 2, 2)};
        EXPECT_TRUE(generatePolylines(dropped, closeOpen, true, false).empty());
        EXPECT_TRUE(dropped.empty());
    }
}

TEST(GeneratePolylinesFromLines, OutlinesKeepTheLayerOfTheirSegments)
{
    std::vector<Line*> lines = {line(0, 0, 3, 0), line(3, 0, 3, 2), line(10, 0, 12, 0)};
    for (Line* l : lines)
        l->setStoredLayer(41);
    lines[2]->setStoredLayer(42);
    const auto result = generatePolylines(lines, false, false, false);
    ASSERT_EQ(result.size(), 2u);
    for (const auto& outline : result) {
        const int32_t expected = outline->getSegmentCount() == 2 ? 41 : 42;
        EXPECT_EQ(outline->getStoredLayer(), expected);
        for (int32_t i = 0; i < outline->getSegmentCount(); ++i)
            EXPECT_EQ(outline->segmentAt(i)->getStoredLayer(), expected);
    }
}
