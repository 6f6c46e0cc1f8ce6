#include "document/genPlanInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "error/NotBuilt.h"
#include "layers/LayerGroup.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "support/MessageCounts.h"
#include "support/TestFolders.h"

namespace
{
struct ImperialScope
{
    DraftUnitsScope units{false};
};
} // namespace

// ---- construction -------------------------------------------------------------------------------

struct UnitCase
{
    bool metric;
    bool layout;
    double snap;
    double reference;
};

class GenPlanInfoConstruction : public ::testing::TestWithParam<UnitCase>
{
};

TEST_P(GenPlanInfoConstruction, OptionBitsGridsAndDraftingValuesFollowUnitsAndDocumentKind)
{
    const UnitCase c = GetParam();
    DraftUnitsScope units(c.metric);
    genPlanInfo info(nullptr, c.layout);

    EXPECT_EQ(info.testFlag(32), c.metric);
    EXPECT_EQ(info.testFlag(2), !c.metric);
    EXPECT_EQ(info.isMetric(), c.metric);
    for (int32_t bit : {4, 5, 8, 9, 10, 13, 14, 22, 23, 29, 42, 46, 62, 63, 64, 83})
        EXPECT_TRUE(info.testFlag(bit)) << bit;
    int32_t setCount = 0;
    for (int32_t bit = 0; bit < 128; ++bit)
        setCount += info.testFlag(bit) ? 1 : 0;
    EXPECT_EQ(setCount, 17);

    EXPECT_DOUBLE_EQ(info.snapGrid.spacing, c.snap);
    EXPECT_DOUBLE_EQ(info.referenceGrid.spacing, c.reference);
    EXPECT_EQ(info.snapGrid.red, 206);
    EXPECT_EQ(info.snapGrid.snapping, 1);
    EXPECT_EQ(info.snapGrid.displayed, 0);
    EXPECT_EQ(info.referenceGrid.blue, 255);
    EXPECT_EQ(info.referenceGrid.red, 180);
    EXPECT_EQ(info.referenceGrid.displayed + info.referenceGrid.snapping + info.referenceGrid.thirdFlag, 0);

    EXPECT_EQ(info.openingValue, c.metric ? 50 : 32);
    EXPECT_EQ(info.defaultSixteenths, c.metric ? 125 : 80);
    EXPECT_EQ(info.gridDivisions, c.metric ? 87 : 56);
    const double s = c.metric ? 2.5 : 1.0;
    EXPECT_DOUBLE_EQ(info.defaultLength, 5.5 * s);
    EXPECT_DOUBLE_EQ(genPlanInfoDefaultLength, 5.5 * s);
    EXPECT_DOUBLE_EQ(info.hotkeyScrollDistance, 12 * s);
    EXPECT_DOUBLE_EQ(info.draftLengths[2], 192 * s);
    EXPECT_EQ(info.rebuildState, 2);
    EXPECT_TRUE(info.autoFramingAllowed());
}

INSTANTIATE_TEST_SUITE_P(UnitsAndKinds, GenPlanInfoConstruction,
                         ::testing::Values(UnitCase{false, false, 16.0, 192.0}, UnitCase{true, false, 10.0, 1000.0},
                                           UnitCase{false, true, 1.0, 16.0}, UnitCase{true, true, 1.0, 10.0}));

TEST(GenPlanInfo, OptionBitsStoreByteWiseAndRefuseBitsPastTheSet)
{
    ImperialScope units;
    genPlanInfo info;
    info.setFlag(127, true);
    info.setFlag(8, false);
    EXPECT_TRUE(info.testFlag(127));
    EXPECT_EQ(info.getOptionBits().bytes()[15], 0x80);
    EXPECT_FALSE(info.testFlag(8));
    EXPECT_THROW(info.testFlag(128), std::out_of_range);
    EXPECT_THROW(info.setFlag(-1, true), std::out_of_range);

    genPlanInfoOptionBits other;
    other.setWords({0x1u, 0x0u, 0x80000000u, 0x0u});
    info.setOptionBits(other);
    EXPECT_TRUE(info.testFlag(0));
    EXPECT_TRUE(info.testFlag(95));
    EXPECT_FALSE(info.testFlag(127));
    EXPECT_EQ(info.getOptionBits().words(), other.words());
}

