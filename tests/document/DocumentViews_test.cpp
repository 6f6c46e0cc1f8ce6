// The document's questions about the table of open views and its upkeep of
// them, against a table of ten slots kept by the test.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/NotBuiltName.h"
#include "cad/Line.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "geometry/Segment2D.h"
#include "objectmodel/RelativeReference.h"
#include "Platform/foundation.h"
#include "app/PrefMgr.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "rooms/roomParam.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
struct Slot
{
    bool inUse = false;
    Document* document = nullptr;
    int plan = 0; // 0: no plan
    int type = 1;
    bool window = true;
    bool planWindow = true;
    bool refusesClose = false;
    bool scene = false;
    bool allFloors = false;
    int16_t sceneFloor = 1;
    int16_t planNumber = 1;
    int16_t reference = -1;
    int16_t previous = -1;
    // A real plan the slot shows (planOf answers it when set).
    const void* shownPlan = nullptr;
    // What the document did to the slot.
    int refreshed = 0;
    int reset = 0;
    int invalidated = 0;
    int closeRequests = 0;
    std::vector<int16_t> floorsSet;
    std::vector<int16_t> sceneFloors;
    int marked = 0;
    int floorChangesShown = 0;
    std::vector<std::pair<const lobject*, int32_t>> redraws;
    std::vector<int32_t> commands;
};

class FakeViewTable : public Document::ViewTable
{
public:
    FakeViewTable() { mPrevious = Document::setViewTable(this); }
    ~FakeViewTable() override { Document::setViewTable(mPrevious); }

    Slot& operator[](int i) { return slots[static_cast<size_t>(i)]; }
    Slot& show(int i, Document& document, int type)
    {
        Slot& slot = slots[static_cast<size_t>(i)];
        slot.inUse = true;
        slot.document = &document;
        slot.type = type;
        slot.plan = 1;
        slot.planWindow = type == 1;
        return slot;
    }
    VadreView* token(int i) { return reinterpret_cast<VadreView*>(&tokens[static_cast<size_t>(i)]); }

    VadreView* view(int slot) override { return token(slot); }
    bool isWindowValid(int slot) override { return at(slot).inUse; }
    Document* documentOf(int slot) override { return at(slot).document; }
    const void* planOf(int slot) override
    {
        if (at(slot).shownPlan != nullptr)
            return at(slot).plan ? at(slot).shownPlan : nullptr;
        return at(slot).plan ? &at(slot).plan : nullptr;
    }
    int viewType(int slot) override { return at(slot).type; }
    bool hasWindow(int slot) override { return at(slot).window; }
    bool isPlanWindow(int slot) override { return at(slot).window && at(slot).planWindow; }
    void refreshPlanWindow(int slot) override { ++at(slot).refreshed; }
    void refreshActivePlanWindow() override { ++activeRefreshed; }
    void resetAfterRebuild(int slot, bool clear) override
    {
        ++at(slot).reset;
        lastClear = clear;
    }
    void invalidate(int slot) override { ++at(slot).invalidated; }
    bool requestClose(int slot) override
    {
        ++at(slot).closeRequests;
        if (at(slot).refusesClose)
            return false;
        at(slot).inUse = false;
        return true;
    }
    Edit* currentEdit(int) override { return nullptr; }
    Edit* moveEdit(int) override { return nullptr; }
    int16_t planNumber(int slot) override { return at(slot).planNumber; }
    void setFloor(int slot, int16_t floor) override
    {
        at(slot).floorsSet.push_back(floor);
        if (at(slot).scene)
            at(slot).sceneFloor = floor;
        else
            at(slot).planNumber = floor;
    }
    bool showsScene(int slot) override { return at(slot).scene; }
    bool sceneShowsAllFloors(int slot) override { return at(slot).allFloors; }
    int16_t attachSceneFloors(int slot) override { return at(slot).sceneFloor; }
    int16_t referenceFloor(int slot) override { return at(slot).reference; }
    void detachPlan(int slot) override { at(slot).plan = 0; }
    void attachFloor(int slot, int16_t floor, int16_t reference) override
    {
        at(slot).plan = 1;
        at(slot).planNumber = floor;
        at(slot).reference = reference;
    }
    bool saveOtherViewState(int slot, Document::ViewState& state) override
    {
        state.floor = at(slot).sceneFloor;
        return at(slot).type != 9;
    }
    void rebindOtherView(Document&, const Document::ViewState& state) override { rebound.push_back(state.slot); }
    int16_t previousFloor(int slot) override { return at(slot).previous; }
    void setPreviousFloor(int slot, int16_t floor) override { at(slot).previous = floor; }
    void moveSceneToFloor(int slot, int16_t floor) override { at(slot).sceneFloors.push_back(floor); }
    void markView(int slot) override { ++at(slot).marked; }
    void showFloorChange(int slot) override { ++at(slot).floorChangesShown; }
    void redrawObject(int slot, lobject* object, int32_t mode) override { at(slot).redraws.emplace_back(object, mode); }
    bool is3DView(int slot) override { return at(slot).type == 3; }
    void sendCommand(int slot, int32_t command) override { at(slot).commands.push_back(command); }

