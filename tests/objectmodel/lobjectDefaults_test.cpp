// The default operations of the object base: the change chain, plan
// membership and identity, copies into a plan, extents and area tests,
// moving, the material operations, schedule texts, reports, pair
// predicates and the child walks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "document/basePlan.h"
#include "editing/SnapPointRecord.h"
#include "geometry/DraftUnits.h"
#include "Text/DefaultTextObject.h"
#include "dimensions/DimensionDefaults.h"
#include "document/subDocInfo.h"
#include "drawing/windContext.h"
#include "error/NotBuilt.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/TwoThreeTrans.h"
#include "geometry/transform.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"
#include "objectmodel/lobject.h"
#include "layers/LayerGroup.h"
#include "objectmodel/managedObject.h"
#include "utility/DiagnosticsCapture.h"
#include "views/VadreView.h"

namespace
{
// An object with material slots, names, children, a position, an extent
// and a parent, that records the calls the base makes on it.
class Fixture : public lobject
{
public:
    explicit Fixture(int32_t slots = 0, int16_t type = 7) : mType(type), mSlots(static_cast<size_t>(slots), 1)
    {
        mNames.resize(static_cast<size_t>(slots));
    }

    int16_t which() const override { return mType; }

    // Materials.
    int32_t getMaterialSlotCount() const override { return static_cast<int32_t>(mSlots.size()); }
    int16_t getMaterialSlotId(const genPlanInfo*, int32_t slot) const override
    {
        return mSlots.at(static_cast<size_t>(slot));
    }
    void setMaterialSlotId(int32_t slot, int16_t id) override { mSlots.at(static_cast<size_t>(slot)) = id; }
    std::string getMaterialSlotName(int32_t slot) const override { return mNames.at(static_cast<size_t>(slot)); }
    void setMaterialSlotName(int32_t slot, const std::string& name) override
    {
        mNames.at(static_cast<size_t>(slot)) = name;
    }
    void collectUsedMaterialIds(const genPlanInfo*, std::set<int16_t>& ids) const override
    {
        ids.insert(mSlots.begin(), mSlots.end());
    }
    void collectMaterialTexts(std::vector<std::string>& texts) const override
    {
        texts.insert(texts.end(), mNames.begin(), mNames.end());
    }

    // Children.
    int32_t getChildCount() const override { return static_cast<int32_t>(mChildren.size()); }
    lobject* getChildAt(int32_t index) const override { return mChildren.at(static_cast<size_t>(index)); }
    void setChildSymbolFlag(libElement*) override { ++symbolFlagCalls; }
    bool anyChildSymbolFlag() const override { return ownSymbolFlag || lobject::anyChildSymbolFlag(); }

    // Position, extent, parents.
    Location getPosition() const override { return mPosition; }
    void getExtent(drawingContext*, BoundingBox3D& box) const override
    {
        if (mHasExtent) {
            box.addPoint(mExtentMin);
            box.addPoint(mExtentMax);
        }
    }
    lobject* getParentPolyline() const override { return mParent; }
    void setParentPolyline(lobject* parent) override { mParent = parent; }
    bool is3DFrozen() const override { return mFrozen || lobject::is3DFrozen(); }
    bool isGroupMember() const override { return mGroupMember; }
    bool isForcedShown() const override { return mForcedShown; }
    bool isForcedHidden() const override { return mForcedHidden; }

    // Recorded calls.
    void moveBy(const Location3& v) override { moves.push_back(v); }
    void transformBy(const transform& t) override { transforms.push_back(t); }
    void update3D(bool built) override
    {
        updates.push_back(built);
        lobject::update3D(built);
    }
    void collect3DParts(std::vector<lobject*>& parts) override { parts.insert(parts.end(), mParts.begin(), mParts.end()); }
    void collectDependents(std::vector<lobject*>& dependents) override
    {
        dependents.insert(dependents.end(), mDependents.begin(), mDependents.end());
    }
    void notifyChanged(EditBehavior* edit, bool quiet) override
    {
        notifications.push_back(quiet);
        lobject::notifyChanged(edit, quiet);
    }
    void moveToPlan(basePlan* target, basePlan* previous) override
    {
        planMoves.push_back({target, previous});
    }
    void removeFromPlan() override { ++*removals; }
    lobject* copy() const override { return new Fixture(*this); }
    bool acceptsPartner(const lobject& other) const override { return &other != mRefusedPartner; }

