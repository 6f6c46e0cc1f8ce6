// The document model: a new document, the list of documents, floors and
// their names, change counts and posted undo and redo requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation.h"
#include "Wall/WallType.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "layers/LayerGroup.h"
#include "objectmodel/managedObject.h"
#include "schedule/schedule.h"
#include "layers/LayerSet.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
// Puts a new floor of the document at each index given.
void addFloors(Document& document, const std::vector<int16_t>& indexes)
{
    for (int16_t index : indexes)
        document.setFloorPlan(index, new plan(&document));
}

void setAttic(plan& floor, bool attic)
{
    const int16_t flags = floor.getFloorFlags();
    floor.setFloorFlags(static_cast<int16_t>(attic ? (flags | 1) : (flags & ~1)));
}
}

TEST(DocumentModel, NewDocumentIsEmptyAndHeadsTheList)
{
    Document first;
    Document second;
    EXPECT_EQ(Document::getFirstDocument(), &second);
    EXPECT_EQ(second.getNextDocument(), &first);

    EXPECT_EQ(second.getFloorCount(), 0);
    EXPECT_EQ(second.getGenInfo(), nullptr);
    EXPECT_EQ(second.getFileVersion(), 1537);
    EXPECT_EQ(second.getNextCadPlanId(), 1);
    EXPECT_EQ(second.getUndoDocumentNumber(), -1);
    EXPECT_EQ(second.getModificationCount(), 0);
    EXPECT_EQ(second.getChangeCount(), 0);
    EXPECT_FALSE(second.isLayout());
    EXPECT_FALSE(second.isUndoPosted());
    EXPECT_FALSE(second.isRedoPosted());
    EXPECT_TRUE(second.getAddDefaultLayers());
    EXPECT_EQ(second.getDocumentFlags(), 0u);
    EXPECT_TRUE(second.getCadPlans().empty());
    EXPECT_EQ(second.getPlantGrowthAge(), 0);
}

TEST(DocumentModel, DestroyingUnlinksFromTheList)
{
    auto a = std::make_unique<Document>();
    auto b = std::make_unique<Document>();
    auto c = std::make_unique<Document>();
    const size_t before = Document::documentCount();

    // Middle: predecessor links to successor.
    b.reset();
    EXPECT_EQ(c->getNextDocument(), a.get());
    // Head: successor becomes the head.
    c.reset();
    EXPECT_EQ(Document::getFirstDocument(), a.get());
    EXPECT_EQ(Document::documentCount(), before - 2);
}

TEST(DocumentModel, DestroyingReleasesFloorsAndIdentities)
{
    auto document = std::make_unique<Document>();
    const size_t before = document->getIDManager().collectIDs().size();
    addFloors(*document, {0, 1, 2});
    const size_t withFloors = document->getIDManager().collectIDs().size();
    EXPECT_GE(withFloors, before + 3);
    const simpleID id = document->getFloorPlan(1)->getID();
    document->removeFloor(1);
    EXPECT_EQ(document->getFloorPlan(1), nullptr);
    EXPECT_FALSE(document->getIDManager().exists(id));
    EXPECT_LT(document->getIDManager().collectIDs().size(), withFloors);
    document.reset();  // sanitizer build: no leak, no double delete
}

TEST(DocumentFloors, GetFloorPlanBounds)
{
    Document document;
    addFloors(document, {0, 1, 3});
    EXPECT_EQ(document.getFloorCount(), 4);
    EXPECT_EQ(document.getFloorPlan(-1), nullptr);
    EXPECT_EQ(document.getFloorPlan(4), nullptr);
    EXPECT_EQ(document.getFloorPlan(2), nullptr);
    ASSERT_NE(document.getFloorPlan(3), nullptr);
    EXPECT_EQ(document.getFloorPlan(3)->getFloorNumber(), 3);
    EXPECT_EQ(document.indexOfFloor(document.getFloorPlan(1)), 1);

    // Removing the last entry shrinks the list by one.
    document.removeFloor(3);
    EXPECT_EQ(document.getFloorCount(), 3);
}

