#include <gtest/gtest.h>

#include "drawing/DrawingTestSupport.h"

using qvtest::DrawingTest;
using qvtest::RecordingContext;

namespace
{
class PenStackTest : public DrawingTest
{
};
} // namespace

TEST_F(PenStackTest, PushAndPopRestoreTheAttributesOfThePenBelow)
{
    RecordingContext dc(&group, RecordingContext::Device::bookkeeping);
    gdi::GdiDevice& device = *dc.getHDC();
    const gdi::Pen* original = device.currentPen();
    dc.setLineScale(2.0);
    PenStack& pens = dc.penStack();

    pens.push(dc, 4, rgbColor(10, 20, 30), 3, false);
    EXPECT_EQ(dc.getCurrentLineStyle(), 4);
    EXPECT_EQ(dc.getCurrentLineWeight(), 3) << "the context gets the weight, not the width";
    EXPECT_EQ(pens.widthAt(0), 6);
    EXPECT_EQ(device.currentPen()->logPen.width, 6);
    EXPECT_EQ(device.currentPen()->logPen.color, gdi::rgb(10, 20, 30));
    EXPECT_EQ(device.currentPen()->logPen.style, gdi::psSolid);

    pens.push(dc, 0xFFFF, rgbColor(1, 1, 1), 0xFFFF, false);
    EXPECT_EQ(dc.getCurrentLineStyle(), 4) << "style 0xFFFF keeps the current style";
    EXPECT_EQ(dc.getCurrentLineWeight(), 0) << "weight 0xFFFF draws with 0";

    pens.pop(dc);
    EXPECT_EQ(dc.getCurrentLineStyle(), 4) << "the pen below gets its style back";
    EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(10, 20, 30)));
    EXPECT_EQ(dc.getCurrentLineWeight(), 3) << "the weight comes back, not the scaled width";
    EXPECT_EQ(device.currentPen()->logPen.width, 6);

    pens.pop(dc);
    EXPECT_EQ(dc.getCurrentLineStyle(), 0);
    EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(0, 0, 0)));
    EXPECT_EQ(dc.getCurrentLineWeight(), 1);
    EXPECT_EQ(device.currentPen(), original);
    EXPECT_EQ(pens.getIndex(), 0);
}

TEST_F(PenStackTest, DisplayMinimumAppliesOnScreenOnly)
{
    PrefMgr::setIntPref(163, 4);
    for (bool printing : {false, true}) {
        RecordingContext dc(&group);
        dc.setPrinting(printing);
        dc.penStack().push(dc, 0, rgbColor(), 1, false);
        EXPECT_EQ(dc.penStack().widthAt(0), printing ? 1 : 4);
        dc.penStack().pop(dc);
    }
}

TEST_F(PenStackTest, ContrastAndHighlightColours)
{
    RecordingContext dc(&group);
    dc.setBackgroundColor(rgbColor(0, 0, 0));
    dc.penStack().push(dc, 0, rgbColor(0, 0, 0), 1, false);
    EXPECT_EQ(dc.penStack().colorAt(0), gdi::rgb(255, 255, 255)) << "black on a black screen draws white";
    dc.setHighlighted(true);
    dc.penStack().push(dc, 0, rgbColor(0, 0, 0), 1, false);
    const rgbColor h = drawingContext::highlightColor();
    EXPECT_EQ(dc.penStack().colorAt(1), gdi::rgb(h.red, h.green, h.blue));
    dc.penStack().pop(dc);
    dc.penStack().pop(dc);
}

TEST_F(PenStackTest, XorLevelRestoresTheRasterOperationOnce)
{
    RecordingContext dc(&group, RecordingContext::Device::bookkeeping);
    gdi::GdiDevice& device = *dc.getHDC();
    device.setROP2(gdi::r2Black);
    PenStack& pens = dc.penStack();
    pens.push(dc, 0, rgbColor(), 1, false);
    pens.push(dc, 0, rgbColor(255, 0, 0), 1, true);
    EXPECT_EQ(device.getROP2(), gdi::r2NotXorPen);
    EXPECT_EQ(pens.getXorIndex(), 1);
    // The device pen is the NOT-XOR partner of red on white.
    EXPECT_EQ(device.currentPen()->logPen.color, gdi::rgb(255, 0, 0));
    pens.push(dc, 0, rgbColor(), 1, false);
    pens.pop(dc);
    EXPECT_EQ(device.getROP2(), gdi::r2NotXorPen) << "a pop above the XOR level keeps the mode";
    pens.pop(dc);
    EXPECT_EQ(device.getROP2(), gdi::r2Black);
    EXPECT_EQ(pens.getXorIndex(), PenStack::noXorIndex);
    device.setROP2(gdi::r2CopyPen);
    pens.pop(dc);
    EXPECT_EQ(device.getROP2(), gdi::r2CopyPen) << "restored exactly once";
}

TEST_F(PenStackTest, MetafileOutputSavesAndRestoresOneLevelPerPen)
{
    RecordingContext dc(&group, RecordingContext::Device::bookkeeping);
    dc.setMetafileOutput(true);
    gdi::GdiDevice& device = *dc.getHDC();
    dc.penStack().push(dc, 0, rgbColor(), 1, false);
    dc.penStack().push(dc, 0, rgbColor(), 2, false);
    EXPECT_EQ(device.savedLevels(), 2);
    dc.penStack().pop(dc);
    EXPECT_EQ(device.savedLevels(), 1);
    EXPECT_EQ(device.currentPen()->logPen.width, 1);
    dc.penStack().pop(dc);
    EXPECT_EQ(device.savedLevels(), 0);
    EXPECT_EQ(device.currentPen(), gdi::stockBlackPen());
}

TEST_F(PenStackTest, EmptyAndFullStacksAreReportedAndLeftAlone)
{
    RecordingContext dc(&group, RecordingContext::Device::bookkeeping);
    PenStack& pens = dc.penStack();
    size_t shown = shownCount();
    pens.pop(dc);
    EXPECT_TRUE(reportedSince(shown, "index >= 0 && index < maxPenIndex"));
    EXPECT_EQ(pens.getIndex(), 0);

    for (int i = 0; i < PenStack::maxPenIndex; ++i)
        pens.push(dc, 0, rgbColor(), 1, false);
    shown = shownCount();
    pens.push(dc, 0, rgbColor(), 1, false);
    EXPECT_TRUE(reportedSince(shown, "index >= 0 && index < maxPenIndex"));
    EXPECT_EQ(pens.getIndex(), PenStack::maxPenIndex);
    pens.releaseAll(dc);
    EXPECT_EQ(pens.getIndex(), 0);
    EXPECT_EQ(dc.getHDC()->currentPen(), gdi::stockBlackPen());
}
