// The walk over every object of a document, the sheets of a document and
// the visitor.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/platForm.h"
#include "Wall/Wall.h"
#include "cabinets/cabinet.h"
#include "cad/cadPlan.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/Checks.h"
#include "error/NotBuilt.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/Visitor.h"

namespace
{
class WalkMarker : public lobject
{
};

// A document with floors 1 and 2 whose containers each hold named objects,
// and walk parts that stand in for the parts of the program not in it yet.
class DocumentWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedParts = Document::getObjectWalkParts();
        document.setGenInfo(new genPlanInfo(nullptr, false));
        document.setFloorPlan(1, new plan(&document));
        document.setFloorPlan(2, new plan(&document));
        plan& floor = *document.getFloorPlan(1);

        wall1 = name(new Wall, "wall1");
        wall2 = name(new Wall, "wall2");
        floor.getWalls().add(static_cast<Wall*>(wall1));
        floor.getWalls().add(static_cast<Wall*>(wall2));
        floor.getCabinets().add(static_cast<cabinet*>(name(new cabinet, "cabinet")));
        block = name(new cabinet, "block");
        floor.getCabinets().add(static_cast<cabinet*>(block));
        floor.getWallCorners().add(name(new WalkMarker, "corner"));
        floor.getPlatforms().add(static_cast<platForm*>(name(new platForm, "platform")));
        floor.getLinkedObjects().push_back(name(new WalkMarker, "linked"));
        floor.getOwnedList().push_back(name(new WalkMarker, "owned"));
        floor.getFreeObjects().push_back(static_cast<FreePlanObject*>(name(new FreePlanObject, "free")));
        cadPlan* floorSheet = new cadPlan(&document);
        name(floorSheet, "floorSheet");
        floor.addCadPlan(floorSheet, false);
        floorSheet->getOwnedList().push_back(name(new WalkMarker, "floorSheetObject"));

        cadPlan* sheet = new cadPlan(&document);
        name(sheet, "sheet");
        document.addCadPlan(sheet, true);
        sheet->getOwnedList().push_back(name(new WalkMarker, "sheetObject"));

        document.getGenInfo()->getLights().push_back(name(new WalkMarker, "lightAll"));
        document.getGenInfo()->getLights().push_back(name(new WalkMarker, "light2"));

        door = std::make_unique<WalkMarker>();
        member = std::make_unique<WalkMarker>();
        child = std::make_unique<WalkMarker>();
        room = std::make_unique<WalkMarker>();
        name(door.get(), "door");
        name(member.get(), "member");
        name(child.get(), "child");
        name(room.get(), "room");
        cameraMarker = std::make_unique<WalkMarker>();
        name(cameraMarker.get(), "camera");

        Document::ObjectWalkParts parts;
        parts.wallOpenings = [this](lobject& wall, const Document::ObjectOperation& op) {
            if (&wall == wall1)
                op(*door);
        };
        parts.isArchitecturalBlock = [this](const lobject& unit) { return &unit == block; };
        parts.blockMembers = [this](lobject&, const Document::ObjectOperation& op) { op(*member); };
        parts.childObjects = [this](plan&, bool) { return std::vector<lobject*>{child.get()}; };
        parts.rooms = [this](plan& f, const Document::ObjectOperation& op) {
            if (f.getFloorNumber() == 1)
                op(*room);
        };
        parts.lightFloorNumber = [this](const lobject& light) { return names[&light] == "light2" ? 2 : -1; };
        parts.cameras = [this](plan& f, const Document::ObjectOperation& op) {
            if (f.getFloorNumber() == 1)
                op(*cameraMarker);
        };
        Document::setObjectWalkParts(parts);
    }
    void TearDown() override { Document::setObjectWalkParts(savedParts); }

    lobject* name(lobject* object, const std::string& text)
    {
        names[object] = text;
        return object;
    }

    std::vector<std::string> walk(Document::WalkForm form)
    {
        std::vector<std::string> seen;
        document.forEachObject(
            [&](lobject& object) {
                auto it = names.find(&object);
                if (it != names.end())
                    seen.push_back(it->second);
            },
            form);
        return seen;
    }

    Document::ObjectWalkParts savedParts;
    Document document;
    std::map<const lobject*, std::string> names;
    lobject* wall1 = nullptr;
    lobject* wall2 = nullptr;
    lobject* block = nullptr;
    std::unique_ptr<WalkMarker> door;
    std::unique_ptr<WalkMarker> member;
    std::unique_ptr<WalkMarker> child;
    std::unique_ptr<WalkMarker> room;
    std::unique_ptr<WalkMarker> cameraMarker;
};
}