TEST(DocumentFloors, RolesFoundationAndAttic)
{
    Document document;
    addFloors(document, {0, 1, 2, 3});
    for (int16_t i = 0; i < 4; ++i)
        document.getFloorPlan(i)->setFloorFlags(i == 0 ? 0 : 3);
    document.setFloorRoles();
    EXPECT_TRUE(Document::isFoundationFloor(*document.getFloorPlan(0)));
    for (int16_t i = 1; i < 4; ++i)
        EXPECT_FALSE(Document::isFoundationFloor(*document.getFloorPlan(i))) << i;
    EXPECT_FALSE(Document::isAtticFloor(*document.getFloorPlan(1)));
    EXPECT_FALSE(Document::isAtticFloor(*document.getFloorPlan(2)));
    EXPECT_TRUE(Document::isAtticFloor(*document.getFloorPlan(3)));

    EXPECT_EQ(document.findAtticFloor(), document.getFloorPlan(3));
    EXPECT_EQ(document.getTopRegularFloor(), document.getFloorPlan(2));
}

TEST(DocumentFloors, MovingAFloor)
{
    Document document;
    addFloors(document, {0, 1, 2, 3});
    plan* third = document.getFloorPlan(3);
    third->setFloorFlags(3); // attic and (wrongly) foundation
    const int32_t before = document.getModificationCount();

    document.moveFloor(nullptr, 2, 2);
    EXPECT_EQ(document.getModificationCount(), before);

    document.moveFloor(nullptr, 3, 4);
    EXPECT_EQ(document.getFloorCount(), 5);
    EXPECT_EQ(document.getFloorPlan(3), nullptr);
    ASSERT_EQ(document.getFloorPlan(4), third);
    EXPECT_EQ(third->getFloorNumber(), 4);
    EXPECT_FALSE(Document::isFoundationFloor(*third));
    EXPECT_TRUE(Document::isAtticFloor(*third));
    EXPECT_EQ(document.getModificationCount(), before + 1);

    // An empty source changes nothing; so does a target that holds a floor,
    // which would otherwise be lost.
    document.moveFloor(nullptr, 3, 1);
    EXPECT_NE(document.getFloorPlan(1), nullptr);
    qvtest::DiagnosticsCapture capture;
    plan* second = document.getFloorPlan(2);
    document.moveFloor(nullptr, 4, 2);
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_EQ(document.getFloorPlan(2), second);
    EXPECT_EQ(document.getFloorPlan(4), third);
    EXPECT_EQ(document.getModificationCount(), before + 1);
}

TEST(DocumentFloors, NewEmptyFloorWithoutANeighbour)
{
    Document document;
    document.newEmptyFloor(2);
    EXPECT_EQ(document.getFloorCount(), 3);
    EXPECT_EQ(document.getFloorPlan(0), nullptr);
    EXPECT_EQ(document.getFloorPlan(1), nullptr);
    ASSERT_NE(document.getFloorPlan(2), nullptr);
    EXPECT_EQ(document.getFloorPlan(2)->getFloorNumber(), 2);
    EXPECT_EQ(document.getFloorPlan(2)->getDocPtr(), &document);
    EXPECT_FALSE(Document::isFoundationFloor(*document.getFloorPlan(2)));

    // Building from the nearest floor without one puts an empty floor in
    // place and deletes the defaults it was given.
    document.deleteAllFloors();
    document.buildFloorFromNearest(nullptr, 3, new foundation());
    EXPECT_EQ(document.getFloorCount(), 4);
    EXPECT_NE(document.getFloorPlan(3), nullptr);
}

TEST(DocumentFloors, RedrawWalkVisitsEveryFloorInOrder)
{
    Document document;
    addFloors(document, {1, 3, 4});
    std::vector<int16_t> visited;
    document.forEachFloorRedraw(-1, [&](plan& floor, const Document::RedrawFunction& redraw) {
        visited.push_back(floor.getFloorNumber());
        EXPECT_TRUE(static_cast<bool>(redraw));
    });
    EXPECT_EQ(visited, (std::vector<int16_t>{1, 3, 4}));
}

TEST(DocumentEdits, ChangeListHoldsEachObjectOnce)
{
    Document document;
    plan a(nullptr);
    plan b(nullptr);
    std::vector<lobject*> changes;
    Document::recordChange(&changes, &a);
    Document::recordChange(&changes, &b);
    Document::recordChange(&changes, &a);
    Document::recordChange(&changes, nullptr);
    Document::recordChange(nullptr, &a);
    EXPECT_EQ(changes, (std::vector<lobject*>{&a, &b}));
    EXPECT_FALSE(document.appliesCurrentSetting());
    document.setAppliesCurrentSetting(true);
    EXPECT_TRUE(document.appliesCurrentSetting());
}