    std::array<Slot, kSlotCount> slots{};
    std::array<char, kSlotCount> tokens{};
    int activeRefreshed = 0;
    bool lastClear = false;
    std::vector<int> rebound;

private:
    Slot& at(int slot) { return slots.at(static_cast<size_t>(slot)); }
    ViewTable* mPrevious = nullptr;
};
} // namespace

TEST(DocumentViews, PresenceOfOtherViews)
{
    Document document;
    Document other;
    {
        FakeViewTable table;
        EXPECT_EQ(document.viewPresence(-1), -1);
        table.show(4, other, 1);
        EXPECT_EQ(document.viewPresence(-1), 0);
        table.show(2, document, 1);
        table.show(7, document, 3);
        EXPECT_EQ(document.viewPresence(2), 2);
        EXPECT_EQ(document.viewPresence(7), 3);
        EXPECT_EQ(other.viewPresence(4), 0);
        EXPECT_EQ(other.viewPresence(2), 3);
        EXPECT_EQ(document.findPlanView(), table.token(2));
        EXPECT_EQ(other.findPlanView(), table.token(4));
        table[2].plan = 0;
        EXPECT_EQ(document.findPlanView(), nullptr);
    }
    EXPECT_EQ(Document::getViewTable(), nullptr);
}

TEST(DocumentViews, EachDocumentFindsOnlyItsOwnViewsInSlotOrder)
{
    Document a;
    Document b;
    FakeViewTable table;
    for (int i : {0, 3, 8})
        table.show(i, a, 1);
    for (int i : {1, 2, 9})
        table.show(i, b, 3);
    table[5].document = &a; // not in use
    std::vector<VadreView*> views;
    a.collectOpenViews(views);
    EXPECT_EQ(views, (std::vector<VadreView*>{table.token(0), table.token(3), table.token(8)}));
    b.collectOpenViews(views);
    EXPECT_EQ(views, (std::vector<VadreView*>{table.token(1), table.token(2), table.token(9)}));
    table[3].plan = 2;
    a.collectOpenViewsOfPlan(&table[3].plan, views);
    EXPECT_EQ(views, (std::vector<VadreView*>{table.token(3)}));

    a.invalidateAllViews();
    EXPECT_EQ(table[0].invalidated + table[3].invalidated + table[8].invalidated, 3);
    EXPECT_EQ(table[1].invalidated, 0);
}

TEST(DocumentViews, RefreshingTheOtherViewsSkipsTheEditedOne)
{
    Document document;
    FakeViewTable table;
    table.show(0, document, 1);
    table.show(1, document, 1);
    table.show(2, document, 3); // a 3D window is left alone
    Document other;
    table.show(3, other, 1);
    document.refreshOtherViews(table.token(1));
    EXPECT_EQ(table[0].refreshed, 1);
    EXPECT_EQ(table[1].refreshed, 0);
    EXPECT_EQ(table[2].refreshed, 0);
    EXPECT_EQ(table[3].refreshed, 0);

    document.resetPlanWindows();
    EXPECT_EQ(table[0].reset + table[1].reset, 2);
    EXPECT_EQ(table[2].reset + table[3].reset, 0);

    // A slot without a window is an internal error; the active plan window
    // is refreshed in its place.
    ScopedMessageMode logOnly(modeLogOnly);
    table[0].window = false;
    document.refreshAllViews();
    EXPECT_EQ(table.activeRefreshed, 1);
    EXPECT_EQ(table[1].refreshed, 1);
}

