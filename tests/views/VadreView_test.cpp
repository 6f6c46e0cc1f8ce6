#include <gtest/gtest.h>

#include <cmath>

#include "app/mdiWindow.h"
#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"
#include "views/VadreView.h"
#include "document/Document.h"
#include "document/plan.h"
#include "layers/LayerSet.h"
#include "objectmodel/lobject.h"
#include "drawing/windContext.h"
#include "error/NotBuilt.h"
#include "cad/cadBlockInst.h"
#include "cad/picture.h"
#include "document/genPlanInfo.h"
#include "editing/EditInfo.h"
#include "geometry/TwoThreeTrans.h"
#include "geometry/devTrans3.h"

namespace
{
// Puts every view of the table back to its free state around a test.
class ViewTableTest : public ::testing::Test
{
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll()
    {
        for (VadreView& view : viewTable())
            view.reset();
    }
};

TEST_F(ViewTableTest, theTableHoldsTenFreeViews)
{
    EXPECT_EQ(viewTable().size(), 10u);
    EXPECT_EQ(countLiveViews(), 0);
    for (int i = 0; i < kViewCount; ++i) {
        EXPECT_EQ(viewIndexOf(&getView(i)), i);
        EXPECT_EQ(getView(i).index(), i);
    }
    VadreView outside;
    EXPECT_EQ(viewIndexOf(&outside), -1);
    EXPECT_EQ(mdiWindow::findFreeView(), &getView(0));
}

TEST_F(ViewTableTest, resetGivesTheFreeState)
{
    VadreView& view = getView(3);
    view.mWindowNumber = 4;
    view.mLinkedView = 2;
    view.mCommand = 1;
    view.mDetached = true;
    view.mReferenceFloor = 5;
    view.mType = vwPLAN;
    view.mPrintPreview = true;
    view.mAutosaveCount = 7;
    view.addDirtyRect(DoubleRect(1, 2, 3, 4));
    view.reset();
    EXPECT_EQ(view.mWindowNumber, 0);
    EXPECT_EQ(view.mLinkedView, -1);
    EXPECT_EQ(view.mCommand, 359);
    EXPECT_FALSE(view.mDetached);
    EXPECT_EQ(view.mReferenceFloor, 0);
    EXPECT_EQ(view.getType(), 0);
    EXPECT_FALSE(view.isPrintPreview());
    EXPECT_EQ(view.mAutosaveCount, -1);
    EXPECT_EQ(view.mAutosaveTicks, 0);
    EXPECT_FALSE(view.mDirtyRectSet);
    EXPECT_EQ(view.getDocPtr(), nullptr);
}

TEST_F(ViewTableTest, livenessNeedsWindowAndHandleOrDetachment)
{
    VadreView& view = getView(0);
    EXPECT_FALSE(view.isWindowValid());
    EXPECT_EQ(view.getLiveState(), -1);
    EXPECT_EQ(view.getPlanPtr(), nullptr);

    view.setDetached(true);
    EXPECT_TRUE(view.isWindowValid());
    EXPECT_EQ(view.getLiveState(), 0);
    EXPECT_EQ(countLiveViews(), 1);
    // A detached view is taken: the next free one is view 1.
    EXPECT_EQ(mdiWindow::findFreeView(), &getView(1));
    view.setDetached(false);
    EXPECT_EQ(countLiveViews(), 0);
}

TEST_F(ViewTableTest, theEleventhWindowIsRefused)
{
    for (int i = 0; i < kViewCount - 1; ++i)
        getView(i).setDetached(true);
    EXPECT_FALSE(isWindowLimitReached());
    getView(kViewCount - 1).setDetached(true);

    ScopedMessageMode logOnly(modeLogOnly);
    const size_t before = MessagingSystem::instance().history().size();
    EXPECT_TRUE(isWindowLimitReached());
    const auto& history = MessagingSystem::instance().history();
    ASSERT_GT(history.size(), before);
    EXPECT_EQ(history.back().mCode, 272012035);
    // No free view: findFreeView answers view 0.
    EXPECT_EQ(mdiWindow::findFreeView(), &getView(0));
}

TEST_F(ViewTableTest, aGapInTheTableEndsTheLiveCount)
{
    // The limit counts from view 0 up to the first free one.
    for (int i = 1; i < kViewCount; ++i)
        getView(i).setDetached(true);
    EXPECT_FALSE(isWindowLimitReached());
}

TEST(VadreViewZoom, clampKeepsTheCentreAndTheLimits)
{
    const double scale = 2.0;
    const double base = 1.0;
    const double smallest = scale * 0.05 * base;
    const double largest = scale * 10000000.0 * base;
    struct Case
    {
        DoubleRect in;
        double width;
        double height;
    };
    const Case cases[] = {
        {DoubleRect(0, 0, 100, 50), 100, 50},                   // inside the limits: unchanged
        {DoubleRect(10, 10, 10.01, 10.02), smallest, smallest}, // too small: widened about the centre
        {DoubleRect(0, 0, 1e9, 1e9), largest, largest},         // too large: narrowed
        {DoubleRect(5, 5, 5, 5), smallest, smallest},           // a point: the smallest square
    };
    for (const Case& c : cases) {
        const DoubleRect out = VadreView::clampZoomRect(c.in, scale, base);
        EXPECT_NEAR(out.width(), c.width, 1e-9 * std::max(1.0, c.width));
        EXPECT_NEAR(out.height(), c.height, 1e-9 * std::max(1.0, c.height));
        EXPECT_NEAR((out.left + out.right) / 2, (c.in.left + c.in.right) / 2, 1e-6);
        EXPECT_NEAR((out.top + out.bottom) / 2, (c.in.top + c.in.bottom) / 2, 1e-6);
    }
}

TEST(VadreViewZoom, aZeroSizeWithAZeroScaleWidensByOne)
{
    // A scale of zero gives no limits to clamp to; the zero width and
    // height still widen so that the rectangle is never empty.
    const DoubleRect out = VadreView::clampZoomRect(DoubleRect(3, 4, 3, 4), 0.0, 1.0);
    EXPECT_DOUBLE_EQ(out.width(), 2.0);
    EXPECT_DOUBLE_EQ(out.height(), 2.0);
}

TEST(VadreViewZoom, zoomToRectFillsTheDeviceAndRestoreGoesBack)
{
    VadreView view;
    view.setDetached(true);
    view.setConversion2D(devTrans(400, 200, 400, 200));
    const double before = view.getTransform().getAbsScale();
    EXPECT_FALSE(view.hasSavedZoom());
    view.saveZoom();
    EXPECT_TRUE(view.hasSavedZoom());
    view.zoomToRect(DoubleRect(100, 50, 300, 150));
    EXPECT_NEAR(view.getTransform().getAbsScale(), before * 2, 1e-9);
    view.restoreZoom();
    EXPECT_FALSE(view.hasSavedZoom());
    EXPECT_NEAR(view.getTransform().getAbsScale(), before, 1e-9);
}

TEST(VadreViewZoom, aPointZoomsToTheSmallestSquare)
{
    const int16_t savedUnits = metricUnits;
    for (int16_t metric : {0, 1}) {
        metricUnits = metric;
        VadreView view;
        view.setDetached(true);
        view.setConversion2D(devTrans(100, 100, 100, 100));
        const double scale = view.getTransform().getAbsScale();
        view.zoomToRect(DoubleRect(50, 50, 50, 50));
        const double side = scale * 0.05 * (metric ? 2.5 : 1.0);
        // The smallest square now fills the 100-pixel device.
        EXPECT_NEAR(view.getTransform().getAbsScale(), scale * 100.0 / side, 1e-6 * scale * 100.0 / side);
    }
    metricUnits = savedUnits;
}

TEST(VadreViewRedraw, dirtyRectanglesUniteAndRoundOutwards)
{
    VadreView view;
    view.addDirtyRect(DoubleRect(10.5, 20.2, 30.1, 40.9));
    view.addDirtyRect(DoubleRect(5.7, 25.0, 12.0, 50.5));
    ASSERT_TRUE(view.mDirtyRectSet);
    EXPECT_EQ(view.mDirtyRect, DoubleRect(5.7, 20.2, 30.1, 50.5));
    EXPECT_EQ(VadreView::roundOut(view.mDirtyRect), (IntRect{5, 20, 31, 51}));
    EXPECT_EQ(VadreView::roundOut(DoubleRect(-1.5, -0.5, 1e12, 2)), (IntRect{-2, -1, 2147483647, 2}));
    // Without a window nothing is invalidated, but the area is taken.
    view.flushDirtyRect();
    EXPECT_FALSE(view.mDirtyRectSet);
    view.addDirtyRect(DoubleRect(1, 1, 2, 2));
    view.clearDirtyRect();
    EXPECT_FALSE(view.mDirtyRectSet);
}

TEST(VadreViewModes, toolbarModeAndDescriptionFollowTheType)
{
    struct Case
    {
        int32_t type;
        int mode;
        const char* description;
        bool drawing;
    };
    const Case cases[] = {
        {0, 0, "Unknown", false},       {vwPLAN, 0, "Floor Plan", true}, {kViewDetail, 14, "Detail", true},
        {kViewMaterials, 4, "Materials", true}, {kViewRaytrace, 9, "Raytrace", false}, {7, 0, "Unknown", false},
    };
    for (const Case& c : cases) {
        VadreView view;
        view.setType(c.type);
        EXPECT_EQ(view.getToolbarMode(0), c.mode) << c.type;
        EXPECT_EQ(view.getToolbarMode(0x8000), 11) << c.type;
        EXPECT_EQ(view.describeView(), c.description) << c.type;
        EXPECT_EQ(view.isDrawingView(), c.drawing) << c.type;
    }
    const std::vector<std::string>& texts = viewDescriptions();
    ASSERT_EQ(texts.size(), 15u);
    EXPECT_EQ(texts[10], "Doll House View");
    EXPECT_EQ(texts[14], "Framing Overview");
}

TEST(VadreViewState, getAndSetStateRestoreDocumentPlanAndType)
{
    VadreView view;
    view.setType(vwPLAN);
    const VadreView::State saved = view.getState();
    view.setType(kViewDetail);
    view.setState(saved);
    EXPECT_EQ(view.getType(), vwPLAN);
    EXPECT_EQ(view.getBasePlanPtr(), nullptr);
}

TEST(VadreViewDocument, checkedAccessThrowsWithoutADocument)
{
    VadreView view;
    EXPECT_THROW(view.getDocPtrChecked(__FILE__, __LINE__), std::exception);
    EXPECT_EQ(view.getGenInfo(), nullptr);
}

TEST(VadreViewAutosave, onlyTheAutosaveTimerCountsAndAStoppedTimerDoesNothing)
{
    VadreView view;
    view.onTimer(999);
    EXPECT_EQ(view.mAutosaveTicks, 0);
    view.stopAutosaveTimer();
    EXPECT_EQ(view.mAutosaveCount, -1);
    // Without a frame and with the timer off, nothing is saved.
    EXPECT_FALSE(view.autosaveNow());
}

TEST(MouseEventInfoRecord, readsKeysButtonsAndSignedPoints)
{
    const MouseEventInfo info(MK_CONTROL | MK_LBUTTON | MK_XBUTTON2, makeLParam(-5, 300), 1, wxPoint(10, 20));
    EXPECT_EQ(info.x, -5);
    EXPECT_EQ(info.y, 300);
    EXPECT_TRUE(info.control);
    EXPECT_TRUE(info.left);
    EXPECT_TRUE(info.x2);
    EXPECT_FALSE(info.right);
    EXPECT_FALSE(info.shift);
    EXPECT_FALSE(info.middle);
    EXPECT_FALSE(info.x1);
    EXPECT_EQ(info.button, 1);
    EXPECT_EQ(info.screenPoint(), wxPoint(10, 20));
    EXPECT_EQ(info.clientPoint(), wxPoint(-5, 300));
}
} // namespace

