// Object records: the record head in each stream form, reading with
// recovery, the factory's registration table and typed reading.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "error/Checks.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "geometry/devTrans.h"
#include "geometry/devTrans3.h"
#include "geometry/transform3.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/StreamTestSupport.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/nullObject.h"
#include "platform/Debugger.h"
#include "support/TestFolders.h"
#include "utility/DiagnosticsCapture.h"

namespace fs = std::filesystem;
using streamtest::bytes;
using streamtest::thrownCode;

namespace
{
constexpr int16_t probeType = 31;  // an id of the record format, lent to the test class
constexpr int16_t otherType = 33;
constexpr int32_t codeRecordDamaged = 272030113;

// How the next probe made by the factory reads its body.
struct ReadPlan
{
    int extraBytes = 0;            // bytes read beyond (or, negative, short of) the body
    int throwAfterBytes = -1;      // throw after reading this many body bytes
    int throwCode = -1;            // a baseIOStream::exception, or
    bool throwRuntime = false;     // a std::runtime_error, or
    bool throwNotBuilt = false;    // a NotBuiltError
    int switchUnits = -1;          // 0 imperial, 1 metric: switched before reading
};

// A test object whose body is a count byte and that many bytes.
class Probe : public lobject
{
public:
    Probe()
    {
        ++alive;
        if (!plans.empty()) {
            plan = plans.front();
            plans.pop_front();
        }
    }
    explicit Probe(std::vector<unsigned char> content) : Probe() { body = std::move(content); }
    ~Probe() override { --alive; }

    int16_t which() const override { return probeType; }
    bool isStored() const override { return stored; }
    baseIOStream& write(baseIOStream& stream) const override
    {
        stream.write1(static_cast<uint8_t>(body.size()));
        for (unsigned char b : body)
            stream.write1(b);
        return stream;
    }
    baseIOStream& read(baseIOStream& stream) override
    {
        if (plan.switchUnits >= 0)
            setMetricUnits(plan.switchUnits == 1);
        uint8_t count = 0;
        stream.read1(count);
        const int total = count + plan.extraBytes;
        body.clear();
        for (int i = 0; i < total; ++i) {
            if (i == plan.throwAfterBytes)
                fail();
            uint8_t b = 0;
            stream.read1(b);
            body.push_back(b);
        }
        if (plan.throwAfterBytes >= total)
            fail();
        return stream;
    }
    void afterRead(baseIOStream&) override { ++afterReads; }
    void afterWrite(baseIOStream&) override { ++afterWrites; }

    std::vector<unsigned char> body;
    bool stored = true;
    int afterReads = 0;
    int afterWrites = 0;
    ReadPlan plan;

