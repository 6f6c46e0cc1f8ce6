#include <gtest/gtest.h>

#include "drawing/DrawingTestSupport.h"

#include <memory>

#include "document/Document.h"
#include "document/plan.h"
#include "drawing/windContext.h"
#include "views/VadreView.h"

using qvtest::DrawingTest;
using qvtest::RecordingContext;

namespace
{
class ContextScopeTest : public DrawingTest
{
};

devTrans scaled(double s)
{
    devTrans t;
    t.scale(s, s);
    return t;
}
} // namespace

TEST_F(ContextScopeTest, NestedAttributeScopesRestoreTheOuterObject)
{
    RecordingContext dc(&group);
    dc.setUsesPenStack(false);
    {
        drawingContext::attributeScope outer(&dc, wallLayer);
        EXPECT_EQ(dc.getCurrentLayer(), wallLayer);
        EXPECT_TRUE(dc.isColorByLayer());
        EXPECT_EQ(dc.getCurrentLineWeight(), 3);
        {
            drawingContext::attributeScope inner(&dc, textLayer, 5, 0xFFFF, rgbColor(0, 128, 0));
            EXPECT_EQ(dc.getCurrentLayer(), textLayer);
            EXPECT_EQ(dc.layerStackDepth(), 2u);
            EXPECT_EQ(dc.getCurrentLineWeight(), 5);
            EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(0, 128, 0)));
            EXPECT_EQ(dc.getCurrentLineStyle(), 0);
        }
        EXPECT_EQ(dc.getCurrentLayer(), wallLayer);
        EXPECT_EQ(dc.getCurrentLayerId(), wallLayer);
        EXPECT_EQ(dc.layerStackDepth(), 1u);
        EXPECT_EQ(dc.getCurrentLineWeight(), 3);
        EXPECT_EQ(dc.getCurrentLineStyle(), 2);
        EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(200, 10, 10)));
    }
    EXPECT_EQ(dc.layerStackDepth(), 0u);
    EXPECT_EQ(dc.callsOf("pushPen").size(), 2u);
    EXPECT_EQ(dc.callsOf("popPen").size(), 2u);
}

TEST_F(ContextScopeTest, RequestAlreadyInForceChangesNothingUnlessNamed)
{
    RecordingContext dc(&group);
    drawingContext::attributeScope outer(&dc, wallLayer, 3, 2, rgbColor(200, 10, 10));
    const size_t pens = dc.callsOf("pushPen").size();
    {
        drawingContext::attributeScope same(&dc, wallLayer, 3, 2, rgbColor(200, 10, 10));
        EXPECT_TRUE(same.isKept());
        EXPECT_EQ(dc.layerStackDepth(), 1u);
        EXPECT_EQ(dc.callsOf("pushPen").size(), pens);
    }
    EXPECT_EQ(dc.layerStackDepth(), 1u);
    {
        drawingContext::attributeScope named(&dc, wallLayer, 3, 2, rgbColor(200, 10, 10), "Entity");
        EXPECT_FALSE(named.isKept());
        EXPECT_EQ(dc.getAttributeName(), "Entity");
        EXPECT_EQ(dc.layerStackDepth(), 2u);
    }
    EXPECT_EQ(dc.getAttributeName(), "");
}

TEST_F(ContextScopeTest, LayerColourRequestGoesByLayer)
{
    RecordingContext dc(&group);
    dc.setUsesPenStack(false);
    drawingContext::attributeScope scope(&dc, wallLayer, 0xFFFF, 0xFFFF, rgbColor(200, 10, 10));
    EXPECT_TRUE(dc.isColorByLayer());
    spec(wallLayer).mColor = rgbColor(1, 1, 1);
    EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(1, 1, 1))) << "a later layer colour change shows";
}