    int16_t mType;
    std::vector<int16_t> mSlots;
    std::vector<std::string> mNames;
    std::vector<lobject*> mChildren;
    std::vector<lobject*> mParts;
    std::vector<lobject*> mDependents;
    Location mPosition{0.0, 0.0};
    bool mHasExtent = false;
    Location3 mExtentMin;
    Location3 mExtentMax;
    lobject* mParent = nullptr;
    const lobject* mRefusedPartner = nullptr;
    bool mFrozen = false;
    bool mGroupMember = false;
    bool mForcedShown = false;
    bool mForcedHidden = false;
    bool ownSymbolFlag = false;
    int symbolFlagCalls = 0;

    std::vector<Location3> moves;
    std::vector<transform> transforms;
    std::vector<bool> updates;
    std::vector<bool> notifications;
    std::vector<std::pair<basePlan*, basePlan*>> planMoves;
    std::shared_ptr<int> removals = std::make_shared<int>(0);
};

// A managed object that registers with its plan.
class PlanMember : public lobject, public managedObject<>
{
public:
    explicit PlanMember(managedDocument* document) : managedObject<>(document) {}
    int16_t which() const override { return 9; }
    bool isRegistered() const override { return true; }
    void registerWithPlan(basePlan* target) override { registeredWith.push_back(target); }
    std::vector<basePlan*> registeredWith;
};

class TestPlan : public basePlan
{
public:
    explicit TestPlan(managedDocument* document) : basePlan(document) {}
    int16_t which() const override { return 79; }
    void clearContents() override {}
    std::list<lobject*>& getOwnedList() override { return mOwned; }
    const std::list<lobject*>& getOwnedList() const override { return mOwned; }
    std::list<lobject*>& getLinkedObjectList() override { return mLinked; }
    const std::list<lobject*>& getLinkedObjectList() const override { return mLinked; }
    const genPlanInfoOptionBits* getOptionBits() const override { return nullptr; }
    void setOptionBits(const genPlanInfoOptionBits&) override {}
    bool testOption(int32_t) const override { return false; }
    void setOption(int32_t, bool) override {}
    printerSetupInfo& getPrinterSetupInfo() const override { return mBundle.getPrinterSetup(); }
    sheetSetup& getSheetSetup() const override { return mBundle.getSheetSetupInfo(); }
    const fontObj& getDimensionFont() const override { return mBundle.getDimensionDefaultsInfo().getFont(); }
    void setDimensionFont(const fontObj&) override {}
    LayerObject* getLayerObject() const override { return &mBundle.getDefaultText(); }

private:
    std::list<lobject*> mOwned;
    std::list<lobject*> mLinked;
    subDocInfo mBundle;
};

size_t reportsOf(const qvtest::DiagnosticsCapture& capture, int32_t code)
{
    size_t count = 0;
    for (const MessageRecord& record : capture.records())
        count += record.mCode == code ? 1 : 0;
    return count;
}

BoundingBox3D planBox()
{
    BoundingBox3D box;
    box.setEmpty(BoundingBox3D::planMode);
    return box;
}
} // namespace

// ---- change chain --------------------------------------------------------------------

TEST(LObjectChangeChain, ChangeRebuildsTheObjectItsPartsAndItsDependents)
{
    Fixture object, part, dependent;
    object.mParts = {&part, nullptr, &object};
    object.mDependents = {&dependent, nullptr};

    EXPECT_EQ(object.changed(0), 0);
    EXPECT_EQ(object.updates, std::vector<bool>{false});
    EXPECT_EQ(part.updates, std::vector<bool>{false}) << "parts of the object are brought up to date";
    EXPECT_EQ(dependent.updates, std::vector<bool>{false});

    object.updates.clear();
    object.update3D(true);
    EXPECT_EQ(part.updates.size(), 1u) << "an object already built leaves its parts alone";
}

TEST(LObjectChangeChain, FrozenParentStopsTheRebuild)
{
    Fixture parent, child, dependent;
    child.mParent = &parent;
    child.mDependents = {&dependent};
    parent.mFrozen = true;
    EXPECT_TRUE(child.is3DFrozen());
    child.rebuild3DWithDependents();
    EXPECT_TRUE(child.updates.empty());
    EXPECT_TRUE(dependent.updates.empty());

    parent.mFrozen = false;
    EXPECT_FALSE(child.is3DFrozen());
    Fixture orphan;
    EXPECT_FALSE(orphan.is3DFrozen());
}