TEST(DocumentViews, ClosingTheLastFloorPlanViewClosesTheOthersFirst)
{
    Document document;
    FakeViewTable table;
    table.show(0, document, 1);
    table.show(1, document, 3);
    table.show(2, document, 1);
    // Another floor-plan view stays open: nothing is closed.
    EXPECT_TRUE(document.closeOtherViews(table.token(0)));
    EXPECT_EQ(table[1].closeRequests, 0);

    table[2].inUse = false;
    table[1].refusesClose = true;
    EXPECT_FALSE(document.closeOtherViews(table.token(0)));
    EXPECT_TRUE(table[1].inUse);
    table[1].refusesClose = false;
    EXPECT_TRUE(document.closeOtherViews(table.token(0)));
    EXPECT_FALSE(table[1].inUse);
    EXPECT_TRUE(table[0].inUse);
}

TEST(DocumentViews, ViewStatesComeBackAfterAReload)
{
    Document document;
    FakeViewTable table;
    Slot& planView = table.show(0, document, 1);
    planView.planNumber = 2;
    planView.reference = 1;
    table.show(1, document, 3);
    table.show(2, document, 9); // a kind the window layer keeps no record of
    std::vector<Document::ViewState> states;
    document.saveViewStates(states);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].view, table.token(0));
    EXPECT_EQ(states[0].floor, 2);
    EXPECT_EQ(states[0].referenceFloor, 1);
    EXPECT_EQ(table[0].plan, 0); // detached while the document is read
    EXPECT_EQ(states[1].slot, 1);
}

TEST(DocumentViews, ViewsFollowTheFloorsThatRemain)
{
    Document document;
    document.setFloorPlan(1, new plan(&document));
    document.setFloorPlan(2, new plan(&document));
    FakeViewTable table;
    Slot& top = table.show(0, document, 1);
    top.planNumber = 3; // a floor that was just removed
    // 3D views show scenes, not floor plans: their plan number is -1.
    Slot& single = table.show(1, document, 3);
    single.scene = true;
    single.sceneFloor = 3;
    single.planNumber = -1;
    Slot& whole = table.show(2, document, 3);
    whole.scene = true;
    whole.allFloors = true;
    whole.sceneFloor = 2;
    whole.planNumber = -1;
    Slot& kept = table.show(3, document, 1);
    kept.planNumber = 2;

    document.updateViewsAfterFloorChange();
    EXPECT_EQ(top.floorsSet, (std::vector<int16_t>{1}));
    EXPECT_TRUE(top.inUse);
    // A camera view of a single floor that is gone closes; one of every
    // floor stays and shows the floors that remain.
    EXPECT_EQ(single.floorsSet, (std::vector<int16_t>{1}));
    EXPECT_FALSE(single.inUse);
    EXPECT_TRUE(whole.inUse);
    EXPECT_EQ(whole.closeRequests, 0);
    EXPECT_TRUE(kept.floorsSet.empty());

    // Without floor 1 every view that shows no floor left closes.
    document.deleteAllFloors();
    document.updateViewsAfterFloorChange();
    EXPECT_FALSE(top.inUse);
    EXPECT_FALSE(kept.inUse);
}

TEST(DocumentViews, FloorPlanViewsAreGivenAFloorThatExistsAfterAReload)
{
    Document document;
    document.setFloorPlan(1, new plan(&document));
    document.setFloorPlan(2, new plan(&document));
    FakeViewTable table;
    Slot& high = table.show(0, document, 1);
    high.planNumber = 4;
    high.reference = 3;
    Slot& foundation = table.show(1, document, 1);
    foundation.planNumber = 0;
    Slot& second = table.show(2, document, 1);
    second.planNumber = 2;
    second.reference = 1;
    table.show(3, document, 3);

    std::vector<Document::ViewState> states;
    document.saveViewStates(states);
    ASSERT_EQ(states.size(), 4u);
    document.rebindViews(states);
    EXPECT_EQ(high.planNumber, 2); // the next lower floor that exists
    EXPECT_EQ(high.reference, -1);
    EXPECT_EQ(foundation.planNumber, 1);
    EXPECT_EQ(second.planNumber, 2);
    EXPECT_EQ(second.reference, 1);
    EXPECT_EQ(table.rebound, (std::vector<int>{3}));
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(table[slot].plan, 1) << slot;
}