TEST_F(ContextScopeTest, PenStackTurnsTheSelectionIntoExplicitAttributes)
{
    RecordingContext dc(&group);
    {
        drawingContext::attributeScope outer(&dc, wallLayer);
        EXPECT_FALSE(dc.isColorByLayer()) << "the pushed pen's values are the current attributes";
        EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(200, 10, 10)));
        EXPECT_EQ(dc.getCurrentLineWeight(), 3);
        EXPECT_EQ(dc.getCurrentLineStyle(), 2);
        {
            drawingContext::attributeScope inner(&dc, textLayer, 5, 0, rgbColor(0, 128, 0));
            EXPECT_EQ(dc.penStack().getIndex(), 2);
        }
        EXPECT_EQ(dc.penStack().getIndex(), 1);
        EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(200, 10, 10)));
        EXPECT_EQ(dc.getCurrentLineWeight(), 3);
    }
    EXPECT_EQ(dc.penStack().getIndex(), 0);
    EXPECT_EQ(dc.layerStackDepth(), 0u);
}

TEST_F(ContextScopeTest, OverrideModeSetsTheLayersValuesExplicitly)
{
    RecordingContext dc(&group);
    dc.setSkipsSubSymbols(true);
    drawingContext::attributeScope scope(&dc, wallLayer);
    EXPECT_FALSE(dc.isColorByLayer());
    EXPECT_FALSE(dc.isWeightByLayer());
    EXPECT_FALSE(dc.isStyleByLayer());
    EXPECT_EQ(dc.getExplicitLineWeight(), 3);
    EXPECT_EQ(dc.getExplicitLineStyle(), 2);
    EXPECT_FALSE(dc.getExplicitColor().rgbDiffers(rgbColor(200, 10, 10)));
}

TEST_F(ContextScopeTest, BlackAndWhiteAndGreyPens)
{
    struct Case
    {
        bool colour;
        bool grey;
        rgbColor requested;
        rgbColor pen;
    };
    const Case cases[] = {
        {true, false, rgbColor(255, 0, 0), rgbColor(255, 0, 0)},
        {false, false, rgbColor(255, 0, 0), rgbColor(0, 0, 0)},
        {false, false, rgbColor(255, 255, 255), rgbColor(255, 255, 255)},
        {false, true, rgbColor(255, 0, 0), rgbColor(76, 76, 76)},
    };
    for (const Case& c : cases) {
        RecordingContext dc(&group);
        dc.setColorOutput(c.colour);
        dc.setGrayscale(c.grey);
        {
            drawingContext::attributeScope scope(&dc, textLayer, 1, 0, c.requested);
            const auto pushes = dc.callsOf("pushPen");
            ASSERT_EQ(pushes.size(), 1u);
            EXPECT_FALSE(pushes[0].colour.rgbDiffers(c.pen))
                << int(pushes[0].colour.red) << "," << int(pushes[0].colour.green) << "," << int(pushes[0].colour.blue);
        }
    }
}

TEST_F(ContextScopeTest, LockScopesNestAndFreezeAttributes)
{
    RecordingContext dc(&group);
    dc.setColor(rgbColor(5, 5, 5));
    {
        drawingContext::lockScope outer(&dc);
        {
            drawingContext::lockScope inner(&dc);
            drawingContext::attributeScope scope(&dc, wallLayer, 9, 9, rgbColor(9, 9, 9));
            EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(5, 5, 5)));
            EXPECT_EQ(dc.layerStackDepth(), 0u);
        }
        EXPECT_TRUE(dc.isLocked()) << "the inner scope puts back the outer lock";
    }
    EXPECT_FALSE(dc.isLocked());
    EXPECT_FALSE(dc.getCurrentColor().rgbDiffers(rgbColor(5, 5, 5)));
}