TEST(LObjectChangeChain, NotificationIsPassedToTheParentOfAGroupMember)
{
    Fixture parent, member;
    member.mParent = &parent;

    member.notifyChanged(nullptr, true);
    EXPECT_TRUE(member.updates.empty()) << "quiet notifications change nothing";

    member.notifyChanged(nullptr, false);
    EXPECT_EQ(member.updates.size(), 1u);
    EXPECT_TRUE(parent.notifications.empty()) << "only group members pass it on";

    member.mGroupMember = true;
    member.notifyChanged(nullptr, false);
    EXPECT_EQ(parent.notifications, std::vector<bool>{false});
    EXPECT_EQ(parent.updates.size(), 1u);
}

TEST(LObjectChangeChain, DeleteFromPlanRebuildsRemovesAndDeletes)
{
    auto* object = new Fixture;
    Fixture dependent;
    object->mDependents = {&dependent};
    std::shared_ptr<int> removals = object->removals;
    object->deleteFromPlan();
    EXPECT_EQ(*removals, 1);
    EXPECT_EQ(dependent.updates.size(), 1u);
    // The object is gone: AddressSanitizer would report a leak otherwise.
}

// ---- identity and plans ------------------------------------------------------------

TEST(LObjectPlans, ReregisterMovesTheIdentityToThePlansDocument)
{
    managedDocument planDocument;
    managedDocument otherDocument;
    TestPlan target(&planDocument);
    PlanMember member(&otherDocument);

    member.reregister(&target);
    EXPECT_EQ(member.registeredWith, std::vector<basePlan*>{&target});
    EXPECT_EQ(&member.getManager(), &planDocument);

    member.reregister(nullptr);
    EXPECT_EQ(member.registeredWith.back(), nullptr);
    EXPECT_EQ(&member.getManager(), &planDocument) << "no plan leaves the identity where it is";

    member.unregister();
}

TEST(LObjectPlans, SetIDManagerMovesOnlyRegisteredManagedObjects)
{
    managedDocument first;
    managedDocument second;
    PlanMember member(&first);
    member.setIDManager(&second);
    EXPECT_EQ(&member.getManager(), &second);

    PlanMember loose(nullptr);
    loose.setIDManager(&second);
    EXPECT_FALSE(loose.hasManager()) << "an unregistered object stays unregistered";

    Fixture plain;
    plain.setIDManager(&second); // not a managed object: nothing happens
    member.unregister();
}

TEST(LObjectPlans, AttachToNoPlanMovesThePlanData)
{
    Fixture object;
    object.attachToPlan(nullptr, nullptr);
    ASSERT_EQ(object.planMoves.size(), 1u);
    EXPECT_EQ(object.planMoves[0].first, nullptr);
}

TEST(LObjectPlans, CopyIntoPlanMovesTheCopyToThePoint)
{
    Fixture original;
    original.mPosition = Location(2.0, 3.0);
    std::unique_ptr<lobject> moved(original.copyIntoPlan(nullptr, Location(5.0, 7.0), true));
    auto* copy = dynamic_cast<Fixture*>(moved.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->moves.size(), 1u);
    EXPECT_EQ(copy->moves[0].x, 3.0);
    EXPECT_EQ(copy->moves[0].y, 4.0);
    EXPECT_EQ(copy->moves[0].z, 0.0);
    EXPECT_EQ(copy->planMoves.size(), 1u) << "the copy is attached";
    EXPECT_TRUE(original.moves.empty());

    std::unique_ptr<lobject> inPlace(original.copyForPlanAttached(nullptr));
    auto* unmoved = dynamic_cast<Fixture*>(inPlace.get());
    ASSERT_NE(unmoved, nullptr);
    EXPECT_TRUE(unmoved->moves.empty());

    // A class that cannot be copied gives no copy.
    class Uncopyable : public lobject
    {
    };
    Uncopyable plain;
    EXPECT_EQ(plain.copyIntoPlan(nullptr, Location(), true), nullptr);
}

TEST(LObjectPlans, ObjectsWithoutAFloorPlan)
{
    Fixture object;
    EXPECT_FALSE(object.moveToFloor(1));
    EXPECT_FALSE(object.isFloorObject());

    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(object.getRoomNumber(nullptr, Location()), -1);
    EXPECT_EQ(reportsOf(capture, 314007785), 1u);
}