TEST_F(DocumentWalkTest, FunctionFormOrder)
{
    const std::vector<std::string> expected = {
        // floor 1
        "wall1", "wall2", "door", "cabinet", "block", "member", "child", "corner", "room", "lightAll", "camera", "platform",
        "linked", "owned", "floorSheet", "floorSheetObject", "free",
        // floor 2: only the lights of every floor and of floor 2
        "lightAll", "light2",
        // the document's own sheets, then their contents
        "sheet", "sheetObject"};
    EXPECT_EQ(walk(Document::WalkForm::function), expected);
}

TEST_F(DocumentWalkTest, MemberAndRedrawFormsLeaveOutParts)
{
    const std::vector<std::string> member = {"wall1",  "wall2",    "door",     "cabinet", "block",
                                             "child",  "corner",   "room",     "lightAll", "camera",
                                             "platform", "linked", "owned",    "lightAll", "light2"};
    EXPECT_EQ(walk(Document::WalkForm::member), member);

    std::vector<std::string> redraw = member;
    redraw.erase(std::find(redraw.begin(), redraw.end(), "platform"));
    EXPECT_EQ(walk(Document::WalkForm::redraw), redraw);
}

TEST_F(DocumentWalkTest, MissingPartOfAFloorThatNeedsItIsNotBuilt)
{
    Document::ObjectWalkParts parts = Document::getObjectWalkParts();
    parts.wallOpenings = nullptr;
    Document::setObjectWalkParts(parts);
    EXPECT_THROW(walk(Document::WalkForm::function), NotBuiltError);

    // A floor without walls does not need the part.
    Document other;
    other.setFloorPlan(1, new plan(&other));
    EXPECT_NO_THROW(other.forEachObject([](lobject&) {}));
}

TEST_F(DocumentWalkTest, SheetsOfTheDocumentAndItsFloors)
{
    std::vector<std::string> seen;
    document.forEachCadPlan([&](cadPlan* sheet) { seen.push_back(names[sheet]); });
    EXPECT_EQ(seen, (std::vector<std::string>{"sheet", "floorSheet"}));

    cadPlan* sheet = document.getCadPlans().front();
    EXPECT_EQ(sheet->getCadPlanId(), 1);
    EXPECT_EQ(document.getNextCadPlanId(), 2);
    ASSERT_TRUE(document.findCadPlan(1).has_value());
    EXPECT_EQ(*document.findCadPlan(1), sheet);
    EXPECT_FALSE(document.findCadPlan(7).has_value());

    // Released, the sheet belongs to the caller.
    std::unique_ptr<cadPlan> released(document.releaseCadPlan(sheet));
    EXPECT_EQ(released.get(), sheet);
    EXPECT_TRUE(document.getCadPlans().empty());
    EXPECT_EQ(document.releaseCadPlan(sheet), nullptr);

    EXPECT_THROW(document.addCadPlan(nullptr, true), ArtException);
}

TEST(DocumentSheets, RenumberDuplicateIds)
{
    Document document;
    std::vector<std::unique_ptr<cadPlan>> sheets;
    std::vector<cadPlan*> list;
    for (int32_t id : {3, 1, 3, 5, 1}) {
        sheets.push_back(std::make_unique<cadPlan>(&document));
        sheets.back()->setCadPlanId(id);
        list.push_back(sheets.back().get());
    }
    EXPECT_EQ(Document::renumberDuplicateCadPlanIds(list), 7);
    std::vector<int32_t> ids;
    for (cadPlan* sheet : list)
        ids.push_back(sheet->getCadPlanId());
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 1, 6, 5, 7}));
    EXPECT_EQ(Document::renumberDuplicateCadPlanIds({}), 1);
}

namespace
{
class CountingVisitor : public BaseVisitor, public Visitor<lobject>
{
public:
    void visit(lobject& object) override { seen.push_back(&object); }
    std::vector<const lobject*> seen;
};
}

TEST_F(DocumentWalkTest, VisitorReachesObjectsSheetsAndFloorsOnce)
{
    CountingVisitor visitor;
    document.setFloorPlan(4, new plan(&document));
    document.acceptVisitor(visitor, 0);
    auto count = [&](const lobject* object) { return std::count(visitor.seen.begin(), visitor.seen.end(), object); };
    EXPECT_EQ(count(wall1), 1);
    EXPECT_EQ(count(document.getCadPlans().front()), 1);
    EXPECT_EQ(count(document.getFloorPlan(1)), 1);
    EXPECT_EQ(count(document.getFloorPlan(4)), 1);
    EXPECT_EQ(count(nullptr), 0);
}
