// The stream form of wall types and their lines at every version step, and
// the comparisons that match wall types between plans.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Wall/WallType.h"
#include "document/genPlanInfo.h"
#include "error/Checks.h"
#include "geometry/DraftUnits.h"
#include "materials/matDesc.h"
#include "objectmodel/baseIOStream.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
WallTypeLayer lineAt(double offset, uint16_t material)
{
    WallTypeLayer line;
    line.offset = offset;
    line.wloMaterialID = material;
    return line;
}

// A three-layer type with every field away from its default.
WallType sampleType()
{
    WallType type;
    type.setName("Brick Veneer 2x6");
    type.clearLines();
    WallTypeLayer a = lineAt(0.0, 2);
    a.lineStyle = 3;
    a.lineWeight = -1;
    a.lineColour = colorInfo(rgbColor(10, 20, 30));
    a.optionA = 1;
    a.fill.fillStyle = 22;
    a.fill.spacing = 48;
    a.fill.angle = 45;
    // The fill record stores the colour's components (its by-layer flag is
    // the record's own).
    a.fill.color = colorInfo(rgbColor(200, 100, 50), true);
    a.extraValue = 2.5;
    a.byteC = 7;
    a.byteD = 0;
    type.addLine(a);
    WallTypeLayer b = lineAt(3.5, 1);
    b.optionB = 1;
    type.addLine(b);
    type.addLine(lineAt(9.0, 0));
    type.addLine(lineAt(9.5, 0x8000));
    type.setMain(1);
    type.sideLayerOffset = 2;
    type.mainLayerShift = 1;
    return type;
}

void expectSameLines(const WallType& read, const WallType& written)
{
    EXPECT_EQ(read.getName(), written.getName());
    EXPECT_EQ(read._main, written._main);
    EXPECT_EQ(read.sideLayerOffset, written.sideLayerOffset);
    EXPECT_EQ(read.mainLayerShift, written.mainLayerShift);
    ASSERT_EQ(read.getLineCount(), written.getLineCount());
    for (size_t i = 0; i < read.getLineCount(); ++i) {
        const WallTypeLayer& r = read.getLine(i);
        const WallTypeLayer& w = written.getLine(i);
        EXPECT_EQ(r.offset, w.offset) << i;
        EXPECT_EQ(r.wloMaterialID, w.wloMaterialID) << i;
        EXPECT_EQ(r.lineStyle, w.lineStyle) << i;
        EXPECT_EQ(r.lineWeight, w.lineWeight) << i;
        EXPECT_TRUE(r.lineColour == w.lineColour) << i;
        EXPECT_EQ(r.optionA, w.optionA) << i;
        EXPECT_EQ(r.optionB, w.optionB) << i;
        EXPECT_TRUE(r.fill == w.fill) << i;
        EXPECT_EQ(r.fill.fillStyle, w.fill.fillStyle) << i;
        EXPECT_EQ(r.extraValue, w.extraValue) << i;
        EXPECT_EQ(r.byteC, w.byteC) << i;
        EXPECT_EQ(r.byteD, w.byteD) << i;
    }
}

// One line record in the form of an older version (offset in half fine
// units, 16-bit widths from 900).
void writeOldLine(baseIOStream& s, int32_t version, int16_t halves, uint16_t material, int16_t weight, int16_t style,
                  int16_t fillStyle)
{
    s.write2(halves);
    if (version >= 226)
        s.writeValue(material);
    else
        s.write1(static_cast<uint8_t>(material));
    const bool wide = version >= 900;
    if (wide) {
        s.write2(weight);
        s.write2(style);
    } else {
        s.write1(static_cast<uint8_t>(weight));
        s.write1(static_cast<uint8_t>(style));
    }
    if (version < 332)
        s.write1(255);
    if (wide)
        s.write2(fillStyle);
    else
        s.write1(static_cast<uint8_t>(fillStyle));
    if (version < 332) {
        s.write1(255);
    } else {
        // Colour records of files before 1028 carry a pad byte.
        for (const rgbColor& colour : {rgbColor(1, 2, 3), rgbColor(4, 5, 6)}) {
            colorInfo(colour).write(s);
            if (version < 1028)
                s.write1(0);
        }
    }
    if (version > 1003)
        s.write1(0);
}