#include "app/frameWindow.h"

namespace
{
struct WorkAreaCase
{
    wxRect in;
    wxRect out;
};

TEST(EnsureWindowOnScreen, movesRectanglesIntoTheWorkArea)
{
    const wxRect work(0, 0, 1920, 1040);
    const WorkAreaCase cases[] = {
        {wxRect(100, 100, 800, 600), wxRect(100, 100, 800, 600)},   // inside: unchanged
        {wxRect(1170, 100, 800, 600), wxRect(1120, 100, 800, 600)}, // 50 off the right, room: shifted
        {wxRect(20, 100, 1950, 600), wxRect(0, 100, 1920, 600)},    // no room: full width
        {wxRect(-30, -10, 800, 600), wxRect(0, 0, 800, 600)},       // left and top: shifted in
        {wxRect(100, 900, 800, 600), wxRect(100, 440, 800, 600)},   // bottom overhang
    };
    for (const WorkAreaCase& c : cases)
        EXPECT_EQ(fitRectToWorkArea(c.in, work), c.out) << c.in.x << "," << c.in.y;
}
} // namespace

// ---- plan questions -------------------------------------------------------------------------------
namespace
{
// A document with floors 1 and 2, shown in a detached floor plan view.
class ViewPlanTest : public ViewTableTest
{
protected:
    void SetUp() override
    {
        ViewTableTest::SetUp();
        document = std::make_shared<Document>();
        document->makeDefaultGenInfo();
        document->setFloorPlan(1, new plan(document.get()));
        document->setFloorPlan(2, new plan(document.get()));
        first = document->getFloorPlan(1);
        second = document->getFloorPlan(2);
        view().setDocument(document);
        view().setPlan(first);
        view().setType(vwPLAN);
        view().setDetached(true);
    }
    void TearDown() override
    {
        ViewTableTest::TearDown();
        document.reset();
    }
    static VadreView& view() { return getView(0); }