TEST(DocumentViews, SteppingAViewBetweenFloors)
{
    Document document;
    for (int16_t i = 1; i <= 3; ++i)
        document.setFloorPlan(i, new plan(&document));
    FakeViewTable table;
    Slot& view = table.show(4, document, 1);
    view.planNumber = 2;

    // Up one floor: the view shows floor 3 and remembers floor 2.
    EXPECT_EQ(document.stepViewFloor(table.token(4), 1), 1);
    EXPECT_EQ(view.floorsSet, (std::vector<int16_t>{3}));
    EXPECT_EQ(view.previous, 2);
    EXPECT_EQ(view.floorChangesShown, 1);
    EXPECT_EQ(view.marked, 0);

    // Up from the top floor: nothing changes.
    EXPECT_EQ(document.stepViewFloor(table.token(4), 1), 0);
    EXPECT_EQ(view.planNumber, 3);
    EXPECT_EQ(view.previous, 2);

    // Step 0 goes back to the previous floor and remembers the one left.
    EXPECT_EQ(document.stepViewFloor(table.token(4), 0), 1);
    EXPECT_EQ(view.planNumber, 2);
    EXPECT_EQ(view.previous, 3);

    // Down two floors: floor 0 does not exist.
    EXPECT_EQ(document.stepViewFloor(table.token(4), -2), 0);
    EXPECT_EQ(view.planNumber, 2);

    // A view that remembers no floor cannot go back.
    Slot& fresh = table.show(5, document, 1);
    fresh.planNumber = 1;
    EXPECT_EQ(document.stepViewFloor(table.token(5), 0), 0);
    EXPECT_TRUE(fresh.floorsSet.empty());
}

TEST(DocumentViews, SettingTheFloorOfAView)
{
    Document document;
    document.setFloorPlan(1, new plan(&document));
    document.setFloorPlan(3, new plan(&document));
    FakeViewTable table;
    Slot& view = table.show(0, document, 3);
    view.planNumber = 1;

    // Out of range: nothing at all.
    document.setViewFloor(7, 1, table.token(0), true);
    document.setViewFloor(-1, 1, table.token(0), true);
    EXPECT_EQ(view.previous, -1);

    // An empty floor: only the previous floor is remembered.
    document.setViewFloor(2, 1, table.token(0), true);
    EXPECT_EQ(view.previous, 1);
    EXPECT_TRUE(view.floorsSet.empty());
    EXPECT_EQ(view.marked, 0);
    EXPECT_EQ(view.floorChangesShown, 0);

    document.setViewFloor(3, 1, table.token(0), true);
    EXPECT_EQ(view.floorsSet, (std::vector<int16_t>{3}));
    EXPECT_EQ(view.sceneFloors, (std::vector<int16_t>{3}));
    EXPECT_EQ(view.marked, 1);
    EXPECT_EQ(view.floorChangesShown, 1);

    // A view the table does not hold is left alone.
    char stranger = 0;
    document.setViewFloor(1, 3, reinterpret_cast<VadreView*>(&stranger), true);
    EXPECT_EQ(view.floorsSet.size(), 1u);
}

TEST(DocumentViews, RemovingAFloorTakesItFromEveryViewThatShowsIt)
{
    Document document;
    Document other;
    auto* floor = new plan(&document);
    document.setFloorPlan(1, floor);
    document.setFloorPlan(2, new plan(&document));
    FakeViewTable table;
    Slot& mine = table.show(0, document, 1);
    mine.shownPlan = floor;
    // A slot of another document that shows the floor loses it too.
    Slot& foreign = table.show(1, other, 1);
    foreign.shownPlan = floor;
    Slot& elsewhere = table.show(2, document, 1);
    elsewhere.shownPlan = document.getFloorPlan(2);

    document.removeFloor(1);
    EXPECT_EQ(document.getFloorPlan(1), nullptr);
    EXPECT_EQ(mine.plan, 0);
    EXPECT_EQ(foreign.plan, 0);
    EXPECT_EQ(elsewhere.plan, 1);
}

