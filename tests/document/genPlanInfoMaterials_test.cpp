#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../utility/DiagnosticsCapture.h"
#include "document/genPlanInfo.h"
#include "document/genPlanInfoTables.h"
#include "geometry/Clr2Matl.h"
#include "geometry/DraftUnits.h"
#include "materials/matDesc.h"

namespace
{
bool reported(const qvtest::DiagnosticsCapture& capture, int32_t code)
{
    for (const MessageRecord& r : capture.records()) {
        if (r.mCode == code)
            return true;
    }
    return false;
}

std::shared_ptr<matDesc> material(const std::string& name, uint8_t red)
{
    auto m = std::make_shared<matDesc>();
    m->mName = name;
    m->mColor = rgbColor(red, 10, 20);
    return m;
}

std::vector<std::string> numberedNames(const char* stem, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(stem + std::to_string(i));
    return names;
}

// Puts the process-wide colour-to-material map back after a conversion.
struct ColourMapReset
{
    ~ColourMapReset() { Clr2Matl::instance().reset(); }
};
} // namespace

TEST(GenPlanInfoDefaultMaterials, NewPlanGetsOnlyTheFixedEntries)
{
    DraftUnitsScope units(false);
    genPlanInfo info;
    info.setUpDefaultMaterials(nullptr);
    EXPECT_TRUE(info.defaultMaterialsReady);
    for (int32_t k = 0; k < genPlanInfo::defaultMaterialCount; ++k) {
        int16_t expected = -1;
        if (k == 7 || k == 34 || k == 37)
            expected = 31;
        else if (k == 31)
            expected = 4;
        else if (k == 40 || k == 30)
            expected = 41;
        else if (k == 29)
            expected = 36;
        EXPECT_EQ(info.getDefaultValue(k), expected) << "entry " << k;
    }
    info.clearUnusedDefaults();
    EXPECT_EQ(info.getDefaultValue(29), -1);
    EXPECT_EQ(info.getDefaultValue(30), -1);
    EXPECT_EQ(info.getDefaultValue(33), -1);

    // A second set-up changes nothing once the defaults are ready.
    info.setDefaultValue(7, 5);
    info.setUpDefaultMaterials(nullptr);
    EXPECT_EQ(info.getDefaultValue(7), 5);

    EXPECT_EQ(info.getDefaultValue(43), genPlanInfo::noMaterial);
    EXPECT_EQ(info.getDefaultValue(-1), genPlanInfo::noMaterial);
    info.setDefaultValue(43, 5);
    EXPECT_EQ(info.getDefaultMaterial(31), nullptr);
}

TEST(GenPlanInfoDefaultMaterials, OldestPlanColoursBecomeMaterialsAndDefaults)
{
    DraftUnitsScope units(false);
    ColourMapReset resetMap;
    genPlanInfo info;
    ASSERT_TRUE(info.makeStandardCategories());
    LegacyColourTable colours;
    colours.setColour(21, rgbColor(1, 2, 3));
    colours.setDefaultColourNumber(4, 99); // beyond the table: entry 4 stays unset

    Clr2Matl::instance().reset();
    info.setUpDefaultMaterials(&colours);
    // On an empty table colour material i lands at index i.
    ASSERT_EQ(info.materialCount(), 40);
    EXPECT_TRUE(Clr2Matl::instance().isLoaded());

    const int32_t paint = info.findCategory("Paint/Colors");
    EXPECT_EQ(paint, 12);
    EXPECT_EQ(info.getDefaultMaterial(21)->mCategory, paint);
    EXPECT_FALSE(info.getDefaultMaterial(21)->mColor.rgbDiffers(rgbColor(1, 2, 3)));

    EXPECT_EQ(info.getDefaultValue(0), 0);
    EXPECT_EQ(info.getDefaultValue(1), 1);
    EXPECT_EQ(info.getDefaultValue(2), 21);
    EXPECT_EQ(info.getDefaultValue(3), 2);
    EXPECT_EQ(info.getDefaultValue(4), -1);
    // Copies of the converted entries.
    EXPECT_EQ(info.getDefaultValue(27), 21);
    EXPECT_EQ(info.getDefaultValue(32), 0);
    EXPECT_EQ(info.getDefaultValue(8), 0);
    EXPECT_EQ(info.getDefaultValue(39), 2);
    EXPECT_EQ(info.getDefaultValue(7), 31);

    // Materials take the names of the categories they serve.
    EXPECT_EQ(info.getDefaultMaterial(1)->getName(), "Color 2' Floor");
    EXPECT_EQ(info.getDefaultMaterial(21)->getName(), "Color 22' Ceiling' Electrical");
    // Entry 39 (wall covering) keeps the name of material 2 as entry 3 left it.
    EXPECT_EQ(info.getDefaultMaterial(2)->getName(), "Color 3' Room Moldings");
}

