// The document model: a new document, the list of documents, floors and
// their names, change counts and posted undo and redo requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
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
    EXPECT_NE(document.getLayerGroup(), nullptr);
    EXPECT_FALSE(document.testGenInfoFlag(32));
    document.makeDefaultGenInfo();
    document.setGenInfoFlag(37, true);
    EXPECT_TRUE(document.testGenInfoFlag(37));
}
