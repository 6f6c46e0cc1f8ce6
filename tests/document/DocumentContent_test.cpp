// The document's content record: written and read back, damaged and
// refused records, and the steps that run after a read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cad/cadPlan.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/genPlanInfoBodies.h"
#include "geometry/DraftUnits.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/devTrans.h"
#include "objectmodel/baseIOStream.h"
#include "support/GenPlanInfoStandIns.h"
#include "support/TestFolders.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
size_t countCode(const qvtest::DiagnosticsCapture& capture, int32_t code)
{
    size_t n = 0;
    for (const MessageRecord& record : capture.records()) {
        if (record.mCode == code)
            ++n;
    }
    return n;
}

using qvtest::ScopedBodyStandIns;

// A document with floors 1 and 3, plan-wide defaults and a few stored
// values.
std::unique_ptr<Document> makeSample()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(new genPlanInfo(nullptr, false));
    document->getGenInfo()->ensureDefaultObjects();
    document->getGenInfo()->exteriorWallType = 7;
    document->setFloorPlan(1, new plan(document.get()));
    document->setFloorPlan(3, new plan(document.get()));
    document->getFloorPlan(3)->setFloorValue(42);
    // Room parameters have no record in the program yet: the floors go
    // without them.
    document->getFloorPlan(1)->setRoomParams(nullptr);
    document->getFloorPlan(3)->setRoomParams(nullptr);
    document->setPlantGrowthAge(12);
    document->setDocumentFlags(0x80000002u);
    document->setNextCadPlanId(9);
    return document;
}

std::vector<unsigned char> writeDocument(Document& document)
{
    memoryBufferIOStream stream;
    document.write(stream);
    return stream.getData();
}

// Reads the bytes into the document; passedOn is dropped.
bool readBytes(Document& document, const std::vector<unsigned char>& bytes)
{
    memoryBufferIOStream stream;
    if (!bytes.empty())
        stream.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bool passedOn = false;
    return document.readFromStream(stream, passedOn);
}

// The head of a record up to the floor count: signature, version, kind,
// no plan-wide defaults, a default view transform.
std::vector<unsigned char> recordHead(uint16_t signature, uint32_t version)
{
    memoryBufferIOStream stream;
    stream.writeValue<uint16_t>(signature);
    stream.writeValue<uint32_t>(version);
    stream.writeValue<uint32_t>(1);
    stream.write1(0);
    devTrans().write(stream);
    return stream.getData();
}

void append32(std::vector<unsigned char>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Records every after-read step that runs, with its floor number; puts the
// registry back afterwards.
class AfterReadRecorder
{
public:
    AfterReadRecorder()
    {
        for (int32_t i = 0; i < static_cast<int32_t>(Document::AfterReadStep::count); ++i) {
            const auto step = static_cast<Document::AfterReadStep>(i);
            mSaved.push_back(Document::registerAfterReadStep(
                step, [this, step](Document&, const Document::AfterReadContext& context) {
                    std::string entry = Document::afterReadStepName(step);
                    if (context.floor != nullptr)
                        entry += ":" + std::to_string(context.floor->getFloorNumber());
                    steps.push_back(entry);
                }));
        }
    }
    ~AfterReadRecorder()
    {
        for (int32_t i = 0; i < static_cast<int32_t>(Document::AfterReadStep::count); ++i)
            Document::registerAfterReadStep(static_cast<Document::AfterReadStep>(i), std::move(mSaved[i]));
    }
    bool ran(const std::string& name) const
    {
        for (const std::string& s : steps) {
            if (s == name || s.rfind(name + ":", 0) == 0)
                return true;
        }
        return false;
    }
    std::vector<std::string> steps;

private:
    std::vector<Document::AfterReadHook> mSaved;
};

// A sheet whose record cannot be written: the write of the whole document
// fails part-way.
class UnwritableSheet : public cadPlan
{
public:
    using cadPlan::cadPlan;
    // Written with the document (an unsaved sheet is written empty).
    bool isStored() const override { return true; }
    baseIOStream& write(baseIOStream&) const override { throw baseIOStream::shortWrite; }
};

// A sheet holding something the program cannot write yet.
class SheetOfAMissingPart : public cadPlan
{
public:
    using cadPlan::cadPlan;
    // Written with the document (an unsaved sheet is written empty).
    bool isStored() const override { return true; }
    baseIOStream& write(baseIOStream&) const override { throw NotBuiltError("missingPart::write", __FILE__, __LINE__); }
};
}

