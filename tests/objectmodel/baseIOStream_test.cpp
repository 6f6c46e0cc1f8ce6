// The stream layer's shared behaviour: value images, strings, byte blocks,
// bounded lengths, context and flags, over every kind of stream.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "document/Document.h"
#include "objectmodel/StreamTestSupport.h"
#include "support/TestFolders.h"

using namespace streamtest;

namespace {

const Kind allKinds[] = {Kind::buff, Kind::memory, Kind::dyn, Kind::file};
const Kind memoryKinds[] = {Kind::buff, Kind::memory, Kind::dyn};

// Counts the read and write calls that reach the stream.
class CountingBuffStream : public buffIOStream
{
public:
    using buffIOStream::buffIOStream;
    uint32_t read(void* destination, uint32_t n) override
    {
        ++reads;
        return buffIOStream::read(destination, n);
    }
    uint32_t write(const void* source, uint32_t n) override
    {
        ++writes;
        return buffIOStream::write(source, n);
    }
    int reads = 0;
    int writes = 0;
};

class CountingFileStream : public fileIOStream
{
public:
    using fileIOStream::fileIOStream;
    uint32_t read(void* destination, uint32_t n) override
    {
        ++reads;
        return fileIOStream::read(destination, n);
    }
    uint32_t write(const void* source, uint32_t n) override
    {
        ++writes;
        return fileIOStream::write(source, n);
    }
    int reads = 0;
    int writes = 0;
};

std::vector<unsigned char> le32(int32_t value)
{
    std::vector<unsigned char> out(4);
    std::memcpy(out.data(), &value, 4);
    return out;
}

std::vector<unsigned char> concat(std::vector<unsigned char> a, const std::vector<unsigned char>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// ---- value images -------------------------------------------------------------

TEST(StreamValues, WritesLittleEndianImagesWithoutPadding)
{
    memoryBufferIOStream stream;
    stream.write1(0xAB).write2(int16_t(0x1234)).write4(int32_t(-2)).write4(1.5f).write8(-0.5);
    stream.writeValue(uint16_t(0xBEEF));

    const std::vector<unsigned char> expected = {
        0xAB,                                           // byte
        0x34, 0x12,                                     // int16
        0xFE, 0xFF, 0xFF, 0xFF,                         // int32 -2
        0x00, 0x00, 0xC0, 0x3F,                         // float 1.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0xBF, // double -0.5
        0xEF, 0xBE,                                     // uint16
    };
    EXPECT_EQ(stream.getData(), expected);
}

TEST(StreamValues, ReadBackOnEveryKindOfStream)
{
    const auto image = bytes({0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0xE0, 0xBF});
    for (Kind kind : allKinds) {
        SCOPED_TRACE(kindName(kind));
        auto made = makeStream(kind, image, qvtest::freshFolder("values"));
        uint8_t b = 0;
        int16_t s = 0;
        int32_t i = 0;
        float f = 0;
        double d = 0;
        made->stream->read1(b).read2(s).read4(i).read4(f).read8(d);
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(s, 0x1234);
        EXPECT_EQ(i, -2);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -0.5);
        EXPECT_EQ(made->stream->tell(), 19);
    }
}

// ---- strings --------------------------------------------------------------------

TEST(StreamStrings, WrittenFormIsLengthTextAndZero)
{
    struct Case
    {
        std::string text;
        std::vector<unsigned char> image;
    };
    const Case cases[] = {
        {"", bytes({0, 0, 0, 0, 0})},
        {"ab", bytes({2, 0, 0, 0, 'a', 'b', 0})},
        {std::string("a\0b", 3), bytes({3, 0, 0, 0, 'a', 0, 'b', 0})},
    };
    for (const Case& c : cases) {
        memoryBufferIOStream stream;
        stream.writeString(c.text);
        EXPECT_EQ(stream.getData(), c.image);
    }
}

TEST(StreamStrings, ReadBackUpToFirstZeroOnEveryStream)
{
    struct Case
    {
        std::vector<unsigned char> image;
        std::string expected;
    };
    const Case cases[] = {
        {bytes({0, 0, 0, 0, 0}), ""},
        {bytes({3, 0, 0, 0, 'x', 'y', 'z', 0}), "xyz"},
        {bytes({3, 0, 0, 0, 'a', 0, 'b', 0}), "a"},
        // The terminating byte is forced to zero whatever the data holds.
        {bytes({2, 0, 0, 0, 'h', 'i', '!'}), "hi"},
    };
    for (Kind kind : allKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(kindName(kind));
            auto made = makeStream(kind, concat(c.image, bytes({0x77})), qvtest::freshFolder("strings"));
            std::string text = "old";
            made->stream->readString(text);
            EXPECT_EQ(text, c.expected);
            EXPECT_EQ(made->stream->tell(), static_cast<int64_t>(c.image.size()));
        }
    }
}