TEST_F(ContextScopeTest, LayerSelectCacheIsDroppedByTheNextScope)
{
    RecordingContext dc(&group);
    {
        drawingContext::layerSelectCacheScope inScope(&dc);
        dc.setLayerSelectCache(new drawingContext::attributeScope(&dc, wallLayer));
        EXPECT_EQ(dc.layerStackDepth(), 1u);
    }
    EXPECT_NE(dc.getLayerSelectCache(), nullptr);
    {
        drawingContext::attributeScope next(&dc, textLayer);
        EXPECT_EQ(dc.getLayerSelectCache(), nullptr);
        EXPECT_EQ(dc.layerStackDepth(), 1u) << "the cached selection was undone first";
        EXPECT_EQ(dc.getCurrentLayer(), textLayer);
    }
    EXPECT_EQ(dc.layerStackDepth(), 0u);

    const size_t shown = shownCount();
    dc.setLayerSelectCache(new drawingContext::attributeScope(&dc, wallLayer));
    EXPECT_TRUE(reportedSince(shown, "dcLayerSelectCacheInScope"));
    dc.setLayerSelectCache(nullptr);
    EXPECT_EQ(dc.layerStackDepth(), 0u);
}

TEST_F(ContextScopeTest, SmallScopesPutStateBack)
{
    RecordingContext dc(&group);
    {
        drawingContext::flagScope flag(&dc, true);
        EXPECT_TRUE(dc.getScopedFlag());
    }
    EXPECT_FALSE(dc.getScopedFlag());
    {
        drawingContext::transformScope t(&dc, scaled(4.0));
        EXPECT_EQ(dc.lengthToDevice(1.0), 4.0);
    }
    EXPECT_EQ(dc.lengthToDevice(1.0), 1.0);
    {
        drawingContext::highlightPenScope h(&dc);
        EXPECT_TRUE(dc.isHighlighted());
        EXPECT_EQ(dc.penStack().getIndex(), 1);
        EXPECT_EQ(dc.penStack().colorAt(0), gdi::rgb(drawingContext::highlightColor().red,
                                                     drawingContext::highlightColor().green,
                                                     drawingContext::highlightColor().blue));
    }
    EXPECT_FALSE(dc.isHighlighted());
    EXPECT_EQ(dc.penStack().getIndex(), 0);
}

TEST_F(ContextScopeTest, PenAndBrushSelectorsRestoreThePreviousObjects)
{
    RecordingContext dc(&group, RecordingContext::Device::bookkeeping);
    gdi::GdiDevice& device = *dc.getHDC();
    const gdi::Pen* before = device.currentPen();
    {
        drawingContext::penSelector pen(&dc, gdi::psSolid, 3, rgbColor(1, 2, 3));
        EXPECT_EQ(device.currentPen()->logPen.width, 3);
        EXPECT_EQ(device.currentPen()->logPen.color, gdi::rgb(1, 2, 3));
        {
            drawingContext::nullPenSelector none(&dc);
            EXPECT_EQ(device.currentPen()->logPen.style, gdi::psNull);
        }
        EXPECT_EQ(device.currentPen()->logPen.width, 3);
        drawingContext::brushSelector brush(&dc, rgbColor(9, 8, 7));
        EXPECT_EQ(device.currentBrush()->color, gdi::rgb(9, 8, 7));
    }
    EXPECT_EQ(device.currentPen(), before);
    EXPECT_EQ(device.currentBrush(), gdi::stockWhiteBrush());

    // Without a device the selectors select nothing and still clean up.
    RecordingContext plain(&group);
    drawingContext::penSelector pen(&plain, gdi::psSolid, 1, rgbColor());
    EXPECT_EQ(plain.getHDC(), nullptr);
}