    std::shared_ptr<Document> document;
    plan* first = nullptr;
    plan* second = nullptr;
};

// Counts its own deletion.
class CountedObject : public lobject
{
public:
    explicit CountedObject(int& deleted) : mDeleted(deleted) {}
    ~CountedObject() override { ++mDeleted; }

private:
    int& mDeleted;
};
} // namespace

TEST_F(ViewPlanTest, floorQuestionsFollowTheDocumentAndLiveness)
{
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(view().getFloorNumber(), 1);
    EXPECT_EQ(view().getFloorPlanOfPlan(), first);
    EXPECT_EQ(view().getCadPtr(), first->getCadPtr());
    EXPECT_EQ(view().getViewScene(), nullptr);
    EXPECT_TRUE(view().showsPlan(first));
    EXPECT_FALSE(view().showsPlan(second));
    EXPECT_FALSE(view().showsPlan(nullptr));

    // Another floor, then one that does not exist.
    view().showFloor(2);
    EXPECT_EQ(view().getBasePlanPtr(), second);
    EXPECT_EQ(view().getFloorNumber(), 2);
    view().showFloor(9);
    EXPECT_EQ(view().getBasePlanPtr(), nullptr);
    EXPECT_EQ(view().getFloorNumber(), -1);
    EXPECT_EQ(view().getFloorPlanOfPlan(), nullptr);
    view().setPlan(first);

    // Other view types keep their plan and have no floor number.
    view().setType(kViewDetail);
    view().showFloor(2);
    EXPECT_EQ(view().getBasePlanPtr(), first);
    EXPECT_EQ(view().getFloorNumber(), -1);
    EXPECT_EQ(view().getFloorPlanOfPlan(), first);
    view().setType(vwPLAN);

    // A view that is not live shows nothing.
    view().setDetached(false);
    EXPECT_EQ(view().getFloorNumber(), -1);
    EXPECT_EQ(view().getCadPtr(), nullptr);
    EXPECT_FALSE(view().showsPlan(first));
}

