// Document upkeep outside the views: the materials-list files, the foot and
// top labels, the roof master of older files, restacking floor elevations
// and framing of older files moved up to the floor it stands on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/NotBuiltName.h"
#include "Platform/frameBox.h"
#include "Text/fontObj.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "geometry/Segment2D.h"
#include "rooms/roomParam.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
using qvtest::stopsAt;

// A CAD object of a chosen type id that is no arrow.
class PlainCadObject : public CADObject
{
public:
    int16_t which() const override { return 77; }
};

// A framing member with chosen placement flags, elevation and position.
class TestFrameBox : public frameBox
{
public:
    TestFrameBox(bool lower, bool upper, double elevation) : mLower(lower), mUpper(upper), mElevation(elevation) {}
    bool getLowerSideFlag() const override { return mLower; }
    bool getUpperSideFlag() const override { return mUpper; }
    double getElevation() const override { return mElevation; }
    Location getPosition() const override { return Location(5.0, 5.0); }
    bool mLower;
    bool mUpper;
    double mElevation;
};

bool holds(plan& floor, const CADObject* object)
{
    const SparsePtrArray<CADObject*>& objects = floor.getCadPtr()->getCADList();
    for (int32_t i = 0; i < objects.count(); ++i) {
        if (objects.at(i) == object)
            return true;
    }
    return false;
}
} // namespace

TEST(DocumentUpkeep, MaterialsListFilesAreThoseOfThePlanWideDefaults)
{
    Document document;
    document.setGenInfo(new genPlanInfo(nullptr, false));
    EXPECT_EQ(document.getMaterialsListFiles(), &document.getGenInfo()->getMaterialsListFiles());

    Document bare;
    bare.setGenInfo(nullptr);
    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(bare.getMaterialsListFiles(), nullptr);
    EXPECT_EQ(capture.assertions("genInfo != NULL"), 1u);
}

TEST(DocumentUpkeep, FootAndTopLabelsUseTenDraftingUnitsAndPutTheDefaultLengthBack)
{
    for (bool metric : {false, true}) {
        DraftUnitsScope units(metric);
        Document document;
        document.setGenInfo(new genPlanInfo(nullptr, false));
        auto* floor = new plan(&document);
        document.setFloorPlan(1, floor);
        document.getGenInfo()->defaultLength = 7.25;
        // Objects without arrows carry no label: the step runs through.
        floor->getCadPtr()->addCADObject(new PlainCadObject, -1, false);
        EXPECT_EQ(stopsAt([&] { document.makeFootTopText(); }), "");
        EXPECT_EQ(document.getGenInfo()->defaultLength, 7.25);
        // An arrow asks for the heights under its tip; the plan's default
        // length comes back even though that stops the step.
        floor->getCadPtr()->addCADObject(new Line(Segment2D(Location(0, 0), Location(10, 0)), floor), -1, false);
        EXPECT_EQ(stopsAt([&] { document.makeFootTopText(); }), "Document::refreshArrowLabel");
        EXPECT_EQ(document.getGenInfo()->defaultLength, 7.25) << (metric ? "metric" : "imperial");
    }
}

TEST(DocumentUpkeep, ClearingTheRoofMasterNeedsThePlanWideDefaults)
{
    Document bare;
    bare.setGenInfo(nullptr);
    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(stopsAt([&] { bare.clearRoofMaster(); }), "");
    EXPECT_EQ(capture.assertions("getGenInfo() != NULL"), 1u);

    Document document;
    document.setGenInfo(new genPlanInfo(nullptr, false));
    EXPECT_EQ(stopsAt([&] { document.clearRoofMaster(); }), "roofParms::getDocumentParms");
}

TEST(DocumentUpkeep, RestackingPutsEachFloorOnTheOneBelow)
{
    struct Case
    {
        bool metric;
        int32_t structure; // 12 drafting units in fine units
    };
    for (const Case& c : {Case{false, 192}, Case{true, 300}}) {
        DraftUnitsScope units(c.metric);
        Document document;
        document.setGenInfo(nullptr);
        for (int16_t index : {1, 2, 3, 5})
            document.setFloorPlan(index, new plan(&document));
        const std::vector<int32_t> ceilings = {0, 1500, 1400, 1300, 0, 1200};
        for (int16_t index : {1, 2, 3, 5}) {
            roomParam& heights = document.getFloorPlan(index)->getRoomParams();
            heights.ceilingHeight = ceilings[static_cast<size_t>(index)];
            heights.floorElevation = 999;
        }
        document.restackFloorElevations();
        EXPECT_EQ(document.getFloorPlan(1)->getRoomParams().floorElevation, 0);
        EXPECT_EQ(document.getFloorPlan(2)->getRoomParams().floorElevation, 1500 + c.structure);
        EXPECT_EQ(document.getFloorPlan(3)->getRoomParams().floorElevation, 1500 + 1400 + 2 * c.structure);
        // The stack ends at the missing floor 4.
        EXPECT_EQ(document.getFloorPlan(5)->getRoomParams().floorElevation, 999);
    }
}

