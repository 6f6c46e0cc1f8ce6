// The floor's layout-page filters, room-box display, extent, platform and
// free-object lists, and the lists that neighbouring floors and 3D views
// fill.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/CADObject.h"
#include "cad/picture.h"
#include "PlanTestDoubles.h"
#include "cabinets/cabinet.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/DoubleRect.h"
#include "geometry/TwoThreeTrans.h"
#include "error/NotBuilt.h"
#include "geometry/devTrans.h"
#include "support/RecordingContext.h"
#include "geometry/Location.h"
#include "layers/LayerObject.h"
#include "geometry/Location3.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/lobject.h"
#include "materials/matList.h"
#include "polygons/polyLineS2.h"
#include "utility/DiagnosticsCapture.h"
#include "views/VadreView.h"

namespace
{
using qvtest::DefaultsDocument;
using qvtest::Loose;

// A drafting object of a chosen type id.
class Drafting : public CADObject
{
public:
    explicit Drafting(int16_t type = 1) : mType(type) {}
    int16_t which() const override { return mType; }
    int16_t mType;
};

// An object with a fixed plan extent on a chosen layer that counts how often
// its extent is asked for.
class Boxed : public lobject
{
public:
    Boxed(double x0, double y0, double x1, double y1, int32_t layer = 0) : mLayer(layer)
    {
        mBox.addPoint2D(x0, y0);
        mBox.addPoint2D(x1, y1);
    }
    int16_t which() const override { return 77; }
    int32_t getLayer() const override { return mLayer; }
    void getExtent(drawingContext*, BoundingBox3D& box) const override
    {
        ++mAsked;
        box.addBox(mBox);
    }
    BoundingBox3D mBox;
    int32_t mLayer;
    mutable int mAsked = 0;
};

class BoxedCabinet : public cabinet
{
public:
    BoxedCabinet(double x0, double y0, double x1, double y1, int32_t layer) : mLayer(layer)
    {
        mBox.addPoint2D(x0, y0);
        mBox.addPoint2D(x1, y1);
    }
    int32_t getLayer() const override { return mLayer; }
    void getExtent(drawingContext*, BoundingBox3D& box) const override { box.addBox(mBox); }
    BoundingBox3D mBox;
    int32_t mLayer;
};

BoundingBox3D emptyPlanBox()
{
    BoundingBox3D box;
    box.setEmpty(BoundingBox3D::planTransformMode);
    return box;
}
} // namespace

// ---- layout pages ----------------------------------------------------------------------------

