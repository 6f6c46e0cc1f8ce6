#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../utility/DiagnosticsCapture.h"
#include "document/genPlanInfo.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "materials/matDesc.h"
#include "objectmodel/baseIOStream.h"
#include "support/TestFolders.h"

namespace
{
namespace fs = std::filesystem;

std::string writeFile(const std::string& folder, const std::string& content)
{
    const fs::path path = qvtest::freshFolder(folder) / "walls.dat";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return path.string();
}

WallType named(const std::string& name, double thickness)
{
    WallType type;
    type.setName(name);
    type.wallTypeLayers.back().offset = thickness;
    return type;
}

std::vector<std::string> names(const genPlanInfo& info)
{
    std::vector<std::string> result;
    for (const WallType& type : info.lineHead)
        result.push_back(type.getName());
    return result;
}
} // namespace

TEST(GenPlanInfoWallTypes, MergeReplacesByNormalisedNameOnlyWhenAsked)
{
    for (const bool replace : {false, true}) {
        genPlanInfo info;
        info.lineHead = {named("Wall 0", 4.0), named("  Exterior   Siding  ", 6.0), named("Interior", 4.5)};
        std::vector<WallType> loaded = {named("EXTERIOR SIDING", 8.0), named("Brick Veneer", 10.0),
                                        named("interior", 3.5)};
        loaded[0]._main = 1;
        info.mergeWallTypes(std::move(loaded), replace);

        EXPECT_EQ(names(info), (std::vector<std::string>{"Wall 0", replace ? "EXTERIOR SIDING" : "Exterior Siding",
                                                         replace ? "interior" : "Interior", "Brick Veneer"}))
            << replace;
        EXPECT_EQ(info.lineHead[1].getTotalThickness(), replace ? 8.0 : 6.0);
        EXPECT_EQ(info.lineHead[1]._main, replace ? 1 : 0);
        EXPECT_EQ(info.lineHead[2].getTotalThickness(), replace ? 3.5 : 4.5);
        EXPECT_EQ(info.lineHead[3].getTotalThickness(), 10.0);
    }
}

TEST(GenPlanInfoWallTypes, NumbersNameEntriesByMagnitude)
{
    genPlanInfo info;
    info.lineHead = {named("None", 4.0), named("A", 5.0), named("B", 6.0), named("C", 7.0)};
    EXPECT_EQ(&info.getWallType(-3), &info.getWallType(3));
    EXPECT_EQ(info.getWallType(3).getName(), "C");
    EXPECT_EQ(&info.getWallType(4), &WallType::defaultWallType());
    EXPECT_EQ(&info.getWallType(INT32_MIN), &WallType::defaultWallType());
    EXPECT_TRUE(info.isValidWallType(-3));
    EXPECT_FALSE(info.isValidWallType(4));
}

TEST(GenPlanInfoWallTypes, LoadingATextFileBuildsLinesFromLayerThicknesses)
{
    DraftUnitsScope units(false);
    const std::string path = writeFile("gpi_walltypes",
                                       "Wall Lines\n"
                                       "Siding Wall  2  1\n"
                                       "  16  3  65535  2  255  7  4\n"
                                       "  112  70  0  0  1  0  255\n");
    genPlanInfo info;
    info.addMaterial(std::make_shared<matDesc>(), false);
    info.lineHead = {named("Default", 4.0)};
    info.loadWallTypes(path, false);
    ASSERT_EQ(info.lineHead.size(), 2u);
    const WallType& type = info.lineHead[1];
    EXPECT_EQ(type.getName(), "Siding Wall");
    ASSERT_EQ(type.getLineCount(), 3u);
    EXPECT_EQ(type.getLine(0).offset, 0.0);
    EXPECT_EQ(type.getLine(1).offset, 0.5);
    EXPECT_EQ(type.getLine(2).offset, 4.0);
    // Material 3 is not below the plan's one material; 70 neither.
    EXPECT_EQ(type.getLine(0).wloMaterialID, 0);
    EXPECT_EQ(type.getLine(0).fill.fillStyle, 7);
    EXPECT_EQ(type.getLine(2).wloMaterialID, 0x8000);
    EXPECT_EQ(type._main, 1);

    // A bad file leaves the list as it was.
    const std::string bad = writeFile("gpi_walltypes_bad", "Wall Lines\nBroken  1  0\n  16  3  1\n");
    qvtest::DiagnosticsCapture capture;
    info.loadWallTypes(bad, true);
    EXPECT_EQ(info.lineHead.size(), 2u);
}