// A wall type of a file up to version 1003: the 64-byte name, the count
// byte, the main index, a fixed array of line records and the option bytes.
std::vector<unsigned char> oldWallType(int32_t version, uint8_t lines, int16_t weight, int16_t style)
{
    memoryBufferIOStream s(version);
    std::string name = "Old Wall";
    name.resize(64, '\0');
    s.writeBytes(name.data(), 64);
    s.write1(lines);
    s.write1(1);
    if (version < 300)
        s.write1(0);
    const size_t array = version < 340 ? 8 : 11;
    for (size_t i = 0; i < array; ++i)
        writeOldLine(s, version, static_cast<int16_t>(i * 64), 3, weight, style, 255);
    if (version >= 613) {
        for (uint8_t i = 0; i < 11; ++i)
            s.write1(static_cast<uint8_t>(10 + i));
    }
    if (version >= 617)
        s.write2(5);
    return s.getData();
}

WallType readAt(int32_t version, const std::vector<unsigned char>& bytes)
{
    memoryBufferIOStream s(version);
    s.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    WallType type;
    type.read(s);
    EXPECT_EQ(s.tell(), static_cast<int64_t>(bytes.size())) << version;
    return type;
}
} // namespace

TEST(WallTypeRecord, CurrentFormRoundTripsOnMemoryAndFileStreams)
{
    DraftUnitsScope units(false);
    const WallType written = sampleType();
    memoryBufferIOStream s;
    written.write(s);
    s.seek(0);
    WallType read;
    read.read(s);
    expectSameLines(read, written);
    EXPECT_EQ(s.tell(), s.size());
}

TEST(WallTypeRecord, DegenerateTypesAreWrittenAsTheDefaultType)
{
    DraftUnitsScope units(true);
    WallType flat;
    flat.setName("Flat");
    flat.clearLines();
    flat.addLine(lineAt(0.0, 4));
    flat.sideLayerOffset = 3;
    memoryBufferIOStream s;
    flat.write(s);
    s.seek(0);
    WallType read;
    read.read(s);
    EXPECT_EQ(read.getName(), "Flat");
    ASSERT_EQ(read.getLineCount(), 2u);
    EXPECT_EQ(read.getLine(1).offset, 10.0);
    EXPECT_EQ(read.sideLayerOffset, 0);
    // The written type itself is left as it was.
    EXPECT_EQ(flat.getLineCount(), 1u);
}

TEST(WallTypeRecord, OlderVersionsTakeTheirSteps)
{
    DraftUnitsScope units(false);
    struct Case
    {
        int32_t version;
        int16_t storedWeight;
        int16_t storedStyle;
        int16_t weight;
        int16_t style;
        bool optionBytes;
        int16_t sideOffset;
    };
    // Weight 0 and style 255 mean "by layer" up to 1030; records before
    // 1023 have no by-layer style (it becomes 0).
    const Case cases[] = {
        {1003, 0, 255, -1, 0, true, 5},   {1000, 2, 255, 2, 0, true, 5}, {612, 0, 4, -1, 4, false, 0},
        {339, 1, 2, 1, 2, false, 0},
    };
    for (const Case& c : cases) {
        const WallType type = readAt(c.version, oldWallType(c.version, 3, c.storedWeight, c.storedStyle));
        EXPECT_EQ(type.getName(), "Old Wall") << c.version;
        ASSERT_EQ(type.getLineCount(), 3u) << c.version;
        EXPECT_EQ(type._main, 1) << c.version;
        EXPECT_EQ(type.getLine(2).offset, 128 * 0.03125) << c.version;
        EXPECT_EQ(type.getLine(0).lineWeight, c.weight) << c.version;
        EXPECT_EQ(type.getLine(0).lineStyle, c.style) << c.version;
        EXPECT_EQ(type.getLine(1).optionA, c.optionBytes ? 11 : 0) << c.version;
        EXPECT_EQ(type.sideLayerOffset, c.sideOffset) << c.version;
        // The 8-bit fill style 255 of files before 900 means none.
        EXPECT_EQ(type.getLine(0).fill.fillStyle, c.version >= 900 ? 255 : 0) << c.version;
        EXPECT_FALSE(type.getLine(0).lineColour.useDefault) << c.version;
    }
}