TEST(PlanCoreLayoutPages, FiltersPassTheCurrentPageAndSharedPageOnlyInLayouts)
{
    struct Case
    {
        bool layout;
        int16_t page; // -1: an object that is not a drafting object
        bool currentPage;
        bool currentOrShared;
    };
    const Case cases[] = {
        {false, 0, true, true},  {false, 2, true, true},  {false, -1, true, true},
        {true, 1, true, true},   {true, 0, false, true},  {true, 2, false, false},
        {true, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layout " << c.layout << " page " << c.page);
        DefaultsDocument document;
        document.setIsLayout(c.layout);
        plan floor(&document);
        Drafting drafting;
        Loose other(77);
        const lobject* object = &other;
        if (c.page >= 0) {
            drafting.setLayoutPage(c.page, true);
            ASSERT_EQ(drafting.getLayoutPage(), c.page);
            object = &drafting;
        }
        EXPECT_EQ(floor.isOnCurrentPage(*object), c.currentPage);
        EXPECT_EQ(floor.isOnCurrentPageOrShared(*object), c.currentOrShared);
        EXPECT_EQ(floor.acceptsObject(*object, false), c.currentPage);
        EXPECT_EQ(floor.acceptsObject(*object, true), c.currentOrShared);
    }
}

TEST(PlanCoreLayoutPages, PlanWithoutDocumentAcceptsEveryPage)
{
    plan floor(nullptr);
    Drafting drafting;
    drafting.setLayoutPage(3, true);
    EXPECT_TRUE(floor.acceptsObject(drafting, false));
    EXPECT_TRUE(floor.acceptsObject(drafting, true));
}

// ---- room boxes ------------------------------------------------------------------------------

namespace
{
class PlanCoreRoomBoxes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        picture& drawing = *floor.getCadPtr();
        roomBoxes[0] = new Drafting(246);
        roomBoxes[1] = new Drafting(246);
        other = new Drafting(1);
        other->setLayer(5);
        boxOutline = new polyLineS2();
        boxOutline->setKind(17);
        otherOutline = new polyLineS2();
        otherOutline->setKind(3);
        otherOutline->setLayer(6);
        for (CADObject* object : std::vector<CADObject*>{roomBoxes[0], other, boxOutline, roomBoxes[1], otherOutline})
            ASSERT_GE(drawing.addCADObject(object, -1, false), 0);
        // The built-in room-box layers must be in the set for the display
        // switch to reach them.
        ASSERT_NE(drawing.getLayerSet(), nullptr);
        ASSERT_NE(drawing.getLayerSet()->findLayerSpec(17), nullptr);
        ASSERT_NE(drawing.getLayerSet()->findLayerSpec(18), nullptr);
    }

    void expectBoxesOn(int32_t layer)
    {
        EXPECT_EQ(roomBoxes[0]->getLayer(), layer);
        EXPECT_EQ(roomBoxes[1]->getLayer(), layer);
        EXPECT_EQ(boxOutline->getLayer(), layer);
        // Other drafting objects stay where they are.
        EXPECT_EQ(other->getLayer(), 5);
        EXPECT_EQ(otherOutline->getLayer(), 6);
        // The hidden-box layer is off and the shown-box layer on, either way.
        EXPECT_FALSE(floor.getCadPtr()->LayerOwner::isLayerDisplayed(17));
        EXPECT_TRUE(floor.getCadPtr()->LayerOwner::isLayerDisplayed(18));
    }

    DefaultsDocument document;
    plan floor{&document};
    Drafting* roomBoxes[2] = {nullptr, nullptr};
    Drafting* other = nullptr;
    polyLineS2* boxOutline = nullptr;
    polyLineS2* otherOutline = nullptr;
};
} // namespace

TEST_F(PlanCoreRoomBoxes, HidingPutsRoomBoxesOnTheHiddenLayerAndShowingBringsThemBack)
{
    ASSERT_EQ(floor.getRoomBoxDisplay(), 1);
    floor.setRoomBoxesHidden(1);
    EXPECT_EQ(floor.getRoomBoxDisplay(), 0);
    expectBoxesOn(17);

    floor.setRoomBoxesHidden(0);
    EXPECT_EQ(floor.getRoomBoxDisplay(), 1);
    expectBoxesOn(18);
}

TEST_F(PlanCoreRoomBoxes, ToggleTwiceRestoresThePreviousState)
{
    floor.setRoomBoxesHidden(1);
    floor.setRoomBoxesHidden(2);
    EXPECT_EQ(floor.getRoomBoxDisplay(), 1);
    expectBoxesOn(18);
    floor.setRoomBoxesHidden(2);
    EXPECT_EQ(floor.getRoomBoxDisplay(), 0);
    expectBoxesOn(17);
}

// ---- extent ----------------------------------------------------------------------------------

TEST(PlanCoreExtent, EmptyFloorGivesAnEmptyBox)
{
    DefaultsDocument document;
    plan floor(&document);
    BoundingBox3D box = emptyPlanBox();
    floor.getExtent(nullptr, box);
    EXPECT_FALSE(box.isValid());
}

