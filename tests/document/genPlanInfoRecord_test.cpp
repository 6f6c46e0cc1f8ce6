#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/DefaultObjectRegistry.h"
#include "document/genPlanInfo.h"
#include "document/Document.h"
#include "document/genPlanInfoBodies.h"
#include "document/plan.h"
#include "../utility/DiagnosticsCapture.h"
#include "dimensions/DimensionDefaults.h"
#include "layers/LayerGroup.h"
#include "objectmodel/LineStyleTable.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "materials/matDesc.h"
#include "layers/patterns/pattern.h"

namespace
{
constexpr int16_t doorType = 9;
constexpr int16_t lightType = 70;
constexpr int16_t blockType = 97;

// Stand-ins for the bodies other subsystems own: each writes a 4-byte tag
// naming its place, and reading checks the tag, so that a body read at the
// wrong place fails. Older forms (index other than 0) carry nothing.
template <genPlanInfoBody Body>
void writeTag(const genPlanInfo&, baseIOStream& stream, int32_t)
{
    stream.write4(0x51000000 + static_cast<int32_t>(Body));
}

template <genPlanInfoBody Body>
void readTag(genPlanInfo&, baseIOStream& stream, int32_t index)
{
    if (index != genPlanInfoLegacy::body)
        return;
    int32_t tag = 0;
    stream.read4(tag);
    if (tag != 0x51000000 + static_cast<int32_t>(Body))
        throw baseIOStream::badData;
}

int32_t none(const genPlanInfo&)
{
    return 0;
}

template <genPlanInfoBody Body>
genPlanInfoBodyHooks tagHooks()
{
    return {&readTag<Body>, &writeTag<Body>, &none};
}

class ScopedBodies
{
public:
    ScopedBodies()
    {
        add<genPlanInfoBody::identity>();
        add<genPlanInfoBody::subDocInfo>();
        add<genPlanInfoBody::framingColours>();
        add<genPlanInfoBody::backdrop>();
        add<genPlanInfoBody::materialsListFile>();
        add<genPlanInfoBody::symbolEntry>();
        add<genPlanInfoBody::wallType>();
        add<genPlanInfoBody::filePattern>();
        add<genPlanInfoBody::materialTable>();
        add<genPlanInfoBody::trussFraming>();
        add<genPlanInfoBody::mainLayerGroup>();
        add<genPlanInfoBody::activityLog>();
        add<genPlanInfoBody::snapGrid>();
        add<genPlanInfoBody::referenceGrid>();
        add<genPlanInfoBody::viewLayerSets>();
        add<genPlanInfoBody::designerInfo>();
        add<genPlanInfoBody::clientInfo>();
        add<genPlanInfoBody::lineTypes>();
        add<genPlanInfoBody::dimensionSettings>();
        add<genPlanInfoBody::lengthFormat>();
        add<genPlanInfoBody::textEntryStrings>();
    }
    ~ScopedBodies()
    {
        for (auto& [body, hooks] : mPrevious)
            genPlanInfoBodies::registerHooks(body, hooks);
    }
    ScopedBodies(const ScopedBodies&) = delete;
    ScopedBodies& operator=(const ScopedBodies&) = delete;

    // Puts the program's own hooks of a body back for the scope.
    void useProgramHooks(genPlanInfoBody body)
    {
        for (auto& [saved, hooks] : mPrevious) {
            if (saved == body)
                genPlanInfoBodies::registerHooks(body, hooks);
        }
    }

private:
    template <genPlanInfoBody Body>
    void add()
    {
        mPrevious.emplace_back(Body, genPlanInfoBodies::registerHooks(Body, tagHooks<Body>()));
    }
    std::vector<std::pair<genPlanInfoBody, genPlanInfoBodyHooks>> mPrevious;
};

class GenPlanInfoRecord : public ::testing::Test
{
protected:
    DraftUnitsScope units{false};
    ObjectFactory::ScopedRegistration noDoor{doorType, nullptr};
    ObjectFactory::ScopedRegistration noLight{lightType, nullptr};
    ObjectFactory::ScopedRegistration noBlock{blockType, nullptr};
    std::vector<std::unique_ptr<DefaultObjectRegistry::ScopedFactory>> factories;
    std::unique_ptr<ScopedBodies> bodies = std::make_unique<ScopedBodies>();