TEST(GenPlanInfoDefaultMaterials, ColourNumbersReadBeforeTheConversionGetTheNewIndices)
{
    DraftUnitsScope units(false);
    ColourMapReset resetMap;
    genPlanInfo info;
    info.addMaterial(material("First", 1), false);
    LegacyColourTable colours;
    int16_t pending = 0;
    Clr2Matl::instance().reset();
    Clr2Matl::instance().mapColor(5, &pending);
    info.setUpDefaultMaterials(&colours);
    EXPECT_EQ(pending, 6);
    // Legacy default colour 0 is colour 0, now material 1.
    EXPECT_EQ(info.getDefaultValue(0), 1);
    EXPECT_EQ(info.getDefaultMaterial(6)->getName().rfind("Color 6", 0), 0u);
}

TEST(GenPlanInfoDefaultMaterials, LegacyColourTableHoldsTheBuiltInColours)
{
    LegacyColourTable table;
    EXPECT_FALSE(table.colour(0).rgbDiffers(rgbColor(255, 249, 218)));
    EXPECT_FALSE(table.colour(39).rgbDiffers(rgbColor(221, 168, 221)));
    EXPECT_FALSE(table.colour(36).rgbDiffers(rgbColor(81, 224, 211)));
    EXPECT_EQ(table.defaultColourNumber(2), 21);
    EXPECT_EQ(table.defaultColourNumber(24), 22);

    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(table.defaultColourNumber(32), table.defaultColourNumber(0));
    EXPECT_FALSE(capture.records().empty());
}

TEST(GenPlanInfoCategories, StandardCategoriesAreMadeOnceAndFoundIgnoringCase)
{
    DraftUnitsScope units(false);
    genPlanInfo info;
    EXPECT_EQ(info.findCategory("Brick"), -1);
    info.makeWallLayerMaterials(numberedNames("m", 65), numberedNames("d", 65), nullptr);
    info.getMaterialEntry(5)->mCategory = 2;

    ASSERT_TRUE(info.makeStandardCategories());
    EXPECT_EQ(info.materialCategories.size(), 23u);
    EXPECT_EQ(info.findCategory("paint/colors"), 12);
    EXPECT_EQ(info.findCategory("FABRIC"), 22);
    EXPECT_EQ(info.findCategory("Block"), 0);
    EXPECT_EQ(info.findCategory(nullptr), -1);
    EXPECT_EQ(info.findCategory("Nothing"), -1);

    // Wall-layer materials without a category are filed.
    EXPECT_EQ(info.getMaterialEntry(0)->mCategory, 7);
    EXPECT_EQ(info.getMaterialEntry(12)->mCategory, 4);
    EXPECT_EQ(info.getMaterialEntry(64)->mCategory, 21);
    EXPECT_EQ(info.getMaterialEntry(5)->mCategory, 2);

    EXPECT_FALSE(info.makeStandardCategories());
    EXPECT_EQ(info.materialCategories.size(), 23u);

    // A new category takes the first free slot.
    delete info.materialCategories[3];
    info.materialCategories[3] = nullptr;
    EXPECT_TRUE(info.addCategory(new matCategory(std::string("Glass Block"))));
    EXPECT_EQ(info.findCategory("glass block"), 3);
    EXPECT_FALSE(info.addCategory(nullptr));
}

TEST(GenPlanInfoCategories, DefaultCategoryNames)
{
    EXPECT_EQ(genPlanInfoTables::defaultCategoryName(0), "Walls (Interior)/Soffits");
    EXPECT_EQ(genPlanInfoTables::defaultCategoryName(42), "Deck Planking");
    EXPECT_EQ(genPlanInfoTables::defaultCategoryName(29), "");
    EXPECT_EQ(genPlanInfoTables::defaultCategoryName(33), "");
    EXPECT_EQ(genPlanInfoTables::defaultCategoryName(43), "");
    EXPECT_EQ(genPlanInfoTables::standardCategoryName(12), "Paint/Colors");
}

struct WallLayerCase
{
    int32_t index;
    bool metric;
    int16_t unitLength;
    int16_t unitWidth;
    int16_t thickness;
    int16_t jointWidth;
    int16_t angle;
};

class GenPlanInfoWallLayerMaterials : public ::testing::TestWithParam<WallLayerCase>
{
};

