#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/DrawingTestSupport.h"
#include "drawing/WindUtil.h"
#include "geometry/Draft2.h"

using qvtest::DrawingTest;
using qvtest::RecordingContext;

namespace
{
class DrawingContextTest : public DrawingTest
{
};

// A device transform of the given uniform scale with y flipped.
devTrans scaled(double s)
{
    devTrans t;
    t.scale(s, -s);
    return t;
}
} // namespace

TEST_F(DrawingContextTest, FreshContextStateAfterBeginPass)
{
    PrefMgr::instance().color(8) = rgbColor(10, 20, 30);
    RecordingContext dc(&group);
    EXPECT_EQ(dc.getLayerGroup(), &group);
    EXPECT_EQ(dc.getView(), nullptr);
    EXPECT_EQ(dc.getCurrentLineWeight(), 1);
    EXPECT_EQ(dc.getCurrentLineStyle(), 0);
    EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(0, 0, 0)));
    EXPECT_FALSE(dc.getBackgroundColor().rgbDiffers(rgbColor(10, 20, 30)));
    // The drawing settings answer the same background.
    EXPECT_FALSE(WindUtil::toRGBColor().rgbDiffers(rgbColor(10, 20, 30)));
    EXPECT_EQ(dc.getCurrentLayer(), 0);
    EXPECT_EQ(dc.getScale(), 1.0);
    EXPECT_EQ(dc.getDeviceResolutionX(), 96.0);
    EXPECT_EQ(dc.getReferenceResolution(), 96.0);
    EXPECT_TRUE(dc.getThickLines());
    EXPECT_TRUE(dc.projects3D());
    EXPECT_EQ(dc.getValueA(), 0);
    EXPECT_EQ(dc.getValueB(), 1);
    const DoubleRect& clip = dc.getClipBounds();
    EXPECT_EQ(clip.left, -DBL_MAX);
    EXPECT_EQ(clip.top, DBL_MAX);
    EXPECT_EQ(clip.right, DBL_MAX);
    EXPECT_EQ(clip.bottom, -DBL_MAX);
    EXPECT_EQ(dc.getTextFormat().height, 0);

    dc.setPrinting(true);
    EXPECT_FALSE(dc.getBackgroundColor().rgbDiffers(rgbColor(255, 255, 255))) << "printing draws on white";
}

TEST_F(DrawingContextTest, ByLayerAttributesFollowTheCurrentLayer)
{
    RecordingContext dc(&group);
    dc.setCurrentLayer(&spec(wallLayer), "");
    dc.setLineWeight(0xFFFF);
    dc.setLineStyle(0xFFFF);
    dc.setColor(theDefaultColor);
    EXPECT_EQ(dc.getCurrentLineWeight(), 3);
    EXPECT_EQ(dc.getCurrentLineStyle(), 2);
    EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(200, 10, 10)));

    spec(wallLayer).mLineWeight = 7;
    EXPECT_EQ(dc.getCurrentLineWeight(), 7) << "a by-layer weight follows a change of the layer";

    dc.setLineWeight(3);
    dc.setCurrentLayer(&spec(textLayer), "");
    EXPECT_EQ(dc.getCurrentLineWeight(), 3) << "an explicit weight ignores the layer";
    EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(0, 0, 255)));

    // The current layer is the one set, not the top of the layer stack.
    dc.pushLayer(wallLayer);
    EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(0, 0, 255)));
    dc.popLayer();
}

TEST_F(DrawingContextTest, LockFreezesAttributesAndTheLayerStack)
{
    RecordingContext dc(&group);
    dc.setColor(rgbColor(1, 2, 3));
    dc.setLineWeight(4);
    dc.setLineStyle(5);
    dc.setAttributeName("kept");
    dc.pushLayer(wallLayer);
    dc.setLocked(true);

    dc.setColor(rgbColor(9, 9, 9));
    dc.setLineWeight(8);
    dc.setLineStyle(0xFFFF);
    dc.setAttributeName("changed");
    dc.setHighlighted(true);
    dc.setTransparentBk(true);
    dc.setColorByLayer(true);
    EXPECT_EQ(dc.pushLayer(textLayer), wallLayer) << "a locked push only answers the top";
    EXPECT_EQ(dc.popLayer(), 0);
    EXPECT_EQ(dc.layerStackDepth(), 1u);
    dc.setCurrentLayer(&spec(textLayer), "");
    dc.setSkipsFills(true);

    EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(1, 2, 3)));
    EXPECT_EQ(dc.getCurrentLineWeight(), 4);
    EXPECT_EQ(dc.getCurrentLineStyle(), 5);
    EXPECT_EQ(dc.getAttributeName(), "kept");
    EXPECT_FALSE(dc.isHighlighted());
    EXPECT_FALSE(dc.isTransparentBk());
    EXPECT_EQ(dc.getCurrentLayerId(), textLayer) << "the current layer still changes";
    EXPECT_TRUE(dc.skipsFills());

    dc.setLocked(false);
    EXPECT_EQ(dc.popLayer(), wallLayer);
}