TEST(WallTypeRecord, CountByteIsBoundedAndDamageIsRefused)
{
    DraftUnitsScope units(false);
    // A count byte past the fixed array keeps the array's lines.
    EXPECT_EQ(readAt(1003, oldWallType(1003, 200, 1, 1)).getLineCount(), 11u);
    EXPECT_EQ(readAt(339, oldWallType(339, 200, 1, 1)).getLineCount(), 8u);
    // A single-layer type of a file before 1365 marks its first line.
    const WallType single = readAt(1003, oldWallType(1003, 2, 1, 1));
    EXPECT_EQ(single.getLine(0).optionB, 1);

    // A line count beyond the limit, and a cut-short record.
    memoryBufferIOStream s;
    s.writeString("Broken");
    s.write1(0);
    s.write4(12);
    s.seek(0);
    WallType broken;
    EXPECT_THROW(broken.read(s), baseIOStream::exception);
    memoryBufferIOStream full;
    sampleType().write(full);
    std::vector<unsigned char> bytes = full.getData();
    bytes.resize(bytes.size() - 3);
    memoryBufferIOStream cut;
    cut.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    WallType partial;
    EXPECT_THROW(partial.read(cut), baseIOStream::exception);
}

TEST(WallTypeMatching, TypesMatchByContentAcrossPlans)
{
    DraftUnitsScope units(false);
    genPlanInfo here;
    genPlanInfo there;
    auto brick = std::make_shared<matDesc>();
    brick->mName = "Brick";
    auto stud = std::make_shared<matDesc>();
    stud->mName = "Stud";
    // The same materials at other indices in the two plans.
    for (const auto& m : {std::make_shared<matDesc>(), brick, stud})
        here.addMaterial(std::shared_ptr<matDesc>(m->clone()), false);
    for (const auto& m : {stud, brick, std::make_shared<matDesc>()})
        there.addMaterial(std::shared_ptr<matDesc>(m->clone()), false);

    WallType mine;
    mine.setName("Brick Wall");
    mine.clearLines();
    mine.addLine(lineAt(0.0, 1));
    mine.addLine(lineAt(4.0, 2));
    mine.addLine(lineAt(8.0, 0));
    WallType theirs = mine;
    theirs.setName("Masonry");
    theirs.wallTypeLayers[0].wloMaterialID = 1;
    theirs.wallTypeLayers[1].wloMaterialID = 0;
    theirs.wallTypeLayers[2].wloMaterialID = 2;

    EXPECT_TRUE(mine.sameLayersAs(here, there, theirs));
    EXPECT_FALSE(mine.sameAs(here, there, theirs));
    here.lineHead = {WallType(), mine};
    EXPECT_EQ(here.findOrAddWallType(there, theirs), 1);
    EXPECT_EQ(here.lineHead.size(), 2u);

    // Differing only in the main layer: appended with a name of its own and
    // this plan's material numbers.
    theirs._main = 1;
    theirs.setName("Brick Wall");
    EXPECT_FALSE(mine.sameLayersAs(here, there, theirs));
    EXPECT_EQ(here.findOrAddWallType(there, theirs), 2);
    ASSERT_EQ(here.lineHead.size(), 3u);
    EXPECT_NE(here.lineHead[2].getName(), "Brick Wall");
    EXPECT_EQ(here.lineHead[2].getLine(0).wloMaterialID, 1);
    EXPECT_EQ(here.lineHead[2].getLine(1).wloMaterialID, 2);

    // A line whose material is not in its plan cannot be compared.
    WallType missing = mine;
    missing.wallTypeLayers[0].wloMaterialID = 40;
    EXPECT_THROW(missing.sameLayersAs(here, here, mine), ArtException);
}

TEST(WallTypeLines, LayerCountOfAnEmptyTypeIsReported)
{
    qvtest::DiagnosticsCapture capture;
    WallType type;
    EXPECT_EQ(type.getLayerCount(), 1u);
    type.clearLines();
    EXPECT_EQ(type.getLayerCount(), 0u);
    bool asserted = false;
    for (const MessageRecord& m : capture.records())
        asserted = asserted || m.mText.find("!wallTypeLayers.empty()") != std::string::npos;
    EXPECT_TRUE(asserted);
    EXPECT_TRUE(type.isDegenerate());
}