    // The scopes are undone last first, so that every slot gets back the
    // factory it had before the test.
    void TearDown() override
    {
        while (!factories.empty())
            factories.pop_back();
    }

    void SetUp() override
    {
        for (int32_t index = 1; index < DefaultNumDefaults; ++index)
            factories.push_back(std::make_unique<DefaultObjectRegistry::ScopedFactory>(index, nullptr));
    }

    static void fill(genPlanInfo& info)
    {
        info.defaultMaterialsReady = true;
        for (size_t i = 0; i < info.defaultMaterials.size(); ++i)
            info.defaultMaterials[i] = static_cast<int16_t>(100 + i);
        info.exteriorWallType = 3;
        info.interiorWallType = 4;
        info.stepValues[7] = -9;
        info.setFlag(100, true);
        info.setFlag(5, false);
        info.rebuildState = 7;
        info.angleCount = 2;
        info.extraAngles[3] = 0.25;
        info.lightLevels = {1, 2, 3};
        info.legacyValue1 = -5;
        info.legacyValue2 = 6;
        info.legacyValue3 = 7;
        info.spareFlag = 8;
        info.draftCount = 3;
        info.draftValue = 11;
        info.hotkeyScrollDistance = 33.5;
        info.draftLengths[4] = 99.25;
        info.draftByte = 9;
        info.openingValue = 12;
        info.openingFlag = 1;
        info.defaultLength = 7.75;
        info.defaultSixteenths = 81;
        info.wallReference = 3;
        info.showOption1 = 0;
        info.showOption2 = 1;
        info.showOption3 = 1;
        info.setDefaultObject(1, new RawObjectRecord(doorType, {9, 8, 7}));
        info.lights.push_back(new RawObjectRecord(lightType, {1, 2}));
        info.lights.push_back(nullptr);
        info.cadBlocks.push_back(nullptr);
        info.cadBlocks.push_back(new RawObjectRecord(blockType, {5}));
        info.hasMaterialCategories = true;
        info.materialCategories.push_back(nullptr);
    }

    static std::vector<unsigned char> writeRecord(const genPlanInfo& info)
    {
        memoryBufferIOStream stream;
        writeObject(info, stream);
        return stream.getData();
    }
};
} // namespace

