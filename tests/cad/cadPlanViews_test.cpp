// Sheets and their 3D views: which owner takes a new sheet, what a sheet
// takes from its view, what happens when the view closes, and the camera
// placement. The 3D views and cameras are not built: the view and camera
// here are stand-ins that record what the sheet asks of them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "../utility/DiagnosticsCapture.h"
#include "cad/cadPlan.h"
#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "geometry/devTrans3.h"
#include "layers/LayerGroup.h"
#include "objectmodel/lobject.h"
#include "objectmodel/managedObject.h"
#include "render3d/camera.h"
#include "render3d/viewScene.h"

namespace
{
// A 3D view document registered with its document.
class StandInView : public viewScene, public managedObject<>
{
public:
    StandInView(Document& document, int32_t kind, basePlan* floor = nullptr)
        : managedObject<>(document), mKind(kind), mFloor(floor)
    {
        mBits.set(7);
        mBits.set(100);
    }
    cadPlan* getSheet() const override { return mSheet; }
    void setSheet(cadPlan* sheet) override
    {
        mSheet = sheet;
        ++mSheetCalls;
    }
    const genPlanInfoOptionBits* getOptionBits() const override { return &mBits; }
    const layerGroup* getLayerGroup() const override { return nullptr; }
    DimensionDefaults getDimensionDefaults() const override
    {
        DimensionDefaults defaults;
        defaults.setStyleValue(55);
        defaults.setFlag(0, 1);
        return defaults;
    }
    int16_t getFloorIndex() const override { return 3; }
    basePlan* getPlan() const override { return mFloor; }
    int32_t getViewKind() const override { return mKind; }

    genPlanInfoOptionBits mBits;
    cadPlan* mSheet = nullptr;
    int mSheetCalls = 0;
    int32_t mKind;
    basePlan* mFloor;
};

// A camera object as a sheet keeps it.
class StandInCamera : public lobject, public camera
{
public:
    double getFieldOfView() const override { return 0.0; }
    double getNearDistance() const override { return 0.0; }
    double getTilt() const override { return 0.0; }
    Edge3D getViewEdge() const override { return Edge3D(); }
    bool isStored() const override { return false; }
    void linkSheet(cadPlan* sheet) override { linked = sheet; }
    void releaseSheet(cadPlan* sheet) override { released.push_back(sheet); }
    bool hasClipDistance() const override { return true; }
    double getClipDistance() const override { return -120.0; }
    int32_t getRenderTechnique() const override { return 4; }
    uint8_t getUseBspSorting() const override { return 1; }
    uint8_t getUseBspPanels() const override { return 0; }

    cadPlan* linked = nullptr;
    std::vector<cadPlan*> released;
};

devTrans3 lookingNorthFrom(double x, double y)
{
    devTrans3 transform;
    transform.setCameraAnglesFit(Location3(x, y + 100.0, 0.0), 100.0, 0.0, 90.0);
    return transform;
}

class CadPlanViews : public ::testing::Test
{
protected:
    DraftUnitsScope units{false};
    Document document;
};
} // namespace

TEST_F(CadPlanViews, SheetsOfWholeModelViewsBelongToTheDocumentOthersToTheFloor)
{
    auto floor = std::make_unique<plan>(nullptr);
    for (int32_t kind : {6, 9}) {
        StandInView view(document, kind, floor.get());
        cadPlan* sheet = cadPlan::createForView(document, view, lookingNorthFrom(0, 0));
        EXPECT_EQ(sheet->getOwner(), static_cast<CadPlanOwner*>(&document)) << kind;
        EXPECT_EQ(sheet->mViewKind, kind);
        delete sheet->detachFromOwner().release();
    }
    StandInView elevation(document, 4, floor.get());
    cadPlan* sheet = cadPlan::createForView(document, elevation, lookingNorthFrom(0, 0));
    EXPECT_EQ(sheet->getOwner(), static_cast<CadPlanOwner*>(floor.get()));
    EXPECT_EQ(sheet->mFloorIndex, 3);
    std::unique_ptr<cadPlan> owned = sheet->detachFromOwner();
    EXPECT_TRUE(floor->getCadPlans().empty());

    // A view without a floor plan gives its sheet to the document.
    StandInView loose(document, 4);
    cadPlan* looseSheet = cadPlan::createForView(document, loose, lookingNorthFrom(0, 0));
    EXPECT_EQ(looseSheet->getOwner(), static_cast<CadPlanOwner*>(&document));
    delete looseSheet->detachFromOwner().release();
}

TEST_F(CadPlanViews, ASheetTakesItsViewsSettingsAndFindsItsView)
{
    StandInView view(document, 8);
    cadPlan sheet(&document);
    sheet.mTransformSet = 1;
    const devTrans3 transform = lookingNorthFrom(10.0, 20.0);
    sheet.initFromView(document, view, transform);
    EXPECT_EQ(*sheet.getOptionBits(), view.mBits);
    EXPECT_EQ(sheet.getDimensionDefaults().getStyleValue(), 55);
    EXPECT_EQ(sheet.getDimensionDefaults().getFlag(0), 0) << "the view's flags are cleared";
    EXPECT_EQ(sheet.mViewPoint, transform.getEyePoint());
    EXPECT_EQ(sheet.mViewVector, transform.getViewEdge().delta);
    EXPECT_EQ(sheet.mViewKind, 8);
    EXPECT_EQ(sheet.mFloorIndex, -1) << "only wall elevations keep a floor index";
    EXPECT_EQ(sheet.mTransformSet, 0);
    EXPECT_EQ(sheet.getLinkedDocument(), &view);

    // An identity that names no view document resolves to nothing.
    cadPlan other(&document);
    other.setLinkedDocument(&sheet);
    EXPECT_TRUE(other.hasLinkedDocument());
    EXPECT_EQ(other.getLinkedDocument(), nullptr);
    other.setLinkedDocument(nullptr);
    EXPECT_FALSE(other.hasLinkedDocument());
}

