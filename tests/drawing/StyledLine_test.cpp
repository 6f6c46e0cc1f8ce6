#include <gtest/gtest.h>

#include <set>

#include "drawing/DrawingTestSupport.h"
#include "drawing/StyledLine.h"
#include "objectmodel/lineStyle.h"

using qvtest::DrawingTest;
using qvtest::RecordingContext;

namespace
{
lineStyle dashed(double dash, double gap)
{
    lineStyle style;
    lineStyleElement d;
    d.length = dash;
    style.addElement(d);
    lineStyleElement g;
    g.length = -gap;
    style.addElement(g);
    return style;
}

class StyledLineTest : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        PrefMgr::setIntPref(90, 10);
        dc = std::make_unique<RecordingContext>(&group, RecordingContext::Device::bookkeeping);
        // One pattern unit is one device unit.
        dc->setReferenceResolution(1.0);
    }
    void TearDown() override
    {
        dc.reset();
        DrawingTest::TearDown();
    }

    // The whole device units x in [0, length) whose middle (x + 0.5) a
    // logged horizontal line covers.
    std::set<int> coveredAlongX() const
    {
        std::set<int> covered;
        for (const gdi::LoggedPrimitive& p : dc->getHDC()->log()) {
            int lo = p.points.front().x;
            int hi = p.points.back().x;
            if (lo > hi)
                std::swap(lo, hi);
            for (int x = lo; x < hi; ++x)
                covered.insert(x);
        }
        return covered;
    }

    std::unique_ptr<RecordingContext> dc;
};

std::set<int> range(int from, int to)
{
    std::set<int> out;
    for (int x = from; x < to; ++x)
        out.insert(x);
    return out;
}
} // namespace

TEST_F(StyledLineTest, SolidStyleDrawsThePlainSegment)
{
    lineStyle solid;
    styledLine::renderSegment(*dc, solid, Location(0, 0), Location(50, 0), false, false);
    ASSERT_EQ(dc->getHDC()->log().size(), 1u);
    EXPECT_EQ(dc->getHDC()->log()[0].points, (std::vector<gdi::Point>{{0, 0}, {50, 0}}));
}

TEST_F(StyledLineTest, DashesDoNotDependOnTheDirectionOfTheSegment)
{
    const lineStyle style = dashed(10, 5);
    styledLine::renderSegment(*dc, style, Location(3, 0), Location(97, 0), true, true);
    const auto forward = dc->getHDC()->log();
    dc->getHDC()->clearLog();
    styledLine::renderSegment(*dc, style, Location(97, 0), Location(3, 0), true, true);
    const auto backward = dc->getHDC()->log();
    ASSERT_EQ(forward.size(), backward.size());
    for (size_t i = 0; i < forward.size(); ++i)
        EXPECT_EQ(forward[i].points, backward[i].points);
    // Anchored at the plan origin: dashes at 0-10, 15-25, ... cut to the segment.
    EXPECT_EQ(forward.front().points, (std::vector<gdi::Point>{{3, 0}, {10, 0}}));
    EXPECT_EQ(forward[1].points, (std::vector<gdi::Point>{{15, 0}, {25, 0}}));
}

TEST_F(StyledLineTest, CollinearSegmentsContinueThePattern)
{
    const lineStyle style = dashed(10, 5);
    styledLine::renderSegment(*dc, style, Location(0, 0), Location(100, 0), true, true);
    const std::set<int> whole = coveredAlongX();
    dc->getHDC()->clearLog();
    styledLine::renderSegment(*dc, style, Location(0, 0), Location(37, 0), true, true);
    styledLine::renderSegment(*dc, style, Location(37, 0), Location(100, 0), true, true);
    EXPECT_EQ(coveredAlongX(), whole);
    EXPECT_TRUE(whole.count(36) == 1 && whole.count(37) == 1 && whole.count(41) == 0);

    // A vertical line uses the horizontal device line through the origin.
    EXPECT_NEAR(styledLine::phase(Location(0, 37), Location(0, 1), 15, Location(0, 0)), 7.0, 1e-12);
    EXPECT_NEAR(styledLine::phase(Location(0, -4), Location(0, 1), 15, Location(0, 0)), 11.0, 1e-12);
    EXPECT_EQ(styledLine::phase(Location(5, 5), Location(1, 0), 0, Location(0, 0)), 0.0);
}