TEST_F(GenPlanInfoRecord, CurrentVersionReadsBackEqualButForRebuiltFields)
{
    genPlanInfo info;
    fill(info);
    // Records of product 262 have their options normalised when read; the
    // normalised set reads back unchanged.
    genPlanInfo unnormalised;
    unnormalised.setOptionBits(info.getOptionBits());
    info.writerProduct = 262;
    info.normaliseOptions(baseIOStream::currentVersion);
    EXPECT_NE(info.getOptionBits(), unnormalised.getOptionBits());
    const std::vector<unsigned char> bytes = writeRecord(info);

    memoryBufferIOStream in;
    in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    genPlanInfo back;
    uint16_t checkWord = 0;
    in.read2(checkWord);
    EXPECT_EQ(checkWord, 0xABCD);
    int16_t type = 0;
    in.read2(type);
    EXPECT_EQ(type, 210);
    back.read(in);
    EXPECT_EQ(in.tell(), in.size());

    EXPECT_EQ(back.getOptionBits(), info.getOptionBits());
    EXPECT_EQ(back.rebuildState, 6); // bit 0 is never taken from the file
    EXPECT_EQ(back.exteriorWallType, 3);
    EXPECT_EQ(back.interiorWallType, 4);
    EXPECT_EQ(back.stepValues, info.stepValues);
    EXPECT_EQ(back.angleCount, 2);
    EXPECT_EQ(back.extraAngles, info.extraAngles);
    EXPECT_EQ(back.lightLevels, info.lightLevels);
    EXPECT_EQ(back.legacyValue1, -5);
    EXPECT_EQ(back.legacyValue2, 6);
    EXPECT_EQ(back.legacyValue3, 7);
    EXPECT_EQ(back.spareFlag, 8);
    for (int32_t i = 0; i < 43; ++i) {
        const int16_t expected = (i == 29 || i == 30 || i == 33) ? -1 : static_cast<int16_t>(100 + i);
        EXPECT_EQ(back.getDefaultValue(i), expected) << i;
    }
    EXPECT_TRUE(back.defaultMaterialsReady);
    EXPECT_EQ(back.writerProduct, 262);
    EXPECT_EQ(back.writerVersion, 9);
    EXPECT_EQ(back.draftCount, 3);
    EXPECT_EQ(back.draftValue, 11);
    EXPECT_DOUBLE_EQ(back.hotkeyScrollDistance, 33.5);
    EXPECT_EQ(back.draftLengths, info.draftLengths);
    EXPECT_EQ(back.draftByte, 9);
    EXPECT_EQ(back.openingValue, 12);
    EXPECT_EQ(back.openingFlag, 1);
    EXPECT_DOUBLE_EQ(back.defaultLength, 7.75);
    EXPECT_EQ(back.defaultSixteenths, 81);
    EXPECT_EQ(back.wallReference, 3u);
    EXPECT_EQ(back.showOption1, 0);
    EXPECT_EQ(back.showOption2, 1);
    EXPECT_EQ(back.showOption3, 1);

    ASSERT_EQ(back.lights.size(), 2u);
    EXPECT_EQ(dynamic_cast<RawObjectRecord&>(*back.lights[0]).body(), (std::vector<unsigned char>{1, 2}));
    EXPECT_EQ(back.lights[1], nullptr);
    ASSERT_EQ(back.cadBlocks.size(), 2u);
    EXPECT_EQ(dynamic_cast<RawObjectRecord&>(*back.cadBlocks[1]).body(), std::vector<unsigned char>{5});
    EXPECT_TRUE(back.hasMaterialCategories);
    EXPECT_EQ(back.materialCategories.size(), 1u);
    EXPECT_EQ(dynamic_cast<RawObjectRecord&>(*back.getDefaultObject(1)).body(), (std::vector<unsigned char>{9, 8, 7}));

    // Written again, the record is the same byte for byte but for the
    // rebuild state.
    info.rebuildState = 6;
    EXPECT_EQ(writeRecord(back), writeRecord(info));
}

TEST_F(GenPlanInfoRecord, PartsNotInTheProgramAreReportedNotWritten)
{
    genPlanInfo info;
    info.defaultMaterialsReady = true;
    // A body whose subsystem registered no hooks is named, not skipped.
    const genPlanInfoBodyHooks kept = genPlanInfoBodies::registerHooks(genPlanInfoBody::backdrop, {});
    memoryBufferIOStream stream;
    try {
        info.write(stream);
        ADD_FAILURE() << "written without the backdrop";
    } catch (const NotBuiltError& error) {
        EXPECT_EQ(error.name(), "Backdrop::read");
    }
    genPlanInfoBodies::registerHooks(genPlanInfoBody::backdrop, kept);

    // A plan whose default materials were never set up gets them when it
    // is written.
    genPlanInfo fresh;
    ScopedBodies registered;
    memoryBufferIOStream out;
    fresh.write(out);
    EXPECT_TRUE(fresh.defaultMaterialsReady);
    EXPECT_EQ(fresh.getDefaultValue(7), 31);
    EXPECT_EQ(fresh.getDefaultValue(31), 4);
    EXPECT_EQ(fresh.getDefaultValue(29), -1);
    EXPECT_EQ(fresh.getDefaultValue(0), -1);
}