TEST_F(DrawingContextTest, PopOnEmptyStackTracesAndAnswersZero)
{
    PrefMgr::setBoolPref(200, true);
    RecordingContext dc(&group);
    const size_t before = MessagingSystem::instance().history().size();
    EXPECT_EQ(dc.popLayer(), 0);
    EXPECT_EQ(dc.layerStackDepth(), 0u);
    const auto& history = MessagingSystem::instance().history();
    ASSERT_GT(history.size(), before);
    EXPECT_EQ(history.back().mFile, "DrawCtxt");
    EXPECT_EQ(history.back().mCode, 272000001);
    const int32_t popLine = history.back().mLine;

    // A context destroyed with layers still pushed traces and goes on.
    const size_t beforeDestroy = history.size();
    {
        RecordingContext leftOver(&group);
        leftOver.pushLayer(wallLayer);
    }
    ASSERT_GT(history.size(), beforeDestroy);
    EXPECT_EQ(history.back().mFile, "DrawCtxt");
    EXPECT_EQ(history.back().mCode, 272000001);
    EXPECT_NE(history.back().mLine, popLine) << "the destructor's own trace";
    PrefMgr::setBoolPref(200, false);
}

TEST_F(DrawingContextTest, ContrastAndXorColours)
{
    RecordingContext dc(&group);
    dc.setBackgroundColor(rgbColor(0, 0, 0));
    EXPECT_FALSE(dc.contrastColor(rgbColor(0, 0, 0)).rgbDiffers(rgbColor(255, 255, 255)));
    EXPECT_FALSE(dc.contrastColor(rgbColor(255, 255, 255)).rgbDiffers(rgbColor(0, 0, 0)));
    EXPECT_FALSE(dc.contrastColor(rgbColor(255, 0, 0)).rgbDiffers(rgbColor(255, 0, 0)));
    dc.setPrintLook(true);
    EXPECT_FALSE(dc.contrastColor(rgbColor(0, 0, 0)).rgbDiffers(rgbColor(0, 0, 0))) << "print look draws on white";
    dc.setPrintLook(false);
    dc.setBackgroundColor(rgbColor(255, 255, 255));
    EXPECT_FALSE(dc.contrastColor(rgbColor(0, 0, 0)).rgbDiffers(rgbColor(0, 0, 0)));

    EXPECT_FALSE(drawingContext::xorColor(rgbColor(255, 0, 16)).rgbDiffers(rgbColor(0, 255, 239)));
}

TEST_F(DrawingContextTest, PenWidthTable)
{
    struct Case
    {
        bool thick;
        double scale;
        uint16_t weight;
        int32_t minimum;
        bool printing;
        int16_t expected;
    };
    const Case cases[] = {
        {false, 2.0, 5, 0, false, 2},   // weight capped at 1
        {true, 2.0, 5, 0, false, 10},   // width = scale x weight
        {true, 2.0, 0xFFFF, 0, false, 0}, // by-layer marker counts as 0
        {true, 1.0, 1, 3, false, 3},    // raised to the display minimum
        {true, 1.0, 1, 3, true, 1},     // not when printing
        {true, 0.5, 3, 0, false, 2},    // 1.5 rounds to 2
    };
    for (const Case& c : cases) {
        PrefMgr::setIntPref(163, c.minimum);
        RecordingContext dc(&group);
        dc.setThickLines(c.thick);
        dc.setLineScale(c.scale);
        dc.setPrinting(c.printing);
        EXPECT_EQ(dc.getPenWidth(c.weight), c.expected)
            << "thick " << c.thick << " scale " << c.scale << " weight " << c.weight;
    }
}

TEST_F(DrawingContextTest, ClampFillScaleWithoutDocumentKeepsValue)
{
    RecordingContext dc(&group);
    EXPECT_EQ(dc.clampFillScale(0.0, 3, 0), 0.0);
    EXPECT_EQ(dc.clampFillScale(-2.0, 25, 2), -2.0);
    EXPECT_TRUE(dc.isValidFillPattern(19));
    EXPECT_FALSE(dc.isValidFillPattern(20)) << "file patterns need a document";
}