TEST(PlanCoreExtent, ListsOfTheFloorWidenTheBoxUnlessTheirLayerIsHidden)
{
    DefaultsDocument document;
    plan floor(&document);
    constexpr int32_t hiddenLayer = 7;
    ASSERT_NE(document.getLayerSet(), nullptr);
    ASSERT_NE(document.getLayerSet()->findLayerSpec(hiddenLayer), nullptr);
    document.LayerOwner::setLayerDisplayed(hiddenLayer, false);
    ASSERT_FALSE(document.LayerOwner::isLayerDisplayed(hiddenLayer));

    auto* linked = new Boxed(-10.0, -5.0, 0.0, 0.0);
    auto* linkedHidden = new Boxed(-500.0, -500.0, -400.0, -400.0, hiddenLayer);
    floor.getLinkedObjectList().push_back(linked);
    floor.getLinkedObjectList().push_back(linkedHidden);
    floor.addCabinet(new BoxedCabinet(20.0, 30.0, 40.0, 60.0, 0));
    floor.addCabinet(new BoxedCabinet(900.0, 900.0, 1000.0, 1000.0, hiddenLayer));
    auto* owned = new Boxed(0.0, 0.0, 5.0, 70.0);
    floor.addOwnedObject(owned, true);

    BoundingBox3D box = emptyPlanBox();
    floor.getExtent(nullptr, box);
    ASSERT_TRUE(box.isValid());
    EXPECT_DOUBLE_EQ(box.minX, -10.0);
    EXPECT_DOUBLE_EQ(box.minY, -5.0);
    EXPECT_DOUBLE_EQ(box.maxX, 40.0);
    EXPECT_DOUBLE_EQ(box.maxY, 70.0);
    EXPECT_EQ(linkedHidden->mAsked, 0);
}

TEST(PlanCoreExtent, SecondAskOfTheSameKindComesFromTheCacheUntilItIsReset)
{
    DefaultsDocument document;
    plan floor(&document);
    auto* linked = new Boxed(1.0, 2.0, 3.0, 4.0);
    floor.getLinkedObjectList().push_back(linked);

    BoundingBox3D first = emptyPlanBox();
    floor.getExtent(nullptr, first);
    ASSERT_EQ(linked->mAsked, 1);
    EXPECT_TRUE(floor.isExtentCacheValid());

    // The object moves, but the cached box answers.
    linked->mBox.addPoint2D(50.0, 50.0);
    BoundingBox3D second = emptyPlanBox();
    floor.getExtent(nullptr, second);
    EXPECT_EQ(linked->mAsked, 1);
    EXPECT_TRUE(second.equals(first));

    // A box of another kind is computed afresh.
    BoundingBox3D spatial;
    spatial.setEmpty(BoundingBox3D::spatialMode);
    floor.getExtent(nullptr, spatial);
    EXPECT_EQ(linked->mAsked, 2);

    floor.resetCache();
    BoundingBox3D third = emptyPlanBox();
    floor.getExtent(nullptr, third);
    EXPECT_EQ(linked->mAsked, 3);
    EXPECT_DOUBLE_EQ(third.maxX, 50.0);
}

// ---- platforms, child objects, neighbouring floors and 3D views ------------------------------

TEST(PlanCoreFloorLists, FloorWithoutWallsPlatformsOrFaceStoreHasNothingToGive)
{
    DefaultsDocument document;
    plan floor(&document);
    floor.addCabinet(new BoxedCabinet(0.0, 0.0, 1.0, 1.0, 0));
    EXPECT_EQ(floor.findPlatform(Location(1.0, 1.0)), nullptr);
    EXPECT_EQ(floor.findPlatform(Location(1.0, 1.0), 1), nullptr);

    std::vector<lobject*> children{nullptr};
    floor.collectChildObjects(children, true);
    EXPECT_EQ(children.size(), 1u); // cabinets that are not blocks have no parts

    floor.buildAdjacentFloorReferences();
    EXPECT_TRUE(floor.getFloorBelowReferences().empty());
    EXPECT_TRUE(floor.getFloorAboveReferences().empty());

    floor.updateWallJoins();
    EXPECT_EQ(floor.getFaceStore(), nullptr);
    floor.setFloorNumber(3);
    EXPECT_EQ(floor.getFloorNumber(), 3);
    floor.releaseViewDocuments(true);
    EXPECT_EQ(floor.getFaceStore(), nullptr);
}

// ---- free objects ----------------------------------------------------------------------------

namespace
{
// An object that may stand freely on a floor and counts its deletion.
class FreeStanding : public lobject
{
public:
    explicit FreeStanding(int* deletions, bool free = true) : mDeletions(deletions), mFree(free) {}
    ~FreeStanding() override { ++*mDeletions; }
    int16_t which() const override { return 77; }
    bool mayBeFree() const override { return mFree; }
    int* mDeletions;
    bool mFree;
};
} // namespace