TEST(LObjectPlans, ReparentChangesTheParentOnlyWhenAllowed)
{
    class Movable : public Fixture
    {
    public:
        bool canReparent() const override { return true; }
    };
    Fixture fixed, parent;
    fixed.reparent(&parent, nullptr);
    EXPECT_EQ(fixed.mParent, nullptr);

    Movable movable;
    movable.reparent(&parent, nullptr);
    EXPECT_EQ(movable.mParent, &parent);
}

TEST(LObjectPlans, PlanRecordIsItsIdentityRecord)
{
    managedDocument document;
    TestPlan written(&document);
    memoryBufferIOStream stream;
    written.write(stream);
    EXPECT_EQ(stream.size(), 4) << "the identity, and nothing of the object base";

    stream.seek(0);
    stream.setManagedDocument(&document);
    TestPlan read(nullptr);
    read.read(stream);
    EXPECT_EQ(stream.tell(), 4);
    EXPECT_TRUE(read.hasManager()) << "a plan read with its identity joins the stream's document";
    EXPECT_EQ(read.getDocPtr(), nullptr) << "a plain managed document is no Document";

    // Older plans carry no identity record.
    memoryBufferIOStream old(1061);
    old.write4(int32_t{123});
    old.seek(0);
    TestPlan oldPlan(nullptr);
    oldPlan.read(old);
    EXPECT_EQ(old.tell(), 0);
    EXPECT_FALSE(oldPlan.hasManager());
}

// ---- extents and areas --------------------------------------------------------------

TEST(LObjectExtents, ExtentIsAddedAndMappedThroughTheView)
{
    Fixture object;
    object.mHasExtent = true;
    object.mExtentMin = Location3(1.0, 2.0, 0.0);
    object.mExtentMax = Location3(4.0, 6.0, 3.0);
    drawingContext* noContext = nullptr;

    BoundingBox3D box = planBox();
    box.addPoint2D(-1.0, -1.0);
    object.addExtentTo(noContext, box);
    EXPECT_EQ(box.minX, -1.0);
    EXPECT_EQ(box.maxX, 4.0);
    EXPECT_EQ(box.maxY, 6.0);

    Fixture empty;
    BoundingBox3D unchanged = planBox();
    drawingContext& ctx = *reinterpret_cast<drawingContext*>(&object); // never used by the base
    empty.getViewExtent(ctx, unchanged, TwoThreeTrans());
    EXPECT_FALSE(unchanged.isValid()) << "an object without an extent adds nothing";

    BoundingBox3D view = planBox();
    object.getViewExtent(ctx, view, TwoThreeTrans());
    EXPECT_EQ(view.minX, 1.0);
    EXPECT_EQ(view.maxY, 6.0);
}

TEST(LObjectExtents, AreaTestsByKind)
{
    Fixture object;
    object.mHasExtent = true;
    object.mExtentMin = Location3(0.0, 0.0, 0.0);
    object.mExtentMax = Location3(2.0, 2.0, 0.0);
    object.mPosition = Location(1.0, 1.0);
    drawingContext& ctx = *reinterpret_cast<drawingContext*>(&object); // never used by the base

    const std::vector<Location> around = {{-1, -1}, {3, -1}, {3, 3}, {-1, 3}};
    // Three corners of the extent inside, (2, 2) outside.
    const std::vector<Location> threeCorners = {{-1, -1}, {3, -1}, {3, 0.5}, {0.5, 3}, {-1, 3}};
    const std::vector<Location> overlapping = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    const std::vector<Location> crossing = {{-5, 0.5}, {5, 0.5}, {5, 1.5}, {-5, 1.5}};
    const std::vector<Location> apart = {{10, 10}, {12, 10}, {12, 12}};

    EXPECT_TRUE(object.isInArea(ctx, around, 1));
    EXPECT_FALSE(object.isInArea(ctx, threeCorners, 1));
    EXPECT_TRUE(object.isInArea(ctx, threeCorners, 0));
    EXPECT_TRUE(object.isInArea(ctx, overlapping, 0));
    EXPECT_TRUE(object.isInArea(ctx, crossing, 3)) << "edges crossing with no corner inside";
    EXPECT_FALSE(object.isInArea(ctx, apart, 0));
    EXPECT_FALSE(object.isInArea(ctx, apart, 2));
    EXPECT_TRUE(object.isInArea(ctx, around, 2));
    EXPECT_FALSE(object.isInArea(ctx, {}, 0));
}