TEST_F(DrawingContextTest, CircleMissesRect)
{
    RecordingContext dc(&group);
    dc.setDeviceTransform(scaled(2.0)); // device = (2x, -2y)
    const DoubleRect rect(0, 0, 100, 100);
    struct Case
    {
        Location centre;
        double radius;
        bool misses;
    };
    const Case cases[] = {
        {{500, -500}, 5, true},    // far away
        {{25, -25}, 100, true},    // contains the whole rectangle
        {{25, -25}, 10, false},    // inside, crossing no corner
        {{-3, -25}, 5, false},     // crosses the left edge
        {{-6, -25}, 2.9, true},    // just beyond the grown left edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(dc.circleMissesRect(c.centre, c.radius, rect), c.misses)
            << c.centre.x << "," << c.centre.y << " r " << c.radius;
    // Corners exactly on the circle (distance 5 in device units) count as within.
    EXPECT_TRUE(dc.circleMissesRect(Location(1.5, -2), 2.5, DoubleRect(0, 0, 6, 8)));
    EXPECT_FALSE(dc.circleMissesRect(Location(1.5, -2), 2.49, DoubleRect(0, 0, 6, 8)));
}

TEST_F(DrawingContextTest, TessellateArcCounts)
{
    RecordingContext dc(&group);
    std::vector<Location> points;
    EXPECT_EQ(dc.tessellateArc(ArcRecord{{0, 0}, 0, {10, 0}, {0, 10}}, &points), 16);
    ASSERT_EQ(points.size(), 16u);
    EXPECT_NEAR(points.front().x, 10.0, 1e-12);
    EXPECT_NEAR(points.back().x, 0.0, 1e-9);
    EXPECT_NEAR(points.back().y, 10.0, 1e-9);
    for (const Location& p : points)
        EXPECT_NEAR(std::hypot(p.x, p.y), 10.0, 1e-9);

    const double a = 10.0 * std::numbers::pi / 180.0;
    EXPECT_EQ(dc.tessellateArc(ArcRecord{{0, 0}, 0, {5, 0}, {5 * std::cos(a), 5 * std::sin(a)}}, &points), 4);

    // From above the x axis clockwise round to below: counter-clockwise sweep of 270 degrees.
    dc.clearCalls();
    EXPECT_EQ(dc.tessellateArc(ArcRecord{{0, 0}, 0, {0, 1}, {1, 0}}, nullptr), 46);
    EXPECT_EQ(dc.callsOf("line").size(), 45u) << "without an output array the pieces are drawn";
}

TEST_F(DrawingContextTest, ToDevicePointsAndFigureList)
{
    RecordingContext dc(&group);
    dc.setDeviceTransform(scaled(2.0));
    EXPECT_EQ(dc.toDevicePoints({Location(1, 1)}), nullptr);
    auto pts = dc.toDevicePoints({Location(1.2, 1), Location(-1.3, 0)});
    ASSERT_NE(pts, nullptr);
    EXPECT_EQ(pts[0], (gdi::Point{2, -2}));
    EXPECT_EQ(pts[1], (gdi::Point{-3, 0}));

    std::vector<FigureSegmentPoints> outline{{{Location(0, 0), Location(1, 0)}},
                                             {{Location(1, 0), Location(1, 1)}},
                                             {{Location(1, 1), Location(0.5, 1.2), Location(0, 1)}}};
    dc.drawFigureList(outline);
    const auto fills = dc.callsOf("fill");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].points, (std::vector<Location>{Location(0, 0), Location(1, 0), Location(1, 0),
                                                      Location(1, 1), Location(0.5, 1.2)}))
        << "later segments leave out their last point";
}

TEST_F(DrawingContextTest, ThickLinesOffCapsTheCurrentWeightThroughPens)
{
    PrefMgr::setBoolPref(63, false);
    RecordingContext dc(&group);
    EXPECT_FALSE(dc.usesLineWeights());
    dc.setLineScale(3.0);
    dc.setLineWeight(5);
    dc.pushPen(0, rgbColor(), 5, 0);
    EXPECT_LE(dc.getCurrentLineWeight(), 1);
    EXPECT_EQ(dc.penStack().widthAt(0), 3) << "weight 1 times the scale";
    dc.popPen();
}

TEST_F(DrawingContextTest, CircleMarkerDrawsBlackCurveInsidePen)
{
    RecordingContext dc(&group);
    dc.setColor(rgbColor(0, 200, 0));
    drawCircleMarker(dc, Location(5, 5), 2);
    const auto& calls = dc.calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, "pushPen");
    EXPECT_FALSE(calls[0].colour.rgbDiffers(rgbColor(0, 0, 0)));
    EXPECT_EQ(calls[1].kind, "curve");
    EXPECT_EQ(calls[1].radius, 2.0);
    EXPECT_EQ(calls[1].flags, 1u);
    EXPECT_FALSE(calls[1].colour.rgbDiffers(rgbColor(0, 0, 0))) << "drawn in black";
    EXPECT_EQ(calls[2].kind, "arc");
    EXPECT_EQ(calls.back().kind, "popPen");
    EXPECT_EQ(dc.penStack().getIndex(), 0);
}

TEST_F(DrawingContextTest, CopyConstructorCopiesStateButNotTheStack)
{
    RecordingContext dc(&group);
    dc.setColor(rgbColor(1, 2, 3));
    dc.setLineWeight(6);
    dc.setModeByte(4);
    dc.setAttributeName("name");
    dc.setClipBounds(DoubleRect(1, 2, 3, 4));
    dc.pushLayer(wallLayer);
    RecordingContext copy(dc);
    EXPECT_FALSE(copy.getCurrentColor().rgbDiffers(rgbColor(1, 2, 3)));
    EXPECT_EQ(copy.getCurrentLineWeight(), 6);
    EXPECT_EQ(copy.getModeByte(), 4);
    EXPECT_EQ(copy.getAttributeName(), "name");
    EXPECT_EQ(copy.getClipBounds(), DoubleRect(1, 2, 3, 4));
    EXPECT_EQ(copy.layerStackDepth(), 0u);
    EXPECT_EQ(copy.getLayerSelectCache(), nullptr);
    dc.popLayer();
}