TEST_F(ContextScopeTest, ClipRegionGrowsRightAndBottomEdges)
{
    RecordingContext dc(&group, RecordingContext::Device::bookkeeping);
    gdi::GdiDevice& device = *dc.getHDC();
    const DoubleRect boundsBefore = dc.getClipBounds();
    {
        drawingContext::clipRegionSelector clip(&dc, {Location(0, 0), Location(10, 0), Location(0, 10)});
        EXPECT_EQ(clip.regionPoints(), (std::vector<gdi::Point>{{0, 0}, {11, 0}, {0, 11}}));
        EXPECT_EQ(dc.getClipBounds(), DoubleRect(0, 0, 10, 10));
        EXPECT_TRUE(device.hasClipRegion());
        EXPECT_TRUE(device.ptVisible(1, 1));
        EXPECT_FALSE(device.ptVisible(9, 9));
        {
            drawingContext::clipRectSelector rect(&dc, DoubleRect(20, 20, 30, 30));
            EXPECT_TRUE(device.ptVisible(25, 25)) << "the rectangle replaces the polygon";
            EXPECT_FALSE(device.ptVisible(1, 1));
            EXPECT_EQ(dc.getClipBounds(), DoubleRect(20, 20, 30, 30));
        }
        EXPECT_TRUE(device.ptVisible(1, 1));
        EXPECT_FALSE(device.ptVisible(25, 25));
        {
            // A second polygon is intersected with the first.
            drawingContext::clipRegionSelector inner(&dc, {Location(5, 0), Location(20, 0), Location(20, 20),
                                                           Location(5, 20)});
            EXPECT_FALSE(device.ptVisible(1, 1));
            EXPECT_TRUE(device.ptVisible(6, 1));
            EXPECT_FALSE(device.ptVisible(15, 15));
        }
    }
    EXPECT_FALSE(device.hasClipRegion());
    EXPECT_EQ(dc.getClipBounds(), boundsBefore);
    EXPECT_EQ(device.savedLevels(), 0);
}

TEST_F(ContextScopeTest, ClipRegionWithTooFewPointsIsReported)
{
    RecordingContext dc(&group, RecordingContext::Device::bookkeeping);
    const size_t shown = shownCount();
    {
        drawingContext::clipRegionSelector clip(&dc, {Location(0, 0)});
        EXPECT_FALSE(dc.getHDC()->hasClipRegion());
    }
    EXPECT_TRUE(reportedSince(shown, "pntsLog.size() > 2"));
    EXPECT_TRUE(reportedSince(shown, "pnts != NULL"));
    EXPECT_EQ(dc.getHDC()->savedLevels(), 0);
}

TEST_F(ContextScopeTest, FontSelectorFallsBackAndRestoresTheTextFormat)
{
    RecordingContext dc(&group, RecordingContext::Device::bookkeeping);
    gdi::LogFont before;
    before.height = 7;
    before.setFace("Before");
    dc.setTextFormat(before);
    gdi::LogFont unknown;
    unknown.height = 12;
    {
        drawingContext::fontSelector font(&dc, unknown);
        EXPECT_FALSE(dc.getTextFormat().face().empty()) << "the fallback face is named";
        EXPECT_EQ(dc.getTextFormat().height, 12);
        EXPECT_EQ(dc.getHDC()->currentFont()->logFont.face(), dc.getTextFormat().face());
    }
    EXPECT_EQ(dc.getTextFormat().face(), "Before");
    EXPECT_EQ(dc.getHDC()->currentFont(), gdi::stockSystemFont());
}

namespace
{
// A view on a document of its own showing a floor, and a second floor to
// draw as a reference.
struct ReferenceViewFixture
{
    ReferenceViewFixture()
    {
        document->ensureGenInfo();
        view.VadreViewBase::setDocument(document);
        view.setPlan(&shown);
        view.mReferenceDisplay = true;
    }
    ~ReferenceViewFixture() { view.VadreViewBase::setDocument(nullptr); }

    std::shared_ptr<Document> document = std::make_shared<Document>();
    VadreView view;
    plan shown{document.get()};
    plan reference{document.get()};
};
} // namespace

