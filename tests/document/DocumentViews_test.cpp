// The document's questions about the table of open views and its upkeep of
// them, against a table of ten slots kept by the test.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"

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
    // What the document did to the slot.
    int refreshed = 0;
    int reset = 0;
    int invalidated = 0;
    int closeRequests = 0;
    std::vector<int16_t> floorsSet;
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
    const void* planOf(int slot) override { return at(slot).plan ? &at(slot).plan : nullptr; }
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