TEST(PlanCoreFreeObjects, OneWrapperPerObjectAndNoneForObjectsThatCannotStandFree)
{
    int deletions = 0;
    DefaultsDocument document;
    {
        plan floor(&document);
        auto* lamp = new FreeStanding(&deletions);
        FreePlanObject* wrapper = floor.getFreePlanObject(lamp, Location3(1.0, 2.0, 0.0));
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->getObject(), lamp);
        EXPECT_EQ(wrapper->getPlan(), &floor);
        EXPECT_DOUBLE_EQ(wrapper->getPlacement().x, 1.0);
        EXPECT_DOUBLE_EQ(wrapper->getPlacement().y, 2.0);
        EXPECT_EQ(floor.getFreePlanObject(lamp, Location3(9.0, 9.0, 0.0)), wrapper);
        EXPECT_EQ(floor.getFreeObjects().size(), 1u);

        int fixedDeletions = 0;
        FreeStanding fixed(&fixedDeletions, false);
        EXPECT_EQ(floor.getFreePlanObject(&fixed, Location3()), nullptr);
        EXPECT_EQ(floor.getFreePlanObject(nullptr, Location3()), nullptr);
        EXPECT_EQ(floor.getFreeObjects().size(), 1u);
    }
    // The floor deleted its wrapper, and the wrapper its object.
    EXPECT_EQ(deletions, 1);
}

TEST(PlanCoreFreeObjects, RemovingKeepsTheWrapperAndRemembersIt)
{
    int deletions = 0;
    DefaultsDocument document;
    plan floor(&document);
    auto* first = new FreeStanding(&deletions);
    auto* second = new FreeStanding(&deletions);
    FreePlanObject* firstWrapper = floor.getFreePlanObject(first, Location3());
    FreePlanObject* secondWrapper = floor.getFreePlanObject(second, Location3());

    int strangerDeletions = 0;
    FreeStanding stranger(&strangerDeletions);
    floor.removeFreePlanObject(&stranger);
    floor.removeFreePlanObject(nullptr);
    EXPECT_EQ(floor.getFreeObjects().size(), 2u);
    EXPECT_TRUE(floor.getReleasedWrappers().empty());

    floor.removeFreePlanObject(first);
    ASSERT_EQ(floor.getFreeObjects().size(), 1u);
    EXPECT_EQ(floor.getFreeObjects().front(), secondWrapper);
    EXPECT_EQ(floor.getReleasedWrappers().size(), 1u);
    EXPECT_EQ(deletions, 0);

    // Clearing the floor deletes the listed wrapper and forgets the
    // released one, which stays its remover's to delete.
    floor.clearContents();
    EXPECT_TRUE(floor.getFreeObjects().empty());
    EXPECT_TRUE(floor.getReleasedWrappers().empty());
    EXPECT_EQ(deletions, 1);
    delete firstWrapper;
    EXPECT_EQ(deletions, 2);
}

TEST(PlanCoreFreeObjects, MovedWrapperBelongsToTheOtherFloor)
{
    int deletions = 0;
    DefaultsDocument document;
    DefaultsDocument otherDocument;
    plan from(&document);
    plan to(&otherDocument);
    auto* stay = new FreeStanding(&deletions);
    auto* go = new FreeStanding(&deletions);
    from.getFreePlanObject(stay, Location3());
    FreePlanObject* wrapper = from.getFreePlanObject(go, Location3());

    from.moveFreePlanObject(to, wrapper);
    ASSERT_EQ(from.getFreeObjects().size(), 1u);
    EXPECT_EQ(from.getFreeObjects().front()->getObject(), stay);
    ASSERT_EQ(to.getFreeObjects().size(), 1u);
    EXPECT_EQ(to.getFreeObjects().front(), wrapper);
    EXPECT_EQ(wrapper->getPlan(), &to);
    EXPECT_EQ(wrapper->getObject(), go);
    EXPECT_EQ(deletions, 0);
}

// ---- the floor's extent in a view --------------------------------------------------------------