TEST(StreamStrings, WriteOfNullTextIsTheEmptyText)
{
    memoryBufferIOStream stream;
    stream.writeString(static_cast<const char*>(nullptr));
    EXPECT_EQ(stream.getData(), bytes({0, 0, 0, 0, 0}));
}

// A length read from the data is bounded by the bytes left: a damaged
// length is bad data (code 1), never an allocation or a read out of range.
TEST(StreamBounds, StringLengthIsCheckedAgainstBytesLeft)
{
    struct Case
    {
        const char* name;
        int32_t length;
        std::optional<int> expected;
    };
    // After the length field 6 bytes remain: "abcde" and its zero.
    const Case cases[] = {
        {"negative", -1, 1},
        {"most negative", INT_MIN, 1},
        {"huge", INT_MAX, 1},
        {"just over the bytes left", 6, 1},
        {"exactly the bytes left", 5, std::nullopt},
        {"fewer than the bytes left", 2, std::nullopt},
    };
    for (Kind kind : allKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.name);
            auto made = makeStream(kind, concat(le32(c.length), bytes({'a', 'b', 'c', 'd', 'e', 0})),
                                   qvtest::freshFolder("bounds"));
            std::string text = "unchanged";
            EXPECT_EQ(thrownCode([&] { made->stream->readString(text); }), c.expected);
            if (c.expected) {
                EXPECT_EQ(text, "unchanged");
            }
        }
    }
}

TEST(StreamBounds, CheckCountBoundsItemsBySize)
{
    struct Case
    {
        const char* name;
        int64_t count;
        int64_t bytesPerItem;
        std::optional<int> expected;
    };
    // 16 bytes in the stream, 4 of them already read: 12 left.
    const Case cases[] = {
        {"negative count", -1, 4, 1},
        {"zero items", 0, 8, std::nullopt},
        {"exactly fills the rest", 3, 4, std::nullopt},
        {"one item too many", 4, 4, 1},
        {"rest not a whole item", 2, 8, 1},
        {"huge count", INT64_MAX, 1, 1},
        {"zero-size items are not bounded", 1000, 0, std::nullopt},
    };
    for (Kind kind : allKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.name);
            auto made = makeStream(kind, std::vector<unsigned char>(16, 1), qvtest::freshFolder("count"));
            int32_t skipped = 0;
            made->stream->read4(skipped);
            size_t result = 0;
            EXPECT_EQ(thrownCode([&] { result = made->stream->checkCount(c.count, c.bytesPerItem); }), c.expected);
            if (!c.expected) {
                EXPECT_EQ(result, static_cast<size_t>(c.count));
            }
            EXPECT_EQ(made->stream->tell(), 4);
        }
    }
}

TEST(StreamBounds, ReadCountBoundsTheCountThatFollows)
{
    struct Case
    {
        int32_t count;
        int64_t bytesPerItem;
        std::optional<int> expected;
    };
    // After the count 8 bytes remain.
    const Case cases[] = {{-5, 1, 1}, {INT_MAX, 4, 1}, {2, 4, std::nullopt}, {3, 4, 1}, {1, 8, std::nullopt}};
    for (Kind kind : allKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + std::to_string(c.count));
            auto made = makeStream(kind, concat(le32(c.count), std::vector<unsigned char>(8, 0)),
                                   qvtest::freshFolder("read-count"));
            size_t count = 0;
            EXPECT_EQ(thrownCode([&] { count = made->stream->readCount(c.bytesPerItem); }), c.expected);
            if (!c.expected) {
                EXPECT_EQ(count, static_cast<size_t>(c.count));
            }
        }
    }
}