TEST_F(ViewPlanTest, aFloorPlanIsNoSceneAndTheReferenceFloorIsTheDocuments)
{
    EXPECT_FALSE(view().isCameraScene());
    EXPECT_FALSE(view().isOverviewScene());
    EXPECT_TRUE(view().isOrthographicOr2D());
    EXPECT_FALSE(view().is3DNonCameraView());
    EXPECT_EQ(view().getCamera(), nullptr);
    EXPECT_FALSE(view().isSceneSharedByViews());

    view().setReferenceFloor(-1);
    EXPECT_EQ(view().getReferencePlan(), nullptr);
    view().toggleReferenceDisplay();
    EXPECT_FALSE(view().mReferenceDisplay);
    view().setReferenceFloor(2);
    EXPECT_EQ(view().getReferencePlan(), second);
    view().toggleReferenceDisplay();
    EXPECT_TRUE(view().mReferenceDisplay);
    view().toggleReferenceDisplay();
    EXPECT_FALSE(view().mReferenceDisplay);
    view().setReferenceFloor(5);
    EXPECT_EQ(view().getReferencePlan(), nullptr);
}

TEST_F(ViewPlanTest, objectsAreShownInLive2DViewsOnly)
{
    lobject object;
    EXPECT_TRUE(view().isWallShown(object));
    // Without a plan the view test alone decides.
    view().setPlan(nullptr);
    EXPECT_TRUE(view().isWallShown(object));
    view().setDetached(false);
    EXPECT_FALSE(view().isWallShown(object));
}

