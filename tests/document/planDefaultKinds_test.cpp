#include <gtest/gtest.h>

#include <array>
#include <list>
#include <memory>
#include <vector>
#include <stdexcept>

#include "document/DefaultObjectRegistry.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/legacyFloorDefaults.h"
#include "document/plan.h"
#include "openings/opening.h"
#include "document/subDocInfo.h"
#include "dimensions/DimensionDefaults.h"
#include "Text/DefaultTextObject.h"
#include <string>
#include "Wall/Wall.h"
#include "error/NotBuilt.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
class Prototype : public lobject
{
public:
    explicit Prototype(int16_t type) : mType(type) {}
    int16_t which() const override { return mType; }
    int16_t mType;
};

size_t reportsOf(const qvtest::DiagnosticsCapture& capture, int32_t code)
{
    size_t count = 0;
    for (const MessageRecord& record : capture.records())
        count += record.mCode == code ? 1 : 0;
    return count;
}
} // namespace

TEST(PlanCoreDefaultKinds, KindCodesOfObjectsWithoutSettings)
{
    struct Case {
        int16_t type;
        int16_t code;
    };
    for (const Case& item : {Case{10, 3}, Case{70, 10}, Case{255, 14}, Case{118, 16}, Case{43, 30}, Case{30, 0},
                             Case{77, 0}}) {
        EXPECT_EQ(plan::getDefaultKind(Prototype(item.type)), item.code) << item.type;
    }
    EXPECT_TRUE(plan::isSameDefaultKind(Prototype(10), Prototype(10)));
    EXPECT_FALSE(plan::isSameDefaultKind(Prototype(10), Prototype(70)));
    EXPECT_FALSE(plan::isSameDefaultKind(Prototype(77), Prototype(77)));
}

TEST(PlanCoreDefaultKinds, LaterPrototypeReplacesTheListedOneInPlace)
{
    qvtest::DiagnosticsCapture capture;
    plan floor(nullptr);
    auto* light = new Prototype(70);
    auto* firstWindow = new Prototype(10);
    auto* secondWindow = new Prototype(10);
    floor.registerObjectKind(firstWindow, false);
    floor.registerObjectKind(light, false);
    EXPECT_EQ(floor.getDefaultObjects(), (std::list<lobject*>{firstWindow, light}));
    EXPECT_EQ(floor.getDiscardArray(), nullptr);

    floor.registerObjectKind(secondWindow, false);
    EXPECT_EQ(floor.getDefaultObjects(), (std::list<lobject*>{secondWindow, light}));
    ASSERT_NE(floor.getDiscardArray(), nullptr);
    EXPECT_EQ(floor.getDiscardArray()->at(0), firstWindow);
    EXPECT_EQ(reportsOf(capture, 314007701), 1u);
    EXPECT_FALSE(floor.isKindRegistered(3));
}

TEST(PlanCoreDefaultKinds, RecordedKindSendsLaterPrototypesToTheDiscardArray)
{
    qvtest::DiagnosticsCapture capture;
    plan floor(nullptr);
    auto* first = new Prototype(255);
    auto* second = new Prototype(255);
    floor.registerObjectKind(first, true);
    EXPECT_TRUE(floor.isKindRegistered(14));
    floor.registerObjectKind(second, true);
    EXPECT_EQ(floor.getDefaultObjects(), (std::list<lobject*>{first}));
    ASSERT_NE(floor.getDiscardArray(), nullptr);
    EXPECT_EQ(floor.getDiscardArray()->at(0), second);
    EXPECT_EQ(reportsOf(capture, 314007701), 0u);
    // Both are deleted with the floor (the sanitizer build checks it).
}

TEST(PlanCoreDefaultKinds, ReplaceInListNeedsTheOldValue)
{
    std::list<int> values = {1, 2, 3, 2};
    replaceInList(values, 2, 9);
    EXPECT_EQ(values, (std::list<int>{1, 9, 3, 2}));
    try {
        replaceInList(values, 5, 9);
        FAIL() << "no exception";
    } catch (const std::domain_error& error) {
        EXPECT_STREQ(error.what(), "Value not found in list.");
    }
}