TEST(DocumentUpkeep, RestackingAsksTheRoofParametersForTheStructure)
{
    Document document;
    document.setGenInfo(new genPlanInfo(nullptr, false));
    document.setFloorPlan(1, new plan(&document));
    document.setFloorPlan(2, new plan(&document));
    EXPECT_EQ(stopsAt([&] { document.restackFloorElevations(); }), "roofParms::getDocumentParms");
    // Floor 1 alone needs no structure.
    Document single;
    single.setGenInfo(new genPlanInfo(nullptr, false));
    single.setFloorPlan(1, new plan(&single));
    single.getFloorPlan(1)->getRoomParams().floorElevation = 40;
    EXPECT_EQ(stopsAt([&] { single.restackFloorElevations(); }), "");
    EXPECT_EQ(single.getFloorPlan(1)->getRoomParams().floorElevation, 0);
}

TEST(DocumentUpkeep, FramingPlacedOnBothSidesMovesUpToTheFloorAbove)
{
    Document document;
    auto* lower = new plan(&document);
    auto* upper = new plan(&document);
    document.setFloorPlan(2, lower);
    document.setFloorPlan(3, upper);
    auto* both = new TestFrameBox(true, true, 0.0);
    auto* lowerOnly = new TestFrameBox(true, false, 500.0);
    auto* upperOnly = new TestFrameBox(false, true, 500.0);
    auto* other = new PlainCadObject;
    for (CADObject* object : std::vector<CADObject*>{both, lowerOnly, upperOnly, other})
        lower->getCadPtr()->addCADObject(object, -1, false);

    document.moveMisplacedObjectsUp(*lower, *upper);
    EXPECT_TRUE(holds(*upper, both));
    EXPECT_FALSE(holds(*lower, both));
    for (const CADObject* kept : std::vector<const CADObject*>{lowerOnly, upperOnly, other}) {
        EXPECT_TRUE(holds(*lower, kept));
        EXPECT_FALSE(holds(*upper, kept));
    }
}

TEST(DocumentUpkeep, OverAnEmptyFoundationOnlyHighFramingOnARoomMovesUp)
{
    Document document;
    auto* first = new plan(&document);
    auto* second = new plan(&document);
    document.setFloorPlan(1, first);
    document.setFloorPlan(2, second);
    second->getRoomParams().ceilingHeight = 1600; // a limit of 1600 / 16 / 4 = 25 units
    auto* low = new TestFrameBox(true, true, 25.0);
    first->getCadPtr()->addCADObject(low, -1, false);
    // At the limit a member is not above it: no room is looked up.
    EXPECT_EQ(stopsAt([&] { document.moveMisplacedObjectsUp(*first, *second); }), "");
    EXPECT_TRUE(holds(*first, low));
    // Above it, the room of the floor above decides.
    low->mElevation = 25.5;
    EXPECT_EQ(stopsAt([&] { document.moveMisplacedObjectsUp(*first, *second); }), "plan::findRoomAtPoint");
    EXPECT_TRUE(holds(*first, low));
    // With a foundation level there is no limit and no room test.
    document.setFloorPlan(0, new plan(&document));
    low->mElevation = 0.0;
    document.moveMisplacedObjectsUp(*first, *second);
    EXPECT_TRUE(holds(*second, low));
}

TEST(DocumentUpkeep, ReadingAnOlderFileMovesTheFramingUp)
{
    for (int32_t version : {1199, 1200}) {
        Document document;
        document.setGenInfo(new genPlanInfo(nullptr, false));
        document.getGenInfo()->ensureDefaultObjects();
        auto* lower = new plan(&document);
        auto* upper = new plan(&document);
        document.setFloorPlan(2, lower);
        document.setFloorPlan(3, upper);
        auto* member = new TestFrameBox(true, true, 0.0);
        lower->getCadPtr()->addCADObject(member, -1, false);
        try {
            document.afterRead(version, true, nullptr);
        } catch (const NotBuiltError&) {
            // Later steps may stop at parts not built; the move comes first.
        }
        EXPECT_EQ(holds(*upper, member), version < 1200) << version;
    }
}

namespace
{
// An object that carries a font of its own.
class FontUser : public lobject
{
public:
    int16_t which() const override { return 77; }
    bool hasFont() const override { return true; }
    const fontObj* getDefaultFont() const override { return &mFont; }
    void setFont(const fontObj& font) override { mFont = fontObj(font); }
    fontObj mFont{"Gone Sans", false, false, false, false, 1};
};
} // namespace

TEST(DocumentUpkeep, FontCheckOnlyAsksWhenObjectsCarryFonts)
{
    Document document;
    document.setGenInfo(new genPlanInfo(nullptr, false));
    auto* floor = new plan(&document);
    document.setFloorPlan(1, floor);
    floor->getCadPtr()->addCADObject(new PlainCadObject, -1, false);
    // Nothing carries a font: nothing to look up.
    EXPECT_EQ(stopsAt([&] { document.checkFonts(); }), "");
    // A font in use goes to the text code's check of installed fonts.
    floor->getLinkedObjectList().push_back(new FontUser);
    EXPECT_EQ(stopsAt([&] { document.checkFonts(); }), "replaceMissingFonts");
}