TEST(LObjectExtents, ForcedVisibilityDecidesBeforeTheLayer)
{
    Fixture object;
    drawingContext& ctx = *reinterpret_cast<drawingContext*>(&object); // never used here
    object.mForcedShown = true;
    object.mForcedHidden = true;
    EXPECT_TRUE(object.isVisibleIn(ctx));
    object.mForcedShown = false;
    EXPECT_FALSE(object.isVisibleIn(ctx));
}

// ---- moving ---------------------------------------------------------------------------

TEST(LObjectMoving, OffsetMoveToAndRotation)
{
    Fixture object;
    object.mPosition = Location(1.0, 1.0);
    object.offsetBy(Direction2D(0.6, 0.8, 5.0));
    ASSERT_EQ(object.moves.size(), 1u);
    EXPECT_DOUBLE_EQ(object.moves[0].x, 3.0);
    EXPECT_DOUBLE_EQ(object.moves[0].y, 4.0);

    object.moveTo(Location3(4.0, -2.0, 0.0), nullptr);
    ASSERT_EQ(object.moves.size(), 2u);
    EXPECT_EQ(object.moves[1].x, 3.0);
    EXPECT_EQ(object.moves[1].y, -3.0);

    object.rotateBy(0.00005);
    EXPECT_TRUE(object.transforms.empty()) << "too small to be a rotation";

    object.rotateBy(M_PI / 2.0);
    ASSERT_EQ(object.transforms.size(), 1u);
    // The rotation is about the position: (1, 1) stays, (2, 1) goes to (1, 2).
    const transform& t = object.transforms[0];
    const Location fixed = t.apply(Location(1.0, 1.0));
    const Location turned = t.apply(Location(2.0, 1.0));
    EXPECT_NEAR(fixed.x, 1.0, 1e-12);
    EXPECT_NEAR(fixed.y, 1.0, 1e-12);
    EXPECT_NEAR(turned.x, 1.0, 1e-12);
    EXPECT_NEAR(turned.y, 2.0, 1e-12);
}

// ---- materials ------------------------------------------------------------------------

TEST(LObjectMaterials, CopyNeedsTheSameSlotCount)
{
    Fixture three(3), four(4);
    four.mSlots = {5, 6, 7, 8};
    qvtest::DiagnosticsCapture capture;
    three.copyMaterialsFrom(nullptr, four);
    EXPECT_EQ(reportsOf(capture, 314004717), 1u);
    EXPECT_EQ(three.mSlots, (std::vector<int16_t>{1, 1, 1}));
    three.mergeMaterialsWith(nullptr, four);
    EXPECT_EQ(reportsOf(capture, 314004717), 2u);
    EXPECT_EQ(three.mSlots, (std::vector<int16_t>{1, 1, 1}));
}

TEST(LObjectMaterials, CopySkipsMixedSlotsAndEmptyNamesAndPairsChildren)
{
    Fixture target(3), source(3);
    target.mNames = {"oak", "pine", "tile"};
    source.mSlots = {10, lobject::mixedMaterialSlot, 30};
    source.mNames = {"", "steel", ""};
    Fixture targetChild(1), sourceChild(1);
    sourceChild.mSlots = {99};
    target.mChildren = {&targetChild};
    source.mChildren = {&sourceChild, &sourceChild};

    target.copyMaterialsFrom(nullptr, source);
    EXPECT_EQ(target.mSlots, (std::vector<int16_t>{10, 1, 30}));
    EXPECT_EQ(target.mNames, (std::vector<std::string>{"oak", "steel", "tile"}));
    EXPECT_EQ(targetChild.mSlots, std::vector<int16_t>{99});
}

TEST(LObjectMaterials, MergeMarksTheSlotsThatDiffer)
{
    Fixture shown(3), other(3);
    shown.mSlots = {4, 5, lobject::mixedMaterialSlot};
    other.mSlots = {4, 6, 7};
    shown.mergeMaterialsWith(nullptr, other);
    EXPECT_EQ(shown.mSlots, (std::vector<int16_t>{4, lobject::mixedMaterialSlot, lobject::mixedMaterialSlot}));
}