TEST(DocumentViews, RedrawingAnObjectReachesThePlanWindowsThatShowItsPlan)
{
    Document document;
    auto* first = new plan(&document);
    auto* second = new plan(&document);
    document.setFloorPlan(1, first);
    document.setFloorPlan(2, second);
    Document other;
    FakeViewTable table;
    table.show(0, document, 1).shownPlan = first;
    table.show(1, document, 1).shownPlan = second;
    table.show(2, other, 1).shownPlan = first;
    Slot& scene = table.show(3, document, 3);
    scene.shownPlan = first;

    document.redrawObject(first, nullptr, 2, true);
    EXPECT_EQ(table[0].redraws, (std::vector<std::pair<const lobject*, int32_t>>{{nullptr, 2}}));
    EXPECT_TRUE(table[1].redraws.empty());
    EXPECT_TRUE(table[2].redraws.empty());
    EXPECT_TRUE(scene.redraws.empty());

    // While redrawing is held a whole-plan redraw becomes a plain one.
    document.holdRedraw();
    document.redrawObject(first, nullptr, 2, false);
    document.releaseRedraw();
    document.redrawObject(first, nullptr, 2, false);
    EXPECT_EQ(table[0].redraws, (std::vector<std::pair<const lobject*, int32_t>>{{nullptr, 2}, {nullptr, -1}, {nullptr, 2}}));
}

namespace
{
// A line tied to another object by a relative reference.
class FollowingLine : public Line
{
public:
    FollowingLine(basePlan* floor, bool moves) : Line(Segment2D(Location(0, 0), Location(10, 0)), floor), mMoves(moves) {}
    bool isAttachedTo(const lobject& object) const override { return target == &object; }
    bool followTarget(lobject&) override
    {
        ++follows;
        return mMoves;
    }
    const lobject* target = nullptr;
    int follows = 0;

private:
    bool mMoves;
};
} // namespace

TEST(DocumentViews, ObjectsTiedToAChangedObjectFollowItOnce)
{
    Document document;
    auto* floor = new plan(&document);
    document.setFloorPlan(1, floor);
    FakeViewTable table;
    Slot& view = table.show(0, document, 1);
    view.shownPlan = floor;

    auto* target = new Line(Segment2D(Location(0, 0), Location(0, 10)), floor);
    auto* moving = new FollowingLine(floor, true);
    auto* still = new FollowingLine(floor, false);
    auto* unrelated = new FollowingLine(floor, true);
    for (Line* line : std::vector<Line*>{target, moving, still, unrelated})
        floor->getCadPtr()->addCADObject(line, -1, false);
    ASSERT_EQ(target->getBasePlanPtr(), floor);
    moving->target = target;
    still->target = target;
    // The unrelated line is listed but no longer refers to the target.
    RelativeReferenceRegistry& references = document.getReferenceMap();
    for (FollowingLine* line : {moving, still, unrelated})
        references.add(target->getID(), line->getID());

    std::set<lobject*> handled;
    document.updateRelativeReferences(handled, *target);
    EXPECT_EQ(moving->follows, 1);
    EXPECT_EQ(still->follows, 1);
    EXPECT_EQ(unrelated->follows, 0);
    // Each follower is redrawn before it follows; the one that moved is
    // redrawn again as a whole; the one that did not makes the views
    // refresh instead.
    size_t movingRedraws = 0;
    size_t stillRedraws = 0;
    for (const auto& [object, mode] : view.redraws) {
        if (object == moving)
            ++movingRedraws;
        if (object == still)
            ++stillRedraws;
    }
    EXPECT_EQ(movingRedraws, 2u);
    EXPECT_EQ(stillRedraws, 1u);
    EXPECT_EQ(view.invalidated, 1);

    // The same change does not pass them twice.
    document.updateRelativeReferences(handled, *target);
    EXPECT_EQ(moving->follows, 1);
    EXPECT_EQ(still->follows, 1);

    // An object on no plan looks nothing up.
    Line loose(Segment2D(Location(0, 0), Location(1, 1)));
    std::set<lobject*> fresh;
    document.updateRelativeReferences(fresh, loose);
    EXPECT_TRUE(fresh.empty());
}

TEST(DocumentViews, RebuildingEvery3DFormInvalidatesTheViewsThatShow3D)
{
    Document document;
    document.setFloorPlan(1, new plan(&document));
    FakeViewTable table;
    table.show(0, document, 1);
    table.show(1, document, 3);
    document.rebuildAll3D();
    EXPECT_EQ(table[0].invalidated, 0);
    EXPECT_EQ(table[1].invalidated, 2);
}