TEST_F(ViewPlanTest, aNewObjectOnALockedLayerIsDeleted)
{
    ScopedMessageMode logOnly(modeLogOnly);
    int deleted = 0;
    EXPECT_FALSE(view().acceptNewObject(nullptr));

    auto* kept = new CountedObject(deleted);
    EXPECT_TRUE(view().acceptNewObject(kept));
    EXPECT_EQ(deleted, 0);
    delete kept;
    deleted = 0;

    auto* refused = new CountedObject(deleted);
    layerSpec* spec = view().getLayerSpec(refused->getLayer());
    ASSERT_NE(spec, nullptr);
    const bool wasLocked = spec->hasFlag(layerSpec::flagLock);
    spec->setFlag(layerSpec::flagLock, true);
    const size_t before = MessagingSystem::instance().history().size();
    EXPECT_FALSE(view().acceptNewObject(refused));
    spec->setFlag(layerSpec::flagLock, wasLocked);
    EXPECT_EQ(deleted, 1);
    const auto& history = MessagingSystem::instance().history();
    ASSERT_GT(history.size(), before);
    EXPECT_EQ(history.back().mCode, 272032252);
}

TEST_F(ViewPlanTest, anEmptyExtentReachesTheDeviceSize)
{
    struct Case
    {
        double width;
        double height;
    };
    for (const Case& c : {Case{640, 480}, Case{1, 1}, Case{1920.5, 10}}) {
        view().setDeviceSize(c.width, c.height);
        const DoubleRect extent = view().getEmptyExtent();
        EXPECT_EQ(extent.left, 0.0);
        EXPECT_EQ(extent.top, 0.0);
        EXPECT_DOUBLE_EQ(extent.right, c.width);
        EXPECT_DOUBLE_EQ(extent.bottom, c.height);
    }
}

TEST_F(ViewPlanTest, theReferenceFloorIsDrawnByItsPlan)
{
    windContext context(view().getLayerGroup(), windContext::makeBookkeepingHolder());
    context.setViewPointer(&view());
    // No reference floor: nothing is drawn.
    view().setReferenceFloor(-1);
    EXPECT_NO_THROW(view().drawReferencePlan(context, DoubleRect(0, 0, 100, 100)));
    // The reference floor draws itself (the floor's drawing is not in this
    // version and says so).
    view().setReferenceFloor(2);
    try {
        view().drawReferencePlan(context, DoubleRect(0, 0, 100, 100));
        ADD_FAILURE() << "the reference floor was not asked to draw";
    } catch (const NotBuiltError& e) {
        EXPECT_EQ(e.name(), "plan::drawPlan");
    }
}