TEST(LObjectMaterials, IdListsAndCollectedIds)
{
    Fixture object(3), child(1);
    object.mSlots = {3, 1, 2};
    child.mSlots = {8};
    object.mChildren = {&child, nullptr};

    std::vector<int16_t> ids;
    object.getMaterialIdList(nullptr, ids);
    EXPECT_EQ(ids, (std::vector<int16_t>{3, 1, 2}));

    std::set<int16_t> all;
    object.collectAllMaterialIds(nullptr, all);
    EXPECT_EQ(all, (std::set<int16_t>{1, 2, 3, 8}));

    qvtest::DiagnosticsCapture capture;
    object.setMaterialIdList({7, 8, 9});
    EXPECT_EQ(object.mSlots, (std::vector<int16_t>{7, 8, 9}));
    EXPECT_EQ(capture.assertions("sz == numMaterials"), 0u);
    object.setMaterialIdList({5});
    EXPECT_EQ(capture.assertions("sz == numMaterials"), 1u);
    EXPECT_EQ(object.mSlots, (std::vector<int16_t>{5, 8, 9})) << "the ids given are set";
    object.setMaterialIdList({1, 2, 3, 4});
    EXPECT_EQ(capture.assertions("sz == numMaterials"), 2u);
    EXPECT_EQ(object.mSlots, (std::vector<int16_t>{1, 2, 3}));
}

TEST(LObjectMaterials, SameMaterialsComparesTextsAndChildren)
{
    Fixture a(2), b(2), childA(1), childB(1);
    a.mNames = b.mNames = {"brick", "glass"};
    EXPECT_TRUE(a.sameMaterialsAs(b));
    b.mNames[1] = "steel";
    EXPECT_FALSE(a.sameMaterialsAs(b));
    b.mNames[1] = "glass";

    a.mChildren = {&childA};
    EXPECT_FALSE(a.sameMaterialsAs(b)) << "different child counts";
    b.mChildren = {nullptr};
    EXPECT_FALSE(a.sameMaterialsAs(b)) << "a child missing on one side";
    b.mChildren = {&childB};
    EXPECT_TRUE(a.sameMaterialsAs(b));
    childB.mNames = {"marble"};
    EXPECT_FALSE(a.sameMaterialsAs(b));
}

// ---- schedule texts, reports, predicates ----------------------------------------------

TEST(LObjectTexts, ScheduleColumnTextsByKind)
{
    Fixture object;
    EXPECT_EQ(object.getScheduleColumnTextOfKind(0), "!!1 ");
    EXPECT_EQ(object.getScheduleColumnTextOfKind(1), "!!2 ");
    for (int32_t kind : {2, 8, 10, 50, 99})
        EXPECT_EQ(object.getScheduleColumnTextOfKind(kind), "") << kind;
    // Without a materials-list component the row fields are empty.
    for (int32_t kind : {9, 12, 13, 14})
        EXPECT_EQ(object.getScheduleColumnTextOfKind(kind), "") << kind;
}

TEST(LObjectTexts, ReportErrorCarriesTheLocation)
{
    Fixture object;
    qvtest::DiagnosticsCapture capture;
    const std::string argument = "Wall 3";
    object.reportError(314010020);
    object.reportError(272000006, &argument);
    const std::vector<MessageRecord> records = capture.records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].mCode, 314010020);
    EXPECT_TRUE(records[0].mHasLocation);
    EXPECT_EQ(records[1].mCode, 272000006);
    EXPECT_TRUE(records[1].mHasLocation);
}

TEST(LObjectPredicates, EquivalenceAndPartners)
{
    class Other : public Fixture
    {
    };
    Fixture a, b;
    Fixture differentType(0, 8);
    Other sameIdOtherClass;
    EXPECT_TRUE(a.isEquivalentTo(b));
    EXPECT_FALSE(a.isEquivalentTo(differentType));
    EXPECT_FALSE(a.isEquivalentTo(sameIdOtherClass));

    EXPECT_TRUE(a.canConnectWith(b));
    b.mRefusedPartner = &a;
    EXPECT_FALSE(a.canConnectWith(b)) << "both sides must accept";
    EXPECT_FALSE(b.canConnectWith(a));

    EXPECT_FALSE(a.canEditWith(b)) << "plain objects are not editable";
    managedDocument document;
    PlanMember managed(&document);
    EXPECT_TRUE(managed.canEditWith(a));
    managed.unregister();
}

// ---- child walks ----------------------------------------------------------------------