TEST(DocumentFloorsDetails, FloorOneGathersTheDetailsOfTheOtherFloors)
{
    Document document;
    for (int16_t i = 0; i <= 2; ++i)
        document.setFloorPlan(i, new plan(&document));
    auto addDetail = [&](int16_t floor, int32_t kind) {
        auto* detail = new cadDetail(&document);
        detail->setKind(kind);
        document.getFloorPlan(floor)->addCadDetail(detail);
        return detail;
    };
    cadDetail* section = addDetail(0, 2);
    cadDetail* elevation = addDetail(2, 4);
    cadDetail* other = addDetail(2, 5);
    cadDetail* own = addDetail(1, 3);
    document.gatherCadDetailsOnFloor1();
    const std::vector<cadDetail*>& first = document.getFloorPlan(1)->getCadDetails().getPtrVector();
    for (cadDetail* moved : {section, elevation, own})
        EXPECT_NE(std::find(first.begin(), first.end(), moved), first.end());
    EXPECT_EQ(std::find(first.begin(), first.end(), other), first.end());
    EXPECT_EQ(section->getFloorNumber(), 1);
    EXPECT_EQ(elevation->getFloorNumber(), 1);
    EXPECT_EQ(other->getFloorNumber(), 2);
    const std::vector<cadDetail*>& third = document.getFloorPlan(2)->getCadDetails().getPtrVector();
    EXPECT_EQ(std::find(third.begin(), third.end(), elevation), third.end());
}

// ---- inserting and deleting floors, the foundation, the house wizard ----------------------

namespace
{
void addFloorsAt(Document& document, const std::vector<int16_t>& indexes)
{
    for (int16_t index : indexes)
        document.setFloorPlan(index, new plan(&document));
}

std::vector<plan*> floorsOf(const Document& document)
{
    std::vector<plan*> floors;
    for (int16_t i = 0; i < document.getFloorCount(); ++i)
        floors.push_back(document.getFloorPlan(i));
    return floors;
}

using qvtest::stopsAt;

bool codeWasReported(const qvtest::DiagnosticsCapture& capture, int32_t code)
{
    for (const MessageRecord& record : capture.records()) {
        if (record.mCode == code)
            return true;
    }
    return false;
}
} // namespace

TEST(DocumentFloorCommands, InsertingMovesTheFloorsAboveUpBeforeTheRoofsAreAsked)
{
    struct Case
    {
        const char* name;
        std::vector<int16_t> floors;
        int16_t attic; // -1: none
        int32_t mode;
        uint16_t position;
        int16_t expectedNew;
    };
    const Case cases[] = {
        {"next free slot below the attic", {1, 2, 3}, 3, 2, Document::nextFreeFloor, 3},
        {"next free slot on top", {1, 2}, -1, 2, Document::nextFreeFloor, 3},
        {"explicit position in the middle", {1, 2, 3}, -1, 2, 2, 2},
        {"one floor only", {1}, -1, 2, Document::nextFreeFloor, 2},
        // Mode 0 over a missing lower floor makes a blank floor unasked.
        {"asking over a gap", {1}, -1, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document document;
        addFloorsAt(document, c.floors);
        if (c.attic >= 0)
            document.getFloorPlan(c.attic)->setFloorFlags(1);
        const std::vector<plan*> before = floorsOf(document);

        // The roof planes come next, and roofs are not in the program yet.
        EXPECT_NE(stopsAt([&] { document.insertFloor(nullptr, c.mode, false, c.position); }).find("RoofIterator"),
                  std::string::npos);

        plan* made = document.getFloorPlan(c.expectedNew);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(std::find(before.begin(), before.end(), made), before.end()) << "a new floor";
        // Every floor at or above the new index sits one higher, in order.
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i] == nullptr)
                continue;
            const int16_t now = static_cast<int16_t>(i < static_cast<size_t>(c.expectedNew) ? i : i + 1);
            EXPECT_EQ(document.getFloorPlan(now), before[i]) << "old floor " << i;
            EXPECT_EQ(before[i]->getFloorNumber(), now);
        }
        if (c.attic >= 0) {
            EXPECT_TRUE(Document::isAtticFloor(*document.getFloorPlan(static_cast<int16_t>(c.attic + 1))));
            EXPECT_FALSE(Document::isAtticFloor(*made));
        }
    }
}

TEST(DocumentFloorCommands, InsertingAsksHowToMakeAFloorAboveAnother)
{
    Document document;
    addFloorsAt(document, {1, 2});
    const std::vector<plan*> before = floorsOf(document);
    // Mode 0 with floor 1 below asks the New Floor dialog first; nothing
    // moves before the answer.
    EXPECT_NE(stopsAt([&] { document.insertFloor(nullptr, 0, false, 2); }).find("NewFloorDialog"), std::string::npos);
    EXPECT_EQ(floorsOf(document), before);
}