class DocumentContent : public ::testing::Test
{
protected:
    void SetUp() override { leftMetric = metricUnits != 0; }
    bool leftMetric = false;
    ScopedBodyStandIns bodies;
};

TEST_F(DocumentContent, RecordHeadAndFloorEntries)
{
    auto document = makeSample();
    const std::vector<unsigned char> bytes = writeDocument(*document);
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 51713);
    uint32_t version = 0;
    std::memcpy(&version, &bytes[2], 4);
    EXPECT_EQ(version, 1537u);
    uint32_t kind = 0;
    std::memcpy(&kind, &bytes[6], 4);
    EXPECT_EQ(kind, 1u);
    EXPECT_EQ(bytes[10], 1);  // plan-wide defaults follow
    // The record ends with the plant-growth age and the flags.
    uint32_t age = 0;
    uint32_t flags = 0;
    std::memcpy(&age, &bytes[bytes.size() - 8], 4);
    std::memcpy(&flags, &bytes[bytes.size() - 4], 4);
    EXPECT_EQ(age, 12u);
    EXPECT_EQ(flags, 0x80000002u);
}

TEST_F(DocumentContent, RoundTrip)
{
    EXPECT_FALSE(leftMetric) << "metric units were left on";
    const size_t historyStart = MessagingSystem::instance().history().size();
    auto source = makeSample();
    source->markModified();
    const std::vector<unsigned char> bytes = writeDocument(*source);

    Document copy;
    copy.markModified();
    const bool readOk = readBytes(copy, bytes);
    if (!readOk) {
        const auto& history = MessagingSystem::instance().history();
        for (size_t i = historyStart; i < history.size(); ++i)
            ADD_FAILURE() << history[i].mCode << " " << history[i].mText;
    }
    ASSERT_TRUE(readOk);
    EXPECT_EQ(copy.getFloorCount(), 4);
    EXPECT_EQ(copy.getFloorPlan(0), nullptr);
    EXPECT_EQ(copy.getFloorPlan(2), nullptr);
    ASSERT_NE(copy.getFloorPlan(1), nullptr);
    ASSERT_NE(copy.getFloorPlan(3), nullptr);
    EXPECT_EQ(copy.getFloorPlan(3)->getFloorNumber(), 3);
    EXPECT_EQ(copy.getFloorPlan(3)->getFloorValue(), 42);
    ASSERT_NE(copy.getGenInfo(), nullptr);
    EXPECT_EQ(copy.getGenInfo()->exteriorWallType, 7);
    EXPECT_EQ(copy.getPlantGrowthAge(), 12);
    EXPECT_EQ(copy.getDocumentFlags(), 0x80000002u);
    EXPECT_EQ(copy.getNextCadPlanId(), 9);
    EXPECT_FALSE(copy.isLayout());
    EXPECT_EQ(copy.getModificationCount(), 0);
    EXPECT_EQ(copy.getFileVersion(), 1537);
}

TEST_F(DocumentContent, LayoutKindRoundTrip)
{
    Document layout;
    layout.setIsLayout(true);
    const std::vector<unsigned char> bytes = writeDocument(layout);
    uint32_t kind = 0;
    std::memcpy(&kind, &bytes[6], 4);
    EXPECT_EQ(kind, 2u);

    // The kind word is followed by the layout's extra value.
    EXPECT_EQ(bytes[10], 0);
    EXPECT_EQ(bytes[11], 0);
    EXPECT_EQ(bytes[12], 0);  // no plan-wide defaults

    qvtest::DiagnosticsCapture capture;
    Document copy;
    ASSERT_TRUE(readBytes(copy, bytes));
    EXPECT_EQ(capture.assertions("mGenInfo != NULL"), 1u);
    EXPECT_TRUE(copy.isLayout());
    EXPECT_NE(copy.getGenInfo(), nullptr);
}