    static int alive;
    static std::deque<ReadPlan> plans;

private:
    void fail() const
    {
        if (plan.throwCode >= 0)
            throw static_cast<baseIOStream::exception>(plan.throwCode);
        if (plan.throwRuntime)
            throw std::runtime_error("probe failure");
        if (plan.throwNotBuilt)
            QV_NOT_BUILT("probe part");
    }
};
int Probe::alive = 0;
std::deque<ReadPlan> Probe::plans;

class OtherProbe : public lobject
{
public:
    OtherProbe() { ++alive; }
    ~OtherProbe() override { --alive; }
    int16_t which() const override { return otherType; }
    static int alive;
};
int OtherProbe::alive = 0;

// A class without a type id of its own.
class Untyped : public lobject
{
};

// A class created under one id and dispatched under another.
class Stand : public lobject
{
public:
    int16_t which() const override { return 15; }
    int16_t recordType() const override { return 16; }
};

Document* documentSeen = nullptr;
lobject* constructRecordingDocument(Document* document)
{
    documentSeen = document;
    return new Probe();
}

class UndoMemoryStream : public memoryBufferIOStream
{
public:
    UndoMemoryStream() { mUndoFlag = 1; }
};

class UndoFileStream : public fileIOStream
{
public:
    UndoFileStream(const std::string& path, int32_t mode) : fileIOStream(path, currentVersion, mode) { mUndoFlag = 1; }
};

enum class Form
{
    memory,
    file,
    undoMemory,
    undoFile,
};

std::unique_ptr<baseIOStream> makeWriter(Form form, const fs::path& path)
{
    switch (form) {
    case Form::memory:
        return std::make_unique<memoryBufferIOStream>();
    case Form::undoMemory:
        return std::make_unique<UndoMemoryStream>();
    case Form::file:
        return std::make_unique<fileIOStream>(path.string(), baseIOStream::currentVersion, baseIOStream::streamWrite);
    case Form::undoFile:
        return std::make_unique<UndoFileStream>(path.string(), baseIOStream::streamWrite);
    }
    return nullptr;
}

// The bytes a writer produced; file writers are closed first.
std::vector<unsigned char> writtenBytes(baseIOStream& stream, const fs::path& path)
{
    if (auto* file = dynamic_cast<fileIOStream*>(&stream)) {
        file->close();
        return streamtest::readFile(path);
    }
    return static_cast<memoryBufferIOStream&>(stream).getData();
}

// A reader of the same form over the bytes.
std::unique_ptr<baseIOStream> makeReader(Form form, const std::vector<unsigned char>& content, const fs::path& path)
{
    switch (form) {
    case Form::memory: {
        auto stream = std::make_unique<memoryBufferIOStream>();
        stream->assign(content.data(), static_cast<uint32_t>(content.size()));
        return stream;
    }
    case Form::undoMemory: {
        auto stream = std::make_unique<UndoMemoryStream>();
        stream->assign(content.data(), static_cast<uint32_t>(content.size()));
        return stream;
    }
    case Form::file:
        streamtest::writeFile(path, content);
        return std::make_unique<fileIOStream>(path.string(), baseIOStream::currentVersion, baseIOStream::streamRead);
    case Form::undoFile:
        streamtest::writeFile(path, content);
        return std::make_unique<UndoFileStream>(path.string(), baseIOStream::streamRead);
    }
    return nullptr;
}

// The bytes of records written one after another to a file stream.
std::vector<unsigned char> fileRecords(const std::vector<const lobject*>& objects, const fs::path& path)
{
    fileIOStream out(path.string(), baseIOStream::currentVersion, baseIOStream::streamWrite);
    for (const lobject* object : objects)
        writeObject(object, out, true);
    out.close();
    return streamtest::readFile(path);
}

class ObjectRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Probe::alive = 0;
        Probe::plans.clear();
        OtherProbe::alive = 0;
        documentSeen = nullptr;
        folder = qvtest::freshFolder(std::string("records-") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override
    {
        EXPECT_EQ(Probe::alive, 0) << "a probe leaked or was deleted twice";
        EXPECT_EQ(OtherProbe::alive, 0);
        EXPECT_EQ(metricUnits, 0) << "the drafting units were left switched";
    }

    size_t damagedReports() const
    {
        size_t n = 0;
        for (const MessageRecord& record : diagnostics.records())
            n += record.mCode == codeRecordDamaged ? 1 : 0;
        return n;
    }

    ObjectFactory::ScopedRegistration probeRegistration{probeType, &ObjectFactory::construct<Probe>};
    ObjectFactory::ScopedRegistration otherRegistration{otherType, &ObjectFactory::construct<OtherProbe>};
    qvtest::DiagnosticsCapture diagnostics;
    fs::path folder;
};
} // namespace

// ---- the record head in each stream form ---------------------------------------------------------