// ---- prototypes of floor 1 and their hand-over to the plan-wide defaults ------------------------

namespace
{
// A document with numbered floors and plan-wide defaults of its own.
class FloorsDocument : public Document
{
public:
    FloorsDocument() : info(std::make_unique<genPlanInfo>(this)) {}
    plan* getFloorPlan(int16_t number) const override
    {
        for (plan* floor : floors) {
            if (floor->getFloorNumber() == number)
                return floor;
        }
        return nullptr;
    }
    genPlanInfo* getGenInfo() const override { return info.get(); }

    std::vector<plan*> floors;
    std::unique_ptr<genPlanInfo> info;
};

// Counts its deletions, so that each hand-over can be checked to leave one
// owner.
class CountedPrototype : public Prototype
{
public:
    CountedPrototype(int16_t type, int* deletions) : Prototype(type), mDeletions(deletions) {}
    ~CountedPrototype() override { ++*mDeletions; }
    int* mDeletions;
};

// No slot makes its own prototype: the table holds only what the test
// puts there.
struct NoDefaultFactories
{
    std::vector<std::unique_ptr<DefaultObjectRegistry::ScopedFactory>> scopes;
    NoDefaultFactories()
    {
        for (int32_t index = 1; index < DefaultNumDefaults; ++index)
            scopes.push_back(std::make_unique<DefaultObjectRegistry::ScopedFactory>(index, nullptr));
    }
};

struct FloorOne
{
    NoDefaultFactories noFactories;
    FloorsDocument document;
    plan floor{&document};
    FloorOne()
    {
        floor.setFloorNumber(1);
        document.floors.push_back(&floor);
    }
};
} // namespace

TEST(PlanCoreDefaultKinds, FindDefaultObjectLooksAtFloorOneOnly)
{
    FloorOne setup;
    auto* entrance = new door();
    entrance->setSide(1);
    auto* window = new Prototype(10);
    auto* eye = new Prototype(43);
    setup.floor.getDefaultObjects() = {entrance, window, eye};
    EXPECT_EQ(setup.floor.findDefaultObject(1), entrance);
    EXPECT_EQ(setup.floor.findDefaultObject(2), nullptr) << "a door of the other sides";

    plan second(&setup.document);
    second.setFloorNumber(2);
    setup.document.floors.push_back(&second);
    EXPECT_EQ(second.findDefaultObject(30), eye) << "asked on floor 2, answered from floor 1";
    EXPECT_EQ(setup.floor.findDefaultObject(3), window);
    EXPECT_EQ(setup.floor.findDefaultObject(10), nullptr);
    EXPECT_EQ(setup.floor.findDefaultObject(14), nullptr);

    // Codes 17 to 22 are the plan-wide defaults' own.
    auto* held = new Prototype(77);
    setup.document.info->setDefaultObject(18, held);
    EXPECT_EQ(setup.floor.findDefaultObject(18), held);

    setup.floor.setFloorNumber(0);
    EXPECT_EQ(second.findDefaultObject(3), nullptr) << "a document without floor 1";

    qvtest::DiagnosticsCapture capture;
    plan loose(nullptr);
    EXPECT_EQ(loose.findDefaultObject(3), nullptr);
    EXPECT_EQ(capture.assertions("getDocPtr() != NULL"), 1u);
}