TEST_F(DocumentContent, DuplicateLeavesSourceAlone)
{
    auto source = makeSample();
    source->markModified();
    source->markModified();
    const uint32_t flags = source->getDocumentFlags() & ~1u;
    source->setDocumentFlags(flags);

    std::unique_ptr<Document> copy = source->duplicate(true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(source->getModificationCount(), 2);
    EXPECT_EQ(source->getDocumentFlags(), flags);
    EXPECT_EQ(copy->getDocumentFlags(), flags | 1u);
    EXPECT_EQ(copy->getFloorCount(), 4);
    ASSERT_NE(copy->getFloorPlan(3), nullptr);
    EXPECT_EQ(copy->getFloorPlan(3)->getFloorValue(), 42);
    EXPECT_NE(copy->getFloorPlan(3), source->getFloorPlan(3));
}

TEST_F(DocumentContent, BadSignatureFailsAndReports)
{
    qvtest::DiagnosticsCapture capture;
    Document document;
    std::vector<unsigned char> bytes = recordHead(0xCA02, 1537);
    append32(bytes, 0);
    EXPECT_FALSE(readBytes(document, bytes));
    EXPECT_EQ(countCode(capture, 272030116), 1u);
    EXPECT_EQ(document.getFloorCount(), 0);
    // A failed read never passes for an unchanged document.
    EXPECT_GT(document.getModificationCount(), 0);
}

TEST_F(DocumentContent, VersionFilter)
{
    struct Case
    {
        uint32_t version;
        int32_t code;
    };
    for (const Case& c : {Case{1538, 272011613}, Case{151, 272011608}}) {
        qvtest::DiagnosticsCapture capture;
        Document document;
        std::vector<unsigned char> bytes = recordHead(51713, c.version);
        append32(bytes, 0);
        EXPECT_FALSE(readBytes(document, bytes)) << c.version;
        EXPECT_EQ(countCode(capture, c.code), 1u) << c.version;
        EXPECT_EQ(document.getFileVersion(), 1537) << c.version;
        EXPECT_GT(document.getModificationCount(), 0) << c.version;
    }
}

TEST_F(DocumentContent, TruncatedRecordFailsAtEveryLength)
{
    auto source = makeSample();
    const std::vector<unsigned char> bytes = writeDocument(*source);
    // Every cut of the record must fail cleanly: nothing installed, nothing
    // taken for the file's content.
    for (size_t length : {size_t{0}, size_t{1}, size_t{5}, size_t{11}, bytes.size() / 3, bytes.size() / 2,
                          bytes.size() - 5, bytes.size() - 1}) {
        qvtest::DiagnosticsCapture capture;
        Document document;
        const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(readBytes(document, cut)) << length;
        EXPECT_EQ(document.getFloorCount(), 0) << length;
        EXPECT_GT(document.getModificationCount(), 0) << length;
        EXPECT_GE(capture.count(), 1u) << length;
    }
}

TEST_F(DocumentContent, CountsFromTheFileAreBounded)
{
    struct Case
    {
        uint32_t count;
        uint32_t index;
    };
    for (const Case& c : {Case{0x7FFFFFFF, 1}, Case{0xFFFFFFFF, 1}, Case{1, 70000}}) {
        qvtest::DiagnosticsCapture capture;
        Document document;
        std::vector<unsigned char> bytes = recordHead(51713, 1537);
        append32(bytes, c.count);
        append32(bytes, c.index);
        bytes.push_back(0);
        append32(bytes, 1);
        append32(bytes, 0);
        append32(bytes, 0);
        append32(bytes, 0);
        EXPECT_FALSE(readBytes(document, bytes)) << c.count << " " << c.index;
        EXPECT_EQ(document.getFloorCount(), 0);
    }
}

TEST_F(DocumentContent, RepeatedFloorIndexKeepsTheFirst)
{
    qvtest::DiagnosticsCapture capture;
    // Two empty entries for floor 2.
    std::vector<unsigned char> bytes = recordHead(51713, 1537);
    append32(bytes, 2);
    append32(bytes, 2);
    bytes.push_back(0);
    append32(bytes, 2);
    bytes.push_back(0);
    append32(bytes, 1);  // next sheet id
    append32(bytes, 0);  // sheets
    append32(bytes, 0);  // plant growth
    append32(bytes, 0);  // flags
    Document document;
    EXPECT_TRUE(readBytes(document, bytes));
    EXPECT_EQ(capture.assertions("false"), 1u);
    EXPECT_EQ(document.getFloorCount(), 3);
    // The read made the missing plan-wide defaults.
    EXPECT_NE(document.getGenInfo(), nullptr);
}

TEST_F(DocumentContent, AfterReadStepsRunInOrder)
{
    AfterReadRecorder recorder;
    auto document = makeSample();
    document->afterRead(1537, true, nullptr);
    const std::vector<std::string> expected = {
        "floorReadUpgrade:1", "floorReadUpgrade:3", "findRooms:1",        "findRooms:3",
        "floorPictureUpgrade:1", "floorPictureUpgrade:3", "documentUpgrade", "roomParamRefresh:1",
        "roomParamRefresh:3", "terrainUpgrade",     "symbolRefresh",      "genInfoUpgrade",
        "schedulesAndText",   "electricalDefaults", "sunTime",            "wallJoints",
        "buildRoofFloorsCeilings"};
    EXPECT_EQ(recorder.steps, expected);
    EXPECT_EQ(document->getModificationCount(), 0);
}

TEST_F(DocumentContent, AfterReadVersionGates)
{
    struct Case
    {
        int32_t version;
        std::vector<std::string> ran;
        std::vector<std::string> skipped;
    };
    const std::vector<Case> cases = {
        {1537, {}, {"wallUpgrade", "roofUpgrade", "oldRoofConversion", "cadLines",
                    "wallRoomLinks", "doorSwing", "electricalUpgrade", "oldDefaultMaterials"}},
        {1531, {}, {"cadLines", "wallRoomLinks"}},
        {1510, {"wallRoomLinks"}, {"cadLines"}},
        {1488, {"doorSwing", "cadLines", "wallRoomLinks"}, {"roofUpgrade"}},
        {1370, {"roofUpgrade", "secondWallRepair", "doorSwing"}, {"doorReattach", "wallRepair"}},
        {1340, {"wallRepair", "secondWallRepair", "doorReattach", "oldFileSteps"}, {"wallUpgrade"}},
        {1333, {"wallUpgrade", "oldFileSteps"}, {"electricalUpgrade"}},
        {1319, {"electricalUpgrade"}, {}},
        {1100, {"floorReadUpgrade:2"}, {"secondWallRepair", "oldStairsConversion"}},
        {899, {"oldStairsConversion", "oldRoofConversion"}, {"wallRepair"}},
        {900, {"roofUpgrade"}, {"oldStairsConversion"}},
        {155, {"oldDefaultMaterials", "oldRoofConversion", "roofUpgrade"}, {}},
        {156, {}, {"oldDefaultMaterials"}},
    };
    for (const Case& c : cases) {
        AfterReadRecorder recorder;
        auto document = makeSample();
        // Floor 2 stands between 1 and 3 for the pairwise step.
        document->setFloorPlan(2, new plan(document.get()));
        document->afterRead(c.version, true, nullptr);
        for (const std::string& name : c.ran) {
            bool found = false;
            for (const std::string& s : recorder.steps)
                found = found || s == name || s.rfind(name + ":", 0) == 0;
            EXPECT_TRUE(found) << c.version << " should run " << name;
        }
        for (const std::string& name : c.skipped)
            EXPECT_FALSE(recorder.ran(name)) << c.version << " should skip " << name;
    }
}

TEST_F(DocumentContent, AfterReadOldVersionsInvalidateRoofs)
{
    AfterReadRecorder recorder;
    auto document = makeSample();
    document->getGenInfo()->rebuildState = 7;
    document->afterRead(1531, true, nullptr);
    EXPECT_TRUE(document->needsRoofs());
    document->getGenInfo()->rebuildState = 7;
    document->getGenInfo()->setFlag(37, false);
    document->afterRead(1537, true, nullptr);
    EXPECT_FALSE(document->needsRoofs());
    document->getGenInfo()->setFlag(37, false);
    document->afterRead(1300, true, nullptr);
    EXPECT_TRUE(document->testGenInfoFlag(37));
}

TEST_F(DocumentContent, CopiesSkipSymbolAndElectricalSteps)
{
    AfterReadRecorder recorder;
    auto document = makeSample();
    document->setDocumentFlags(1);
    document->afterRead(1537, true, nullptr);
    EXPECT_FALSE(recorder.ran("symbolRefresh"));
    EXPECT_FALSE(recorder.ran("electricalDefaults"));
}

TEST_F(DocumentContent, UnregisteredStepsAreSkipped)
{
    std::vector<Document::AfterReadHook> saved;
    for (int32_t i = 0; i < static_cast<int32_t>(Document::AfterReadStep::count); ++i)
        saved.push_back(Document::registerAfterReadStep(static_cast<Document::AfterReadStep>(i), {}));
    auto document = makeSample();
    document->markModified();
    EXPECT_NO_THROW(document->afterRead(900, true, nullptr));
    EXPECT_EQ(document->getModificationCount(), 0);
    for (int32_t i = 0; i < static_cast<int32_t>(Document::AfterReadStep::count); ++i)
        Document::registerAfterReadStep(static_cast<Document::AfterReadStep>(i), std::move(saved[i]));
}

// ---- files --------------------------------------------------------------------------

class DocumentFileTest : public ::testing::Test
{
protected:
    ScopedBodyStandIns bodies;
    void SetUp() override
    {
        folder = qvtest::freshFolder(std::string("DocumentContent_") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path folder;
};

TEST_F(DocumentFileTest, SaveAndOpen)
{
    const std::filesystem::path path = folder / "house.plan";
    {
        auto document = makeSample();
        document->setPathName(path.string());
        document->markModified();
        ASSERT_EQ(document->save(true), 0);
        EXPECT_EQ(document->getModificationCount(), 0);
    }
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"house.plan"});

    Document opened;
    ASSERT_TRUE(opened.openFile(path.string(), false));
    EXPECT_EQ(opened.getPathName(), path.string());
    EXPECT_EQ(opened.getFloorCount(), 4);
    EXPECT_EQ(opened.getModificationCount(), 0);
}

TEST_F(DocumentFileTest, FailedSaveKeepsTheOriginal)
{
    const std::filesystem::path path = folder / "house.plan";
    {
        std::ofstream out(path, std::ios::binary);
        out << "original content";
    }
    qvtest::DiagnosticsCapture capture;
    auto document = makeSample();
    document->setPathName(path.string());
    document->addCadPlan(new UnwritableSheet(document.get()), false);
    document->markModified();
    EXPECT_EQ(document->save(true), -1);
    EXPECT_EQ(readFile(path), "original content");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"house.plan"});
    EXPECT_GT(document->getModificationCount(), 0);
}