TEST_F(CadPlanViews, ClosingTheViewOfAnUnsavedSheetDeletesItAndClearsTheView)
{
    StandInView view(document, 6);
    cadPlan* sheet = cadPlan::createForView(document, view, lookingNorthFrom(0, 0));
    view.mSheet = sheet;
    view.mBits.set(9);
    ASSERT_EQ(document.getCadPlans().size(), 1u);
    sheet->viewClosed(); // the sanitizer build sees a leak or a double delete
    EXPECT_TRUE(document.getCadPlans().empty());
    EXPECT_EQ(view.mSheet, nullptr);
    EXPECT_EQ(view.mSheetCalls, 1);
}

TEST_F(CadPlanViews, ClosingTheViewOfASavedSheetKeepsItWithOneCamera)
{
    StandInView view(document, 6);
    cadPlan* sheet = cadPlan::createForView(document, view, lookingNorthFrom(0, 0));
    view.mSheet = sheet;
    view.mBits.set(9);
    sheet->mSaved = 1;
    // Without a camera the sheet makes one: the cameras are not built, so
    // the call stops there, after the view has let go of the sheet.
    try {
        sheet->viewClosed();
        ADD_FAILURE() << "a camera was made without the camera subsystem";
    } catch (const NotBuiltError& error) {
        EXPECT_EQ(error.name(), "camera::createForSheet");
    }
    EXPECT_EQ(view.mSheet, nullptr);
    EXPECT_FALSE(sheet->hasLinkedDocument());
    EXPECT_TRUE(sheet->testOption(9)) << "the sheet takes the view's option bits";

    // With its camera already placed it stays, and closing again places no
    // second camera.
    StandInCamera placed;
    sheet->setOwnerObject(&placed);
    qvtest::DiagnosticsCapture capture;
    sheet->viewClosed();
    sheet->viewClosed();
    EXPECT_EQ(sheet->getOwnerObject(), &placed);
    ASSERT_EQ(document.getCadPlans().size(), 1u);
    EXPECT_EQ(document.getCadPlans().front(), sheet);
    sheet->setOwnerObject(nullptr);
    delete sheet->detachFromOwner().release();
}

TEST_F(CadPlanViews, CameraSettingsAndPlacement)
{
    cadPlan sheet(&document);
    StandInCamera source;
    sheet.copyCameraSettings(source);
    EXPECT_EQ(sheet.mHasClipDistance, 1);
    EXPECT_EQ(sheet.mClipDistance, -120.0);
    EXPECT_EQ(sheet.mRenderTechnique, 4);
    EXPECT_EQ(sheet.mUseBspSorting, 1);
    EXPECT_EQ(sheet.mUseBspPanels, 0);

    // Looking along +y from (5, 6), a little off the standard angle.
    sheet.mViewPoint = {5.0, 6.0, 60.0};
    sheet.mViewVector = {1e-7, 30.0, 0.0};
    const Segment2D plain = sheet.cameraPlacement(false);
    EXPECT_EQ(plain.start.x, 5.0);
    EXPECT_EQ(plain.start.y, 6.0);
    EXPECT_NEAR(plain.direction.x, 0.0, 1e-15);
    EXPECT_NEAR(plain.direction.y, 1.0, 1e-15);
    EXPECT_NEAR(plain.direction.length, 30.0, 1e-9);
    // A clip distance of -120 is placed as 120 looking the other way.
    const Segment2D clipped = sheet.cameraPlacement(true);
    EXPECT_NEAR(clipped.direction.y, -1.0, 1e-15);
    EXPECT_EQ(clipped.direction.length, 120.0);

    EXPECT_TRUE(cadPlan::isPerspectiveKind(8));
    EXPECT_FALSE(cadPlan::isPerspectiveKind(4));
}

TEST_F(CadPlanViews, ADestroyedSheetLetsGoOfItsViewAndCamera)
{
    StandInView view(document, 6);
    StandInCamera placed;
    {
        cadPlan sheet(&document);
        sheet.setLinkedDocument(&view);
        view.mSheet = &sheet;
        sheet.setOwnerObject(&placed);
    }
    EXPECT_EQ(view.mSheet, nullptr);
    ASSERT_EQ(placed.released.size(), 1u);

    // A view that shows another sheet keeps it.
    cadPlan shown(&document);
    view.mSheet = &shown;
    {
        cadPlan sheet(&document);
        sheet.setLinkedDocument(&view);
    }
    EXPECT_EQ(view.mSheet, &shown);
}

TEST_F(CadPlanViews, OpeningAViewStopsWhereTheViewsAreNotBuilt)
{
    // Without a special starting window the rebuild pipeline runs first;
    // the rebuild is not built, so opening stops there and leaves the sheet
    // as it was.
    auto floor = std::make_unique<plan>(nullptr);
    cadPlan* sheet = floor->adopt(std::make_unique<cadPlan>(&document));
    sheet->mViewKind = 8;
    try {
        sheet->openView(nullptr, document, true);
        ADD_FAILURE() << "a view was opened without the 3D views";
    } catch (const NotBuiltError& error) {
        EXPECT_EQ(error.name(), "Document::getRebuildFlags");
    }
    EXPECT_EQ(sheet->mSuppressCameraRedraw, 0);
    EXPECT_FALSE(sheet->hasLinkedDocument());
    delete sheet->detachFromOwner().release();
}