TEST(PlanCoreDefaultKinds, MigrationHandsFloorOnePrototypesToThePlanWideDefaults)
{
    int deletions = 0;
    FloorOne setup;
    genPlanInfo& info = *setup.document.info;
    auto* heldDoor = new CountedPrototype(9, &deletions);
    info.setDefaultObject(1, heldDoor);
    auto* oldWindow = new CountedPrototype(10, &deletions);
    info.setDefaultObject(3, oldWindow);

    auto* window = new CountedPrototype(10, &deletions);
    auto* light = new CountedPrototype(70, &deletions);
    auto* marking = new CountedPrototype(255, &deletions);
    auto* eye = new CountedPrototype(43, &deletions);
    auto* unused = new CountedPrototype(77, &deletions);
    setup.floor.getDefaultObjects() = {window, unused, light, marking, eye};

    setup.floor.migrateLegacyDefaults(1500);

    EXPECT_EQ(info.getDefaultObject(3), window);
    EXPECT_EQ(info.getDefaultObject(10), light);
    EXPECT_EQ(info.getDefaultObject(14), marking);
    EXPECT_EQ(info.getDefaultObject(30), eye);
    EXPECT_EQ(info.getDefaultObject(1), heldDoor) << "no door on the floor: the held one stays";
    EXPECT_TRUE(setup.floor.getDefaultObjects().empty());
    EXPECT_EQ(deletions, 2) << "the replaced window and the object no code selected";

    // Running it again finds nothing more and changes nothing.
    setup.floor.migrateLegacyDefaults(1500);
    EXPECT_EQ(info.getDefaultObject(3), window);
    EXPECT_EQ(deletions, 2);
}

TEST(PlanCoreDefaultKinds, MigrationStepsFollowTheFileVersion)
{
    for (int32_t version : {1500, 1484, 1483, 962, 150}) {
        FloorOne setup;
        auto* window = new Prototype(10);
        setup.floor.getDefaultObjects() = {window};
        EXPECT_NO_THROW(setup.floor.migrateLegacyDefaults(version)) << version;
        EXPECT_EQ(setup.document.info->getDefaultObject(3), window) << version;
        EXPECT_TRUE(setup.floor.getDefaultObjects().empty()) << version;
    }

    // Wall prototypes of files before 1310 take today's wall options.
    FloorOne setup;
    auto* plainWall = new Wall();
    auto* foundationWall = new Wall();
    foundationWall->setKindFlags(0x6000u | 0x1u | 0x8u);
    setup.document.info->setDefaultObject(4, plainWall);
    setup.document.info->setDefaultObject(15, foundationWall);
    setup.floor.migrateLegacyDefaults(1500);
    EXPECT_EQ(plainWall->getOptionByte(0), 0);
    EXPECT_EQ(plainWall->getKindFlags(), 0u);
    setup.floor.migrateLegacyDefaults(1309);
    EXPECT_EQ(plainWall->getOptionByte(0), 1);
    EXPECT_EQ(plainWall->getOptionByte(1), 0);
    EXPECT_EQ(plainWall->getKindFlags(), 0x8u);
    EXPECT_EQ(foundationWall->getOptionByte(0), 1);
    EXPECT_EQ(foundationWall->getOptionByte(1), 1);
    EXPECT_EQ(foundationWall->getKindFlags(), 0x6000u | 0x400u);
}

TEST(PlanCoreDefaultKinds, RecordBytesAndKeptRoofParametersGoToThePlanWideDefaults)
{
    int deletions = 0;
    FloorOne setup;
    legacyFloorDefaults& record = setup.floor.getLegacyDefaults();
    record.formatByte = 9;
    record.scaleByte = 44;
    auto* roof = new CountedPrototype(211, &deletions);
    setup.floor.setPendingRoofParms(std::unique_ptr<lobject>(roof));
    setup.floor.migrateLegacyDefaults(1500);
    EXPECT_EQ(setup.document.info->legacyFormatByte, 9);
    EXPECT_EQ(setup.document.info->legacyScaleByte, 44);
    EXPECT_EQ(setup.document.info->roofDefaults, roof);
    EXPECT_EQ(setup.floor.getPendingRoofParms(), nullptr);
    EXPECT_EQ(deletions, 0);

    // Other floors keep theirs.
    plan second(&setup.document);
    second.setFloorNumber(2);
    auto* kept = new CountedPrototype(211, &deletions);
    second.setPendingRoofParms(std::unique_ptr<lobject>(kept));
    second.getLegacyDefaults().formatByte = 3;
    second.migrateLegacyDefaults(1500);
    EXPECT_EQ(second.getPendingRoofParms(), kept);
    EXPECT_EQ(setup.document.info->legacyFormatByte, 9);
}