TEST(GenPlanInfo, RebuildStateTakesBitsOneAndTwoFromTheFileAndClearsBitZero)
{
    ImperialScope units;
    genPlanInfo info;
    info.rebuildState = 1 | 0x10;
    info.takeStoredRebuildState(0xFF);
    EXPECT_EQ(info.rebuildState, 0x10 | 6);
    info.invalidateFloorsCeilings();
    info.invalidateRoofs();
    EXPECT_EQ(info.rebuildState, 0x10 | 4);
    EXPECT_FALSE(info.autoFramingAllowed());
}

TEST(GenPlanInfo, WallTypeOfToolsAndDefaultMaterialBounds)
{
    ImperialScope units;
    genPlanInfo info;
    info.setWallTypeForTool(360, 4);
    info.setWallTypeForTool(793, 7);
    info.setWallTypeForTool(999, 9);
    EXPECT_EQ(info.getWallTypeForTool(362), 4);
    EXPECT_EQ(info.getWallTypeForTool(791), 7);
    EXPECT_EQ(info.getWallTypeForTool(999), 0);
    EXPECT_EQ(info.exteriorWallType, 4);
    EXPECT_EQ(info.interiorWallType, 7);
    // Pony and foundation walls keep their type in prototypes not built yet.
    EXPECT_THROW(info.getWallTypeForTool(771), NotBuiltError);
    EXPECT_THROW(info.setWallTypeForTool(20080, 1), NotBuiltError);

    EXPECT_EQ(info.getDefaultValue(0), genPlanInfo::noMaterial);
    info.setDefaultValue(42, 17);
    info.setDefaultValue(43, 18);
    info.setDefaultValue(-1, 18);
    EXPECT_EQ(info.getDefaultValue(42), 17);
    EXPECT_EQ(info.getDefaultValue(43), genPlanInfo::noMaterial);
    EXPECT_EQ(info.getDefaultValue(-1), genPlanInfo::noMaterial);
}

// ---- option normalisation -----------------------------------------------------------------------

TEST(GenPlanInfoOptions, ProductBitEightNormalisesAndMetricUnitChoiceBecomesOneOfFour)
{
    ImperialScope units;
    genPlanInfo info;
    info.writerProduct = 262;
    info.optionBits = genPlanInfoOptionBits{};
    for (int32_t bit : {32, 43, 45, 16, 12, 11, 5, 84})
        info.setFlag(bit, true);
    info.normaliseOptions(1354);

    EXPECT_EQ(metricUnits, 1);
    EXPECT_TRUE(info.testFlag(43));
    EXPECT_FALSE(info.testFlag(42));
    EXPECT_FALSE(info.testFlag(44));
    EXPECT_FALSE(info.testFlag(45));
    EXPECT_FALSE(info.testFlag(16));
    EXPECT_TRUE(info.testFlag(18));
    EXPECT_FALSE(info.testFlag(12));
    EXPECT_FALSE(info.testFlag(5));
    EXPECT_TRUE(info.testFlag(19));
    EXPECT_TRUE(info.testFlag(31));
    EXPECT_TRUE(info.testFlag(81));
    EXPECT_TRUE(info.testFlag(6));
    // Older than 1355 sets 83, older than 1370 clears 84 to 87.
    EXPECT_TRUE(info.testFlag(83));
    EXPECT_FALSE(info.testFlag(84));
}

TEST(GenPlanInfoOptions, WithoutProductBitOnlyUnitsAndVersionStepsApply)
{
    ImperialScope units;
    genPlanInfo info;
    info.writerProduct = 6;
    info.optionBits = genPlanInfoOptionBits{};
    for (int32_t bit : {12, 5, 84})
        info.setFlag(bit, true);
    info.normaliseOptions(1537);
    EXPECT_EQ(metricUnits, 0);
    EXPECT_TRUE(info.testFlag(12));
    EXPECT_TRUE(info.testFlag(5));
    EXPECT_TRUE(info.testFlag(84));
    EXPECT_FALSE(info.testFlag(83));
    EXPECT_FALSE(info.testFlag(42)); // imperial: no metric-unit choice

    // Imperial plans before 821 move bit 0 to bit 16.
    info.writerProduct = 0x100;
    info.setFlag(0, true);
    info.normaliseOptions(820);
    EXPECT_FALSE(info.testFlag(0));
    EXPECT_TRUE(info.testFlag(16));
    EXPECT_TRUE(info.testFlag(18));
}

