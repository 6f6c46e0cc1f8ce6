// The mark shapes of dimension lines and arrow ends: the style table, the
// shapes' points, fills, the plan's defaults and the arcs of curved arrows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "dimensions/MarkShapes.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "geometry/DraftUnits.h"
#include "geometry/Segment2D.h"
#include "support/RecordingContext.h"

namespace
{
// A recording context that also logs area fills with their colour.
class FillRecordingContext : public qvtest::RecordingContext
{
public:
    void fillArea(const std::vector<Location>& points, int32_t pattern, double, double, const rgbColor& colour,
                  double, double, bool) override
    {
        fills.push_back({points, pattern, colour});
    }
    struct Fill
    {
        std::vector<Location> points;
        int32_t pattern;
        rgbColor colour;
    };
    std::vector<Fill> fills;
};

// Mark at (10, 5) pointing along +x.
const Segment2D where(Location(10.0, 5.0), Direction2D(1.0, 0.0, 1.0));

void expectNear(const Location& actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

struct PlanFixture
{
    PlanFixture()
    {
        document = std::make_unique<Document>();
        document->setGenInfo(new genPlanInfo(nullptr, false));
        floor = std::make_unique<plan>(document.get());
    }
    std::unique_ptr<Document> document;
    std::unique_ptr<plan> floor;
};
} // namespace

TEST(MarkStyleTable, QueriesOfTheRows)
{
    ASSERT_EQ(draftGrid, 0.0625);
    struct Case
    {
        int32_t style;
        double filled, length, tick, width;
    };
    // Size 16 steps: one drafting unit.
    const Case cases[] = {
        {0, 0, 0.0, 0, 8.0},    {1, 0, 0.0, 1, 16.0},   {12, 0, 0.0, 0, 4.0},  {13, 1, 1.0, 0, 16.0},
        {15, 1, 1.0, 0, 4.0},   {19, 1, 0.5, 1, 8.0},   {21, 1, 1.0, 0, 8.0},  {26, 0, 0.0, 0, 8.0},
        {28, 1, 0.91, 0, 16.0 / 3.0}, {34, 1, 0.82, 0, 4.0}, {48, 0, 0.0, 0, 4.0}, {49, 0, 0.0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(markShapes::markStyleTable(nullptr, c.style, 16, markShapes::queryFilled), c.filled);
        EXPECT_NEAR(markShapes::markStyleTable(nullptr, c.style, 16, markShapes::queryLength), c.length, 1e-12);
        EXPECT_EQ(markShapes::markStyleTable(nullptr, c.style, 16, markShapes::queryTick), c.tick);
        EXPECT_NEAR(markShapes::markStyleTable(nullptr, c.style, 16, markShapes::queryWidth), c.width, 1e-12);
    }
    EXPECT_EQ(markShapes::markStyleTable(nullptr, 13, 16, 4), 0.0);
    EXPECT_EQ(markShapes::markStyleTable(nullptr, -1, 16, markShapes::queryWidth), 0.0);
    EXPECT_TRUE(dimenLine::isBoxMark(19));
    EXPECT_TRUE(dimenLine::isBoxMark(20));
    EXPECT_FALSE(dimenLine::isBoxMark(22));
}

TEST(MarkStyleTable, PlanStyleAndSizeComeFromThePlan)
{
    PlanFixture fixture;
    fixture.floor->setDimensionStyle(14, 40, rgbColor(1, 2, 3));
    // Style 14 at size 40: length 40 * 1.0 steps, width 40 * 0.5.
    EXPECT_NEAR(markShapes::markStyleTable(fixture.floor.get(), 255, 32766, markShapes::queryLength), 2.5, 1e-12);
    EXPECT_NEAR(markShapes::markStyleTable(fixture.floor.get(), 255, 8, markShapes::queryWidth), 4.0, 1e-12);
    EXPECT_NEAR(markShapes::markStyleTable(fixture.floor.get(), 12, 32766, markShapes::queryWidth), 10.0, 1e-12);
}

TEST(MarkShapes, StraightShapesByStyle)
{
    struct Case
    {
        int32_t style;
        std::vector<std::pair<Location, Location>> lines;
    };
    const Case cases[] = {
        {0, {{Location(10, 5), Location(9, 5.5)}}},
        {5, {{Location(10, 5), Location(9, 4.5)}}},
        {1, {{Location(10.75, 4.25), Location(9.25, 5.75)}}},
        {6, {{Location(9.25, 4.25), Location(10.75, 5.75)}}},
        {11, {{Location(10, 5), Location(9, 4.5)}, {Location(10, 5), Location(9, 5.5)}}},
        {26, {}},
        // Beyond the table: the square's four sides A-B, A-C, C-E, B-E.
        {60,
         {{Location(11, 4), Location(9, 4)},
          {Location(11, 4), Location(9, 6)},
          {Location(9, 6), Location(11, 6)},
          {Location(9, 4), Location(11, 6)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        FillRecordingContext ctx;
        drawMarkShape(ctx, nullptr, where, c.style, 16, colorInfo(rgbColor(9, 9, 9)), false);
        const auto lines = ctx.callsOf("line");
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            expectNear(lines[i].points[0], c.lines[i].first.x, c.lines[i].first.y);
            expectNear(lines[i].points[1], c.lines[i].second.x, c.lines[i].second.y);
        }
        EXPECT_TRUE(ctx.fills.empty());
    }
}

TEST(MarkShapes, FilledShapesFillBeforeTheirOutline)
{
    FillRecordingContext ctx;
    drawMarkShape(ctx, nullptr, where, 14, 32, colorInfo(rgbColor(200, 10, 10)), false);
    // L = 2: triangle P, P - 2D - N, P - 2D + N.
    ASSERT_EQ(ctx.fills.size(), 1u);
    const auto& fill = ctx.fills[0];
    ASSERT_EQ(fill.points.size(), 3u);
    expectNear(fill.points[0], 10, 5);
    expectNear(fill.points[1], 8, 4);
    expectNear(fill.points[2], 8, 6);
    EXPECT_EQ(fill.pattern, 1);
    EXPECT_EQ(fill.colour.red, 200);
    EXPECT_EQ(ctx.callsOf("line").size(), 3u);

    // Slash strip 3 (t = 0.1): A' = P + 0.65LD - 0.75LN ...
    FillRecordingContext strip;
    drawMarkShape(strip, nullptr, where, 3, 16, colorInfo(rgbColor()), false);
    ASSERT_EQ(strip.fills.size(), 1u);
    expectNear(strip.fills[0].points[0], 10.65, 4.25);
    expectNear(strip.fills[0].points[1], 10.75, 4.35);
    expectNear(strip.fills[0].points[2], 9.35, 5.75);
    expectNear(strip.fills[0].points[3], 9.25, 5.65);
    EXPECT_EQ(strip.callsOf("line").size(), 4u);

    // A context that skips fills draws the outline only.
    FillRecordingContext plain;
    plain.setSkipsFills(true);
    drawMarkShape(plain, nullptr, where, 14, 32, colorInfo(rgbColor()), false);
    EXPECT_TRUE(plain.fills.empty());
    EXPECT_EQ(plain.callsOf("line").size(), 3u);
}

TEST(MarkShapes, DotsAndRings)
{
    FillRecordingContext dot;
    drawMarkShape(dot, nullptr, where, 22, 16, colorInfo(rgbColor()), false);
    const auto curves = dot.callsOf("curve");
    ASSERT_EQ(curves.size(), 2u); // the disc, then the circle
    EXPECT_NEAR(curves[0].radius, 0.5, 1e-12);
    EXPECT_NEAR(curves[1].radius, 0.5, 1e-12);
    // Only the disc is filled (the context fills its 36-gon).
    const auto discs = dot.callsOf("fill");
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(discs[0].points.size(), 36u);

    FillRecordingContext ring;
    drawMarkShape(ring, nullptr, where, 24, 16, colorInfo(rgbColor()), false);
    const auto ringCurves = ring.callsOf("curve");
    ASSERT_EQ(ringCurves.size(), 3u);
    EXPECT_NEAR(ringCurves[0].radius, 0.2, 1e-12);
    EXPECT_NEAR(ringCurves[1].radius, 0.2, 1e-12);
    EXPECT_NEAR(ringCurves[2].radius, 0.5, 1e-12);
    EXPECT_EQ(ring.callsOf("fill").size(), 1u);

    FillRecordingContext plain;
    plain.setSkipsFills(true);
    drawMarkShape(plain, nullptr, where, 23, 16, colorInfo(rgbColor()), false);
    EXPECT_EQ(plain.callsOf("curve").size(), 1u);
    EXPECT_TRUE(plain.callsOf("fill").empty());
}

TEST(MarkShapes, CurvedArrowsBendTowardsTheirBarbs)
{
    struct Case
    {
        int32_t style;
        size_t arcs;
        size_t fillPoints; // 0 for an open arrow
    };
    const Case cases[] = {{28, 3, 20}, {30, 2, 0}, {37, 2, 11}, {43, 2, 11}, {38, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        FillRecordingContext ctx;
        drawMarkShape(ctx, nullptr, where, c.style, 16, colorInfo(rgbColor()), false);
        const auto arcs = ctx.callsOf("arc");
        ASSERT_EQ(arcs.size(), c.arcs);
        if (c.fillPoints == 0) {
            EXPECT_TRUE(ctx.fills.empty());
        } else {
            ASSERT_EQ(ctx.fills.size(), 1u);
            EXPECT_EQ(ctx.fills[0].points.size(), c.fillPoints);
        }
        for (const auto& arc : arcs) {
            // Each arc's ends lie on its circle.
            EXPECT_NEAR(arc.points[0].distance(arc.points[1]), arc.radius, 1e-9);
            EXPECT_NEAR(arc.points[0].distance(arc.points[2]), arc.radius, 1e-9);
        }
    }
    // Group A, both sides: the side arcs run from the tip to the barbs
    // (1 - 5/6 of a size off the line), the -N side counter-clockwise.
    FillRecordingContext ctx;
    drawMarkShape(ctx, nullptr, where, 28, 16, colorInfo(rgbColor()), false);
    const auto arcs = ctx.callsOf("arc");
    expectNear(arcs[0].points[1], 10, 5);
    expectNear(arcs[0].points[2], 9, 5 - 1.0 / 6.0);
    EXPECT_EQ(arcs[0].flags, 1u);
    expectNear(arcs[1].points[2], 9, 5 + 1.0 / 6.0);
    EXPECT_EQ(arcs[1].flags, 0u);
    // The back arc about P - 1.1 L D from barb to barb.
    expectNear(arcs[2].points[0], 8.9, 5);
    expectNear(arcs[2].points[1], 9, 5 - 1.0 / 6.0);
    expectNear(arcs[2].points[2], 9, 5 + 1.0 / 6.0);
    // The fill outline stays within the shape's square.
    for (const Location& p : ctx.fills[0].points) {
        EXPECT_LE(p.x, 10.0 + 1e-9);
        EXPECT_GE(p.x, 8.9 - 1e-9);
        EXPECT_LE(std::fabs(p.y - 5.0), 1.0);
    }
}

TEST(MarkShapes, PlanDefaultsReplaceStyleSizeAndDefaultColour)
{
    PlanFixture fixture;
    fixture.floor->setDimensionStyle(14, 32, rgbColor(7, 8, 9));
    FillRecordingContext ctx;
    drawMarkShape(ctx, fixture.floor.get(), where, 255, 32766, colorInfo(rgbColor(1, 1, 1), true), true);
    ASSERT_EQ(ctx.fills.size(), 1u);
    expectNear(ctx.fills[0].points[1], 8, 4); // size 32: L = 2, half width 0.5
    EXPECT_EQ(ctx.fills[0].colour.red, 7);
    EXPECT_EQ(ctx.fills[0].colour.blue, 9);

    // Without the substitutions the given colour stands, default flag or
    // not.
    FillRecordingContext own;
    drawMarkShape(own, fixture.floor.get(), where, 14, 16, colorInfo(rgbColor(1, 1, 1), true), false);
    ASSERT_EQ(own.fills.size(), 1u);
    EXPECT_EQ(own.fills[0].colour.red, 1);
}

TEST(MarkShapes, LineArrowHeadsAreDrawnAsMarks)
{
    Line line(Segment2D(Location(0, 0), Location(10, 0)));
    line.ensureEndData(nullptr);
    ArrowRecord* record = line.getArrowRecord();
    ASSERT_NE(record, nullptr);
    record->kind = 14;
    record->size = 16;
    FillRecordingContext ctx;
    line.draw(ctx);
    ASSERT_EQ(ctx.fills.size(), 1u);
    // The head at the end, pointing forward.
    expectNear(ctx.fills[0].points[0], 10, 0);
    expectNear(ctx.fills[0].points[1], 9, -0.5);
}