TEST(PlanCoreDefaultKinds, MigrationMovesTheRecordsDefaultsOnFloorOne)
{
    int deletions = 0;
    FloorOne setup;
    legacyFloorDefaults& record = setup.floor.getLegacyDefaults();
    auto* foundation = new CountedPrototype(120, &deletions);
    auto* cabinets = new CountedPrototype(268, &deletions);
    record.setFoundationDefaults(std::unique_ptr<lobject>(foundation));
    record.setCabinetDefaults(std::unique_ptr<lobject>(cabinets));

    // A file of today's form carries nothing more for the plan-wide
    // defaults.
    EXPECT_NO_THROW(setup.floor.migrateLegacyDefaults(1500));
    EXPECT_EQ(setup.document.info->getDefaultObject(26), foundation);
    EXPECT_EQ(setup.document.info->getDefaultObject(25), cabinets);
    EXPECT_EQ(record.getFoundationDefaults(), nullptr);
    EXPECT_EQ(record.getCabinetDefaults(), nullptr);
    EXPECT_EQ(deletions, 0);
}

TEST(PlanCoreDefaultKinds, DraftingPageAndDimensionValuesOfFloorsBefore963)
{
    struct Case {
        int32_t version;
        bool takesDraftingValues;
        bool takesPageSettings;
    };
    for (const Case& item : {Case{960, true, true}, Case{962, false, true}, Case{963, false, false}}) {
        FloorOne setup;
        genPlanInfo& info = *setup.document.info;
        legacyFloorDefaults& record = setup.floor.getLegacyDefaults();
        record.getSubDocInfo().getDefaultText().setLayerId(42);
        record.dimensionFlag = 3;
        record.dimensionValue = 7;
        record.dimensionColour = rgbColor(1, 2, 3);
        // The style the plan-wide defaults hold apart wins for every file
        // before 1436.
        info.legacyDimensionWeight = 5;
        info.legacyDimensionStyle = 9;
        record.wallProximity = 8.25;
        record.dimensionLength = 61;
        record.legacyId = 1234;
        record.legacyByte3 = 6;
        record.legacyShorts = {4, 5, 0};
        record.legacyFloats = {1.5f, 2.5f, 3.5f, 4.5f};
        record.legacyCount = 11;
        record.lengths = {10, 20, 30, 40, 50, 60, 70};
        record.legacyByte = 14;
        record.legacyShort = 33;
        record.legacyByte2 = 2;
        const double proximityBefore = info.wallProximity;
        const double scrollBefore = info.hotkeyScrollDistance;
        subDocInfo& bundle = info.getSubDocInfo();
        const int32_t layerBefore = bundle.getDefaultText().getLayerId();

        setup.floor.migrateLegacyDefaults(item.version);

        if (item.takesDraftingValues) {
            EXPECT_EQ(info.oldDraftShorts, (std::array<int16_t, 3>{4, 5, 0}));
            EXPECT_EQ(info.oldDraftFloats[3], 4.5f);
            EXPECT_EQ(info.draftValue, 11);
            EXPECT_EQ(info.hotkeyScrollDistance, 10.0);
            EXPECT_EQ(info.draftLengths, (std::array<double, 5>{20.0, 40.0, 50.0, 60.0, 70.0}))
                << "the third length and the doubled unit stay behind";
            EXPECT_EQ(info.draftByte, 7) << "the plan-wide fix-up halves the byte of old files";
            EXPECT_EQ(info.draftCount, 1) << "and keeps the count at 1 or more";
            EXPECT_EQ(info.openingValue, 33);
            EXPECT_EQ(info.openingFlag, 2);
        } else {
            EXPECT_EQ(info.hotkeyScrollDistance, scrollBefore) << item.version;
            EXPECT_NE(info.draftValue, 11) << item.version;
        }
        const DimensionDefaults& defaults = bundle.getDimensionDefaultsInfo();
        EXPECT_EQ(defaults.getStyleByte(), 5) << item.version;
        EXPECT_EQ(defaults.getStyleValue(), 9) << item.version;
        if (item.takesPageSettings) {
            EXPECT_EQ(bundle.getDefaultText().getLayerId(), 42);
            EXPECT_FALSE(defaults.getStyleColor().rgbDiffers(rgbColor(1, 2, 3))) << "the record's colour stays";
            EXPECT_EQ(info.wallProximity, 8.25);
            EXPECT_EQ(info.dimensionLength, 61);
            EXPECT_EQ(info.legacyId, 1234);
            EXPECT_EQ(info.legacyByte, 6);
        } else {
            EXPECT_TRUE(defaults.getStyleColor().rgbDiffers(rgbColor(1, 2, 3))) << item.version;
            EXPECT_EQ(bundle.getDefaultText().getLayerId(), layerBefore) << item.version;
            EXPECT_EQ(info.wallProximity, proximityBefore) << item.version;
            EXPECT_EQ(info.legacyId, 0) << item.version;
        }
    }
}