TEST(GenPlanInfoWallTypes, EnsureLoadsTheDefaultFileByVersionAndGuaranteesEntryZero)
{
    DraftUnitsScope units(false);
    genPlanInfo info;
    info.lineHead = {named("Only", 4.0)};
    info.ensureWallTypes(1537);
    EXPECT_EQ(info.lineHead.size(), 1u); // not short for current files
    info.ensureWallTypes(-1);
    EXPECT_EQ(info.lineHead.size(), 1u);

    // An old file version with too few types: the default file is merged
    // when there is one (the test run has no data folder of the program,
    // so the list may stay as it is) and entry 0 is kept.
    info.ensureWallTypes(900);
    EXPECT_EQ(info.lineHead.front().getName(), "Only");

    genPlanInfo empty;
    empty.lineHead.clear();
    empty.ensureWallTypes(1537);
    ASSERT_FALSE(empty.lineHead.empty());
}

TEST(GenPlanInfoWallTypes, EntryZeroOfOlderFilesTakesLayerLookAndDropsNonFramingMainMaterial)
{
    genPlanInfo info;
    auto framing = std::make_shared<matDesc>();
    framing->mType = matDesc::framing;
    auto brick = std::make_shared<matDesc>();
    brick->mType = matDesc::brick;
    info.addMaterial(framing, false);
    info.addMaterial(brick, false);

    WallType type;
    type.wallTypeLayers[0].wloMaterialID = 1;
    type.wallTypeLayers[0].lineWeight = 3;
    type.upgrade(1104, info);
    EXPECT_EQ(type.wallTypeLayers[0].lineWeight, -1);
    EXPECT_EQ(type.wallTypeLayers[1].lineStyle, -1);
    EXPECT_TRUE(type.wallTypeLayers[1].lineColour.useDefault);
    EXPECT_EQ(type.wallTypeLayers[0].wloMaterialID, 0x8000);

    WallType kept;
    kept.wallTypeLayers[0].wloMaterialID = 0;
    kept.wallTypeLayers[0].lineWeight = 3;
    kept.upgrade(1471, info);
    EXPECT_EQ(kept.wallTypeLayers[0].wloMaterialID, 0);
    EXPECT_EQ(kept.wallTypeLayers[0].lineWeight, 3);
    kept.upgrade(-1, info);
    EXPECT_EQ(kept.wallTypeLayers[0].lineWeight, 3);
}

TEST(GenPlanInfoWallTypes, LinesAndMainIndexStayInBounds)
{
    WallType type;
    EXPECT_EQ(type.getName(), " Adjustable Thickness Wall");
    EXPECT_EQ(type.getLineCount(), 2u);
    qvtest::DiagnosticsCapture capture;
    type.setMain(5);
    EXPECT_LT(type._main, type.getLineCount());
    EXPECT_FALSE(capture.records().empty());
    while (type.getLineCount() < WallType::maxLines)
        EXPECT_TRUE(type.addLine(WallTypeLayer()));
    EXPECT_FALSE(type.addLine(WallTypeLayer()));
    EXPECT_EQ(type.getLineCount(), WallType::maxLines);
    type.setName(std::string(80, 'x'));
    EXPECT_EQ(type.getName().size(), 64u);
    EXPECT_EQ(type.getLine(99).offset, 0.0);
}

