// Pixels drawn by the drawing layer into a memory bitmap.
#include <gtest/gtest.h>

#include "drawing/StyledLine.h"
#include "gui/BitmapFixture.h"
#include "layers/LayerGroup.h"
#include "objectmodel/lineStyle.h"
#include "support/RecordingContext.h"

using qvtest::RecordingContext;

namespace
{
class DrawingPixelsTest : public qvtest::BitmapFixture
{
protected:
    void SetUp() override
    {
        makeCanvas(64, 64);
        context = std::make_unique<RecordingContext>(&group, dc);
        context->setReferenceResolution(1.0);
    }
    void TearDown() override
    {
        context.reset();
        BitmapFixture::TearDown();
    }

    MainLayerGroup group{nullptr, true};
    std::unique_ptr<RecordingContext> context;
};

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
} // namespace

TEST_F(DrawingPixelsTest, SolidAndDashedLines)
{
    drawingContext::penSelector pen(context.get(), gdi::psSolid, 1, rgbColor(0, 0, 0));
    context->drawClippedDeviceSegment(Location(2, 10), Location(60, 10));
    styledLine::renderSegment(*context, dashed(10, 10), Location(0, 30), Location(60, 30), true, true);
    const wxImage image = snapshot();
    int darkOnSolid = 0;
    for (int x = 4; x < 58; ++x)
        darkOnSolid += dark(image, x, 10) || dark(image, x, 9) ? 1 : 0;
    EXPECT_EQ(darkOnSolid, 54);
    EXPECT_TRUE(white(image, 30, 20));
    auto dashAt = [&](int x) { return dark(image, x, 30) || dark(image, x, 29); };
    EXPECT_TRUE(dashAt(5));
    EXPECT_FALSE(dashAt(15)) << "the gap of the pattern";
    EXPECT_TRUE(dashAt(25));
    EXPECT_FALSE(dashAt(35));
}

TEST_F(DrawingPixelsTest, FilledPolygonAndClip)
{
    {
        drawingContext::brushSelector brush(context.get(), rgbColor(255, 0, 0));
        drawingContext::clipRectSelector clip(context.get(), DoubleRect(0, 0, 32, 64));
        context->fillPolygon({Location(4, 4), Location(60, 4), Location(60, 60), Location(4, 60)});
    }
    const wxImage image = snapshot();
    EXPECT_EQ(image.GetRed(16, 30), 255);
    EXPECT_EQ(image.GetGreen(16, 30), 0);
    EXPECT_TRUE(white(image, 45, 30)) << "outside the clip rectangle";
    EXPECT_TRUE(white(image, 2, 2));
    EXPECT_FALSE(context->getHDC()->hasClipRegion());
}

TEST_F(DrawingPixelsTest, StyledArcFollowsTheCircle)
{
    drawingContext::penSelector pen(context.get(), gdi::psSolid, 1, rgbColor(0, 0, 255));
    lineStyle solid;
    styledLine::renderArc(*context, solid, Location(32, 32), 20, Location(52, 32), Location(52, 32), true);
    const wxImage image = snapshot();
    auto blueNear = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.GetBlue(x + dx, y + dy) > 200 && image.GetRed(x + dx, y + dy) < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(blueNear(52, 32));
    EXPECT_TRUE(blueNear(32, 52));
    EXPECT_TRUE(blueNear(12, 32));
    EXPECT_TRUE(blueNear(32, 12));
    EXPECT_TRUE(white(image, 32, 32)) << "the centre stays empty";
}

TEST_F(DrawingPixelsTest, LineStylePreviewSpansOneRepeat)
{
    // Dash 1, gap 1: one repeat fills the sample line, so its first half is
    // drawn and its second half is empty.
    context.reset();
    lineStyle style = dashed(1, 1);
    IntRect rect;
    rect.left = 0;
    rect.top = 20;
    rect.right = 64;
    rect.bottom = 40;
    style.drawInRect(dc, rect);
    const wxImage image = snapshot();
    auto drawnAt = [&](int x) { return dark(image, x, 30) || dark(image, x, 29) || dark(image, x, 31); };
    EXPECT_TRUE(drawnAt(8));
    EXPECT_TRUE(drawnAt(28));
    EXPECT_FALSE(drawnAt(36));
    EXPECT_FALSE(drawnAt(56));
    EXPECT_FALSE(drawnAt(2)) << "5 units in from the left side";
    EXPECT_TRUE(white(image, 30, 10));
}

TEST_F(DrawingPixelsTest, LineStylePreviewOfNothingDrawsNothing)
{
    context.reset();
    // A style without a pattern, and a rectangle too narrow for a sample
    // line (10 wide: the line would run from 5 to 5).
    lineStyle().drawInRect(dc, IntRect{0, 20, 64, 40});
    dashed(1, 1).drawInRect(dc, IntRect{0, 20, 10, 40});
    const wxImage image = snapshot();
    for (int x = 0; x < 64; ++x)
        ASSERT_TRUE(white(image, x, 30)) << x;
}

TEST_F(DrawingPixelsTest, MutedDrawingIsPalerThanThePlanOverIt)
{
    gdi::GdiDevice* device = context->getHDC();
    ASSERT_NE(device, nullptr);
    {
        drawingContext::penSelector pen(context.get(), gdi::psSolid, 3, rgbColor(0, 0, 0));
        device->setMuted(true);
        context->drawClippedDeviceSegment(Location(2, 10), Location(60, 10));
        drawingContext::brushSelector brush(context.get(), rgbColor(0, 0, 255));
        context->fillPolygon({Location(4, 30), Location(20, 30), Location(20, 50), Location(4, 50)});
        device->setMuted(false);
        context->drawClippedDeviceSegment(Location(2, 20), Location(60, 20));
    }
    const wxImage image = snapshot();
    EXPECT_TRUE(near(image, 30, 10, 128, 128, 128, 12)) << "a muted black line is mid grey on white";
    EXPECT_TRUE(near(image, 12, 40, 128, 128, 255, 12)) << "a muted blue fill is pale blue";
    EXPECT_TRUE(dark(image, 30, 20)) << "drawing after the muted part is full strength";
}