TEST(GenPlanInfoOptions, MetricWithNoUnitChoiceGetsBit42)
{
    ImperialScope units;
    genPlanInfo info;
    info.writerProduct = 6;
    info.optionBits = genPlanInfoOptionBits{};
    info.setFlag(32, true);
    info.normaliseOptions(1537);
    EXPECT_TRUE(info.testFlag(42));
    EXPECT_FALSE(info.testFlag(43) || info.testFlag(44) || info.testFlag(45));
}

TEST(GenPlanInfo, PartsHeldForThePlanAreBuiltWithIt)
{
    ImperialScope imperial;
    genPlanInfo planInfo(nullptr, false);
    genPlanInfo layoutInfo(nullptr, true);
    // A plan names the standard layer sets of its views; a layout none.
    bool anyNamed = false;
    for (int32_t kind = 1; kind <= 10; ++kind) {
        anyNamed = anyNamed || !planInfo.getViewLayerSets().nameForKind(kind).empty();
        EXPECT_TRUE(layoutInfo.getViewLayerSets().nameForKind(kind).empty()) << kind;
    }
    EXPECT_TRUE(anyNamed);
    // The layer group holds the default set; the line-type table the
    // built-in styles with the centre line among them.
    EXPECT_FALSE(planInfo.getMainLayerGroup().getSetMap().empty());
    const auto styles = static_cast<int16_t>(planInfo.getLineStyleTable().size());
    EXPECT_GE(styles, 3);
    EXPECT_LT(planInfo.getLineStyleTable().addLineStyle(makeCenterLineStyle()), styles);
    EXPECT_TRUE(planInfo.getDesignerInfo().isEmpty());
    EXPECT_TRUE(planInfo.getClientInfo().isEmpty());
}

TEST(GenPlanInfo, FloorRecordsWithOlderDefaultBlocksAreRefusedAsTooOld)
{
    // Every block of the floor records before 963 stops the read with the
    // "too old" message; nothing of the stream is consumed.
    genPlanInfo info;
    for (int32_t block = 1; block <= 6; ++block) {
        memoryBufferIOStream in(946);
        const unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        in.assign(bytes, sizeof bytes);
        const size_t before = MessagingSystem::instance().history().size();
        try {
            info.readLegacyBlock(in, block);
            ADD_FAILURE() << "block " << block << " was read";
        } catch (baseIOStream::exception code) {
            EXPECT_EQ(code, baseIOStream::contentUnreadable) << block;
        }
        EXPECT_EQ(qvtest::reportsSince(before, genPlanInfo::codeLegacyBlockTooOld), 1u) << block;
        EXPECT_EQ(in.tell(), 0) << block;
    }
}

TEST(GenPlanInfo, MissingWallFramingIsMadeByTheFramingConstructorOnce)
{
    // The framing defaults are made by the framing code (not built): the
    // call reaches its constructor and nothing is kept half made.
    genPlanInfo info;
    ASSERT_EQ(info.wallFraming, nullptr);
    try {
        info.ensureWallFraming();
        ADD_FAILURE() << "framing defaults were made without the framing code";
    } catch (const NotBuiltError& error) {
        EXPECT_EQ(error.name(), "wallFrameSpec::wallFrameSpec");
    }
    EXPECT_EQ(info.wallFraming, nullptr);

    // Present framing is kept as it is.
    struct Framing : lobject
    {
        int16_t which() const override { return 227; }
    };
    auto* present = new Framing;
    info.wallFraming = present;
    EXPECT_FALSE(info.ensureWallFraming());
    EXPECT_EQ(info.wallFraming, present);
}