TEST(DocumentFloors, NearestFloor)
{
    Document document;
    addFloors(document, {0, 1, 2});
    EXPECT_EQ(document.findNearestFloor(3), document.getFloorPlan(2));
    EXPECT_EQ(document.findNearestFloor(0), document.getFloorPlan(1));
    document.removeFloor(2);
    document.setFloorPlan(3, new plan(&document));
    EXPECT_EQ(document.findNearestFloor(3), document.getFloorPlan(1));
    document.setFloorPlan(1, nullptr);
    EXPECT_EQ(document.findNearestFloor(1), document.getFloorPlan(0));
    EXPECT_EQ(document.findNearestFloor(9), nullptr);

    Document empty;
    empty.setFloorPlan(2, nullptr);
    EXPECT_EQ(empty.getFloorCount(), 3);
    EXPECT_EQ(empty.findNearestFloor(3), nullptr);
    EXPECT_EQ(empty.getTopRegularFloor(), nullptr);
}

TEST(DocumentFloors, TopRegularFloorStopsAtFirstAttic)
{
    Document document;
    addFloors(document, {0, 1, 2, 4});
    setAttic(*document.getFloorPlan(2), true);
    EXPECT_EQ(document.getTopRegularFloor(), document.getFloorPlan(1));
    setAttic(*document.getFloorPlan(2), false);
    EXPECT_EQ(document.getTopRegularFloor(), document.getFloorPlan(4));
}