TEST(StreamBounds, BytesLeftAfterSeekingPastTheEndIsZero)
{
    memoryBufferIOStream stream;
    stream.assign("abcd", 4);
    EXPECT_EQ(thrownCode([&] { stream.seek(10); }), 0);
    EXPECT_EQ(stream.bytesLeft(), 0);
    EXPECT_EQ(thrownCode([&] { stream.checkCount(1); }), 1);
}

// ---- C strings ------------------------------------------------------------------

TEST(StreamStrings, ReadCStringStopsAtZeroOrLimit)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> data;
        int32_t max;
        int32_t expectedCount;
        int64_t expectedPosition;
        std::string expectedText; // compared when the text was terminated
    };
    const Case cases[] = {
        {"zero limit reads nothing", bytes({'a', 0}), 0, 1, 0, ""},
        {"zero found", bytes({'a', 'b', 0, 'c'}), 10, 3, 3, "ab"},
        {"empty text", bytes({0, 'x'}), 5, 1, 1, ""},
        {"zero exactly at the limit", bytes({'a', 'b', 0}), 3, 3, 3, "ab"},
        {"limit reached first", bytes({'a', 'b', 'c', 'd', 0}), 3, 4, 3, ""},
    };
    for (Kind kind : memoryKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.name);
            auto made = makeStream(kind, c.data, {});
            char buffer[16];
            std::memset(buffer, 'Z', sizeof buffer);
            EXPECT_EQ(made->stream->readCString(buffer, c.max), c.expectedCount);
            EXPECT_EQ(made->stream->tell(), c.expectedPosition);
            if (c.expectedCount <= c.max) {
                EXPECT_EQ(std::string(buffer), c.expectedText);
            } else {
                EXPECT_EQ(buffer[c.max], 'Z'); // not terminated, nothing written past the limit
            }
        }
    }
}

TEST(StreamStrings, ReadCStringWithoutZeroBeforeTheEndIsAShortRead)
{
    auto made = makeStream(Kind::buff, bytes({'a', 'b'}), {});
    char buffer[8];
    EXPECT_EQ(thrownCode([&] { made->stream->readCString(buffer, 8); }), 0);
}

// ---- byte blocks ---------------------------------------------------------------

TEST(StreamBlocks, BufferStreamsMoveBlocksByteByByteFileStreamsInOneCall)
{
    std::vector<unsigned char> block(10, 0);
    CountingBuffStream buffer(block.data(), 10, 1537, baseIOStream::streamUpdate);
    const char source[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    buffer.writeBytes(source, 10);
    EXPECT_EQ(buffer.writes, 10);
    buffer.seek(0);
    char back[10] = {};
    buffer.readBytes(back, 10);
    EXPECT_EQ(buffer.reads, 10);
    EXPECT_EQ(std::memcmp(back, source, 10), 0);

    const auto path = qvtest::freshFolder("blocks") / "block.bin";
    {
        CountingFileStream file(path.string(), 1537, baseIOStream::streamWrite);
        file.writeBytes(source, 10);
        EXPECT_EQ(file.writes, 1);
    }
    CountingFileStream file(path.string(), 1537, baseIOStream::streamRead);
    char fromFile[10] = {};
    file.readBytes(fromFile, 10);
    EXPECT_EQ(file.reads, 1);
    EXPECT_EQ(std::memcmp(fromFile, source, 10), 0);
}

// ---- doubles and version-dependent forms ------------------------------------------

TEST(StreamVersions, ReadDoublesUsesFloatsBeforeVersion900)
{
    memoryBufferIOStream floats(899, baseIOStream::streamUpdate);
    floats.write4(1.5f).write4(-2.25f).write4(3.0f).write4(99.0f);
    floats.seek(0);
    double values[3] = {};
    floats.readDoubles(values, 3);
    EXPECT_EQ(floats.tell(), 12);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], -2.25);
    EXPECT_EQ(values[2], 3.0);

    memoryBufferIOStream doubles(900, baseIOStream::streamUpdate);
    doubles.write8(0.1).write8(-1e300).write8(2.5);
    doubles.seek(0);
    doubles.readDoubles(values, 3);
    EXPECT_EQ(doubles.tell(), 24);
    EXPECT_EQ(values[0], 0.1);
    EXPECT_EQ(values[1], -1e300);
    EXPECT_EQ(values[2], 2.5);
}