TEST_P(GenPlanInfoWallLayerMaterials, PatternValuesFollowKindAndOccurrence)
{
    const WallLayerCase c = GetParam();
    DraftUnitsScope units(c.metric);
    genPlanInfo info;
    info.makeWallLayerMaterials(numberedNames("name", 65), numberedNames("code", 65), nullptr);
    ASSERT_EQ(info.materialCount(), 65);
    const std::shared_ptr<matDesc> m = info.getMaterialEntry(c.index);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->getName(), "name" + std::to_string(c.index));
    EXPECT_EQ(m->mDxfCode, "code" + std::to_string(c.index));
    EXPECT_EQ(m->mTableIndex, c.index);
    EXPECT_EQ(m->mType, genPlanInfoTables::wallLayerMaterialKind(c.index));
    EXPECT_EQ(m->mUnitLength, c.unitLength);
    EXPECT_EQ(m->mUnitWidth, c.unitWidth);
    EXPECT_EQ(m->mThickness, c.thickness);
    EXPECT_EQ(m->mJointWidth, c.jointWidth);
    EXPECT_EQ(m->mPatternAngle, c.angle);
    EXPECT_EQ(m->mStripCount, 1);
    EXPECT_FALSE(m->mColor.rgbDiffers(rgbColor(0, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndUnits, GenPlanInfoWallLayerMaterials,
    ::testing::Values(WallLayerCase{0, false, 256, 192, 24, 0, 0}, WallLayerCase{1, false, 384, 288, 24, 0, 0},
                      WallLayerCase{0, true, 450, 338, 38, 0, 0}, WallLayerCase{23, false, 32, 128, 64, 6, 0},
                      WallLayerCase{30, true, 200, 400, 200, 10, 0}, WallLayerCase{17, false, 64, 0, 12, -16, 0},
                      WallLayerCase{40, false, 56, 0, 24, 2, 0}, WallLayerCase{46, false, 384, 0, 24, 2, 90},
                      WallLayerCase{46, true, 960, 0, 35, 3, 90}, WallLayerCase{5, false, 768, 1536, 12, 0, 0},
                      WallLayerCase{31, false, 0, 0, 64, 0, 0}, WallLayerCase{38, true, 200, 200, 6, 12, 0},
                      WallLayerCase{42, false, 224, 128, 0, -112, 0}, WallLayerCase{44, true, 450, 200, 0, -225, 0},
                      WallLayerCase{4, false, 0, 0, 0, 0, 0}));

TEST(GenPlanInfoWallLayerMaterialColours, OlderPlanColoursAreUsed)
{
    DraftUnitsScope units(false);
    genPlanInfo info;
    LegacyColourTable colours;
    info.makeWallLayerMaterials({}, {}, &colours);
    ASSERT_EQ(info.materialCount(), 65);
    // Material 10 uses colour 23, material 64 colour 38.
    EXPECT_FALSE(info.getMaterialEntry(10)->mColor.rgbDiffers(colours.colour(23)));
    EXPECT_FALSE(info.getMaterialEntry(64)->mColor.rgbDiffers(colours.colour(38)));
    EXPECT_EQ(info.getMaterialEntry(64)->getName(), "");
}

TEST(GenPlanInfoMaterialTable, FindAddsCopiesAndRemapMovesIndicesBetweenPlans)
{
    genPlanInfo source;
    genPlanInfo target;
    ASSERT_TRUE(source.addMaterial(material("Oak", 1), false));
    ASSERT_TRUE(source.addMaterial(material("Pine", 2), false));
    ASSERT_TRUE(target.addMaterial(material("Pine", 2), false));
    EXPECT_FALSE(target.addMaterial(nullptr, true));

    int16_t reference = 1; // Pine in source
    target.remapMaterialIndex(reference, source);
    EXPECT_EQ(reference, 0);
    reference = 0; // Oak: not in target yet
    target.remapMaterialIndex(reference, source);
    EXPECT_EQ(reference, 1);
    ASSERT_EQ(target.materialCount(), 2);
    EXPECT_NE(target.getMaterialEntry(1), source.getMaterialEntry(0)); // a copy
    reference = 7;
    target.remapMaterialIndex(reference, source);
    EXPECT_EQ(reference, genPlanInfo::noMaterial);

    EXPECT_FALSE(target.getMaterialEntry(-1));
    EXPECT_FALSE(target.getMaterialEntry(2));
    EXPECT_EQ(target.findMaterialIndex(*material("Oak", 1)), 1);
    EXPECT_EQ(target.materialCount(), 2);
}

TEST(GenPlanInfoMaterialTable, LaterOfTwoEqualMaterialsIsRenamed)
{
    genPlanInfo info;
    info.addMaterial(material("Brick", 1), false);
    info.addMaterial(material("Stone", 2), false);
    info.addMaterial(material("Brick", 1), false);
    qvtest::DiagnosticsCapture capture;
    info.makeMaterialNamesUnique();
    EXPECT_EQ(info.getMaterialEntry(0)->getName(), "Brick");
    EXPECT_EQ(info.getMaterialEntry(1)->getName(), "Stone");
    EXPECT_EQ(info.getMaterialEntry(2)->getName(), "Brick2");
    EXPECT_TRUE(reported(capture, 272032212));
}

TEST(GenPlanInfoMaterialTable, UnknownTypesWithoutPatternBecomeArea)
{
    genPlanInfo info;
    auto odd = material("Odd", 1);
    odd->mType = 19;
    auto withPattern = material("Own", 2);
    withPattern->mType = 19;
    withPattern->mPattern = std::make_unique<pattern>();
    auto known = material("Tile", 3);
    known->mType = matDesc::tile;
    info.addMaterial(odd, false);
    info.addMaterial(withPattern, false);
    info.addMaterial(known, false);
    info.normaliseMaterialTypes();
    EXPECT_EQ(odd->mType, matDesc::area);
    EXPECT_EQ(withPattern->mType, 19);
    EXPECT_EQ(known->mType, matDesc::tile);
}

namespace
{
filePattern namedPattern(const std::string& name)
{
    filePattern p;
    p.name = patternName(name, name + ".pat");
    p.slotValue = 3;
    p.mPattern = std::make_unique<pattern>();
    return p;
}
} // namespace

TEST(GenPlanInfoFilePatterns, IndexOutOfRangeIsReported)
{
    genPlanInfo info;
    filePattern p = namedPattern("Brick");
    EXPECT_EQ(info.addFilePattern(p), 0);
    EXPECT_EQ(p.mPattern, nullptr); // moved into the plan
    EXPECT_NE(info.getFilePattern(0)->getPattern(), nullptr);
    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(info.getFilePattern(info.getFilePatternCount()), nullptr);
    EXPECT_EQ(info.getFilePattern(-1), nullptr);
    EXPECT_TRUE(reported(capture, 314007943));
}

TEST(GenPlanInfoFilePatterns, PatternNumbersMoveBetweenPlans)
{
    genPlanInfo source;
    genPlanInfo target;
    filePattern a = namedPattern("Shake");
    source.addFilePattern(a);
    for (const char* name : {"Brick", "Stone", "Shake"}) {
        filePattern p = namedPattern(name);
        target.addFilePattern(p);
    }

    int16_t reference = 19;
    genPlanInfo::remapPatternNumber(reference, source, target);
    EXPECT_EQ(reference, 19);
    reference = 20;
    genPlanInfo::remapPatternNumber(reference, source, source);
    EXPECT_EQ(reference, 20);
    genPlanInfo::remapPatternNumber(reference, source, target);
    EXPECT_EQ(reference, 22);
    EXPECT_EQ(target.getFilePatternCount(), 3);

    // A pattern the target lacks is copied in.
    genPlanInfo empty;
    reference = 20;
    genPlanInfo::remapPatternNumber(reference, source, empty);
    EXPECT_EQ(reference, 20);
    ASSERT_EQ(empty.getFilePatternCount(), 1);
    EXPECT_TRUE(empty.getFilePattern(0)->equals(*source.getFilePattern(0)));
    EXPECT_NE(source.getFilePattern(0)->getPattern(), nullptr);

    // A number past the source's patterns stays.
    reference = 21;
    genPlanInfo::remapPatternNumber(reference, source, target);
    EXPECT_EQ(reference, 21);
}

TEST(GenPlanInfoMaterialTable, UsedMaterialsTakeDefaultsAndWallTypeLayers)
{
    genPlanInfo info;
    info.defaultMaterials.fill(-1);
    info.setDefaultValue(3, 12);
    WallType type;
    type.wallTypeLayers[0].wloMaterialID = 40;
    type.wallTypeLayers[1].wloMaterialID = 41; // the interior surface: no layer
    info.lineHead = {type};
    std::set<int16_t> used;
    info.collectUsedMaterials(nullptr, used);
    EXPECT_EQ(used.count(12), 1u);
    EXPECT_EQ(used.count(-1), 1u);
    EXPECT_EQ(used.count(40), 1u);
    EXPECT_EQ(used.count(41), 0u);
}