TEST(DocumentFloorCommands, StoreyHeightAddsTheStructureThicknesses)
{
    Document document;
    auto* floor = new plan(&document);
    document.setFloorPlan(1, floor);
    roomParam& params = floor->getRoomParams();
    params.ceilingHeight = 1744;
    params.floorPlatformThickness = roomParam::unsetLength;
    params.ceilingPlatformThickness = roomParam::unsetLength;
    EXPECT_EQ(Document::floorStoreyHeight(*floor), 1744);
    params.floorPlatformThickness = 180;
    params.ceilingPlatformThickness = 148;
    EXPECT_EQ(Document::floorStoreyHeight(*floor), 1744 + 180 + 148);
}

TEST(DocumentFloorCommands, DeletingAMissingFloorOnlyTellsTheUser)
{
    Document document;
    addFloorsAt(document, {1, 2});
    const std::vector<plan*> before = floorsOf(document);
    for (int16_t index : {int16_t{0}, int16_t{3}, int16_t{-1}, int16_t{40}}) {
        qvtest::DiagnosticsCapture capture;
        document.deleteFloor(nullptr, index);
        EXPECT_TRUE(codeWasReported(capture, 272028905)) << "index " << index;
        EXPECT_EQ(floorsOf(document), before);
    }
}

TEST(DocumentFloorCommands, DeletingAnUpperFloorLowersTheRoofsFirst)
{
    Document document;
    addFloorsAt(document, {1, 2, 3});
    const std::vector<plan*> before = floorsOf(document);
    EXPECT_NE(stopsAt([&] { document.deleteFloor(nullptr, 2); }).find("RoofIterator"), std::string::npos);
    // Nothing is removed before the roofs above came down.
    EXPECT_EQ(floorsOf(document), before);
}

TEST(DocumentFloorCommands, DeletingTheFoundationKeepsTheListLengthAndShowsFloorOne)
{
    FakeViewTable table;
    Document document;
    addFloorsAt(document, {0, 1, 2});
    table.show(0, document, 1).planNumber = 0;
    plan* first = document.getFloorPlan(1);
    const int16_t count = document.getFloorCount();

    const std::string stop = stopsAt([&] { document.deleteFloor(table.token(0), 0); });
    EXPECT_EQ(stop.find("RoofIterator"), std::string::npos) << "the foundation moves no roofs";
    EXPECT_EQ(document.getFloorPlan(0), nullptr);
    EXPECT_EQ(document.getFloorCount(), count);
    EXPECT_EQ(document.getFloorPlan(1), first);
    ASSERT_FALSE(table[0].floorsSet.empty());
    EXPECT_EQ(table[0].floorsSet.back(), 1);
}

TEST(DocumentFloorCommands, BuildingTheFoundationChecksWhatIsThere)
{
    {
        // Without plan-wide defaults the assertion stops it.
        Document document;
        addFloorsAt(document, {1});
        qvtest::DiagnosticsCapture capture;
        document.buildFoundation(nullptr);
        EXPECT_EQ(capture.assertions("gInfo != NULL"), 1u);
        EXPECT_EQ(document.getFloorPlan(0), nullptr);
    }
    {
        // A foundation level that exists only gets the notice.
        Document document;
        document.makeDefaultGenInfo();
        addFloorsAt(document, {0, 1});
        plan* foundationLevel = document.getFloorPlan(0);
        EXPECT_NE(stopsAt([&] { document.buildFoundation(nullptr); }).find("showMessageId"), std::string::npos);
        EXPECT_EQ(document.getFloorPlan(0), foundationLevel);
    }
    {
        // The plan-wide defaults get a foundation prototype before the
        // dialog opens on it.
        Document document;
        document.makeDefaultGenInfo();
        addFloorsAt(document, {1});
        stopsAt([&] { document.buildFoundation(nullptr); });
        EXPECT_NE(dynamic_cast<foundation*>(document.getGenInfo()->peekDefaultObject(26)), nullptr);
        EXPECT_EQ(document.getFloorPlan(0), nullptr);
    }
}