TEST(StreamVersions, ReadShortOrByte)
{
    memoryBufferIOStream old(899, baseIOStream::streamUpdate);
    old.assign("\xFF\xFF", 2);
    int16_t value = 0;
    old.readShortOrByte(value);
    EXPECT_EQ(value, 255);
    EXPECT_EQ(old.tell(), 1);

    memoryBufferIOStream current(900, baseIOStream::streamUpdate);
    current.assign("\xFF\xFF", 2);
    current.readShortOrByte(value);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(current.tell(), 2);
}

TEST(StreamVersions, VersionIsCarriedAndReplaceable)
{
    memoryBufferIOStream defaults;
    EXPECT_EQ(defaults.getVersion(), 1537);
    EXPECT_EQ(baseIOStream::currentVersion, 1537);
    EXPECT_EQ(defaults.getMode(), baseIOStream::streamUpdate);

    std::vector<unsigned char> blob;
    Dyn_BuffIOStream dyn(blob, 972, baseIOStream::streamRead);
    EXPECT_EQ(dyn.getVersion(), 972);
    EXPECT_EQ(dyn.getMode(), baseIOStream::streamRead);
    baseIOStream& asBase = dyn;
    asBase.setVersion(1104);
    EXPECT_EQ(dyn.getVersion(), 1104);

    char block[4];
    buffIOStream buff(block, 4, 300, baseIOStream::streamWrite);
    EXPECT_EQ(buff.getVersion(), 300);
}

// ---- optional identities -------------------------------------------------------

TEST(StreamOptional, PresenceByteControlsCreationAndReading)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> data;
        bool startWithValue;
        bool expectPointer;
        int32_t expectedValue;
        int64_t expectedPosition;
    };
    const Case cases[] = {
        {"absent leaves null", bytes({0, 7, 0, 0, 0}), false, false, 0, 1},
        {"absent keeps existing", bytes({0, 7, 0, 0, 0}), true, true, 55, 1},
        {"present creates", bytes({1, 7, 0, 0, 0}), false, true, 7, 5},
        {"present overwrites existing", bytes({1, 0xFF, 0xFF, 0xFF, 0xFF}), true, true, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = makeStream(Kind::memory, c.data, {});
        int32_t* id = c.startWithValue ? new int32_t(55) : nullptr;
        int32_t* const before = id;
        made->stream->readOptionalObject(id);
        EXPECT_EQ(id != nullptr, c.expectPointer);
        if (id != nullptr) {
            EXPECT_EQ(*id, c.expectedValue);
            if (before != nullptr) {
                EXPECT_EQ(id, before);
            }
        }
        EXPECT_EQ(made->stream->tell(), c.expectedPosition);
        delete id;
    }
}

TEST(StreamOptional, TruncatedIdentityIsAShortRead)
{
    auto made = makeStream(Kind::buff, bytes({1, 7, 0}), {});
    int32_t* id = nullptr;
    EXPECT_EQ(thrownCode([&] { made->stream->readOptionalObject(id); }), 0);
    delete id;
}

// ---- context, flags --------------------------------------------------------------

namespace {

// Stand-ins for the pointees: the stream only carries these pointers and
// never looks through them.
template <typename T>
T* fakePointer(int& storage)
{
    return reinterpret_cast<T*>(&storage);
}

} // namespace

TEST(StreamContext, StartsEmptyAndCarriesWhatIsSet)
{
    memoryBufferIOStream stream;
    EXPECT_EQ(stream.getDocument(), nullptr);
    EXPECT_EQ(stream.getManagedDocument(), nullptr);
    EXPECT_EQ(stream.getPlan(), nullptr);
    EXPECT_EQ(stream.getCurrentPlan(), nullptr);
    EXPECT_EQ(stream.getCadBlock(), nullptr);
    EXPECT_EQ(stream.getProgressSink(), nullptr);
    EXPECT_EQ(stream.isLibraryStream(), 0);
    EXPECT_EQ(stream.isUndoStream(), 0);
    EXPECT_EQ(stream.getRecordFileWord(), 0);

    int a = 0, b = 0, c = 0, d = 0, e = 0;
    stream.setManagedDocument(fakePointer<managedDocument>(a));
    stream.setPlan(fakePointer<plan>(b));
    stream.setCurrentPlan(fakePointer<basePlan>(c));
    stream.setCadBlock(fakePointer<cadBlock>(d));
    stream.setProgressSink(fakePointer<progressDlg>(e));
    EXPECT_EQ(stream.setLibraryStream(1), 1);
    stream.setRecordFileWord(0x1234);

    EXPECT_EQ(stream.getManagedDocument(), fakePointer<managedDocument>(a));
    EXPECT_EQ(stream.getPlan(), fakePointer<plan>(b));
    EXPECT_EQ(stream.getCurrentPlan(), fakePointer<basePlan>(c));
    EXPECT_EQ(stream.getCadBlock(), fakePointer<cadBlock>(d));
    EXPECT_EQ(stream.getProgressSink(), fakePointer<progressDlg>(e));
    EXPECT_EQ(stream.isLibraryStream(), 1);
    EXPECT_EQ(stream.getRecordFileWord(), 0x1234);
}