TEST(PlanCoreViewExtent, EmptyFloorAnswersFalseWithTheEmptyRectangle)
{
    DefaultsDocument document;
    plan floor(&document);
    qvtest::RecordingContext context(document.getLayerGroup());
    devTrans conversion;
    TwoThreeTrans transform(&conversion, &conversion, nullptr);
    DoubleRect rect(5.0, 6.0, 7.0, 8.0);
    EXPECT_FALSE(floor.computeViewExtent(context, rect, transform));
    // Without a view there is no stored size: the rectangle is the origin.
    EXPECT_EQ(rect, DoubleRect(0.0, 0.0, 0.0, 0.0));
}

TEST(PlanCoreViewExtent, EmptyFloorGivesTheViewsStoredSize)
{
    DefaultsDocument document;
    plan floor(&document);
    VadreView view;
    view.setDeviceSize(640.0, 480.0);
    qvtest::RecordingContext context(document.getLayerGroup());
    context.setViewPointer(&view);
    devTrans conversion;
    TwoThreeTrans transform(&conversion, &conversion, nullptr);
    DoubleRect rect;
    EXPECT_FALSE(floor.computeViewExtent(context, rect, transform));
    EXPECT_EQ(rect, DoubleRect(0.0, 0.0, 640.0, 480.0));
}

TEST(PlanCoreViewExtent, FloorContentsAreMappedThroughTheTransform)
{
    DefaultsDocument document;
    plan floor(&document);
    floor.getLinkedObjectList().push_back(new Boxed(2.0, 3.0, 12.0, 23.0));
    qvtest::RecordingContext context(document.getLayerGroup());
    devTrans conversion;
    TwoThreeTrans transform(&conversion, &conversion, nullptr);

    BoundingBox3D expected = emptyPlanBox();
    expected.addPoint2D(2.0, 3.0);
    expected.addPoint2D(12.0, 23.0);
    DoubleRect mapped;
    expected.projectToView(mapped, transform);

    DoubleRect rect;
    ASSERT_TRUE(floor.computeViewExtent(context, rect, transform));
    // The picture may widen the rectangle, never narrow it.
    EXPECT_LE(rect.left, mapped.left);
    EXPECT_LE(rect.top, mapped.top);
    EXPECT_GE(rect.right, mapped.right);
    EXPECT_GE(rect.bottom, mapped.bottom);
    EXPECT_LT(rect.left, rect.right);
    EXPECT_LT(rect.top, rect.bottom);
}

TEST(PlanCoreViewExtent, CamerasOfTheFloorWidenTheExtentUnlessAViewShowsThem)
{
    DefaultsDocument document;
    plan floor(&document);
    floor.getLinkedObjectList().push_back(new Boxed(0.0, 0.0, 10.0, 10.0));
    Boxed placed(40.0, 50.0, 60.0, 70.0);
    Boxed shown(-300.0, -300.0, -200.0, -200.0);
    auto* free = new qvtest::TestCamera(1);
    free->mObject = &placed;
    auto* inView = new qvtest::TestCamera(2);
    inView->mObject = &shown;
    inView->setHasView(true);
    floor.addCamera(free, false);
    floor.addCamera(inView, false);

    // No 3D view is open: the view objects are the floor's cameras that no
    // view shows.
    std::vector<lobject*> visited;
    floor.forEachViewObject([&visited](lobject& object) { visited.push_back(&object); });
    EXPECT_EQ(visited, std::vector<lobject*>{&placed});

    qvtest::RecordingContext context(document.getLayerGroup());
    BoundingBox3D box = emptyPlanBox();
    floor.getExtent(&context, box);
    EXPECT_DOUBLE_EQ(box.minX, 0.0);
    EXPECT_DOUBLE_EQ(box.minY, 0.0);
    EXPECT_DOUBLE_EQ(box.maxX, 60.0);
    EXPECT_DOUBLE_EQ(box.maxY, 70.0);
    EXPECT_EQ(shown.mAsked, 0);
    // Let the floor delete both cameras when it goes.
    inView->setHasView(false);
}