TEST_F(DocumentFileTest, SaveOfAMissingPartTellsWhichAndKeepsTheOriginal)
{
    const std::filesystem::path path = folder / "house.plan";
    {
        std::ofstream out(path, std::ios::binary);
        out << "original content";
    }
    auto document = makeSample();
    document->setPathName(path.string());
    document->addCadPlan(new SheetOfAMissingPart(document.get()), false);
    document->markModified();
    const int32_t changes = document->getModificationCount();
    try {
        document->save(true);
        ADD_FAILURE() << "the save went through";
    } catch (const NotBuiltError& missing) {
        EXPECT_NE(std::string(missing.what()).find("missingPart::write"), std::string::npos);
    }
    EXPECT_EQ(readFile(path), "original content");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"house.plan"});
    EXPECT_EQ(document->getModificationCount(), changes);
}

TEST_F(DocumentFileTest, DamagedFileFailsAndLeavesItUntouched)
{
    auto source = makeSample();
    const std::vector<unsigned char> bytes = writeDocument(*source);
    struct Case
    {
        const char* name;
        std::vector<unsigned char> content;
    };
    std::vector<unsigned char> newer = bytes;
    newer[2] = 0x02;  // 1538
    newer[3] = 0x06;
    const std::vector<Case> cases = {
        {"cut.plan", std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2))},
        {"newer.plan", newer},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = folder / c.name;
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.content.data()), static_cast<std::streamsize>(c.content.size()));
        }
        const std::string before = readFile(path);
        qvtest::DiagnosticsCapture capture;
        Document document;
        EXPECT_FALSE(document.openFile(path.string(), false)) << c.name;
        EXPECT_GE(capture.count(), 1u) << c.name;
        // Nothing can be saved over the damaged file by accident.
        EXPECT_EQ(document.getPathName(), "") << c.name;
        EXPECT_GT(document.getModificationCount(), 0) << c.name;
        EXPECT_EQ(document.save(true), -1) << c.name;
        EXPECT_EQ(readFile(path), before) << c.name;
    }
}