TEST_F(GenPlanInfoRecord, DefaultMaterialUpgradeOfOlderFiles)
{
    genPlanInfo info;
    for (size_t i = 0; i < info.defaultMaterials.size(); ++i)
        info.defaultMaterials[i] = static_cast<int16_t>(i);
    info.upgradeDefaultMaterials(480);
    EXPECT_EQ(info.defaultMaterials[34], 7);
    EXPECT_EQ(info.defaultMaterials[35], 14);
    EXPECT_EQ(info.defaultMaterials[36], 5);
    EXPECT_EQ(info.defaultMaterials[4], 3);
    EXPECT_EQ(info.defaultMaterials[32], 32);
    EXPECT_EQ(info.defaultMaterials[37], 7);
    EXPECT_EQ(info.defaultMaterials[39], 3);
    EXPECT_EQ(info.defaultMaterials[38], 22);
    EXPECT_EQ(info.defaultMaterials[40], 30);
    EXPECT_EQ(info.defaultMaterials[42], 8);
    EXPECT_EQ(info.defaultMaterials[31], 31);

    genPlanInfo recent;
    for (size_t i = 0; i < recent.defaultMaterials.size(); ++i)
        recent.defaultMaterials[i] = static_cast<int16_t>(i);
    recent.defaultMaterials[32] = -3;
    recent.upgradeDefaultMaterials(1533);
    EXPECT_EQ(recent.defaultMaterials[32], 0); // a negative entry 32 takes entry 0
    EXPECT_EQ(recent.defaultMaterials[42], 42);
}

namespace
{
struct OldRecord
{
    int32_t version = 1537;
    std::string title = "Stored Title";
    int16_t product = 6;
    std::vector<int32_t> optionBits;
    uint8_t draftByte = 9;
};

void tag(baseIOStream& s, genPlanInfoBody body)
{
    s.write4(0x51000000 + static_cast<int32_t>(body));
}

// The record as a program of the given version (1063 to 1537) wrote it,
// with empty lists and the tag stand-ins for the bodies of other parts.
std::vector<unsigned char> oldRecord(const OldRecord& r)
{
    using B = genPlanInfoBody;
    const int32_t v = r.version;
    memoryBufferIOStream s(v);
    tag(s, B::identity);
    tag(s, B::subDocInfo);
    if (v >= 1066)
        s.writeString(r.title);
    if (v >= 1360)
        s.writeString("notice");
    s.write2(r.product);
    s.write2(int16_t{9});
    std::array<uint8_t, 16> bits{};
    for (int32_t b : r.optionBits)
        bits[static_cast<size_t>(b / 8)] |= static_cast<uint8_t>(1u << (b % 8));
    s.writeBytes(bits.data(), 16);
    if (v >= 1102)
        s.write1(2);
    for (int i = 0; i < 3 + 8; ++i)
        s.write2(int16_t{0}); // wall type count, exterior, interior, steps
    s.write2(int16_t{0});     // material count
    s.write2(int16_t{0});     // angle count
    for (int i = 0; i < 8; ++i)
        s.write8(0.0);
    s.write1(63);
    s.write1(72);
    s.write1(37);
    if (v >= 1502)
        tag(s, B::framingColours);
    else
        s.write2(int16_t{0});
    s.write4(int32_t{1});
    s.write2(int16_t{2});
    s.write4(int32_t{3});
    if (v < 1401) {
        s.write4(int32_t{360});
        s.write4(int32_t{360});
    }
    s.write1(0);
    if (v >= 1401)
        tag(s, B::backdrop);
    if (v <= 1533)
        s.write2(int16_t{43});
    for (int i = 0; i < 43; ++i)
        s.write2(static_cast<int16_t>(i));
    tag(s, B::materialsListFile);
    s.write4(uint32_t{0}); // default objects
    s.write4(uint32_t{0}); // symbols
    s.write2(int16_t{0});  // wall types
    s.write4(uint32_t{0}); // lights
    s.write2(int16_t{0});  // patterns
    s.write1(0);           // material table
    s.write1(0);           // categories
    if (v >= 1210) {
        s.write4(uint32_t{0}); // blocks
    } else {
        // The older block list: capacity, count, last index, present count.
        s.write4(uint32_t{2});
        s.write4(uint32_t{0});
        s.write4(int32_t{-1});
        s.write4(uint32_t{0});
    }
    s.write1(0);           // wall framing
    s.write1(0);           // truss framing
    tag(s, B::mainLayerGroup);
    s.write1(0); // roof defaults
    tag(s, B::activityLog);
    s.write2(int16_t{1});
    if (v < 1252)
        s.write8(int64_t{0});
    s.write2(int16_t{10});
    if (v >= 1356) {
        s.write8(12.0);
        s.write8(18.0);
    } else {
        s.write2(int16_t{12});
        s.write2(int16_t{18});
    }
    if (v < 1072)
        s.write2(int16_t{0});
    for (int i = 0; i < 4; ++i) {
        if (v >= 1356)
            s.write8(24.0);
        else
            s.write2(int16_t{24});
    }
    if (v < 1265)
        s.write2(int16_t{32});
    s.write1(r.draftByte);
    s.write2(int16_t{32});
    s.write1(0);
    s.write8(5.5);
    if (v < 1431) {
        s.write1(0);
        s.write2(int16_t{0});
    }
    s.write2(int16_t{80});
    if (v < 1258) {
        s.write4(int32_t{0});
        s.write1(0);
    }
    if (v >= 1083) {
        tag(s, B::snapGrid);
        tag(s, B::referenceGrid);
    }
    if (v >= 1258)
        tag(s, B::viewLayerSets);
    if (v >= 1261)
        s.write4(uint32_t{1});
    if (v >= 1264) {
        tag(s, B::designerInfo);
        tag(s, B::clientInfo);
    }
    if (v >= 1270) {
        s.write1(1);
        s.write1(0);
    }
    if (v >= 1330)
        tag(s, B::lineTypes);
    if (v >= 1335)
        s.write1(0);
    if (v >= 1497)
        tag(s, B::dimensionSettings);
    if (v >= 1521)
        tag(s, B::lengthFormat);
    if (v >= 1352)
        tag(s, B::textEntryStrings);
    return s.getData();
}

// Reads the body at the record's version; the whole record must be used.
void readOld(genPlanInfo& info, const OldRecord& r)
{
    const std::vector<unsigned char> bytes = oldRecord(r);
    memoryBufferIOStream s(r.version);
    s.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    info.read(s);
    EXPECT_EQ(s.tell(), s.size()) << r.version;
}
} // namespace