TEST(PlanCoreViewExtent, AViewShowingAnotherPlanHandsTheExtentToItsScene)
{
    DefaultsDocument document;
    plan floor(&document);
    floor.getLinkedObjectList().push_back(new Boxed(0.0, 0.0, 10.0, 10.0));
    qvtest::TestSheet sheet(&document);
    VadreView view;
    view.setPlan(&sheet);
    qvtest::RecordingContext context(document.getLayerGroup());
    context.setViewPointer(&view);
    devTrans conversion;
    TwoThreeTrans transform(&conversion, &conversion, nullptr);
    DoubleRect rect;
    // Only 3D views show something other than a floor; their scene is
    // asked first.
    try {
        floor.computeViewExtent(context, rect, transform);
        ADD_FAILURE() << "the scene was not asked";
    } catch (const NotBuiltError& missing) {
        EXPECT_EQ(missing.name(), "viewScene::sceneOf");
    }
    view.setPlan(nullptr);
}

// ---- drawing a plan as an object ---------------------------------------------------------------

TEST(PlanCoreDraw, DrawingAPlanObjectDrawsThePlanOverTheRectangle)
{
    class DrawnSheet : public qvtest::TestSheet
    {
    public:
        int32_t drawPlan(drawingContext&, const DoubleRect& deviceRect) override
        {
            drawn.push_back(deviceRect);
            return 0;
        }
        std::vector<DoubleRect> drawn;
    };
    DefaultsDocument document;
    DrawnSheet sheet;
    qvtest::RecordingContext context(document.getLayerGroup());
    sheet.draw(context, 7, DoubleRect(1.0, 2.0, 30.0, 40.0));
    EXPECT_EQ(sheet.drawn, std::vector<DoubleRect>{DoubleRect(1.0, 2.0, 30.0, 40.0)});
}

// ---- the plan's layer ------------------------------------------------------------------------

TEST(PlanCoreLayer, FloorLayerIsTheLayerOfItsLayerObject)
{
    DefaultsDocument document;
    plan floor(&document);
    LayerObject* holder = floor.getLayerObject();
    ASSERT_NE(holder, nullptr);
    floor.setLayer(12);
    EXPECT_EQ(holder->getLayer(), 12);
    EXPECT_EQ(floor.getLayer(), 12);
    holder->setLayer(4);
    EXPECT_EQ(floor.getLayer(), 4);

    // Every floor of the document shares the layer object.
    plan second(&document);
    EXPECT_EQ(second.getLayer(), 4);

    // A floor without plan-wide defaults has no layer object: it answers
    // as any object without a stored layer, and setting one does not throw.
    plan loose(nullptr);
    EXPECT_NO_THROW(loose.setLayer(9));
    EXPECT_EQ(loose.getLayer(), Loose(77).getLayer());
}

// ---- materials-list rows and their owners ------------------------------------------------------

TEST(PlanCoreStoredRows, IncompletePairsAreNotRecordedAndReportedWhenResolved)
{
    matExtra rows;
    Loose owner(77);
    struct Case
    {
        matExtra* rows;
        lobject* owner;
        bool complete;
        const char* report;
    };
    const Case cases[] = {
        {&rows, &owner, true, nullptr},
        {nullptr, &owner, false, "mfdComponents != NULL"},
        {&rows, nullptr, false, "mfdOwner != NULL"},
        {nullptr, nullptr, false, "mfdComponents != NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rows " << (c.rows != nullptr) << " owner " << (c.owner != nullptr));
        const std::pair<matExtra*, lobject*> pair(c.rows, c.owner);
        EXPECT_EQ(plan::isOwnerPairComplete(pair), c.complete);
        if (c.complete)
            continue;
        qvtest::DiagnosticsCapture capture;
        plan::resolveOwnerPair(pair);
        bool reported = false;
        for (const MessageRecord& record : capture.records())
            reported = reported || record.mText.find(c.report) != std::string::npos;
        EXPECT_TRUE(reported);

        plan floor(nullptr);
        floor.addStoredRowHolder(c.rows, c.owner);
        EXPECT_TRUE(floor.getStoredRowHolders().empty());
    }

    // A complete pair is recorded once; resolving an empty list does
    // nothing and leaves it empty.
    plan floor(nullptr);
    floor.addStoredRowHolder(&rows, &owner);
    floor.addStoredRowHolder(&rows, &owner);
    EXPECT_EQ(floor.getStoredRowHolders().size(), 1u);
    plan empty(nullptr);
    empty.resolveStoredRowHolders();
    EXPECT_TRUE(empty.getStoredRowHolders().empty());
}