TEST(LObjectChildren, SymbolWalksVisitEveryChild)
{
    Fixture parent, first, second;
    parent.mChildren = {&first, nullptr, &second};

    EXPECT_FALSE(parent.anyChildSymbolFlag());
    second.ownSymbolFlag = true;
    EXPECT_TRUE(parent.anyChildSymbolFlag());

    parent.setChildSymbolFlag(nullptr);
    EXPECT_EQ(parent.symbolFlagCalls, 1);
    Fixture walker;
    walker.mChildren = {&first, nullptr, &second};
    walker.lobject::setChildSymbolFlag(nullptr);
    EXPECT_EQ(first.symbolFlagCalls, 1);
    EXPECT_EQ(second.symbolFlagCalls, 1);

    std::vector<lobject*> seen;
    parent.applyToChildSymbols([&](lobject& child) { seen.push_back(&child); });
    EXPECT_EQ(seen, (std::vector<lobject*>{&first, &second}));

    Fixture leaf;
    EXPECT_NO_THROW(leaf.collectSymbolData(*reinterpret_cast<SymbolPool*>(&leaf), false));
}

namespace
{
class Drawn : public Fixture
{
public:
    void draw(drawingContext&) override { ++draws; }
    int draws = 0;
};
} // namespace

TEST(LObjectDrawing, PlainDrawingDropsTheLayerCacheFirst)
{
    MainLayerGroup group{nullptr, true};
    windContext ctx(&group, windContext::makeBookkeepingHolder());
    {
        drawingContext::layerSelectCacheScope inScope(&ctx);
        ctx.setLayerSelectCache(new drawingContext::attributeScope(&ctx, 0));
    }
    ASSERT_NE(ctx.getLayerSelectCache(), nullptr);
    Drawn object;
    object.drawPlain(ctx);
    EXPECT_EQ(ctx.getLayerSelectCache(), nullptr);
    EXPECT_EQ(object.draws, 1);
    // A plan view (or none) draws plainly.
    VadreView view;
    object.drawInContext(ctx, &view);
    object.drawInContext(ctx, nullptr);
    EXPECT_EQ(object.draws, 3);
}

// ---- snapping, context plans, moving in views, placing copies ------------------------

namespace
{
// An object of a plan with list sizes.
class OnPlan : public Fixture
{
public:
    basePlan* getBasePlanPtr() const override { return mOwner; }
    double getListWidth() const override { return 12.0; }
    double getListDepth() const override { return 30.0; }
    double getListHeight() const override { return 250.0; }
    bool mThreeDOnly = false;
    bool is3DOnly() const override { return mThreeDOnly; }
    basePlan* mOwner = nullptr;
};
} // namespace

TEST(LObjectExtents, SnapPointsAreTheCentreAndTheCornersOfTheExtent)
{
    Fixture object;
    object.mHasExtent = true;
    object.mExtentMin = Location3(0.0, 0.0, 0.0);
    object.mExtentMax = Location3(4.0, 2.0, 6.0);
    MainLayerGroup group{nullptr, true};
    windContext ctx(&group, windContext::makeBookkeepingHolder());

    SnapPointRecord withCentre;
    object.getExtentSnapPoints(ctx, withCentre, true);
    ASSERT_EQ(withCentre.size(), 9u);
    EXPECT_EQ(withCentre.getPoints()[0].x, 2.0);
    EXPECT_EQ(withCentre.getPoints()[0].y, 1.0);
    EXPECT_EQ(withCentre.getPoints()[0].z, 3.0);
    std::set<std::tuple<double, double, double>> corners;
    for (size_t i = 1; i < withCentre.size(); ++i) {
        const Location3& p = withCentre.getPoints()[i];
        corners.insert({p.x, p.y, p.z});
    }
    for (double x : {0.0, 4.0})
        for (double y : {0.0, 2.0})
            for (double z : {0.0, 6.0})
                EXPECT_EQ(corners.count({x, y, z}), 1u) << x << ' ' << y << ' ' << z;

    SnapPointRecord cornersOnly;
    object.getExtentSnapPoints(ctx, cornersOnly, false);
    EXPECT_EQ(cornersOnly.size(), 8u);
    Fixture empty;
    SnapPointRecord none;
    empty.getExtentSnapPoints(ctx, none, true);
    EXPECT_EQ(none.size(), 0u) << "no extent, no points";
}

TEST(LObjectExtents, DeviceRectIsTheViewExtentRoundedOutward)
{
    Fixture object;
    object.mHasExtent = true;
    object.mExtentMin = Location3(1.2, 2.5, 0.0);
    object.mExtentMax = Location3(4.1, 6.0, 0.0);
    MainLayerGroup group{nullptr, true};
    windContext ctx(&group, windContext::makeBookkeepingHolder());
    const IntRect rect = object.getDeviceRect(ctx, TwoThreeTrans());
    EXPECT_EQ(rect, (IntRect{1, 2, 5, 6})) << rect.left << ' ' << rect.top << ' ' << rect.right << ' ' << rect.bottom;

    Fixture empty;
    EXPECT_EQ(empty.getDeviceRect(ctx, TwoThreeTrans()), IntRect{});
}