TEST_F(StyledLineTest, EndCapsMakeBothEndsSolid)
{
    const lineStyle style = dashed(2, 6);
    styledLine::renderSegment(*dc, style, Location(0, 0), Location(100, 0), false, false);
    const std::set<int> covered = coveredAlongX();
    for (int x : range(0, 10))
        EXPECT_EQ(covered.count(x), 1u) << x;
    for (int x : range(90, 100))
        EXPECT_EQ(covered.count(x), 1u) << x;
    EXPECT_EQ(covered.count(50), 0u) << "the middle stays dashed";

    dc->getHDC()->clearLog();
    styledLine::renderSegment(*dc, style, Location(0, 0), Location(100, 0), true, true);
    EXPECT_EQ(coveredAlongX().count(5), 0u) << "no caps when both are declined";

    dc->getHDC()->clearLog();
    styledLine::renderSegment(*dc, style, Location(0, 0), Location(5, 0), false, false);
    EXPECT_EQ(coveredAlongX(), range(0, 5)) << "a line shorter than the cap is solid";
}

TEST_F(StyledLineTest, CapMergingOfPieces)
{
    // Dash [8, 14] reaches into the start cap [0, 10] and is extended.
    std::vector<PlacedPiece> pieces(2);
    pieces[0].start = Location(8, 0);
    pieces[0].end = Location(14, 0);
    pieces[1].start = Location(2, 0);
    pieces[1].end = Location(4, 0);
    styledLine::applyEndCaps(pieces, 100, 10, true, false);
    ASSERT_EQ(pieces.size(), 1u) << "the piece inside the cap is removed";
    EXPECT_EQ(pieces[0].start.x, 0.0);
    EXPECT_EQ(pieces[0].end.x, 14.0);

    // A text piece shortens the cap instead.
    std::vector<PlacedPiece> text(1);
    text[0].start = Location(6, 0);
    text[0].end = Location(20, 0);
    text[0].text = "GAS";
    styledLine::applyEndCaps(text, 100, 10, true, false);
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[1].start.x, 0.0);
    EXPECT_EQ(text[1].end.x, 6.0);
    EXPECT_EQ(text[1].style, nullptr) << "cap pieces are solid";
}

TEST_F(StyledLineTest, LayoutEdgeCases)
{
    const lineStyle style = dashed(10, 5);
    const styledLine::DevicePattern pattern = styledLine::devicePattern(style, 1.0);
    EXPECT_EQ(pattern.length, 15.0);
    std::vector<PlacedPiece> pieces;
    EXPECT_TRUE(styledLine::layout(pattern, 0.0, 0.0, pieces));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].start.x, pieces[0].end.x);

    // Negative and oversized phases are brought into [0, P).
    EXPECT_TRUE(styledLine::layout(pattern, 30.0, -17.0, pieces));
    ASSERT_FALSE(pieces.empty());
    EXPECT_NEAR(pieces.front().start.x, 2.0, 1e-9) << "phase 13 lies in the gap: the first dash begins at 2";
    EXPECT_NEAR(pieces.front().end.x, 12.0, 1e-9);

    // A tiny pattern on a huge line is drawn solid instead of in millions of pieces.
    const styledLine::DevicePattern tiny = styledLine::devicePattern(dashed(0.001, 0.001), 1.0);
    EXPECT_FALSE(styledLine::layout(tiny, 1e6, 0.0, pieces));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].end.x, 1e6);
}

TEST_F(StyledLineTest, TextRuleAndChordCounts)
{
    PlacedPiece piece;
    piece.text = "GAS";
    piece.textLength = 10.0;
    piece.end = Location(9.5, 0);
    EXPECT_TRUE(styledLine::drawsAsText(piece));
    piece.end = Location(9.4, 0);
    EXPECT_FALSE(styledLine::drawsAsText(piece)) << "too short: drawn as a plain dash";

    EXPECT_EQ(styledLine::arcChordCount(90, 10, 96), 15);
    EXPECT_EQ(styledLine::arcChordCount(90, 5000, 96), 53);
    EXPECT_EQ(styledLine::arcChordCount(359, 1e9, 96), 80);
    EXPECT_EQ(styledLine::arcChordCount(0, 0, 96), 1);
}

TEST_F(StyledLineTest, LongDashOnAQuarterArcIsSplitIntoChords)
{
    const lineStyle style = dashed(100000, 1);
    styledLine::renderArc(*dc, style, Location(0, 0), 100, Location(100, 0), Location(0, 100), true);
    const auto& log = dc->getHDC()->log();
    EXPECT_GE(log.size(), 15u);
    EXPECT_LE(log.size(), 80u);
    for (const gdi::LoggedPrimitive& p : log)
        for (const gdi::Point& q : p.points)
            EXPECT_NEAR(std::hypot(q.x, q.y), 100.0, 1.0);

    // A circle that misses the clip bounds draws nothing.
    dc->getHDC()->clearLog();
    dc->setClipBounds(DoubleRect(1000, 1000, 1100, 1100));
    styledLine::renderArc(*dc, style, Location(0, 0), 100, Location(100, 0), Location(0, 100), true);
    EXPECT_TRUE(dc->getHDC()->log().empty());
}