TEST_F(ObjectRecordTest, RecordsAreByteExactInEachStreamForm)
{
    struct Case
    {
        const char* name;
        Form form;
        bool guarded;
        bool stored;
        std::vector<unsigned char> expected;
    };
    const std::vector<Case> cases = {
        {"guarded file", Form::file, true, true, bytes({0xCD, 0xAB, 31, 0, 8, 0, 0, 0, 3, 0x11, 0x22, 0x33})},
        {"guarded memory", Form::memory, true, true, bytes({0xCD, 0xAB, 31, 0, 3, 0x11, 0x22, 0x33})},
        {"guarded undo memory", Form::undoMemory, true, true, bytes({31, 0, 3, 0x11, 0x22, 0x33})},
        {"guarded undo file", Form::undoFile, true, true, bytes({31, 0, 3, 0x11, 0x22, 0x33})},
        {"unguarded file", Form::file, false, true, bytes({31, 0, 3, 0x11, 0x22, 0x33})},
        {"unguarded memory", Form::memory, false, true, bytes({31, 0, 3, 0x11, 0x22, 0x33})},
        {"not stored, guarded file", Form::file, true, false, bytes({0xCD, 0xAB, 0xFF, 0xFF})},
        {"not stored, guarded memory", Form::memory, true, false, bytes({0xCD, 0xAB, 0xFF, 0xFF})},
        {"not stored, unguarded", Form::memory, false, false, bytes({0xFF, 0xFF})},
        {"not stored, undo", Form::undoMemory, true, false, bytes({0xFF, 0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / "record.bin";
        Probe probe(bytes({0x11, 0x22, 0x33}));
        probe.stored = c.stored;
        auto writer = makeWriter(c.form, path);
        writeObject(probe, *writer, c.guarded);
        EXPECT_EQ(probe.afterWrites, c.stored ? 1 : 0);
        const std::vector<unsigned char> written = writtenBytes(*writer, path);
        EXPECT_EQ(written, c.expected);

        // And back.
        auto reader = makeReader(c.form, written, path);
        lobject* object = readObject(*reader, c.guarded);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(reader->tell(), static_cast<int64_t>(written.size()));
        if (c.stored) {
            auto* read = dynamic_cast<Probe*>(object);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->body, bytes({0x11, 0x22, 0x33}));
            EXPECT_EQ(read->afterReads, 1);
            delete object;
        } else {
            EXPECT_TRUE(isSharedNullObject(object));
            EXPECT_EQ(object->which(), -1);
        }
    }
    EXPECT_EQ(diagnostics.count(), 0u);
}

TEST_F(ObjectRecordTest, NullPointerAndRecordTypeOverride)
{
    memoryBufferIOStream stream;
    writeObject(static_cast<const lobject*>(nullptr), stream, true);
    Stand stand;
    writeObject(stand, stream, true);
    EXPECT_EQ(stream.getData(), bytes({0xCD, 0xAB, 0xFF, 0xFF, 0xCD, 0xAB, 16, 0}));
}

TEST_F(ObjectRecordTest, TypeZeroIsRefusedBeforeAnythingIsWritten)
{
    for (Form form : {Form::memory, Form::file}) {
        const fs::path path = folder / "zero.bin";
        Untyped untyped;
        auto writer = makeWriter(form, path);
        EXPECT_EQ(thrownCode([&] { writeObject(untyped, *writer, true); }), baseIOStream::badData);
        EXPECT_EQ(writtenBytes(*writer, path).size(), 0u) << "nothing of the record is written";
    }
    EXPECT_EQ(diagnostics.assertions("type != 0"), 2u);
}

// ---- version thresholds -------------------------------------------------------------------------------

TEST_F(ObjectRecordTest, CheckWordAndLengthFollowTheVersion)
{
    struct Case
    {
        const char* name;
        streamtest::Kind kind;
        int32_t version;
        std::vector<unsigned char> content;
    };
    const std::vector<Case> cases = {
        {"942 memory: no check word", streamtest::Kind::memory, 942, bytes({31, 0, 1, 9})},
        {"943 memory: check word", streamtest::Kind::memory, 943, bytes({0xCD, 0xAB, 31, 0, 1, 9})},
        {"942 file: neither", streamtest::Kind::file, 942, bytes({31, 0, 1, 9})},
        {"971 file: no length", streamtest::Kind::file, 971, bytes({0xCD, 0xAB, 31, 0, 1, 9})},
        {"972 file: length", streamtest::Kind::file, 972, bytes({0xCD, 0xAB, 31, 0, 6, 0, 0, 0, 1, 9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = streamtest::makeStream(c.kind, c.content, folder, c.version);
        std::unique_ptr<lobject> object(readObject(*made->stream, true));
        auto* probe = dynamic_cast<Probe*>(object.get());
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->body, bytes({9}));
        EXPECT_EQ(made->stream->tell(), static_cast<int64_t>(c.content.size()));
    }
    EXPECT_EQ(diagnostics.count(), 0u);
}

TEST_F(ObjectRecordTest, WrongCheckWordIsUnrecoverable)
{
    auto made = streamtest::makeStream(streamtest::Kind::memory, bytes({0xCD, 0xAC, 31, 0, 1, 9}), folder);
    EXPECT_EQ(thrownCode([&] { readObject(*made->stream, true); }), baseIOStream::badData);
    // Unguarded, the same bytes are an unknown type id.
    made->stream->seek(0);
    EXPECT_EQ(thrownCode([&] { readObject(*made->stream, false); }), baseIOStream::badData);
}

// ---- the factory ----------------------------------------------------------------------------------------

TEST_F(ObjectRecordTest, UnknownTypeIdsTakeTheNoConstructorPath)
{
    const bool debugOutput = platform::isDebugOutputEnabled();
    platform::setDebugOutputEnabled(true);
    // Outside the record format, between its ids, ids of classes the factory
    // never makes (18, 259), and an id of the format with nothing registered.
    ObjectFactory::ScopedRegistration nothingFor6(6, nullptr);
    for (int16_t type : {0, 1, 5, 18, 259, 298, -2, 32767, 6}) {
        SCOPED_TRACE(type);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(thrownCode([&] { createObjectByType(type, nullptr); }), baseIOStream::badData);
        const std::string text = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(text.find("createObject(type =" + std::to_string(type) + ") : No constructor.\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("ObjectFactory.cpp ("), std::string::npos) << text;

        // Through a record: the head cannot be recovered from.
        memoryBufferIOStream stream;
        stream.write2(static_cast<uint16_t>(0xABCD)).write2(type).write1(0);
        stream.seek(0);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(thrownCode([&] { readObject(stream, true); }), baseIOStream::badData);
        (void)::testing::internal::GetCapturedStderr();
    }
    platform::setDebugOutputEnabled(debugOutput);
}

TEST_F(ObjectRecordTest, ClassesThatNeedTheDocumentAreNotMadeWithoutOne)
{
    for (int16_t type : {30, 79, 80, 210, 211}) {
        SCOPED_TRACE(type);
        ObjectFactory::ScopedRegistration registration(type, &constructRecordingDocument);
        EXPECT_EQ(thrownCode([&] { createObjectByType(type, nullptr); }), baseIOStream::badData);
        EXPECT_EQ(Probe::alive, 0) << "nothing was constructed";

        alignas(8) char stand[8] = {};
        Document* document = reinterpret_cast<Document*>(stand);
        std::unique_ptr<lobject> made(createObjectByType(type, document));
        EXPECT_NE(made, nullptr);
        EXPECT_EQ(documentSeen, document);

        // A record of such a class on a stream without a document.
        memoryBufferIOStream stream;
        stream.write2(static_cast<uint16_t>(0xABCD)).write2(type).write1(0);
        stream.seek(0);
        EXPECT_EQ(thrownCode([&] { readObject(stream, true); }), baseIOStream::badData);
    }
    // Others get the document when there is one, and null otherwise.
    ObjectFactory::ScopedRegistration registration(24, &constructRecordingDocument);
    std::unique_ptr<lobject> made(createObjectByType(24, nullptr));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(documentSeen, nullptr);
}

TEST(ObjectFactoryTable, HoldsTheTypeIdsOfTheRecordFormat)
{
    const auto& types = ObjectFactory::knownTypes();
    EXPECT_EQ(types.size(), 141u);
    std::set<int16_t> needingDocument;
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_GE(types[i].type, 4);
        EXPECT_LE(types[i].type, 297);
        if (i > 0) {
            EXPECT_LT(types[i - 1].type, types[i].type) << "ascending, no duplicates";
        }
        if (types[i].needsDocument)
            needingDocument.insert(types[i].type);
    }
    EXPECT_EQ(needingDocument, (std::set<int16_t>{30, 79, 80, 210, 211}));
    ASSERT_NE(ObjectFactory::findType(44), nullptr);
    EXPECT_STREQ(ObjectFactory::findType(44)->className, "stairSection");
    EXPECT_STREQ(ObjectFactory::findType(236)->className, "muntinData");
    EXPECT_EQ(ObjectFactory::findType(45), nullptr);

    EXPECT_THROW(ObjectFactory::registerObjectType(5, &ObjectFactory::construct<Probe>), std::invalid_argument);
    EXPECT_TRUE(ObjectFactory::isRegistered(278)) << "ElectricalCollection";
    // The transforms join as soon as they are persistent objects.
    EXPECT_EQ(ObjectFactory::isRegistered(82), (std::is_base_of_v<lobject, transform3>));
    EXPECT_EQ(ObjectFactory::isRegistered(84), (std::is_base_of_v<lobject, devTrans>));
    EXPECT_EQ(ObjectFactory::isRegistered(85), (std::is_base_of_v<lobject, devTrans3>));

    const ObjectFactory::Constructor before = ObjectFactory::registeredConstructor(probeType);
    {
        ObjectFactory::ScopedRegistration registration(probeType, &ObjectFactory::construct<Untyped>);
        EXPECT_EQ(ObjectFactory::registeredConstructor(probeType), &ObjectFactory::construct<Untyped>);
    }
    EXPECT_EQ(ObjectFactory::registeredConstructor(probeType), before);
}

// ---- recovery after a damaged body -----------------------------------------------------------------------

TEST_F(ObjectRecordTest, ShortOrLongBodyIsReportedAndTheNextRecordIsFound)
{
    for (int extra : {-3, +2}) {
        SCOPED_TRACE(extra);
        diagnostics.clear();
        Probe first(bytes({1, 2, 3, 4, 5, 6}));
        Probe second(bytes({7, 8}));
        Probe third(bytes({9}));
        const auto content = fileRecords({&first, &second, &third}, folder / "records.bin");
        ReadPlan damaged;
        damaged.extraBytes = extra;
        Probe::plans = {damaged, ReadPlan{}, ReadPlan{}};

        auto reader = makeReader(Form::file, content, folder / "records.bin");
        std::unique_ptr<lobject> a(readObject(*reader, true));
        ASSERT_NE(a, nullptr) << "the object is kept";
        EXPECT_EQ(static_cast<Probe*>(a.get())->afterReads, 1);
        EXPECT_EQ(damagedReports(), 1u);
        std::unique_ptr<lobject> b(readObject(*reader, true));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(static_cast<Probe*>(b.get())->body, bytes({7, 8}));
        std::unique_ptr<lobject> c(readObject(*reader, true));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(static_cast<Probe*>(c.get())->body, bytes({9}));
        EXPECT_EQ(damagedReports(), 1u);
    }
}

TEST_F(ObjectRecordTest, BodyFailuresDeleteTheObject)
{
    struct Case
    {
        const char* name;
        ReadPlan plan;
        Form form;
        int passedOn;             // the stream exception readObject throws, or -1
        bool notBuiltPassedOn;
        size_t damagedReports;
        bool nextRecordFound;
    };
    auto failing = [](int code, bool runtime, bool notBuilt) {
        ReadPlan plan;
        plan.throwAfterBytes = 2;
        plan.throwCode = code;
        plan.throwRuntime = runtime;
        plan.throwNotBuilt = notBuilt;
        return plan;
    };
    const std::vector<Case> cases = {
        {"end of data, framed", failing(0, false, false), Form::file, -1, false, 1, true},
        {"bad data, framed", failing(1, false, false), Form::file, -1, false, 1, true},
        {"abort, framed", failing(4, false, false), Form::file, 4, false, 0, false},
        {"end of data, unframed", failing(0, false, false), Form::memory, -1, false, 0, false},
        {"abort, unframed", failing(4, false, false), Form::memory, 4, false, 0, false},
        {"other exception", failing(-1, true, false), Form::file, -1, false, 0, false},
        {"missing part of the program", failing(-1, false, true), Form::file, -1, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        diagnostics.clear();
        const fs::path path = folder / "failing.bin";
        Probe first(bytes({1, 2, 3, 4, 5}));
        Probe second(bytes({7}));
        auto writer = makeWriter(c.form, path);
        writeObject(first, *writer, true);
        writeObject(second, *writer, true);
        const auto content = writtenBytes(*writer, path);
        Probe::plans = {c.plan, ReadPlan{}};
        const int aliveBefore = Probe::alive;

        auto reader = makeReader(c.form, content, path);
        lobject* result = nullptr;
        bool notBuilt = false;
        std::optional<int> code;
        try {
            code = thrownCode([&] { result = readObject(*reader, true); });
        } catch (const NotBuiltError&) {
            notBuilt = true;
        }
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(Probe::alive, aliveBefore) << "the failed object is deleted";
        EXPECT_EQ(code.value_or(-1), c.passedOn);
        EXPECT_EQ(notBuilt, c.notBuiltPassedOn);
        EXPECT_EQ(damagedReports(), c.damagedReports);
        if (c.nextRecordFound) {
            std::unique_ptr<lobject> next(readObject(*reader, true));
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(static_cast<Probe*>(next.get())->body, bytes({7}));
        }
        Probe::plans.clear();
    }
}

TEST_F(ObjectRecordTest, RecordLengthIsBoundedByTheData)
{
    for (int32_t length : {0, 3, 100, -8}) {
        SCOPED_TRACE(length);
        std::vector<unsigned char> content = bytes({0xCD, 0xAB, 31, 0});
        for (int i = 0; i < 4; ++i)
            content.push_back(static_cast<unsigned char>(static_cast<uint32_t>(length) >> (8 * i)));
        content.push_back(1);
        content.push_back(9);
        auto reader = makeReader(Form::file, content, folder / "length.bin");
        EXPECT_EQ(readObject(*reader, true), nullptr);
        EXPECT_EQ(reader->tell(), 8) << "no body was read";
    }
}

TEST_F(ObjectRecordTest, DraftingUnitsOfABodyDoNotLeakIntoTheNextRecord)
{
    Probe first(bytes({1, 2}));
    Probe second(bytes({3}));
    const auto content = fileRecords({&first, &second}, folder / "units.bin");
    for (bool startMetric : {false, true}) {
        SCOPED_TRACE(startMetric);
        DraftUnitsScope outer(startMetric);
        ReadPlan switching;
        switching.switchUnits = startMetric ? 0 : 1;
        ReadPlan switchingThenFailing = switching;
        switchingThenFailing.throwAfterBytes = 1;
        switchingThenFailing.throwCode = baseIOStream::endOfData;
        Probe::plans = {switching, switchingThenFailing};

        auto reader = makeReader(Form::file, content, folder / "units.bin");
        std::unique_ptr<lobject> a(readObject(*reader, true));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(metricUnits != 0, startMetric);
        EXPECT_EQ(readObject(*reader, true), nullptr);
        EXPECT_EQ(metricUnits != 0, startMetric) << "also when the body fails";
    }
}

// ---- the two steps, the null object and typed reading ------------------------------------------------------

TEST_F(ObjectRecordTest, TwoStepReadingAndTheSharedNullObject)
{
    memoryBufferIOStream stream;
    Probe probe(bytes({4, 5}));
    writeObject(probe, stream, true);
    writeObject(static_cast<const lobject*>(nullptr), stream, true);
    writeObject(static_cast<const lobject*>(nullptr), stream, true);
    stream.seek(0);

    std::unique_ptr<lobject> head(createObjectFromStream(stream, true));
    auto* made = dynamic_cast<Probe*>(head.get());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->body.empty()) << "the body is not read yet";
    readObjectBody(stream, made, true);
    EXPECT_EQ(made->body, bytes({4, 5}));

    lobject* none = readObject(stream, true);
    lobject* again = createObjectFromStream(stream, true);
    EXPECT_TRUE(isSharedNullObject(none));
    EXPECT_EQ(none, again) << "one shared instance";
    EXPECT_EQ(none, nullObject::shared());
    const int64_t at = stream.tell();
    readObjectBody(stream, again, true);
    EXPECT_EQ(stream.tell(), at) << "the null object has no body";
    deleteReadObject(none); // never deletes the shared instance
    EXPECT_EQ(nullObject::shared()->which(), -1);

    try {
        readObjectBody(stream, nullptr, true);
        FAIL() << "no exception";
    } catch (const ArtException& error) {
        EXPECT_EQ(error.mCode, 272000004);
    }
}

TEST_F(ObjectRecordTest, ReadObjectAsChecksTheClass)
{
    memoryBufferIOStream stream;
    Probe probe(bytes({1}));
    OtherProbe other;
    writeObject(probe, stream, true);
    writeObject(other, stream, true);
    writeObject(static_cast<const lobject*>(nullptr), stream, true);
    writeObject(probe, stream, true);
    stream.seek(0);
    ReadPlan failing;
    failing.throwAfterBytes = 0;
    failing.throwCode = baseIOStream::endOfData;
    Probe::plans = {ReadPlan{}, failing};

    std::unique_ptr<Probe> right(readObjectAs<Probe>(stream, true));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->body, bytes({1}));

    try {
        (void)readObjectAs<Probe>(stream, true);
        FAIL() << "an object of the wrong class was taken";
    } catch (baseIOStream::exception error) {
        EXPECT_EQ(error, baseIOStream::badData);
    }
    EXPECT_EQ(OtherProbe::alive, 1) << "the object of the wrong class was deleted";
    EXPECT_EQ(diagnostics.assertions("tobj != NULL"), 1u);

    EXPECT_EQ(readObjectAs<Probe>(stream, true), nullptr) << "the null object";
    EXPECT_EQ(readObjectAs<Probe>(stream, true), nullptr) << "a failed body";
    EXPECT_EQ(diagnostics.assertions("tobj != NULL"), 1u);
}