TEST(DocumentFloorCommands, HouseWizardRunsOnlyForPlanViewsAndKeepsThePreferences)
{
    FakeViewTable table;
    Document document;
    addFloorsAt(document, {1});
    table.show(0, document, 1);
    table.show(1, document, 3);
    EXPECT_FALSE(document.runHouseWizard(table.token(1)));
    EXPECT_FALSE(document.runHouseWizard(nullptr));

    PrefMgr& prefs = PrefMgr::instance();
    const bool metric = PrefMgr::getBoolPref(6) != 0;
    const std::string planTemplate = prefs.text(125) ? prefs.text(125) : "";
    const std::string metricTemplate = prefs.text(128) ? prefs.text(128) : "";
    PrefMgr::setBoolPref(6, true);
    prefs.setText(125, "before.plan");
    prefs.setText(128, "before-metric.plan");
    EXPECT_NE(stopsAt([&] { document.runHouseWizard(table.token(0)); }).find("houseWizard"), std::string::npos);
    EXPECT_NE(PrefMgr::getBoolPref(6), 0);
    EXPECT_STREQ(prefs.text(125), "before.plan");
    EXPECT_STREQ(prefs.text(128), "before-metric.plan");

    PrefMgr::setBoolPref(6, metric);
    prefs.setText(125, planTemplate);
    prefs.setText(128, metricTemplate);
}

// ---- refreshing views and redrawing the roofs ------------------------------------------------

namespace
{
// A CAD object of a chosen type id (50 is a roof plane).
class TypedCadObject : public CADObject
{
public:
    explicit TypedCadObject(int16_t type) : mType(type) {}
    int16_t which() const override { return mType; }
    int16_t mType;
};
} // namespace

TEST(DocumentViews, RefreshingViewsMarksThisDocumentsViewsUnlessHeld)
{
    Document document;
    Document other;
    document.setFloorPlan(1, new plan(&document));
    FakeViewTable table;
    table.show(0, document, 1);
    table.show(1, document, 3);
    table.show(2, other, 1);

    document.holdRedraw();
    document.refreshViews();
    EXPECT_EQ(table[0].invalidated + table[1].invalidated + table[2].invalidated, 0);
    document.releaseRedraw();

    document.refreshViews();
    EXPECT_EQ(table[0].invalidated, 1);
    EXPECT_EQ(table[1].invalidated, 1);
    EXPECT_EQ(table[2].invalidated, 0);
}

TEST(DocumentViews, RefreshingViewsBringsAStaleModelUpToDateFirst)
{
    Document document;
    document.setGenInfo(new genPlanInfo(nullptr, false));
    FakeViewTable table;
    table.show(0, document, 1);
    // Floors, ceilings and roofs built: nothing to rebuild.
    document.getGenInfo()->rebuildState = 3;
    document.refreshViews();
    EXPECT_EQ(table[0].invalidated, 1);
    // Roofs out of date: the rebuild comes first and the views wait for it.
    document.invalidateRoofs();
    EXPECT_NE(stopsAt([&] { document.refreshViews(); }).find("Document::getRebuildFlags"), std::string::npos);
    EXPECT_EQ(table[0].invalidated, 1);
}

TEST(DocumentViews, RedrawingAllRoofsRedrawsOnlyRoofPlanes)
{
    Document document;
    auto* lower = new plan(&document);
    auto* upper = new plan(&document);
    document.setFloorPlan(1, lower);
    document.setFloorPlan(2, upper);
    FakeViewTable table;
    table.show(0, document, 1).shownPlan = lower;
    table.show(1, document, 1).shownPlan = upper;
    auto* roof = new TypedCadObject(50);
    auto* wallLine = new TypedCadObject(31);
    auto* upperRoof = new TypedCadObject(50);
    lower->getCadPtr()->addCADObject(roof, -1, false);
    lower->getCadPtr()->addCADObject(wallLine, -1, false);
    upper->getCadPtr()->addCADObject(upperRoof, -1, false);

    document.redrawAllRoofs(-1);
    using Redraw = std::pair<const lobject*, int32_t>;
    EXPECT_EQ(table[0].redraws, (std::vector<Redraw>{{roof, -1}}));
    EXPECT_EQ(table[1].redraws, (std::vector<Redraw>{{upperRoof, -1}}));

    // Mode 2 then redraws each floor as a whole.
    table[0].redraws.clear();
    table[1].redraws.clear();
    document.redrawAllRoofs(2);
    EXPECT_EQ(table[0].redraws, (std::vector<Redraw>{{roof, -1}, {nullptr, 2}}));
    EXPECT_EQ(table[1].redraws, (std::vector<Redraw>{{upperRoof, -1}, {nullptr, 2}}));
}
