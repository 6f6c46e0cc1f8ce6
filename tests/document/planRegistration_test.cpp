#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "PlanTestDoubles.h"
#include "Wall/Wall.h"
#include "cabinets/cabinet.h"
#include "cad/CADObject.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/plight.h"
#include "images/BillBoard.h"
#include "openings/opening.h"
#include "rooms/room.h"
#include "site/Road.h"

namespace
{
// A cabinet whose numbering series and floor the test chooses, and which
// counts its connection updates.
class TestCabinet : public cabinet
{
public:
    explicit TestCabinet(int series = -1, int32_t number = -1) : mSeries(series) { setCabinetNumber(number); }
    bool isInFirstNumberingSeries() const override { return mSeries == 0; }
    bool isInSecondNumberingSeries() const override { return mSeries == 1; }
    void updateConnections() override { ++mConnectionUpdates; }
    basePlan* getBasePlanPtr() const override { return mFloor; }

    int mSeries;
    int mConnectionUpdates = 0;
    basePlan* mFloor = nullptr;
};

class TestElectrical : public Electrical
{
public:
    TestElectrical() : Electrical(nullptr) {}
    basePlan* getBasePlanPtr() const override { return mFloor; }
    basePlan* mFloor = nullptr;
};

class TestRoom : public room
{
public:
    explicit TestRoom(int* unlinked) : mUnlinked(unlinked) {}
    void unlinkRoomLines() override { ++*mUnlinked; }
    int* mUnlinked;
};

cadDetail* detailOfKind(int32_t kind)
{
    auto* detail = new cadDetail(nullptr);
    detail->setKind(kind);
    return detail;
}
} // namespace

// ---- default kind codes of objects with settings ---------------------------------------------

TEST(PlanCoreDefaultKindCodes, DoorsBySideCabinetsByKindRoadsByClass)
{
    door narrow, wide, third;
    narrow.setSide(1);
    wide.setSide(2);
    third.setSide(3);
    EXPECT_EQ(plan::getDefaultKind(narrow), 1);
    EXPECT_EQ(plan::getDefaultKind(wide), 2);
    EXPECT_EQ(plan::getDefaultKind(third), 2);
    EXPECT_TRUE(plan::isSameDefaultKind(wide, third));
    EXPECT_FALSE(plan::isSameDefaultKind(narrow, wide));

    struct Case {
        uint8_t kind;
        int16_t code;
    };
    for (const Case& item : {Case{0, 5}, Case{1, 6}, Case{2, 7}, Case{3, 8}, Case{4, 37}, Case{5, 9}, Case{6, 0}}) {
        TestCabinet unit;
        unit.setCabinetKind(item.kind);
        EXPECT_EQ(plan::getDefaultKind(unit), item.code) << int(item.kind);
    }

    TerrainSpace::Road plain, first, second, both;
    first.setRoadFlags(TerrainSpace::Road::firstClassFlag);
    second.setRoadFlags(TerrainSpace::Road::secondClassFlag | 0x100);
    both.setRoadFlags(TerrainSpace::Road::firstClassFlag | TerrainSpace::Road::secondClassFlag);
    EXPECT_EQ(plan::getDefaultKind(plain), 11);
    EXPECT_EQ(plan::getDefaultKind(first), 12);
    EXPECT_EQ(plan::getDefaultKind(second), 13);
    EXPECT_EQ(plan::getDefaultKind(both), 12) << "the first class is tested first";
}

TEST(PlanCoreDefaultKindCodes, WallsByTheirKindBits)
{
    Wall plain, foundation, second, both, byteOnly;
    foundation.setKindFlags(0x2000);
    second.setKindFlags(0x20000);
    second.setKindByte(1);
    both.setKindFlags(0x4000 | 0x20000);
    both.setKindByte(1);
    byteOnly.setKindByte(1);
    EXPECT_EQ(plan::getDefaultKind(plain), 4);
    EXPECT_EQ(plan::getDefaultKind(foundation), 15);
    EXPECT_EQ(plan::getDefaultKind(second), 23);
    EXPECT_EQ(plan::getDefaultKind(both), 15) << "the 0x6000 mask is tested first";
    EXPECT_EQ(plan::getDefaultKind(byteOnly), 4);

    // Floor 1's prototypes: code 23 looks only at the second kind.
    EXPECT_TRUE(plan::matchesDefaultKind(both, 23));
    EXPECT_TRUE(plan::matchesDefaultKind(both, 15));
    EXPECT_FALSE(plan::matchesDefaultKind(both, 4));
    EXPECT_TRUE(plan::matchesDefaultKind(plain, 4));
    EXPECT_FALSE(plan::matchesDefaultKind(plain, 23));

    // Two walls are of one kind only when they agree on both tests.
    EXPECT_TRUE(plan::isSameDefaultKind(plain, byteOnly));
    EXPECT_FALSE(plan::isSameDefaultKind(foundation, both));
    EXPECT_FALSE(plan::isSameDefaultKind(second, both));
}