TEST(StreamContext, ScopedSettersRestoreAlsoWhenAnExceptionPasses)
{
    memoryBufferIOStream stream;
    int outerPlan = 0, innerPlan = 0, outerCurrent = 0, innerCurrent = 0, outerBlock = 0, innerBlock = 0;
    int outerManaged = 0, innerManaged = 0;
    stream.setPlan(fakePointer<plan>(outerPlan));
    stream.setCurrentPlan(fakePointer<basePlan>(outerCurrent));
    stream.setCadBlock(fakePointer<cadBlock>(outerBlock));
    stream.setManagedDocument(fakePointer<managedDocument>(outerManaged));

    const auto code = thrownCode([&] {
        ScopedStreamPlan p(stream, fakePointer<plan>(innerPlan));
        ScopedStreamCurrentPlan cp(stream, fakePointer<basePlan>(innerCurrent));
        ScopedStreamCadBlock cb(stream, fakePointer<cadBlock>(innerBlock));
        ScopedStreamManagedDocument md(stream, fakePointer<managedDocument>(innerManaged));
        EXPECT_EQ(stream.getPlan(), fakePointer<plan>(innerPlan));
        EXPECT_EQ(stream.getCurrentPlan(), fakePointer<basePlan>(innerCurrent));
        EXPECT_EQ(stream.getCadBlock(), fakePointer<cadBlock>(innerBlock));
        EXPECT_EQ(stream.getManagedDocument(), fakePointer<managedDocument>(innerManaged));
        int32_t value = 0;
        stream.read4(value); // empty stream: a short read ends the nested read
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(stream.getPlan(), fakePointer<plan>(outerPlan));
    EXPECT_EQ(stream.getCurrentPlan(), fakePointer<basePlan>(outerCurrent));
    EXPECT_EQ(stream.getCadBlock(), fakePointer<cadBlock>(outerBlock));
    EXPECT_EQ(stream.getManagedDocument(), fakePointer<managedDocument>(outerManaged));
}

TEST(StreamContext, DocumentBringsItsUndoFlagAndScopeRestoresBoth)
{
    memoryBufferIOStream stream;
    Document undoDocument;
    undoDocument.setWritingUndo(true);
    Document plainDocument;

    stream.setDocument(&plainDocument);
    EXPECT_EQ(stream.isUndoStream(), 0);
    EXPECT_EQ(stream.getManagedDocument(), static_cast<managedDocument*>(&plainDocument));
    {
        ScopedStreamDocument scoped(stream, &undoDocument);
        EXPECT_EQ(stream.getDocument(), &undoDocument);
        EXPECT_EQ(stream.isUndoStream(), 1);
    }
    EXPECT_EQ(stream.getDocument(), &plainDocument);
    EXPECT_EQ(stream.isUndoStream(), 0);

    // A separate managed document beside an attached document is a fault
    // the stream reports; the document still answers.
    managedDocument separate;
    stream.setManagedDocument(&separate);
    {
        ScopedMessageMode throwing(modeThrow);
        try {
            stream.getManagedDocument();
            ADD_FAILURE() << "no assertion reported";
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find("mManagedDocument == NULL"), std::string::npos) << error.what();
        }
    }
    stream.setManagedDocument(nullptr);

    // Detaching keeps the flag the last document brought.
    stream.setDocument(&undoDocument);
    stream.setDocument(nullptr);
    EXPECT_EQ(stream.isUndoStream(), 1);
    EXPECT_EQ(stream.getManagedDocument(), nullptr);
}