TEST(DocumentFloors, FloorNames)
{
    Document document;
    addFloors(document, {0, 1, 2, 3});
    struct Case
    {
        int16_t n;
        const char* name;
    };
    const Case cases[] = {{1, "1st"},   {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {11, "11th"},
                          {12, "12th"}, {13, "13th"},   {21, "21st"},   {22, "22nd"},   {101, "101st"},
                          {111, "111th"}, {112, "112th"}, {123, "123rd"}, {0, "Foundation"}};
    for (const Case& c : cases)
        EXPECT_EQ(document.floorName(c.n, false), c.name) << c.n;

    EXPECT_EQ(document.floorDisplayName(2, true), "2nd Floor");
    EXPECT_EQ(document.floorDisplayName(0, true), "Foundation");
    setAttic(*document.getFloorPlan(3), true);
    EXPECT_EQ(document.floorDisplayName(3, true), "Attic");
    EXPECT_EQ(document.floorDisplayName(3, false), "3rd Floor");
}

TEST(DocumentFloors, ForEachFloorSkipsHolesInOrder)
{
    Document document;
    addFloors(document, {0, 2, 5});
    std::vector<int16_t> seen;
    document.forEachFloor([&](plan& floor) { seen.push_back(floor.getFloorNumber()); });
    EXPECT_EQ(seen, (std::vector<int16_t>{0, 2, 5}));
}

TEST(DocumentChanges, CountsAndSaveReset)
{
    Document document;
    addFloors(document, {1});
    document.getFloorPlan(1)->setExtentCacheValid();
    document.setModificationCount(0);
    document.markModified();
    document.markModified();
    EXPECT_EQ(document.getModificationCount(), 2);
    EXPECT_EQ(document.getChangeCount(), 2);
    // Every floor drops its cached extent.
    EXPECT_FALSE(document.getFloorPlan(1)->isExtentCacheValid());

    document.setModificationCount(0);
    document.markModified();
    EXPECT_EQ(document.getModificationCount(), 1);
    EXPECT_EQ(document.getChangeCount(), 3);
}

TEST(DocumentChanges, NegativeCountIsReported)
{
    qvtest::DiagnosticsCapture capture;
    Document document;
    document.setModificationCount(-1);
    EXPECT_EQ(capture.assertions("count >= 0"), 1u);
}

TEST(DocumentChanges, PostedUndoAndRedo)
{
    qvtest::DiagnosticsCapture capture;
    Document::clearPendingMainFramePosts();
    Document document;
    auto* view = reinterpret_cast<VadreView*>(&document);  // only stored, never used

    document.postRedo(view);
    EXPECT_TRUE(document.isRedoPosted());
    EXPECT_EQ(Document::pendingMainFramePosts(), 1);

    // An undo while a redo waits is reported and both stay set.
    document.postUndo(view);
    EXPECT_EQ(capture.assertions("mRedoPosted == false"), 1u);
    EXPECT_TRUE(document.isUndoPosted());
    EXPECT_TRUE(document.isRedoPosted());
    EXPECT_EQ(document.getPostedUndoView(), view);
    EXPECT_EQ(Document::pendingMainFramePosts(), 2);

    document.clearPostedUndoRedo();
    EXPECT_FALSE(document.isUndoPosted());
    EXPECT_FALSE(document.isRedoPosted());
    EXPECT_EQ(document.getPostedUndoView(), nullptr);

    // With the main frame's hook installed the post goes there.
    int posted = 0;
    Document::setPostToMainFrame([&] { ++posted; });
    document.postUndo(nullptr);
    Document::setPostToMainFrame({});
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(Document::pendingMainFramePosts(), 2);
    document.clearPostedUndoRedo();
    Document::clearPendingMainFramePosts();
}

TEST(DocumentChanges, RebuildFlags)
{
    Document document;
    // Without plan-wide defaults nothing is needed and nothing changes.
    document.invalidateRoofs();
    document.invalidateFloorsCeilings();
    EXPECT_FALSE(document.needsRoofs());
    EXPECT_FALSE(document.needsFloorsCeilings());

    document.makeDefaultGenInfo();
    ASSERT_NE(document.getGenInfo(), nullptr);
    document.markFloorsCeilingsBuilt();
    EXPECT_FALSE(document.needsFloorsCeilings());
    document.invalidateFloorsCeilings();
    EXPECT_TRUE(document.needsFloorsCeilings());

    document.getGenInfo()->rebuildState = 2;
    EXPECT_FALSE(document.needsRoofs());
    document.invalidateRoofs();
    EXPECT_TRUE(document.needsRoofs());

    document.markDecksBuilt();
    EXPECT_FALSE(document.getGenInfo()->autoFramingAllowed());
    document.invalidateDecks();
    EXPECT_TRUE(document.getGenInfo()->autoFramingAllowed());
}

TEST(DocumentSettings, LayerOwnerAndFlags)
{
    Document document;
    EXPECT_EQ(document.getOwnerName(), "Plan View");
    // Without plan-wide defaults the process-wide group answers.
    EXPECT_EQ(document.getLayerGroup(), static_cast<layerGroup*>(&getMainLayerGroup()));
    EXPECT_EQ(document.viewLayerSetName(1), "");
    EXPECT_FALSE(document.testGenInfoFlag(32));
    document.makeDefaultGenInfo();
    // With them, the plan's own group and its view layer-set names.
    EXPECT_EQ(document.getLayerGroup(), static_cast<layerGroup*>(&document.getGenInfo()->getMainLayerGroup()));
    layerSetDefaults& names = document.getGenInfo()->getViewLayerSets();
    names.mNames[layerSetDefaults::indexOfKind(1)] = "Working Set";
    EXPECT_EQ(document.viewLayerSetName(1), "Working Set");
    document.setGenInfoFlag(37, true);
    EXPECT_TRUE(document.testGenInfoFlag(37));
}

TEST(DocumentSettings, WallTypesComeFromThePlanWideDefaults)
{
    Document document;
    {
        qvtest::DiagnosticsCapture capture;
        EXPECT_EQ(&document.getWallType(3), &WallType::defaultWallType());
        EXPECT_EQ(capture.count(), 1u);
    }
    document.makeDefaultGenInfo();
    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(&document.getWallType(0), &document.getGenInfo()->getWallType(0));
    EXPECT_EQ(capture.count(), 0u);
    // A missing picture file loads nothing.
    EXPECT_FALSE(document.loadImage(""));
    EXPECT_FALSE(document.loadImage("/no/such/folder/backdrop.png"));
    EXPECT_EQ(document.getImage(), nullptr);
}

namespace
{
// A schedule the document's identity table holds.
class RegisteredSchedule : public schedule, public managedObject<>
{
public:
    explicit RegisteredSchedule(Document& document, int16_t kind = 1, uint32_t columns = 0)
        : managedObject<>(document), mKind(kind), mColumns(columns)
    {
    }
    int16_t getKindWord() const override { return mKind; }
    uint32_t getColumnFlags() const override { return mColumns; }
    void setColumnFlags(uint32_t flags) override { mColumns = flags; }

private:
    int16_t mKind;
    uint32_t mColumns;
};
}

TEST(DocumentSchedules, CollectingSkipsSchedulesThatAreGone)
{
    Document document;
    auto* first = new RegisteredSchedule(document);
    auto* second = new RegisteredSchedule(document);
    document.registerSchedule(first);
    document.registerSchedule(second);
    EXPECT_EQ(document.getSchedules().size(), 2u);

    std::vector<schedule*> schedules{nullptr};
    document.collectSchedules(schedules);
    EXPECT_EQ(schedules, (std::vector<schedule*>{first, second}));

    // The second leaves the identity table; its entry stays until it is
    // unregistered, but it no longer resolves.
    document.getIDManager().erase(second->getID());
    document.collectSchedules(schedules);
    EXPECT_EQ(schedules, (std::vector<schedule*>{first}));
    EXPECT_EQ(document.getSchedules().size(), 2u);
}

TEST(DocumentSettings, DefaultGenInfoIsCompleteAndReplacesTheOldOne)
{
    Document document;
    document.makeDefaultGenInfo();
    genPlanInfo* first = document.getGenInfo();
    ASSERT_NE(first, nullptr);
    // Wall-layer materials, standard categories, default materials with the
    // unused entries cleared, and at least the first wall type.
    EXPECT_GE(first->materialCount(), 65);
    EXPECT_EQ(first->findCategory("Paint/Colors"), 12);
    EXPECT_TRUE(first->defaultMaterialsReady);
    for (int32_t unused : {29, 30, 33})
        EXPECT_EQ(first->getDefaultValue(unused), -1) << "entry " << unused;
    EXPECT_EQ(first->getDefaultValue(31), 4);
    EXPECT_FALSE(first->lineHead.empty());
    EXPECT_TRUE(first->isValidWallType(0));

    // A second call gives a new, equally complete record.
    first->setDefaultValue(31, 7);
    document.makeDefaultGenInfo();
    ASSERT_NE(document.getGenInfo(), nullptr);
    EXPECT_EQ(document.getGenInfo()->getDefaultValue(31), 4);
    EXPECT_GE(document.getGenInfo()->materialCount(), 65);
    EXPECT_EQ(document.getGenInfo()->findCategory("Fabric"), 22);
}

TEST(DocumentSchedules, OldAllColumnsBitBecomesTheColumnRange)
{
    struct Case
    {
        int16_t kind;
        uint32_t before;
        uint32_t after;
    };
    const Case cases[] = {
        {1, 0x1, 0x3FFFC0},
        {1, 0x80000003, 0x803FFFC2},
        {1, 0x6, 0x6},         // without bit 0 nothing changes
        {2, 0x1, 0x1},         // other kinds keep their columns
        {1, 0x3FFFC1, 0x3FFFC0},
    };
    Document document;
    std::vector<RegisteredSchedule*> tables;
    for (const Case& c : cases) {
        tables.push_back(new RegisteredSchedule(document, c.kind, c.before));
        document.registerSchedule(tables.back());
    }
    document.upgradeScheduleColumns();
    for (size_t i = 0; i < tables.size(); ++i)
        EXPECT_EQ(tables[i]->getColumnFlags(), cases[i].after) << "case " << i;
    // A second run finds nothing left to change.
    document.upgradeScheduleColumns();
    for (size_t i = 0; i < tables.size(); ++i)
        EXPECT_EQ(tables[i]->getColumnFlags(), cases[i].after) << "case " << i;
}

// Room heights move only on floors that exist from the given floor up; the
// rooms themselves are asked of the rooms' part of the program.
TEST(DocumentFloorStacking, RoomHeightsAreAskedOfTheFloorsFromTheGivenOneUp)
{
    Document document;
    document.setGenInfo(new genPlanInfo(&document, false));
    EXPECT_EQ(document.shiftRoomHeights(1, 10, 5), 0); // no floors
    EXPECT_EQ(document.shiftRoomHeights(-1, 10, 5), 0);
    document.setFloorPlan(2, new plan(&document));
    EXPECT_EQ(document.shiftRoomHeights(3, 10, 5), 0); // none from 3 up
    EXPECT_EQ(document.shiftRoomHeights(0, 10, 5), 0); // only the foundation, which is empty
    std::string missing;
    try {
        document.shiftRoomHeights(1, 10, 5);
    } catch (const NotBuiltError& error) {
        missing = error.name();
    }
    EXPECT_EQ(missing, "room::roomsOf");
}