TEST(PlanCoreDefaultKindCodes, DoorsOfBothSidesAndCabinetsOfKindFourStayBesideEachOther)
{
    plan floor(nullptr);
    auto* narrow = new door();
    narrow->setSide(1);
    auto* wide = new door();
    wide->setSide(3);
    auto* base = new TestCabinet();
    auto* soffit = new TestCabinet();
    soffit->setCabinetKind(cabinet::kindSoffit);
    for (lobject* object : std::vector<lobject*>{narrow, wide, base, soffit})
        floor.registerObjectKind(object, true);
    EXPECT_EQ(floor.getDefaultObjects(), (std::list<lobject*>{narrow, wide, base, soffit}));
    EXPECT_EQ(floor.getDiscardArray(), nullptr);
    EXPECT_TRUE(floor.isKindRegistered(37));
}

// ---- cabinets ------------------------------------------------------------------------------------

TEST(PlanCoreCabinets, CompactingTellsEachCabinetItsNewSlot)
{
    plan floor(nullptr);
    auto* first = new TestCabinet();
    auto* second = new TestCabinet();
    auto* third = new TestCabinet();
    for (cabinet* unit : {first, second, third})
        unit->setIndex(floor.addCabinet(unit));
    floor.getCabinets().remove(first);
    delete first;
    floor.compactCabinets();
    EXPECT_EQ(floor.getCabinets().at(0), second);
    EXPECT_EQ(floor.getCabinets().at(1), third);
    EXPECT_EQ(second->getIndex(), 0);
    EXPECT_EQ(third->getIndex(), 1);
    EXPECT_EQ(floor.addCabinet(nullptr), -1);
}

TEST(PlanCoreCabinets, NumberingFillsTheLowestFreeNumberOfEachSeries)
{
    plan floor(nullptr);
    auto* a0 = new TestCabinet(0, 0);
    auto* aNew1 = new TestCabinet(0);
    auto* a2 = new TestCabinet(0, 2);
    auto* b = new TestCabinet(1);
    auto* none = new TestCabinet(-1);
    auto* aNew2 = new TestCabinet(0);
    for (cabinet* unit : std::vector<cabinet*>{a0, aNew1, a2, b, none, aNew2})
        floor.addCabinet(unit);
    floor.numberCabinets();
    EXPECT_EQ(a0->getCabinetNumber(), 0);
    EXPECT_EQ(aNew1->getCabinetNumber(), 1);
    EXPECT_EQ(a2->getCabinetNumber(), 2);
    EXPECT_EQ(aNew2->getCabinetNumber(), 3);
    EXPECT_EQ(b->getCabinetNumber(), 0) << "the second series counts on its own";
    EXPECT_EQ(none->getCabinetNumber(), -1);

    floor.connectAllCabinets();
    EXPECT_EQ(a0->mConnectionUpdates, 1);
    EXPECT_EQ(none->mConnectionUpdates, 1);
}

TEST(PlanCoreCabinets, ObjectListsFollowTheObjectsFloor)
{
    plan floor(nullptr);
    plan other(nullptr);
    TestCabinet unit;
    TestElectrical outlet;
    unit.mFloor = &floor;
    outlet.mFloor = &floor;
    floor.updateObjectLists(&unit);
    floor.updateObjectLists(&unit);
    floor.updateObjectLists(&outlet);
    EXPECT_EQ(floor.getCabinets().count(), 1);
    EXPECT_EQ(unit.getIndex(), 0);
    EXPECT_EQ(floor.getElectricals(), (std::list<Electrical*>{&outlet}));

    unit.mFloor = &other;
    outlet.mFloor = nullptr;
    floor.updateObjectLists(&unit);
    floor.updateObjectLists(&outlet);
    floor.updateObjectLists(nullptr);
    EXPECT_EQ(floor.getCabinets().count(), 0);
    EXPECT_EQ(unit.getIndex(), -1);
    EXPECT_TRUE(floor.getElectricals().empty());
}

// ---- CAD details, wall corners, rooms -------------------------------------------------------------

TEST(PlanCoreRegistration, CadDetailsTakeTheirSlotAndTheFloorsNumber)
{
    plan floor(nullptr);
    floor.setFloorNumber(2);
    cadDetail* first = detailOfKind(2);
    cadDetail* second = detailOfKind(5);
    EXPECT_EQ(floor.addCadDetail(first), 0);
    EXPECT_EQ(floor.addCadDetail(second), 1);
    EXPECT_EQ(floor.addCadDetail(nullptr), -1);
    EXPECT_EQ(second->getDetailNumber(), 1);
    EXPECT_EQ(first->getFloorNumber(), 2);

    floor.setFloorNumber(4);
    EXPECT_EQ(floor.getFloorNumber(), 4);
    EXPECT_EQ(first->getFloorNumber(), 4);
    EXPECT_EQ(second->getFloorNumber(), 4);

    EXPECT_EQ(floor.removeCadDetail(first), 0);
    EXPECT_EQ(floor.removeCadDetail(first), -1);
    delete first;
}

