// Text measuring on a font's record: widths from ink to ink, the absolute
// size, characters without entries, tops and bottoms, and the two lines
// that bound a label laid along a segment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Text/fontMetrics.h"
#include "geometry/Segment2D.h"

namespace
{
// A record with entries for 'A' (65), 'B' (66) and ' ' (32) only in the
// width lists (codes up to 66), tops and bottoms for codes up to 'p' (112).
fontMetrics sampleRecord()
{
    fontMetrics m;
    m.leadingWidths.assign(67, 0.0);
    m.bodyWidths.assign(67, 0.0);
    m.trailingWidths.assign(67, 0.0);
    auto set = [&m](int c, double a, double b, double t) {
        m.leadingWidths[c] = a;
        m.bodyWidths[c] = b;
        m.trailingWidths[c] = t;
    };
    set('A', 0.01, 0.60, 0.02);
    set('B', 0.07, 0.50, 0.05);
    set(' ', 0.0, 0.25, 0.0);
    m.glyphTops.assign(113, 0.7);
    m.glyphBottoms.assign(113, 0.0);
    m.glyphTops['A'] = 0.72;
    m.glyphBottoms['p'] = -0.21;
    m.averageTop = 0.5;
    m.averageBottom = -0.1;
    m.averageWidth = 0.4;
    m.emFactor = 1.25;
    m.ascentRatio = 0.9;
    m.heightRatio = 1.15;
    return m;
}

void expectSegment(const Segment2D& s, double x, double y, double length, const char* what)
{
    EXPECT_NEAR(s.start.x, x, 1e-12) << what;
    EXPECT_NEAR(s.start.y, y, 1e-12) << what;
    EXPECT_NEAR(s.direction.length, length, 1e-12) << what;
}
} // namespace

TEST(FontMetrics, EmptyRecordHasEmFactorOneAndMeasuresWithTheAverage)
{
    const fontMetrics empty;
    EXPECT_EQ(empty.emFactor, 1.0);
    EXPECT_TRUE(empty.bodyWidths.empty());
    EXPECT_EQ(empty.textWidth("abc", 10.0), 0.0);
    EXPECT_EQ(empty.ascent(3.0), 0.0);
}

TEST(FontMetrics, TextWidthRunsFromTheFirstInkToTheLastInk)
{
    const fontMetrics m = sampleRecord();
    struct Case
    {
        std::string text;
        double size;
        double expected;
    };
    const double a = 0.01 + 0.60 + 0.02;
    const Case cases[] = {
        {"", 5.0, 0.0},
        // One character: body and trailing width.
        {"A", 10.0, 10.0 * (0.60 + 0.02)},
        // Negative sizes measure as their absolute value.
        {"A", -2.0, 2.0 * (0.60 + 0.02)},
        // First: body + trailing; last: leading + body.
        {"AB", 1.0, (0.60 + 0.02) + (0.07 + 0.50)},
        {"ABA", 1.0, (0.60 + 0.02) + (0.07 + 0.50 + 0.05) + (0.01 + 0.60)},
        // 'z' has no width entries: the average inside, the average body
        // and nothing for the missing side at the ends.
        {"AzA", 1.0, (0.60 + 0.02) + 0.4 + (0.01 + 0.60)},
        {"zA", 1.0, 0.4 + (0.01 + 0.60)},
        {"Az", 1.0, (0.60 + 0.02) + 0.4},
        {"A A", 4.0, 4.0 * ((0.60 + 0.02) + 0.25 + (0.01 + 0.60))},
        {"AAA", 1.0, (0.60 + 0.02) + a + (0.01 + 0.60)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(m.textWidth(c.text, c.size), c.expected, 1e-12) << "\"" << c.text << "\" at " << c.size;
}

TEST(FontMetrics, CharacterWidthsFallBackOutsideTheLists)
{
    const fontMetrics m = sampleRecord();
    EXPECT_NEAR(m.advance('B'), 0.62, 1e-12);
    EXPECT_NEAR(m.leadingWidth('B'), 0.07, 1e-12);
    EXPECT_NEAR(m.trailingWidth('B'), 0.05, 1e-12);
    EXPECT_EQ(m.advance('z'), 0.4);
    EXPECT_EQ(m.bodyWidth('z'), 0.4);
    EXPECT_EQ(m.leadingWidth('z'), 0.0);
    EXPECT_EQ(m.trailingWidth(200), 0.0);
    EXPECT_NEAR(m.ascent(2.0), 0.9 * 2.0 * 1.25, 1e-12);
    EXPECT_NEAR(m.cellHeight(2.0), 1.15 * 2.0 * 1.25, 1e-12);
}

TEST(FontMetrics, TopsAndBottomsOfATextNeverCrossTheBaselineTheWrongWay)
{
    const fontMetrics m = sampleRecord();
    EXPECT_EQ(m.highestTop("", 3.0), 0.0);
    EXPECT_EQ(m.lowestBottom("", 3.0), 0.0);
    EXPECT_NEAR(m.highestTop("BA", 2.0), 1.44, 1e-12);
    EXPECT_NEAR(m.lowestBottom("Ap", 2.0), -0.42, 1e-12);
    // No descender: the bottom stays at the baseline.
    EXPECT_EQ(m.lowestBottom("AB", 2.0), 0.0);
    // '\xE9' has no entries: the averages.
    EXPECT_NEAR(m.highestTop("\xE9", 2.0), 1.0, 1e-12);
    EXPECT_NEAR(m.lowestBottom("\xE9", 2.0), -0.2, 1e-12);
}

TEST(FontMetrics, LabelLinesFollowThePlacements)
{
    const fontMetrics m = sampleRecord();
    const std::string text = "AB";
    const double size = 2.0;
    const double w = m.textWidth(text, size);
    const double a = size * 0.9 * 1.25;
    const double d = size * 1.15 * 1.25 - a;
    struct Case
    {
        int32_t horizontal;
        int32_t vertical;
        double startX;   // start of the placed baseline
        double baseline; // its height
    };
    // A segment from (0, 0) towards +x.
    const Case cases[] = {
        {0, 0, 0.0, 0.0},         {1, 0, -w / 2.0, 0.0}, {2, 0, -w, 0.0},
        {2, 1, -w, -size},        {0, 3, 0.0, -size / 2.0}, {7, 9, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<Segment2D> lines(1); // something already in the list stays
        m.placeTextOnSegment(text, Segment2D(Location(0, 0), Location(10, 0)), size, c.horizontal, c.vertical, lines);
        ASSERT_EQ(lines.size(), 3u);
        const std::string what = std::to_string(c.horizontal) + "/" + std::to_string(c.vertical);
        expectSegment(lines[1], c.startX, c.baseline + a, w, (what + " top").c_str());
        expectSegment(lines[2], c.startX, c.baseline - d, w, (what + " bottom").c_str());
        EXPECT_NEAR(lines[1].direction.x, 1.0, 1e-12);
    }

    // Along +y the lines lie to the left (top) and right (bottom).
    std::vector<Segment2D> lines;
    m.placeTextOnSegment(text, Segment2D(Location(1, 1), Location(1, 5)), size, 0, 0, lines);
    ASSERT_EQ(lines.size(), 2u);
    expectSegment(lines[0], 1.0 - a, 1.0, w, "up top");
    expectSegment(lines[1], 1.0 + d, 1.0, w, "up bottom");
}