namespace
{
// A binary wall-layer file: magic, version, the wall types, then one
// material per line of every type; cut short by cutBytes.
std::string writeBinaryFile(const std::string& folder, const std::vector<WallType>& types,
                            const std::vector<std::vector<matDesc>>& materials, size_t cutBytes)
{
    memoryBufferIOStream s(1537);
    s.write2(6782);
    s.write4(1537);
    s.write4(static_cast<int32_t>(types.size()));
    for (const WallType& type : types)
        type.write(s);
    for (const auto& lines : materials) {
        for (const matDesc& material : lines)
            material.write(s);
    }
    std::vector<unsigned char> bytes = s.getData();
    bytes.resize(bytes.size() - cutBytes);
    const fs::path path = qvtest::freshFolder(folder) / "walls.dat";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

matDesc namedMaterial(const std::string& name)
{
    matDesc material;
    material.setName(name);
    return material;
}
} // namespace

TEST(GenPlanInfoWallTypes, BinaryFilesBringTheirMaterialsIntoThePlan)
{
    DraftUnitsScope units(false);
    WallType brick = named("Brick", 9.0);
    brick.wallTypeLayers[0].wloMaterialID = 7;
    brick.wallTypeLayers[1].wloMaterialID = 8;
    const std::vector<std::vector<matDesc>> materials = {{namedMaterial("Red Brick"), namedMaterial("Mortar")}};

    genPlanInfo info;
    info.addMaterial(std::make_shared<matDesc>(namedMaterial("Mortar")), false);
    info.lineHead = {named("Default", 4.0)};
    info.loadWallTypes(writeBinaryFile("gpi_walltypes_bin", {brick}, materials, 0), false);
    ASSERT_EQ(info.lineHead.size(), 2u);
    const WallType& loaded = info.lineHead[1];
    EXPECT_EQ(loaded.getName(), "Brick");
    EXPECT_EQ(loaded.getTotalThickness(), 9.0);
    // "Mortar" is found in the plan; "Red Brick" is added to it.
    EXPECT_EQ(loaded.getLine(1).wloMaterialID, 0);
    ASSERT_EQ(info.materialCount(), 2);
    EXPECT_EQ(loaded.getLine(0).wloMaterialID, 1);
    EXPECT_EQ(info.getDefaultMaterial(1)->getName(), "Red Brick");

    // Materials cut short: reported, the types still come in, the lines
    // not reached keep the numbers of the file.
    qvtest::DiagnosticsCapture capture;
    genPlanInfo cut;
    cut.loadWallTypes(writeBinaryFile("gpi_walltypes_cut", {brick}, materials, 3), false);
    bool reported = false;
    for (const MessageRecord& m : capture.records())
        reported = reported || m.mCode == 272032151;
    EXPECT_TRUE(reported);
    ASSERT_EQ(cut.lineHead.size(), 1u);
    EXPECT_EQ(cut.lineHead[0].getLine(0).wloMaterialID, 0);
    EXPECT_EQ(cut.lineHead[0].getLine(1).wloMaterialID, 8);
}

// The wall-type record of the oldest plan files appends its types; a count
// below 1 or a record cut short is reported and keeps what was read.
TEST(GenPlanInfoWallTypes, OldestWallTypeRecordAppendsItsTypes)
{
    struct Case
    {
        int32_t version;
        int32_t storedCount;
        size_t written;
        bool cutShort;
        size_t appended;
    };
    const std::vector<Case> cases = {
        {1537, 2, 2, false, 2},
        {1537, 0, 0, false, 0},
        {1537, 3, 2, true, 2},
        // Before 300 a 16-bit count and two spare bytes.
        {299, -1, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version * 10 + c.storedCount);
        memoryBufferIOStream stream(c.version);
        if (c.version >= 300) {
            stream.write4(c.storedCount);
        } else {
            stream.write2(static_cast<int16_t>(c.storedCount));
            stream.write2(0x7F7F);
        }
        for (size_t i = 0; i < c.written; ++i)
            named("Old " + std::to_string(i), 4.0 + static_cast<double>(i)).write(stream);
        if (c.cutShort)
            stream.write1(7);
        stream.seek(0);
        stream.setVersion(c.version);

        genPlanInfo info(nullptr, false);
        info.lineHead.clear();
        qvtest::DiagnosticsCapture capture;
        info.readLegacyWallTypeRecord(stream);
        ASSERT_EQ(info.lineHead.size(), c.appended);
        for (size_t i = 0; i < c.appended; ++i)
            EXPECT_EQ(info.lineHead[i].getName(), "Old " + std::to_string(i));
        EXPECT_EQ(capture.assertions("numItems > 0"), c.storedCount < 1 ? 1u : 0u);
        size_t damaged = 0;
        for (const MessageRecord& record : capture.records())
            damaged += record.mCode == 272030113 ? 1 : 0;
        EXPECT_EQ(damaged, c.cutShort ? 1u : 0u);
        if (c.version < 300) {
            EXPECT_EQ(stream.tell(), 4);
        }
    }
}

TEST(GenPlanInfoLegacyLabels, LabelRecordsCountLikeWallTypesAndReadTheirLabels)
{
    // No labels: the count is refused as the wall-type record's is.
    {
        memoryBufferIOStream stream(290);
        stream.write2(0);
        stream.write2(0);
        stream.seek(0);
        genPlanInfo info(nullptr, false);
        qvtest::DiagnosticsCapture capture;
        info.readLegacyLabelRecord(stream);
        EXPECT_EQ(capture.assertions("numItems > 0"), 1u);
        EXPECT_EQ(stream.tell(), 4);
    }
    // A label's body belongs to the label styles (not built): reading
    // stops there.
    memoryBufferIOStream stream(400);
    stream.write4(1);
    stream.write4(0);
    stream.seek(0);
    genPlanInfo info(nullptr, false);
    try {
        info.readLegacyLabelRecord(stream);
        ADD_FAILURE() << "a label was read without the label styles";
    } catch (const NotBuiltError& error) {
        EXPECT_EQ(error.name(), "objectLabel::read");
    }
}