TEST_F(GenPlanInfoRecord, TitleOfFilesBeforeVersion1066)
{
    genPlanInfo older;
    readOld(older, OldRecord{.version = 1065});
    EXPECT_EQ(older.writerTitle, "Pre Version 10");
    genPlanInfo newer;
    readOld(newer, OldRecord{.version = 1066});
    EXPECT_EQ(newer.writerTitle, "Stored Title");
}

TEST_F(GenPlanInfoRecord, VersionStepsOfOlderFiles)
{
    genPlanInfo v1300;
    readOld(v1300, OldRecord{.version = 1300});
    EXPECT_EQ(v1300.draftByte, 4); // halved before 1308
    EXPECT_EQ(v1300.showOption3, 1); // set before 1343
    EXPECT_DOUBLE_EQ(v1300.draftLengths[0], 18.0);
    EXPECT_DOUBLE_EQ(v1300.draftLengths[4], 24.0);
    // Default materials of files up to 1533 carry a count and are upgraded.
    EXPECT_EQ(v1300.getDefaultValue(42), 8); // before 1339 entry 42 takes entry 8
    EXPECT_EQ(v1300.getDefaultValue(30), -1);

    genPlanInfo v1308;
    readOld(v1308, OldRecord{.version = 1308});
    EXPECT_EQ(v1308.draftByte, 9);

    genPlanInfo v1354;
    readOld(v1354, OldRecord{.version = 1354, .optionBits = {84}});
    EXPECT_TRUE(v1354.testFlag(83));
    EXPECT_FALSE(v1354.testFlag(84));

    genPlanInfo v1370;
    readOld(v1370, OldRecord{.version = 1370, .optionBits = {84}});
    EXPECT_FALSE(v1370.testFlag(83));
    EXPECT_TRUE(v1370.testFlag(84));

    genPlanInfo v1100;
    readOld(v1100, OldRecord{.version = 1100});
    EXPECT_EQ(v1100.getDefaultValue(40), 30); // entry 30 copied before it is cleared
    EXPECT_EQ(v1100.getDefaultValue(30), -1);
    EXPECT_EQ(v1100.getDefaultValue(41), 17);
    EXPECT_EQ(v1100.rebuildState, 2); // no stored state before 1102
}

