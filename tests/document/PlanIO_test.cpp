// Legacy plan files: the plan record and its header, the record dispatch
// with its stop, skip and push-back rules, the registry of readers, and
// the refusals of readPlanFile.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/PlanIO.h"
#include "views/VadreView.h"
#include "document/plan.h"
#include "error/NotBuilt.h"
#include "error/MessageLog.h"
#include "objectmodel/pictIO.h"
#include "support/TestFolders.h"
#include "utility/DiagnosticsCapture.h"

namespace fs = std::filesystem;

namespace
{
constexpr int32_t codeNotAPlanFile = 272030016;
constexpr int32_t codeNoFirstFloor = 272011628;
constexpr int32_t codeInvalidData = 272011607;
constexpr int32_t codeMirroredPlan = 272011629;
constexpr int32_t codeBadView = 272032103;

using Bytes = std::vector<unsigned char>;

void put16(Bytes& out, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    out.push_back(static_cast<unsigned char>(u & 0xFF));
    out.push_back(static_cast<unsigned char>(u >> 8));
}

void putDouble(Bytes& out, double v)
{
    unsigned char raw[8];
    std::memcpy(raw, &v, 8);
    out.insert(out.end(), raw, raw + 8);
}

// One record: length, kind, data.
Bytes recordOf(int16_t kind, const Bytes& data = {})
{
    Bytes out;
    put16(out, static_cast<int16_t>(4 + data.size()));
    put16(out, kind);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes recordsOf(const std::vector<int16_t>& kinds)
{
    Bytes out;
    for (int16_t k : kinds) {
        const Bytes r = recordOf(k, {static_cast<unsigned char>(k & 0xFF)});
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// A plan record of version 900 and later: header, then (a cut-off) body.
Bytes planRecord(int16_t version, double m00, double m11, double yDirection, double viewWidth = 0.0)
{
    Bytes data(12, 0);
    put16(data, version);
    putDouble(data, viewWidth);
    const double entries[9] = {m00, 0, 0, 0, m11, 0, 0, 0, 1};
    for (double e : entries)
        putDouble(data, e);
    putDouble(data, 1.0);
    putDouble(data, 1.0);
    putDouble(data, yDirection);
    return recordOf(30, data);
}

void writeBytes(const fs::path& path, const Bytes& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

bool reported(const qvtest::DiagnosticsCapture& capture, int32_t code)
{
    for (const MessageRecord& r : capture.records()) {
        if (r.mCode == code)
            return true;
    }
    return false;
}

std::string logText()
{
    std::ifstream in(MessageLog::instance().path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlanIOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qvtest::freshFolder("planio");
        savedAccess = setLegacyPlanDocumentAccess({});
    }
    void TearDown() override { setLegacyPlanDocumentAccess(savedAccess); }

    LegacyPlanDocumentAccess savedAccess;

    // The readers and steps registered by a test end with it.
    LegacyPlanRecords::ScopedEmptyRegistry emptyRegistry;

    // Opens a file of the bytes for reading at the version.
    void open(const Bytes& content, int32_t version = 500)
    {
        path = folder / "house.pl1";
        writeBytes(path, content);
        ASSERT_GE(file.open(path.string(), 0), 0);
        file.setVersion(version);
    }

    fs::path folder;
    fs::path path;
    pictIO file;
    plan floor{nullptr};
};
}

TEST_F(PlanIOTest, UnknownKindsAreSkippedUpToTen)
{
    qvtest::DiagnosticsCapture capture;
    open(recordsOf({150, 7, 150, 151, 150}));
    LegacyPlanReader reader(floor, 1);
    int calls = 0;
    bool first = true;
    while (reader.dispatchPlanRecord(file, first)) {
        first = false;
        ++calls;
    }
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(reader.getUnknownKindCount(), 4);
    // Only the first unknown kind leaves a trace.
    EXPECT_EQ(capture.traces("PlanIO"), 1u);
    EXPECT_EQ(reader.getKindHistory(), (std::deque<int16_t>{150, 7, 150, 151, 150}));
}

TEST_F(PlanIOTest, TheEleventhUnknownKindEndsTheFloor)
{
    qvtest::DiagnosticsCapture capture;
    std::vector<int16_t> kinds(11, 150);
    kinds.push_back(7);
    open(recordsOf(kinds));
    LegacyPlanReader reader(floor, 1);
    int skipped = 0;
    while (reader.dispatchPlanRecord(file, skipped == 0))
        ++skipped;
    EXPECT_EQ(skipped, 10);
    // The eleventh is used up; the record after it is still there.
    int16_t length = 0;
    ASSERT_NE(file.readRecord(length, false), nullptr);
    EXPECT_EQ(file.currentRecordKind(), 7);
}

TEST_F(PlanIOTest, StopKindsAndPushBack)
{
    struct Case
    {
        int16_t kind;
        bool pushedBack;
        size_t traces;
    };
    const std::vector<Case> cases = {
        {86, true, 1}, {98, true, 0}, {4, false, 1}, {31, false, 1}, {40, false, 1},
        {61, false, 1}, {124, false, 1}, {73, false, 1}, {233, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        qvtest::DiagnosticsCapture capture;
        pictIO io;
        const fs::path p = folder / "stop.pl1";
        writeBytes(p, recordsOf({c.kind, 7}));
        ASSERT_GE(io.open(p.string(), 0), 0);
        io.setVersion(500);
        LegacyPlanReader reader(floor, 1);
        EXPECT_FALSE(reader.dispatchPlanRecord(io, true));
        EXPECT_EQ(io.isPushedBack(), c.pushedBack);
        EXPECT_EQ(capture.traces("PlanIO"), c.traces);
        int16_t length = 0;
        ASSERT_NE(io.readRecord(length, false), nullptr);
        EXPECT_EQ(io.currentRecordKind(), c.pushedBack ? c.kind : 7);
    }
}

TEST_F(PlanIOTest, RegisteredReadersGetTheirRecordsOthersAreSkippedAndLogged)
{
    std::vector<int16_t> seen;
    EXPECT_TRUE(LegacyPlanRecords::registerReader(23, [&](LegacyPlanReader& reader, pictIO& io, int16_t kind) {
        seen.push_back(kind);
        EXPECT_EQ(io.getRecordBuffer()[4], 23);
        EXPECT_EQ(&reader.getPlan(), &floor);
        return true;
    }));
    EXPECT_FALSE(LegacyPlanRecords::registerReader(150, [](LegacyPlanReader&, pictIO&, int16_t) { return true; }));
    EXPECT_FALSE(LegacyPlanRecords::isReadableKind(86));
    EXPECT_TRUE(LegacyPlanRecords::isReadableKind(235));

    qvtest::DiagnosticsCapture capture;
    open(recordsOf({23, 6, 212, 9, 23}));
    LegacyPlanReader reader(floor, 1);
    bool first = true;
    while (reader.dispatchPlanRecord(file, first))
        first = false;
    EXPECT_EQ(seen, (std::vector<int16_t>{23, 23}));
    // The wall, its data and its opening: skipped, not misread, no unknown
    // kind and no message to the user.
    EXPECT_EQ(reader.getSkippedKinds(), (std::vector<int16_t>{6, 212, 9}));
    EXPECT_EQ(reader.getUnknownKindCount(), 0);
    EXPECT_FALSE(reported(capture, codeInvalidData));
    EXPECT_NE(logText().find("kind 212 was skipped"), std::string::npos);
}

TEST_F(PlanIOTest, WallDataWithoutAWallIsReported)
{
    qvtest::DiagnosticsCapture capture;
    open(recordsOf({212, 213}));
    LegacyPlanReader reader(floor, 1);
    EXPECT_TRUE(reader.dispatchPlanRecord(file, true));
    EXPECT_TRUE(reported(capture, codeInvalidData));
    capture.clear();
    EXPECT_TRUE(reader.dispatchPlanRecord(file, false));
    EXPECT_TRUE(reported(capture, codeInvalidData));
    EXPECT_FALSE(reader.dispatchPlanRecord(file, false));
}

TEST_F(PlanIOTest, LegacyRecordsRunOnlyForOldFilesAndRestoreTheContext)
{
    open(recordsOf({150, 7}), 1000);
    EXPECT_TRUE(readLegacyPlanRecords(floor, file, 1));
    int16_t length = 0;
    ASSERT_NE(file.readRecord(length, false), nullptr);
    EXPECT_EQ(file.currentRecordKind(), 150);

    qvtest::DiagnosticsCapture capture;
    int repairs = 0;
    bool sawContext = false;
    LegacyPlanRecords::registerStep("repairs", [&](plan& p, pictIO& io, int16_t floorNumber, bool normal) {
        ++repairs;
        EXPECT_EQ(&p, &floor);
        EXPECT_EQ(floorNumber, 2);
        EXPECT_TRUE(normal);
        sawContext = io.getPlan() == &floor;
    });
    pictIO old;
    const fs::path p = folder / "old.pl2";
    writeBytes(p, recordsOf({150, 7, 86}));
    ASSERT_GE(old.open(p.string(), 0), 0);
    old.setVersion(500);
    EXPECT_TRUE(readLegacyPlanRecords(floor, old, 2));
    EXPECT_EQ(repairs, 1);
    EXPECT_TRUE(sawContext);
    EXPECT_EQ(old.getPlan(), nullptr);
    EXPECT_EQ(old.getCurrentPlan(), nullptr);
    // The end-of-floor record stays for the caller.
    EXPECT_TRUE(old.isPushedBack());
}

TEST_F(PlanIOTest, BrokenRecordEndsTheLoopAsNotNormal)
{
    qvtest::DiagnosticsCapture capture;
    Bytes content = recordsOf({150});
    put16(content, -8);
    open(content, 500);
    bool normalSeen = true;
    LegacyPlanRecords::registerStep("repairs",
                                    [&](plan&, pictIO&, int16_t, bool normal) { normalSeen = normal; });
    EXPECT_FALSE(readLegacyPlanRecords(floor, file, 1));
    EXPECT_FALSE(normalSeen);
    EXPECT_TRUE(reported(capture, 272030113));
}

TEST_F(PlanIOTest, HeaderReadsBothForms)
{
    open(planRecord(950, 2.0, -2.0, -1.0, 640.0));
    int16_t length = 0;
    ASSERT_NE(file.readRecord(length, false), nullptr);
    pictIOStreamIn stream(file, -1);
    planFileHeader header;
    header.read(stream);
    EXPECT_EQ(header.version, 950);
    EXPECT_EQ(file.getVersion(), 950);
    EXPECT_DOUBLE_EQ(header.viewWidth, 640.0);
    EXPECT_DOUBLE_EQ(header.forward.get(0, 0), 2.0);
    EXPECT_DOUBLE_EQ(header.forward.get(1, 1), -2.0);
    EXPECT_DOUBLE_EQ(header.yDirection, -1.0);

    // Version 500: 16-bit width, 2 unused bytes, the transform, a float.
    Bytes data(12, 0);
    put16(data, 500);
    put16(data, 320);
    put16(data, 0);
    const double entries[11] = {3, 0, 0, 0, -3, 0, 0, 0, 1, 1, 1};
    for (double e : entries)
        putDouble(data, e);
    const float y = -0.5f;
    unsigned char raw[4];
    std::memcpy(raw, &y, 4);
    data.insert(data.end(), raw, raw + 4);
    pictIO old;
    const fs::path p = folder / "old.pl1";
    writeBytes(p, recordOf(30, data));
    ASSERT_GE(old.open(p.string(), 0), 0);
    ASSERT_NE(old.readRecord(length, false), nullptr);
    pictIOStreamIn oldStream(old, -1);
    planFileHeader oldHeader;
    oldHeader.read(oldStream);
    EXPECT_EQ(oldHeader.version, 500);
    EXPECT_DOUBLE_EQ(oldHeader.viewWidth, 320.0);
    EXPECT_DOUBLE_EQ(oldHeader.forward.get(0, 0), 3.0);
    EXPECT_DOUBLE_EQ(oldHeader.yDirection, -0.5);
}

TEST_F(PlanIOTest, ViewFromTheHeader)
{
    qvtest::DiagnosticsCapture capture;
    planFileHeader header;
    header.forward.set(0, 0, 2.0);
    header.forward.set(1, 1, 2.0);
    header.yDirection = -1.0;
    devTrans view;
    header.applyToView(view, -1.0);
    EXPECT_TRUE(reported(capture, codeMirroredPlan));
    EXPECT_FALSE(reported(capture, codeBadView));
    EXPECT_DOUBLE_EQ(view.getForward().get(0, 0), 2.0);
    EXPECT_DOUBLE_EQ(view.getForward().get(1, 1), -2.0);

    capture.clear();
    planFileHeader unsound;
    unsound.yDirection = std::nan("");
    devTrans other;
    unsound.applyToView(other, -1.0);
    EXPECT_TRUE(reported(capture, codeBadView));
    EXPECT_TRUE(other.isValid());
    EXPECT_DOUBLE_EQ(other.getXDev(), 400.0);
}

TEST_F(PlanIOTest, ReadPlanFileRefusals)
{
    qvtest::DiagnosticsCapture capture;
    open(recordOf(31, {1, 2, 3}));
    EXPECT_EQ(readPlanFile(file, nullptr, 1), nullptr);
    EXPECT_TRUE(reported(capture, codeNotAPlanFile));

    // Without a document the floor read has nowhere to go: it is
    // reported and dropped.
    pictIO plain;
    const fs::path p = folder / "plain.pl1";
    writeBytes(p, planRecord(1000, 1.0, -1.0, -1.0));
    ASSERT_GE(plain.open(p.string(), 0), 0);
    capture.clear();
    EXPECT_EQ(readPlanFile(plain, nullptr, 1), nullptr);
    EXPECT_EQ(capture.assertions("document != NULL"), 1u);

    // A refused version, and a second floor without a first.
    int installed = 0;
    LegacyPlanDocumentAccess access;
    access.acceptFileVersion = [](Document*, int32_t version) { return version != 1001; };
    access.setViewTransform = [](Document*, const devTrans&) {};
    access.installFloor = [&](Document*, plan* floorRead, int16_t) {
        ++installed;
        delete floorRead;
    };
    access.hasFirstFloor = [](Document*) { return false; };
    setLegacyPlanDocumentAccess(access);

    pictIO refused;
    const fs::path r = folder / "refused.pl1";
    writeBytes(r, planRecord(1001, 1.0, -1.0, -1.0));
    ASSERT_GE(refused.open(r.string(), 0), 0);
    EXPECT_EQ(readPlanFile(refused, nullptr, 1), nullptr);

    capture.clear();
    pictIO second;
    const fs::path s = folder / "house.pl2";
    writeBytes(s, planRecord(1000, 1.0, -1.0, -1.0));
    ASSERT_GE(second.open(s.string(), 0), 0);
    EXPECT_EQ(readPlanFile(second, nullptr, 2), nullptr);
    EXPECT_TRUE(reported(capture, codeNoFirstFloor));
    EXPECT_EQ(installed, 0);
}

// ---- open documents --------------------------------------------------------------------------

TEST(PlanOpenDocuments, APlanViewOfTheFileWinsOverItsOtherViews)
{
    auto house = std::make_shared<Document>();
    house->setPathName("/plans/House.plan");
    auto other = std::make_shared<Document>();
    other->setPathName("/plans/Garage.plan");
    // Stand-ins for the views' windows: only compared, never used.
    static char windowTags[10];
    auto tag = [](int index) { return reinterpret_cast<mdiWindow*>(&windowTags[index]); };
    struct Slot {
        int index;
        std::shared_ptr<Document> document;
        int32_t type;
        bool live;
    };
    const std::vector<Slot> slots = {{2, other, vwPLAN, true},   // another file
                                     {3, house, kView3D, true},  // the file, in 3D
                                     {4, house, vwPLAN, false},  // not in use
                                     {6, house, kView3D, true}}; // the last 3D view
    auto place = [&tag](const Slot& slot) {
        VadreView& view = getView(slot.index);
        view.mDocument = slot.document;
        view.setType(slot.type);
        view.setDetached(slot.live);
        view.mWindow = tag(slot.index);
    };
    auto clear = [](const Slot& slot) {
        VadreView& view = getView(slot.index);
        view.mDocument.reset();
        view.setType(kViewNone);
        view.setDetached(false);
        view.mWindow = nullptr;
    };
    for (const Slot& slot : slots)
        place(slot);

    OpenDocument found = findOpenDocument("/plans/house.PLAN");
    EXPECT_EQ(found.document, house.get()) << "letter case is not a difference";
    EXPECT_EQ(found.window, tag(6)) << "without a plan view, the last view of the file";
    EXPECT_EQ(findOpenDocument("/plans/Shed.plan").document, nullptr);
    EXPECT_EQ(findOpenDocument("/plans/Shed.plan").window, nullptr);
    EXPECT_EQ(findOpenDocument("/plans/Garage.plan").window, tag(2));

    const Slot planView{5, house, vwPLAN, true};
    place(planView);
    found = findOpenDocument("/plans/House.plan");
    EXPECT_EQ(found.document, house.get());
    EXPECT_EQ(found.window, tag(5)) << "a plan view of the file comes first";

    clear(planView);
    for (const Slot& slot : slots)
        clear(slot);
}