TEST(PlanCoreDefaultKinds, DimensionStyleHeldApartMovesIntoTheDefaultsBefore1436)
{
    for (int32_t version : {1435, 1436}) {
        FloorOne setup;
        setup.document.info->legacyDimensionWeight = 5;
        setup.document.info->legacyDimensionStyle = 9;
        setup.floor.migrateLegacyDefaults(version);
        const DimensionDefaults& defaults = setup.document.info->getSubDocInfo().getDimensionDefaultsInfo();
        const DimensionDefaults plain;
        EXPECT_EQ(defaults.getStyleByte(), version < 1436 ? 5 : plain.getStyleByte()) << version;
        EXPECT_EQ(defaults.getStyleValue(), version < 1436 ? 9 : plain.getStyleValue()) << version;
    }
}

TEST(PlanCoreDefaultKinds, OtherFloorsOfOldFilesGiveOnlyTheirFoundationDefaults)
{
    struct Case {
        int32_t version;
        bool floorOneGaveOne;
        bool moved;
    };
    for (const Case& item : {Case{150, false, true}, Case{168, false, true}, Case{150, true, false},
                             Case{169, false, false}}) {
        FloorOne setup;
        auto* window = new Prototype(10);
        setup.floor.getDefaultObjects() = {window};
        Prototype* given = nullptr;
        if (item.floorOneGaveOne) {
            given = new Prototype(120);
            setup.document.info->setDefaultObject(26, given);
        }
        plan second(&setup.document);
        second.setFloorNumber(2);
        setup.document.floors.push_back(&second);
        auto* foundation = new Prototype(120);
        second.getLegacyDefaults().setFoundationDefaults(std::unique_ptr<lobject>(foundation));

        second.migrateLegacyDefaults(item.version);
        if (item.moved) {
            EXPECT_EQ(setup.document.info->getDefaultObject(26), foundation) << item.version;
            EXPECT_EQ(second.getLegacyDefaults().getFoundationDefaults(), nullptr) << item.version;
        } else {
            EXPECT_EQ(setup.document.info->getDefaultObject(26), given) << item.version;
            EXPECT_EQ(second.getLegacyDefaults().getFoundationDefaults(), foundation) << item.version;
        }
        EXPECT_EQ(setup.floor.getDefaultObjects().size(), 1u) << "floor 1's prototypes are not touched";
        EXPECT_EQ(setup.document.info->getDefaultObject(3), nullptr);
    }
}

TEST(PlanCoreDefaultKinds, MigrationWithoutPlanWideDefaultsIsReported)
{
    qvtest::DiagnosticsCapture capture;
    FloorOne setup;
    setup.document.info.reset();
    auto* window = new Prototype(10);
    setup.floor.getDefaultObjects() = {window};
    setup.floor.migrateLegacyDefaults(1500);
    EXPECT_EQ(capture.assertions("gInfo != NULL"), 1u);
    EXPECT_EQ(setup.floor.getDefaultObjects().size(), 1u);
}