TEST_F(ContextScopeTest, ReferencePlanScopeShowsTheOtherPlanAndPutsEverythingBack)
{
    ReferenceViewFixture fixture;
    windContext dc(&group, windContext::makeBookkeepingHolder());
    dc.setViewPointer(&fixture.view);
    const std::string setBefore = group.getSetName();
    const int32_t ropBefore = dc.getROP2();
    {
        drawingContext::referencePlanScope scope(&dc, &fixture.reference);
        EXPECT_TRUE(scope.isActive());
        EXPECT_EQ(fixture.view.getBasePlanPtr(), &fixture.reference);
        EXPECT_FALSE(fixture.view.mReferenceDisplay) << "no reference of the reference";
        EXPECT_TRUE(dc.skipsSubSymbols());
        EXPECT_TRUE(dc.skipsFills());
        EXPECT_EQ(dc.getROP2(), gdi::r2NotXorPen);
        EXPECT_TRUE(dc.getHDC()->isMuted()) << "the device draws the reference muted";
    }
    EXPECT_FALSE(dc.getHDC()->isMuted());
    EXPECT_EQ(fixture.view.getBasePlanPtr(), &fixture.shown);
    EXPECT_TRUE(fixture.view.mReferenceDisplay);
    EXPECT_FALSE(dc.skipsSubSymbols());
    EXPECT_FALSE(dc.skipsFills());
    EXPECT_EQ(dc.getROP2(), ropBefore);
    EXPECT_EQ(group.getSetName(), setBefore);
}

TEST_F(ContextScopeTest, ReferencePlanScopeKeepsFillsAndPlainLinesWhenTheDocumentAsks)
{
    ReferenceViewFixture fixture;
    fixture.document->setGenInfoFlag(drawingContext::referencePlanScope::optionReferenceFills, true);
    fixture.document->setGenInfoFlag(drawingContext::referencePlanScope::optionPlainReferenceLines, true);
    windContext dc(&group, windContext::makeBookkeepingHolder());
    dc.setViewPointer(&fixture.view);
    const int32_t ropBefore = dc.getROP2();
    {
        drawingContext::referencePlanScope scope(&dc, &fixture.reference);
        EXPECT_FALSE(dc.skipsFills());
        EXPECT_EQ(dc.getROP2(), ropBefore);
        EXPECT_FALSE(dc.getHDC()->isMuted()) << "plain lines are not muted";
    }
    // A print or a recording never combines lines.
    fixture.document->setGenInfoFlag(drawingContext::referencePlanScope::optionPlainReferenceLines, false);
    dc.setPrinting(true);
    {
        drawingContext::referencePlanScope scope(&dc, &fixture.reference);
        EXPECT_EQ(dc.getROP2(), ropBefore);
        EXPECT_FALSE(dc.getHDC()->isMuted());
    }
}

TEST_F(ContextScopeTest, NestedReferenceScopesLeaveTheDeviceAsTheyFoundIt)
{
    ReferenceViewFixture fixture;
    windContext dc(&group, windContext::makeBookkeepingHolder());
    dc.setViewPointer(&fixture.view);
    {
        drawingContext::referencePlanScope outer(&dc, &fixture.reference);
        {
            drawingContext::referencePlanScope inner(&dc, &fixture.shown);
            EXPECT_TRUE(dc.getHDC()->isMuted());
        }
        EXPECT_TRUE(dc.getHDC()->isMuted()) << "the outer reference is still drawn";
        EXPECT_EQ(fixture.view.getBasePlanPtr(), &fixture.reference);
    }
    EXPECT_FALSE(dc.getHDC()->isMuted());
    EXPECT_EQ(fixture.view.getBasePlanPtr(), &fixture.shown);
}

TEST_F(ContextScopeTest, ReferencePlanScopeWithoutAPlanOrAViewDoesNothing)
{
    ReferenceViewFixture fixture;
    RecordingContext dc(&group);
    {
        drawingContext::referencePlanScope scope(&dc, &fixture.reference);
        EXPECT_FALSE(scope.isActive()) << "the context has no view";
        EXPECT_FALSE(dc.skipsSubSymbols());
    }
    dc.setViewPointer(&fixture.view);
    {
        drawingContext::referencePlanScope scope(&dc, nullptr);
        EXPECT_FALSE(scope.isActive());
        EXPECT_EQ(fixture.view.getBasePlanPtr(), &fixture.shown);
    }
}