TEST_F(ViewPlanTest, aSelectedConversionStaysOutOfTheDocument)
{
    devTrans saved;
    saved.setDeviceSize(800, 600);
    view().setConversion2D(saved);
    const double savedScale = document->getViewTransform().getAbsScale();
    const double savedWidth = document->getViewTransform().getXDev();

    devTrans other;
    other.setDeviceSize(300, 200);
    other.setWindow(DoubleRect(0, 0, 3000, 2000));
    ASSERT_NE(other.getAbsScale(), savedScale);
    ASSERT_NE(other.getXDev(), savedWidth);
    {
        selectConv2D scope(&view(), other);
        EXPECT_DOUBLE_EQ(view()._conv2D.getXDev(), other.getXDev());
        EXPECT_DOUBLE_EQ(view()._conv2D.getAbsScale(), other.getAbsScale());
        // The document keeps the view's own conversion.
        EXPECT_DOUBLE_EQ(document->getViewTransform().getXDev(), savedWidth);
        EXPECT_DOUBLE_EQ(document->getViewTransform().getAbsScale(), savedScale);
    }
    EXPECT_DOUBLE_EQ(view()._conv2D.getXDev(), saved.getXDev());
    EXPECT_DOUBLE_EQ(view()._conv2D.getAbsScale(), savedScale);
    EXPECT_DOUBLE_EQ(document->getViewTransform().getXDev(), savedWidth);
}

// ---- plan defaults, document and plan-wide values --------------------------------------------------

TEST_F(ViewPlanTest, planDefaultsAreThePlansOptionBitsAndGiveTheDimensionFlags)
{
    genPlanInfoOptionBits bits;
    bits.set(13);
    bits.set(40);
    ASSERT_TRUE(view().setPlanDefaults(bits));
    // Floors share the plan-wide record: the other floor sees it as well.
    EXPECT_TRUE(second->testOption(13));
    EXPECT_EQ(view().getPlanDefaults(), bits);
    EXPECT_EQ(view().getDimensionFlags(), 0x2000u);
    bits.set(14);
    view().setPlanDefaults(bits);
    EXPECT_EQ(view().getDimensionFlags(), 0x6000u);

    // Without a plan: a zeroed record, nothing handed over.
    view().setPlan(nullptr);
    EXPECT_EQ(view().getPlanDefaults(), genPlanInfoOptionBits());
    EXPECT_EQ(view().getDimensionFlags(), 0u);
    EXPECT_FALSE(view().setPlanDefaults(bits));
    EXPECT_TRUE(first->testOption(14));
}

TEST_F(ViewPlanTest, planWideValuesGoThroughTheDocumentsDefaults)
{
    genPlanInfo* gInfo = document->getGenInfo();
    ASSERT_NE(gInfo, nullptr);
    view().forwardToGenInfo(7, 123);
    EXPECT_EQ(gInfo->getDefaultValue(7), 123);
    EXPECT_EQ(view().queryGenInfo(7), 123);
    // Outside the table the defaults answer their own "none".
    EXPECT_EQ(view().queryGenInfo(43), genPlanInfo::noMaterial);

    VadreView& bare = getView(5);
    EXPECT_NO_THROW(bare.forwardToGenInfo(7, 9));
    EXPECT_EQ(bare.queryGenInfo(7), 0);
    EXPECT_EQ(gInfo->getDefaultValue(7), 123);
}

TEST_F(ViewPlanTest, documentFlagsNeedADocument)
{
    EXPECT_FALSE(view().isRoomFixSkipped());
    document->setRoomFixSkipped(true);
    EXPECT_TRUE(view().isRoomFixSkipped());
    // The mode flags are the document's rebuild pipeline's.
    try {
        view().queryDocumentMode();
        ADD_FAILURE() << "the document was not asked";
    } catch (const NotBuiltError& e) {
        EXPECT_EQ(e.name(), "Document::getModeFlags");
    }

    VadreView& bare = getView(5);
    EXPECT_FALSE(bare.isRoomFixSkipped());
    EXPECT_THROW(bare.queryDocumentMode(), std::exception);
}

TEST_F(ViewPlanTest, blockInstancesOfAnotherLayoutPageAreRefused)
{
    struct Case
    {
        bool layout;
        int32_t page;
        bool accepted;
    };
    cadBlockInst instance;
    for (const Case& c : {Case{false, 2, true}, Case{true, 1, true}, Case{true, 0, true}, Case{true, 2, false}}) {
        document->setIsLayout(c.layout);
        instance.setLayoutPage(c.page, true);
        EXPECT_EQ(view().planAcceptsBlock(instance), c.accepted) << "layout " << c.layout << " page " << c.page;
    }
    view().setPlan(nullptr);
    EXPECT_TRUE(view().planAcceptsBlock(instance));
    document->setIsLayout(false);
}