TEST(LObjectExtents, DrawMarginNeedsThePlanWideDefaultsOfTheView)
{
    Fixture object;
    MainLayerGroup group{nullptr, true};
    windContext ctx(&group, windContext::makeBookkeepingHolder());
    VadreView view; // no document, so no plan-wide defaults
    qvtest::DiagnosticsCapture capture;
    EXPECT_ANY_THROW(object.getDrawMargin(ctx, view, 0));
}

TEST(LObjectPlans, ContextPlanDecidesMembership)
{
    managedDocument document;
    TestPlan floor(&document);
    TestPlan other(&document);
    VadreView view;
    view.setPlan(&floor);
    MainLayerGroup group{nullptr, true};
    windContext withView(&view, windContext::makeBookkeepingHolder());
    windContext withoutView(&group, windContext::makeBookkeepingHolder());

    OnPlan object;
    object.mOwner = &floor;
    EXPECT_TRUE(object.isInContextPlan(withView));
    EXPECT_FALSE(object.isInContextPlan(withoutView));
    object.mOwner = &other;
    EXPECT_FALSE(object.isInContextPlan(withView));
    // A 3D-only object outside a 3D context still needs the same plan.
    object.mThreeDOnly = true;
    EXPECT_FALSE(object.isInContextPlan(withView));
    object.mOwner = &floor;
    EXPECT_TRUE(object.isInContextPlan(withView));
    floor.unregister();
    other.unregister();
}

TEST(LObjectPlans, PlaceCopyGoesIntoTheContextsPlanAtThePoint)
{
    managedDocument document;
    TestPlan floor(&document);
    VadreView view;
    view.setPlan(&floor);
    windContext ctx(&view, windContext::makeBookkeepingHolder());

    Fixture original;
    original.mPosition = Location(1.0, 1.0);
    std::unique_ptr<lobject> placed(original.placeCopyAt(ctx, Location(4.0, 5.0), false));
    auto* copy = dynamic_cast<Fixture*>(placed.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->moves.size(), 1u);
    EXPECT_EQ(copy->moves[0].x, 3.0);
    EXPECT_EQ(copy->moves[0].y, 4.0);
    ASSERT_EQ(copy->planMoves.size(), 1u);
    EXPECT_EQ(copy->planMoves[0].first, &floor);

    MainLayerGroup group{nullptr, true};
    windContext noPlan(&group, windContext::makeBookkeepingHolder());
    EXPECT_EQ(original.placeCopyAt(noPlan, Location(), false), nullptr) << "no plan to place into";
    floor.unregister();
}

TEST(LObjectMoving, ViewsOfTypeTwoMoveAlongThePlan)
{
    Fixture object;
    VadreView view;
    view.setType(1);
    object.moveByInContext(view, Location3(3.0, 4.0, 5.0));
    view.setType(2);
    object.moveByInContext(view, Location3(3.0, 4.0, 5.0));
    ASSERT_EQ(object.moves.size(), 2u);
    EXPECT_EQ(object.moves[0].z, 5.0);
    EXPECT_NEAR(object.moves[1].x, 3.0, 1e-12);
    EXPECT_NEAR(object.moves[1].y, 4.0, 1e-12);
    EXPECT_EQ(object.moves[1].z, 0.0) << "a plan offset has no height";
}

TEST(LObjectTexts, SizeColumnsCarryTheInchMarkOnlyInImperialPlans)
{
    OnPlan object;
    const bool wasMetric = metricUnits != 0;
    setMetricUnits(false);
    EXPECT_EQ(object.getScheduleColumnTextOfKind(15), "12\"");
    EXPECT_EQ(object.getScheduleColumnTextOfKind(16), "30\"");
    EXPECT_EQ(object.getScheduleColumnTextOfKind(17), "250\"");
    setMetricUnits(true);
    const std::string metricText = object.getScheduleColumnTextOfKind(17);
    EXPECT_EQ(metricText.find('"'), std::string::npos);
    EXPECT_FALSE(metricText.empty());
    setMetricUnits(wasMetric);
}