TEST_F(DocumentFileTest, EmptyFileIsRefused)
{
    const std::filesystem::path path = folder / "empty.plan";
    std::ofstream(path, std::ios::binary).close();
    qvtest::DiagnosticsCapture capture;
    Document document;
    EXPECT_FALSE(document.openFile(path.string(), false));
    EXPECT_EQ(countCode(capture, 272015535), 1u);
}

TEST_F(DocumentFileTest, HeldAndOldFormatFilesAreRefusedAndLeftAlone)
{
    // A plan that another document holds locked.
    const std::filesystem::path held = folder / "held.plan";
    {
        auto source = makeSample();
        source->setPathName(held.string());
        ASSERT_EQ(source->save(true), 0);
    }
    const std::string heldBefore = readFile(held);
    Document holder;
    ASSERT_TRUE(holder.lockFile(held.string()));
    {
        qvtest::DiagnosticsCapture capture;
        Document document;
        EXPECT_FALSE(document.openFile(held.string(), false));
        EXPECT_EQ(countCode(capture, 272032141), 1u);
        EXPECT_EQ(document.getFloorCount(), 0);
    }
    holder.releaseFileLock();
    EXPECT_EQ(readFile(held), heldBefore);

    // A file without the signature is taken for the older one-file-per-floor
    // format; without its ".pl1" file it cannot be opened.
    const std::filesystem::path old = folder / "old.plan";
    {
        std::ofstream out(old, std::ios::binary);
        out << "PLANDATA of an older program";
    }
    {
        qvtest::DiagnosticsCapture capture;
        Document document;
        EXPECT_FALSE(document.openFile(old.string(), false));
        EXPECT_EQ(countCode(capture, 272015536), 1u);
        EXPECT_EQ(document.getPathName(), "");
    }
    EXPECT_EQ(readFile(old), "PLANDATA of an older program");
    EXPECT_FALSE(std::filesystem::exists(folder / "old.pl1"));
}

TEST_F(DocumentFileTest, QueryCloseAndCloseContents)
{
    Document document;
    document.makeDefaultGenInfo();
    document.setFloorPlan(1, new plan(&document));
    EXPECT_EQ(document.queryClose(), 6);

    document.markModified();
    Document::FileUiHooks hooks;
    int asked = 0;
    hooks.askSaveChanges = [&](Document&, const std::string& question) {
        ++asked;
        EXPECT_NE(question.find("has been modified"), std::string::npos);
        return 7;
    };
    Document::setFileUiHooks(hooks);
    EXPECT_EQ(document.queryClose(), 7);
    EXPECT_EQ(document.getModificationCount(), 0);
    EXPECT_EQ(document.queryClose(), 6);
    EXPECT_EQ(asked, 1);
    Document::setFileUiHooks({});

    document.closeContents(true);
    EXPECT_EQ(document.getFloorCount(), 0);
}