TEST_F(GenPlanInfoRecord, MetricPlanOfProduct262KeepsOneUnitChoice)
{
    genPlanInfo info;
    readOld(info, OldRecord{.product = 262, .optionBits = {32, 43, 45}});
    EXPECT_TRUE(info.testFlag(43));
    EXPECT_FALSE(info.testFlag(42));
    EXPECT_FALSE(info.testFlag(44));
    EXPECT_FALSE(info.testFlag(45));
    EXPECT_EQ(metricUnits, 1);
    EXPECT_EQ(info.snapGrid.displayed, 0);
}

TEST_F(GenPlanInfoRecord, DamagedRecordsFailWithStreamErrors)
{
    const std::vector<unsigned char> bytes = oldRecord(OldRecord{});
    for (size_t cut : {size_t{3}, size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
        memoryBufferIOStream s;
        s.assign(bytes.data(), static_cast<uint32_t>(cut));
        genPlanInfo info;
        EXPECT_THROW(info.read(s), baseIOStream::exception) << cut;
    }
}

TEST_F(GenPlanInfoRecord, MaterialTableAndFilePatternsRoundTrip)
{
    bodies->useProgramHooks(genPlanInfoBody::materialTable);
    bodies->useProgramHooks(genPlanInfoBody::filePattern);
    genPlanInfo info;
    fill(info);
    auto oak = std::make_shared<matDesc>();
    oak->mName = "Oak";
    oak->mColor = rgbColor(120, 80, 40);
    info.addMaterial(oak, false);
    info.addMaterial(std::make_shared<matDesc>(), false);
    for (const char* name : {"Brick", "Shake"}) {
        filePattern p;
        p.name = patternName(name, std::string(name) + ".pat");
        p.slotValue = 4;
        p.mPattern = std::make_unique<pattern>();
        info.addFilePattern(p);
    }
    const std::vector<unsigned char> bytes = writeRecord(info);

    memoryBufferIOStream in;
    in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    genPlanInfo back;
    // A pattern read before is replaced, not kept.
    filePattern stale;
    back.addFilePattern(stale);
    uint16_t checkWord = 0;
    int16_t type = 0;
    in.read2(checkWord);
    in.read2(type);
    back.read(in);
    EXPECT_EQ(in.tell(), in.size());
    ASSERT_EQ(back.materialCount(), 2);
    EXPECT_TRUE(back.getMaterialEntry(0)->equals(*oak));
    ASSERT_EQ(back.getFilePatternCount(), 2);
    EXPECT_TRUE(back.getFilePattern(0)->equals(*info.getFilePattern(0)));
    EXPECT_TRUE(back.getFilePattern(1)->equals(*info.getFilePattern(1)));
}

TEST_F(GenPlanInfoRecord, DocumentFlagBitOneKeepsTheWriterStamps)
{
    Document document;
    for (const uint32_t flags : {0u, 2u}) {
        document.setDocumentFlags(flags);
        genPlanInfo info(&document);
        info.defaultMaterialsReady = true;
        info.writerProduct = 5;
        info.writerVersion = 3;
        writeRecord(info);
        EXPECT_EQ(info.writerProduct, flags == 0 ? 262 : 5) << flags;
        EXPECT_EQ(info.writerVersion, flags == 0 ? 9 : 3) << flags;
    }
}

namespace
{
// The parts the plan-wide defaults hold themselves, written and read by
// their own forms (the settings bundle is not among them: its dimension
// defaults have no record yet).
constexpr genPlanInfoBody ownParts[] = {
    genPlanInfoBody::identity,      genPlanInfoBody::mainLayerGroup,
    genPlanInfoBody::viewLayerSets, genPlanInfoBody::designerInfo,   genPlanInfoBody::clientInfo,
    genPlanInfoBody::lineTypes,     genPlanInfoBody::lengthFormat,   genPlanInfoBody::snapGrid,
    genPlanInfoBody::referenceGrid, genPlanInfoBody::activityLog,    genPlanInfoBody::dimensionSettings,
    genPlanInfoBody::wallType};

lineStyle customStyle()
{
    return lineStyleFromDefinition("*LONGDASH,long dash", "A,1.25,-0.5");
}
} // namespace

TEST_F(GenPlanInfoRecord, PartsHeldByTheDefaultsRoundTripInTheirOwnForms)
{
    for (genPlanInfoBody body : ownParts)
        bodies->useProgramHooks(body);

    genPlanInfo info;
    info.getDesignerInfo().setField(1, "Ann Designer");
    info.getClientInfo().setField(2, "12 Client Street");
    info.getViewLayerSets().mNames[3] = "Working Set";
    info.getLengthFormat().precision = 3;
    info.getLengthFormat().groupThousands = true;
    const size_t builtInStyles = info.getLineStyleTable().size();
    ASSERT_GE(builtInStyles, 3u);
    const int16_t custom = info.getLineStyleTable().addLineStyle(customStyle());
    EXPECT_EQ(custom, static_cast<int16_t>(builtInStyles));
    info.getSnapGrid().setSpacing(8.0);
    info.getSnapGrid().snapping = 0;
    info.getReferenceGrid().red = 12;
    info.getReferenceGrid().thirdFlag = 1;
    activitySession session;
    session.startTime = 1000;
    session.endTime = 2000;
    session.name = "Framing";
    session.note = "roof done";
    session.open = false;
    info.activityLog = {session};
    info.getDimensionSettings().secondSwitch = true;
    info.getDimensionSettings().secondCount = 7;
    WallType siding;
    siding.setName("Siding");
    siding.wallTypeLayers.back().offset = 6.5;
    siding.wallTypeLayers.front().fill.fillStyle = 21;
    info.lineHead = {WallType(), siding};
    // Options as a record of this product reads them back.
    info.normaliseOptions(baseIOStream::currentVersion);
    const std::vector<unsigned char> bytes = writeRecord(info);

    memoryBufferIOStream in;
    in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    genPlanInfo back;
    uint16_t checkWord = 0;
    int16_t type = 0;
    in.read2(checkWord);
    in.read2(type);
    back.read(in);
    EXPECT_EQ(in.tell(), in.size());

    EXPECT_EQ(back.getDesignerInfo().getField(1), "Ann Designer");
    EXPECT_EQ(back.getClientInfo().getField(2), "12 Client Street");
    EXPECT_TRUE(back.getClientInfo().getField(1).empty());
    EXPECT_EQ(back.getViewLayerSets().mNames[3], "Working Set");
    EXPECT_EQ(back.getLengthFormat(), info.getLengthFormat());
    EXPECT_EQ(back.getSnapGrid(), info.getSnapGrid());
    EXPECT_EQ(back.getReferenceGrid(), info.getReferenceGrid());
    EXPECT_EQ(back.getDimensionSettings(), info.getDimensionSettings());
    ASSERT_EQ(back.activityLog.size(), 1u);
    EXPECT_EQ(back.activityLog[0], session);
    ASSERT_EQ(back.lineHead.size(), 2u);
    EXPECT_EQ(back.lineHead[1].getName(), "Siding");
    EXPECT_EQ(back.lineHead[1].getTotalThickness(), 6.5);
    EXPECT_EQ(back.lineHead[1].getLine(0).fill.fillStyle, 21);
    ASSERT_EQ(back.getLineStyleTable().size(), builtInStyles + 1);
    EXPECT_EQ(back.getLineStyleTable().addLineStyle(customStyle()), custom);
    std::vector<std::string> names;
    std::vector<std::string> backNames;
    for (const auto& entry : info.getMainLayerGroup().getSetMap())
        names.push_back(entry.first);
    for (const auto& entry : back.getMainLayerGroup().getSetMap())
        backNames.push_back(entry.first);
    EXPECT_FALSE(names.empty());
    EXPECT_EQ(backNames, names);

    // Written again, nothing has moved.
    const std::vector<unsigned char> again = writeRecord(back);
    EXPECT_EQ(again.size(), bytes.size());
    EXPECT_EQ(std::mismatch(again.begin(), again.end(), bytes.begin(), bytes.end()).first - again.begin(),
              static_cast<std::ptrdiff_t>(again.size()));

    // A session still open in the file is closed, without a time stamp,
    // when the record is read from a file (not from an undo stream).
    info.activityLog.push_back(activitySession());
    const std::vector<unsigned char> withOpen = writeRecord(info);
    memoryBufferIOStream second;
    second.assign(withOpen.data(), static_cast<uint32_t>(withOpen.size()));
    second.skip(4);
    genPlanInfo closed;
    closed.read(second);
    ASSERT_EQ(closed.activityLog.size(), 2u);
    EXPECT_FALSE(closed.activityLog[1].open);
    EXPECT_TRUE(closed.activityLog[1].name.empty());
    EXPECT_EQ(closed.activityLog[1].endTime, info.activityLog[1].endTime);
}

TEST_F(GenPlanInfoRecord, OlderFilesWithoutClientOrLineTypesGetThoseOfTheirTime)
{
    bodies->useProgramHooks(genPlanInfoBody::clientInfo);
    bodies->useProgramHooks(genPlanInfoBody::lineTypes);

    genPlanInfo info;
    info.getClientInfo().setField(3, "left over");
    info.getLineStyleTable().addLineStyle(customStyle());
    readOld(info, OldRecord{.version = 1263});
    EXPECT_TRUE(info.getClientInfo().isEmpty());
    // The table holds the styles of the file's version: the custom style is
    // gone, so adding it appends it.
    const auto size = static_cast<int16_t>(info.getLineStyleTable().size());
    EXPECT_GE(size, 3);
    EXPECT_EQ(info.getLineStyleTable().addLineStyle(customStyle()), size);
    // The centre line style is always there.
    EXPECT_LT(info.getLineStyleTable().addLineStyle(makeCenterLineStyle()), size);
}

// The plan-defaults record of the oldest files becomes the defaults of the
// floor's document, unless they have defaults and the floor is not floor 1.
TEST_F(GenPlanInfoRecord, OldestPlanDefaultsRecordBelongsToFloorOne)
{
    genPlanInfo source;
    source.exteriorWallType = 5;
    memoryBufferIOStream written;
    source.write(written);
    const std::vector<unsigned char> bytes = written.getData();
    const auto readFor = [&bytes](plan* floor) {
        memoryBufferIOStream stream;
        stream.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return genPlanInfo::readLegacyPlanDefaultsRecord(stream, floor);
    };

    Document document;
    auto* first = new plan(&document);
    auto* second = new plan(&document);
    document.setFloorPlan(1, first);
    document.setFloorPlan(2, second);
    ASSERT_EQ(document.getGenInfo(), nullptr);
    ASSERT_TRUE(readFor(second));
    genPlanInfo* taken = document.getGenInfo();
    ASSERT_NE(taken, nullptr) << "a document without defaults takes them from any floor";
    EXPECT_EQ(taken->exteriorWallType, 5);

    taken->exteriorWallType = 2;
    ASSERT_TRUE(readFor(second));
    EXPECT_EQ(document.getGenInfo(), taken) << "another floor's record is dropped";
    EXPECT_EQ(taken->exteriorWallType, 2);

    ASSERT_TRUE(readFor(first));
    EXPECT_EQ(document.getGenInfo()->exteriorWallType, 5);

    qvtest::DiagnosticsCapture capture;
    EXPECT_FALSE(readFor(nullptr));
    EXPECT_EQ(capture.assertions("pln != NULL"), 1u);
    plan loose(nullptr);
    EXPECT_FALSE(readFor(&loose));
    EXPECT_EQ(capture.assertions("mptr != NULL"), 1u);
}

// Files before the stored length format take the main format of the
// dimension defaults under the file's options: feet and inches with
// fractions for an imperial plan, whole units with digit groups for a
// metric one.
TEST_F(GenPlanInfoRecord, FilesBeforeTheLengthFormatTakeTheDimensionMainFormat)
{
    bodies->useProgramHooks(genPlanInfoBody::lengthFormat);
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        DraftUnitsScope units(metric);
        genPlanInfo info;
        info.getLengthFormat().precision = 29;
        OldRecord record{.version = 1500};
        if (metric)
            record.optionBits = {32, 42};
        readOld(info, record);
        const LengthFormat& format = info.getLengthFormat();
        EXPECT_NE(format.precision, 29);
        EXPECT_EQ(format.showFractions, !metric);
        EXPECT_EQ(format.twoUnits, !metric);
        EXPECT_EQ(format.groupThousands, metric);
        if (!metric) {
            EXPECT_EQ(format.primaryUnit, "'");
            EXPECT_EQ(format.secondaryUnit, "\"");
        }
    }
}