TEST(PlanCoreRegistration, OnlyDetailsOfKindTwoMoveToAnotherFloor)
{
    plan source(nullptr);
    plan target(nullptr);
    target.setFloorNumber(3);
    cadDetail* kindTwo = detailOfKind(2);
    cadDetail* kindFive = detailOfKind(5);
    cadDetail* alsoTwo = detailOfKind(2);
    source.addCadDetail(kindTwo);
    source.addCadDetail(kindFive);
    source.addCadDetail(alsoTwo);
    target.addCadDetail(detailOfKind(7));

    target.takeCadDetailsFrom(source);
    EXPECT_EQ(source.getCadDetails().at(0), nullptr);
    EXPECT_EQ(source.getCadDetails().at(1), kindFive);
    EXPECT_EQ(source.getCadDetails().at(2), nullptr);
    EXPECT_EQ(target.getCadDetails().at(1), kindTwo);
    EXPECT_EQ(target.getCadDetails().at(2), alsoTwo);
    EXPECT_EQ(kindTwo->getFloorNumber(), 3);
    EXPECT_EQ(alsoTwo->getDetailNumber(), 2);
}

TEST(PlanCoreRegistration, WallCornerHeldOnceAndRoomsFoundInTheRoomArray)
{
    plan floor(nullptr);
    auto* corner = new qvtest::Loose(64);
    auto* other = new qvtest::Loose(64);
    EXPECT_EQ(floor.addWallCorner(corner), 0);
    EXPECT_EQ(floor.addWallCorner(other), 1);
    EXPECT_EQ(floor.addWallCorner(corner), 0);
    EXPECT_EQ(floor.getWallCorners().count(), 2);
    EXPECT_EQ(floor.removeWallCorner(corner), 0);
    EXPECT_EQ(floor.setSecondObjectAt(0, corner), 0);
    EXPECT_EQ(floor.getWallCorners().at(0), corner);

    int unlinked = 0;
    auto* floorRoom = new TestRoom(&unlinked);
    floor.getPlanObjects().add(floorRoom);
    EXPECT_TRUE(floor.hasRoom(floorRoom));
    EXPECT_FALSE(floor.hasRoom(corner));
    EXPECT_FALSE(floor.hasRoom(nullptr));
    floor.clearContents();
    EXPECT_EQ(unlinked, 1) << "a room lets go of its room lines before it is deleted";
    EXPECT_FALSE(floor.hasRoom(floorRoom));
}

// ---- plan-wide lights --------------------------------------------------------------------------------

TEST(PlanCoreRegistration, FlaggedLightsLeaveThePlanWideLightList)
{
    qvtest::DefaultsDocument document;
    plan floor(&document);
    auto* kept = new plight(nullptr);
    auto* removed = new plight(nullptr);
    removed->setLightFlags(plight::removeFlag | plight::prototypeFlag);
    kept->setLightFlags(plight::prototypeFlag);
    int deletions = 0;
    auto* other = new qvtest::CountedObject(&deletions, 70);
    document.info->getLights() = {kept, removed, nullptr, other};
    floor.removeFlaggedLights();
    EXPECT_EQ(document.info->getLights(), (std::vector<lobject*>{kept, nullptr, other}));
    EXPECT_EQ(deletions, 0);
}

// ---- room boxes of the floor's picture ---------------------------------------------------------

namespace
{
class PictureEntry : public CADObject
{
public:
    explicit PictureEntry(int16_t type) : mType(type) {}
    int16_t which() const override { return mType; }
    int16_t mType;
};
} // namespace

TEST(PlanCoreRegistration, RoomBoxesAreFoundInTheFloorsPicture)
{
    plan floor(nullptr);
    EXPECT_FALSE(floor.hasRoomBoxes());
    auto* line = new PictureEntry(1);
    floor.getCadPtr()->addCADObject(line, -1, false);
    EXPECT_FALSE(floor.hasRoomBoxes());
    EXPECT_TRUE(pictureContains(floor.getCadPtr()->getCADList(), line));

    PictureEntry outside(246);
    EXPECT_FALSE(pictureContains(floor.getCadPtr()->getCADList(), &outside));
    EXPECT_FALSE(pictureContains(floor.getCadPtr()->getCADList(), nullptr));
    floor.getCadPtr()->addCADObject(new PictureEntry(246), -1, false);
    EXPECT_TRUE(floor.hasRoomBoxes());
}