// ---- conversions of 2D plans ---------------------------------------------------------------------------

TEST_F(ViewPlanTest, sceneConversionsOfA2DPlanLeaveTheViewsOwn)
{
    devTrans own;
    own.setDeviceSize(400, 300);
    own.setWindow(DoubleRect(0, 0, 800, 600));
    // The picture scale follows the view's conversion: inversely to its
    // scale.
    devTrans closer = own;
    closer.fitToExtent(DoubleRect(0, 0, 100, 75));
    ASSERT_NE(closer.getAbsScale(), own.getAbsScale());
    view().setConversion2D(closer);
    const double closeScale = picture::getPictureScale();
    view().setConversion2D(own);
    const double ownScale = picture::getPictureScale();
    EXPECT_NEAR(ownScale * own.getAbsScale(), closeScale * closer.getAbsScale(), 1e-9 * ownScale * own.getAbsScale());
    EXPECT_NE(ownScale, closeScale);

    // The fallback scene conversion is made from the view's own.
    const devTrans3& fallback = view().getSceneTrans();
    devTrans3 fromOwn;
    fromOwn.matchDevTrans(own);
    devTrans back;
    devTrans expectedBack;
    fallback.toDevTrans(back);
    fromOwn.toDevTrans(expectedBack);
    EXPECT_DOUBLE_EQ(back.getAbsScale(), expectedBack.getAbsScale());
    EXPECT_EQ(&view().getSceneTrans(), &fallback);

    // A 3D conversion handed to a floor goes nowhere.
    devTrans3 deep;
    deep.matchDevTrans(own);
    deep.zoomCamera(2.0);
    view().setConversion(deep);
    view().callScene(deep);
    EXPECT_DOUBLE_EQ(view()._conv2D.getAbsScale(), own.getAbsScale());
    EXPECT_FALSE(view().isPerspective());
    EXPECT_EQ(view().getCadDetail(), nullptr);

    // Taking a scene's conversion makes its 2D equivalent the view's.
    devTrans expected;
    deep.toDevTrans(expected);
    view().takeSceneConversion(deep);
    EXPECT_DOUBLE_EQ(view()._conv2D.getAbsScale(), expected.getAbsScale());
    ASSERT_NE(expected.getAbsScale(), own.getAbsScale());

    TwoThreeTrans record;
    view().getTwoThreeTrans(record);
    EXPECT_EQ(record.defTrans, &view()._conv2D);
    EXPECT_EQ(record.t2d, &view()._conv2D);
    EXPECT_EQ(record.t3d, nullptr);
    EXPECT_TRUE(record.is2D());
}

// ---- views without a plan window -----------------------------------------------------------------------

TEST_F(ViewPlanTest, withoutAPlanWindowTheEditingAccessorsAnswerNothing)
{
    EXPECT_FALSE(view().isPlanWindow());
    EXPECT_EQ(view().getBase3DWindow(), nullptr);
    EXPECT_EQ(view().getEditingOverlay(), nullptr);
    EXPECT_EQ(view().getEditMode(), -1);
    EXPECT_EQ(view().getCurrentEdit(), nullptr);
    EXPECT_EQ(view().getMoveEdit(), nullptr);
    EXPECT_EQ(view().setEditMode(359), nullptr);
    EXPECT_FALSE(view().selectTool(359, true));
    EXPECT_EQ(view().refreshToolState(false, false), nullptr);
    EXPECT_NO_THROW(view().afterOpen());

    // The shared stack is made empty again on every call.
    EditInfo& shared = view().getEditInfo();
    shared.setTopMode(401);
    EXPECT_EQ(shared.getTopMode(), 401);
    EditInfo& again = view().getEditInfo();
    EXPECT_EQ(&again, &shared);
    EXPECT_EQ(again.getTopMode(), -1);
    EXPECT_EQ(again.levelCount(), 1u);
    EXPECT_EQ(again.getActiveEdit(), nullptr);
}
