// The record file: record framing, continuation records, enciphered records,
// push-back, damaged input, the line and statement readers and backups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "objectmodel/StreamTestSupport.h"
#include "objectmodel/lobject.h"
#include "objectmodel/pictIO.h"
#include "support/TestFolders.h"
#include "utility/DiagnosticsCapture.h"

namespace fs = std::filesystem;
using streamtest::bytes;
using streamtest::readFile;
using streamtest::thrownCode;
using streamtest::writeFile;

namespace
{
constexpr int32_t codeRecordUnreadable = 272030113;

// An object whose body is one block of bytes, written as one byte block
// (so that it may run into continuation records), optionally preceded by
// a 4-byte value.
class BlockObject : public lobject
{
public:
    explicit BlockObject(int16_t type, std::vector<unsigned char> block = {}) : mType(type), mBlock(std::move(block)) {}

    int16_t which() const override { return mType; }
    baseIOStream& write(baseIOStream& stream) const override
    {
        stream.write4(static_cast<int32_t>(mBlock.size()));
        stream.writeBytes(mBlock.data(), static_cast<uint32_t>(mBlock.size()));
        return stream;
    }
    baseIOStream& read(baseIOStream& stream) override
    {
        const size_t n = stream.readCount();
        mBlock.assign(n, 0);
        stream.readBytes(mBlock.data(), static_cast<uint32_t>(n));
        return stream;
    }
    void readTrailingRecords(pictIO&) override { ++trailingCalls; }
    void afterRead(baseIOStream&) override { ++afterReadCalls; }

    int16_t mType;
    std::vector<unsigned char> mBlock;
    int trailingCalls = 0;
    int afterReadCalls = 0;
};

// Writes a fixed list of 4-byte values, or reads them back.
class ValuesObject : public lobject
{
public:
    int16_t which() const override { return 55; }
    baseIOStream& write(baseIOStream& stream) const override
    {
        for (int32_t v : values)
            stream.write4(v);
        return stream;
    }
    baseIOStream& read(baseIOStream& stream) override
    {
        for (int32_t& v : values)
            stream.read4(v);
        return stream;
    }
    std::vector<int32_t> values;
};

class PictIOTest : public ::testing::Test
{
protected:
    void SetUp() override { folder = qvtest::freshFolder("pictIO"); }
    fs::path file(const std::string& name) const { return folder / name; }

    // Writes block objects (kind and body) to a new file, enciphered when a
    // key is given.
    static ::testing::AssertionResult writeBlocks(const fs::path& path,
                                                  const std::vector<std::pair<int16_t, std::vector<unsigned char>>>& blocks,
                                                  const std::string& key = {})
    {
        pictIO io;
        if (!key.empty())
            io.setRecordKey(key);
        if (io.open(path.string(), 4) < 0)
            return ::testing::AssertionFailure() << "cannot create " << path;
        for (const auto& [type, body] : blocks) {
            BlockObject object(type, body);
            io.writeObject(object);
        }
        return ::testing::AssertionSuccess();
    }

    // Opens a written file for reading at format version 1537 and reads its
    // first record.
    static ::testing::AssertionResult openAtFirstRecord(pictIO& io, const fs::path& path)
    {
        if (io.open(path.string(), 0) < 0)
            return ::testing::AssertionFailure() << "cannot open " << path;
        io.setVersion(1537);
        int16_t length = 0;
        if (io.readRecord(length, false) == nullptr)
            return ::testing::AssertionFailure() << "no first record in " << path;
        return ::testing::AssertionSuccess();
    }

    fs::path folder;
};

std::vector<unsigned char> pattern(size_t n)
{
    std::vector<unsigned char> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
    return out;
}
}

TEST_F(PictIOTest, ConstructionAndOpen)
{
    pictIO io;
    EXPECT_EQ(io.getBufferSize(), 32766);
    EXPECT_EQ(io.getVersion(), -1);
    EXPECT_FALSE(io.isOpen());
    EXPECT_TRUE(io.getFileName().empty());

    const fs::path missing = file("missing.pl1");
    EXPECT_LT(io.open(missing.string(), 0), 0);
    EXPECT_EQ(io.getFileName(), missing.string());
    EXPECT_FALSE(fs::exists(missing));

    EXPECT_GE(io.open(missing.string(), 4), 0);
    EXPECT_TRUE(fs::exists(missing));
    io.close();
    EXPECT_FALSE(io.isOpen());
    EXPECT_LT(io.open(missing.string(), 9), 0);
    EXPECT_LT(io.open(missing.string(), 0, 7), 0);
}

TEST_F(PictIOTest, ReadsOneRecordThenTheEnd)
{
    const fs::path path = file("one.pl1");
    writeFile(path, bytes({0x06, 0x00, 0x1E, 0x00, 0x41, 0x42, 0x00, 0x00}));
    pictIO io;
    ASSERT_GE(io.open(path.string(), 0), 0);
    int16_t length = -5;
    unsigned char* record = io.readRecord(length, false);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(length, 6);
    EXPECT_EQ(io.currentRecordKind(), 30);
    EXPECT_EQ(record[4], 'A');
    EXPECT_EQ(record[5], 'B');
    EXPECT_EQ(io.readRecord(length, false), nullptr);
    EXPECT_EQ(length, 0);

    ASSERT_GE(io.seek(0, 0), 0);
    ASSERT_NE(io.readRecord(length, true), nullptr);
    try {
        io.readRecord(length, true);
        FAIL() << "the end must throw";
    } catch (pictIO::exception code) {
        EXPECT_EQ(code, pictIO::badRecord);
    }
}

TEST_F(PictIOTest, DamagedRecordsAreReportedNeverReadPast)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> content;
        bool throwsWithoutAsking;
        bool reportsUnreadable;
    };
    const std::vector<Case> cases = {
        {"empty file", {}, false, false},
        {"half a length", bytes({0x06}), false, false},
        {"negative length", bytes({0xFE, 0xFF, 0x1E, 0x00}), true, false},
        {"cut short", bytes({0x10, 0x00, 0x1E, 0x00, 0x41}), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::DiagnosticsCapture capture;
        const fs::path path = file("damaged.pl1");
        writeFile(path, c.content);
        pictIO io;
        ASSERT_GE(io.open(path.string(), 0), 0);
        int16_t length = 1;
        bool thrown = false;
        unsigned char* record = nullptr;
        try {
            record = io.readRecord(length, false);
        } catch (pictIO::exception code) {
            thrown = true;
            EXPECT_EQ(code, pictIO::badRecord);
        }
        EXPECT_EQ(record, nullptr);
        EXPECT_EQ(thrown, c.throwsWithoutAsking);
        EXPECT_EQ(io.currentRecordLength(), 0);
        bool reported = false;
        for (const MessageRecord& r : capture.records())
            reported = reported || r.mCode == codeRecordUnreadable;
        EXPECT_EQ(reported, c.reportsUnreadable);
    }
}

TEST_F(PictIOTest, LongRecordGrowsTheBuffer)
{
    const fs::path path = file("long.pl1");
    std::vector<unsigned char> content = {0xFF, 0x7F, 0x07, 0x00};
    content.resize(32767, 0x5A);
    writeFile(path, content);
    pictIO io;
    ASSERT_GE(io.open(path.string(), 0), 0);
    int16_t length = 0;
    unsigned char* record = io.readRecord(length, true);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(length, 32767);
    EXPECT_EQ(io.getBufferSize(), 36043);
    EXPECT_EQ(record[32766], 0x5A);
}

TEST_F(PictIOTest, PushBackGivesTheSameRecordAgain)
{
    const fs::path path = file("push.pl1");
    writeFile(path, bytes({0x05, 0x00, 0x07, 0x00, 0x01, 0x05, 0x00, 0x08, 0x00, 0x02}));
    pictIO io;
    ASSERT_GE(io.open(path.string(), 0), 0);
    int16_t length = 0;
    ASSERT_NE(io.readRecord(length, false), nullptr);
    EXPECT_EQ(io.currentRecordKind(), 7);
    io.setPushBack(true);
    ASSERT_NE(io.readRecord(length, false), nullptr);
    EXPECT_EQ(io.currentRecordKind(), 7);
    EXPECT_FALSE(io.isPushedBack());
    ASSERT_NE(io.readRecord(length, false), nullptr);
    EXPECT_EQ(io.currentRecordKind(), 8);
    EXPECT_EQ(io.readRecord(length, false), nullptr);
    // A pushed-back end stays the end.
    io.setPushBack(true);
    EXPECT_EQ(io.readRecord(length, false), nullptr);
}

TEST_F(PictIOTest, WritesAnObjectByteExact)
{
    const fs::path path = file("small.lib");
    ASSERT_TRUE(writeBlocks(path, {{30, {'A', 'B'}}}));
    EXPECT_EQ(readFile(path), bytes({0x0A, 0x00, 0x1E, 0x00, 0x02, 0x00, 0x00, 0x00, 0x41, 0x42}));
}

TEST_F(PictIOTest, NotStoredObjectsWriteNothing)
{
    class Unstored : public BlockObject
    {
    public:
        Unstored() : BlockObject(30, {'A'}) {}
        bool isStored() const override { return false; }
    };
    const fs::path path = file("none.lib");
    {
        pictIO io;
        ASSERT_GE(io.open(path.string(), 4), 0);
        Unstored object;
        io.writeObject(object);
    }
    EXPECT_TRUE(readFile(path).empty());
}

TEST_F(PictIOTest, LargeObjectRunsIntoContinuationRecords)
{
    const fs::path path = file("large.lib");
    const std::vector<unsigned char> block = pattern(40000);
    ASSERT_TRUE(writeBlocks(path, {{77, block}, {78, {'z'}}}));
    // 4 bytes of count and 32758 bytes of the block in the first record, the
    // other 7242 in a continuation record.
    const std::vector<unsigned char> raw = readFile(path);
    ASSERT_GE(raw.size(), 32766u + 7246u);
    EXPECT_EQ(raw[0] | (raw[1] << 8), 32766);
    EXPECT_EQ(raw[2] | (raw[3] << 8), 77);
    EXPECT_EQ(raw[32766] | (raw[32767] << 8), 7246);
    EXPECT_EQ(raw[32768] | (raw[32769] << 8), 999);

    pictIO io;
    ASSERT_TRUE(openAtFirstRecord(io, path));
    int16_t length = 0;
    BlockObject back(77);
    io.readObject(back);
    EXPECT_EQ(back.mBlock, block);
    EXPECT_EQ(back.trailingCalls, 1);
    EXPECT_EQ(back.afterReadCalls, 1);
    // The next object's record follows.
    ASSERT_NE(io.readRecord(length, false), nullptr);
    EXPECT_EQ(io.currentRecordKind(), 78);
}

TEST_F(PictIOTest, ValueIsNeverSplitBetweenRecords)
{
    // 8190 values fill 32760 bytes; the next value finds only 2 bytes left
    // and goes whole into the continuation record.
    const fs::path path = file("values.lib");
    ValuesObject out;
    for (int32_t i = 0; i < 8192; ++i)
        out.values.push_back(i * 3 - 1000);
    {
        pictIO io;
        ASSERT_GE(io.open(path.string(), 4), 0);
        io.writeObject(out);
    }
    const std::vector<unsigned char> raw = readFile(path);
    ASSERT_EQ(raw.size(), 32764u + 12u);
    EXPECT_EQ(raw[0] | (raw[1] << 8), 32764);
    EXPECT_EQ(raw[32764] | (raw[32765] << 8), 12);

    pictIO io;
    ASSERT_TRUE(openAtFirstRecord(io, path));
    ValuesObject in;
    in.values.assign(8192, 0);
    io.readObject(in);
    EXPECT_EQ(in.values, out.values);
}

TEST_F(PictIOTest, SkipCrossesIntoContinuationRecords)
{
    const fs::path path = file("skip.lib");
    ASSERT_TRUE(writeBlocks(path, {{77, pattern(33000)}}));
    pictIO io;
    ASSERT_TRUE(openAtFirstRecord(io, path));
    pictIOStreamIn stream(io, 1537);
    stream.skip(4 + 32800);
    uint8_t b = 0;
    stream.read1(b);
    EXPECT_EQ(b, pattern(33000)[32800]);
    EXPECT_EQ(thrownCode([&] { stream.skip(1000); }), static_cast<int>(baseIOStream::endOfData));
}

TEST_F(PictIOTest, RecordOfAnotherKindEndsTheObjectAndIsPushedBack)
{
    // An object record claiming 100 bytes whose data stops after one
    // record; the next record belongs to someone else.
    const fs::path path = file("short.lib");
    writeFile(path, bytes({0x0A, 0x00, 0x4D, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x02, //
                           0x05, 0x00, 0x1F, 0x00, 0x09}));
    qvtest::DiagnosticsCapture capture;
    pictIO io;
    ASSERT_TRUE(openAtFirstRecord(io, path));
    int16_t length = 0;
    BlockObject object(77);
    io.readObject(object);
    bool reported = false;
    for (const MessageRecord& r : capture.records())
        reported = reported || r.mCode == codeRecordUnreadable;
    EXPECT_TRUE(reported);
    EXPECT_EQ(object.afterReadCalls, 1);
    EXPECT_TRUE(io.isPushedBack());
    ASSERT_NE(io.readRecord(length, false), nullptr);
    EXPECT_EQ(io.currentRecordKind(), 31);
}

TEST_F(PictIOTest, CountsInDataAreBoundedByTheFile)
{
    // A count of 2 000 000 000 in a small file is refused before anything
    // is allocated.
    const fs::path path = file("count.lib");
    writeFile(path, bytes({0x0A, 0x00, 0x4D, 0x00, 0x00, 0x94, 0x35, 0x77, 0x01, 0x02}));
    qvtest::DiagnosticsCapture capture;
    pictIO io;
    ASSERT_TRUE(openAtFirstRecord(io, path));
    pictIOStreamIn stream(io, 1537);
    EXPECT_EQ(thrownCode([&] { stream.readCount(); }), static_cast<int>(baseIOStream::badData));
}

TEST_F(PictIOTest, WritingMoreThanARecordAtOnceFails)
{
    const fs::path path = file("big.lib");
    pictIO io;
    ASSERT_GE(io.open(path.string(), 4), 0);
    pictIOStreamOut stream(io);
    std::vector<unsigned char> block(40000, 1);
    EXPECT_EQ(thrownCode([&] { stream.write(block.data(), 40000); }), static_cast<int>(baseIOStream::shortWrite));
}

TEST_F(PictIOTest, EncipheredRecordsRoundTrip)
{
    const std::string key = "0123456789abcdefghij";
    for (size_t size : {size_t(0), size_t(5), size_t(4), size_t(100), size_t(40000)}) {
        SCOPED_TRACE(size);
        const fs::path path = file("cipher.lib");
        const std::vector<unsigned char> block = pattern(size);
        ASSERT_TRUE(writeBlocks(path, {{77, block}, {78, {'q', 'r'}}}, key));
        const std::vector<unsigned char> raw = readFile(path);
        // Every record's data is whole 8-byte blocks.
        size_t at = 0;
        int records = 0;
        while (at + 2 <= raw.size()) {
            const int recordLength = raw[at] | (raw[at + 1] << 8);
            ASSERT_GE(recordLength, 4);
            EXPECT_EQ((recordLength - 4) % 8, 0);
            at += static_cast<size_t>(recordLength);
            ++records;
        }
        EXPECT_EQ(at, raw.size());
        EXPECT_EQ(records, size > 32000 ? 3 : 2);
        if (size == 100) {
            // The data on disk is not the plain data.
            EXPECT_EQ(std::search(raw.begin(), raw.end(), block.begin() + 10, block.begin() + 40), raw.end());
        }

        pictIO io;
        io.setRecordKey(key);
        ASSERT_TRUE(openAtFirstRecord(io, path));
        int16_t length = 0;
        BlockObject back(77);
        io.readObject(back);
        EXPECT_EQ(back.mBlock, block);
        ASSERT_NE(io.readRecord(length, false), nullptr);
        EXPECT_EQ(io.currentRecordKind(), 78);
        BlockObject nextBack(78);
        io.readObject(nextBack);
        EXPECT_EQ(nextBack.mBlock, (std::vector<unsigned char>{'q', 'r'}));
    }
}

TEST_F(PictIOTest, WrongKeyGivesOtherDataNotACrash)
{
    const fs::path path = file("key.lib");
    ASSERT_TRUE(writeBlocks(path, {{77, pattern(300)}}, "0123456789abcdefghij"));
    qvtest::DiagnosticsCapture capture;
    pictIO io;
    io.setRecordKey("jihgfedcba9876543210");
    ASSERT_TRUE(openAtFirstRecord(io, path));
    BlockObject back(77);
    io.readObject(back);
    EXPECT_NE(back.mBlock, pattern(300));
}

TEST_F(PictIOTest, OldLibraryStreamSeesTheWholeRecord)
{
    const fs::path path = file("old.lib");
    writeFile(path, bytes({0x06, 0x00, 0x1E, 0x00, 0x41, 0x42}));
    pictIO io;
    io.setLibraryFlag(1);
    io.setRecordFileWord(0x1234);
    ASSERT_GE(io.open(path.string(), 0), 0);
    int16_t length = 0;
    ASSERT_NE(io.readRecord(length, false), nullptr);
    pictIOStreamInOldLib stream(io, 200);
    EXPECT_EQ(stream.size(), 6);
    EXPECT_EQ(stream.isLibraryStream(), 1);
    EXPECT_EQ(stream.getRecordFileWord(), 0x1234);
    int16_t head = 0;
    stream.read2(head);
    EXPECT_EQ(head, 6);
    stream.setVersion(450);
    EXPECT_EQ(io.getVersion(), 450);
}

TEST_F(PictIOTest, ReadLineHandlesTerminatorsAndTheLastLine)
{
    struct Case
    {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"crlf and no final end", "a  \r\nb", {"a", "b"}},
        {"empty lines kept", "one\n\ntwo\n", {"one", "", "two"}},
        {"carriage returns", "x\ry\r", {"x", "y"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = file("lines.txt");
        writeFile(path, std::vector<unsigned char>(c.content.begin(), c.content.end()));
        pictIO io;
        ASSERT_GE(io.open(path.string(), 0), 0);
        std::vector<std::string> got;
        char line[64];
        while (io.readLine(line, sizeof line) != nullptr)
            got.emplace_back(line);
        EXPECT_EQ(got, c.lines);
    }
}

TEST_F(PictIOTest, ReadLinePushBackAndLimits)
{
    const fs::path path = file("push.txt");
    const std::string content = "first line\nsecond\n";
    writeFile(path, std::vector<unsigned char>(content.begin(), content.end()));
    pictIO io;
    ASSERT_GE(io.open(path.string(), 0), 0);
    char line[6];
    ASSERT_NE(io.readLine(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "first");
    io.setPushBack(true);
    char again[64];
    ASSERT_NE(io.readLine(again, sizeof again), nullptr);
    EXPECT_STREQ(again, "first line");
    ASSERT_NE(io.readLine(again, sizeof again), nullptr);
    EXPECT_STREQ(again, "second");
    EXPECT_EQ(io.readLine(again, sizeof again), nullptr);
    io.setPushBack(true);
    EXPECT_EQ(io.readLine(again, sizeof again), nullptr);
}

TEST_F(PictIOTest, ReadLineAcrossBufferRefills)
{
    // Lines that straddle the 32766-byte buffer, a line longer than the
    // whole buffer, and a file that ends exactly at a buffer boundary
    // without a final line end.
    std::string content;
    std::vector<std::string> expected;
    for (int i = 0; content.size() < 40000; ++i) {
        const std::string line = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 50), 'x');
        content += line + "\r\n";
        expected.push_back(line);
    }
    const fs::path path = file("refill.txt");
    writeFile(path, std::vector<unsigned char>(content.begin(), content.end()));
    pictIO io;
    ASSERT_GE(io.open(path.string(), 0), 0);
    std::vector<std::string> got;
    std::vector<char> line(200);
    while (io.readLine(line.data(), 200) != nullptr)
        got.emplace_back(line.data());
    EXPECT_EQ(got, expected);

    const std::string exact = std::string(32000, 'a') + "\n" + std::string(765, 'b');
    ASSERT_EQ(exact.size(), 32766u);
    writeFile(path, std::vector<unsigned char>(exact.begin(), exact.end()));
    ASSERT_GE(io.open(path.string(), 0), 0);
    std::vector<char> big(40000);
    ASSERT_NE(io.readLine(big.data(), 40000), nullptr);
    EXPECT_EQ(std::strlen(big.data()), 32000u);
    ASSERT_NE(io.readLine(big.data(), 40000), nullptr);
    EXPECT_EQ(std::string(big.data()), std::string(765, 'b'));
    EXPECT_EQ(io.readLine(big.data(), 40000), nullptr);

    const std::string huge = std::string(70000, 'h') + "\nend\n";
    writeFile(path, std::vector<unsigned char>(huge.begin(), huge.end()));
    ASSERT_GE(io.open(path.string(), 0), 0);
    std::vector<std::string> tail;
    while (io.readLine(big.data(), 40000) != nullptr)
        tail.emplace_back(big.data());
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.back(), "end");
    for (size_t i = 0; i + 1 < tail.size(); ++i)
        EXPECT_EQ(tail[i].find_first_not_of('h'), std::string::npos);
}

TEST_F(PictIOTest, ReadStatementBuildsFields)
{
    const fs::path path = file("statements.txt");
    const std::string content = "; only a comment\n\n  key   value one ;comment\n\tname  a b  c\nplain  \n";
    writeFile(path, std::vector<unsigned char>(content.begin(), content.end()));
    pictIO io;
    ASSERT_GE(io.open(path.string(), 0), 0);
    char statement[128];
    int32_t lines = 0;
    ASSERT_NE(io.readStatement(statement, sizeof statement, lines), nullptr);
    EXPECT_STREQ(statement, "key;value one;");
    EXPECT_EQ(lines, 3);
    ASSERT_NE(io.readStatement(statement, sizeof statement, lines), nullptr);
    EXPECT_STREQ(statement, "name;a b;c;");
    ASSERT_NE(io.readStatement(statement, sizeof statement, lines), nullptr);
    EXPECT_STREQ(statement, "plain;");
    EXPECT_EQ(io.readStatement(statement, sizeof statement, lines), nullptr);
    EXPECT_EQ(lines, 5);
}

TEST_F(PictIOTest, WriteTextWritesWithoutTheZero)
{
    const fs::path path = file("text.txt");
    {
        pictIO io;
        ASSERT_GE(io.open(path.string(), 4), 0);
        EXPECT_EQ(io.writeText("abc\r\n"), 5);
        EXPECT_EQ(io.getByteCount(), 5);
    }
    EXPECT_EQ(readFile(path), bytes({'a', 'b', 'c', '\r', '\n'}));
}

TEST_F(PictIOTest, MakeBackupRenamesAndReplaces)
{
    EXPECT_EQ(pictIO::backupName("/x/house.pl1"), "/x/house.pB1");
    EXPECT_EQ(pictIO::backupName("/x/house.plA"), "/x/house.pBA");
    EXPECT_EQ(pictIO::backupName("/x/notes.txt"), "/x/notes.PBK");
    EXPECT_EQ(pictIO::backupName("/x.y/noext"), "/x.y/noext.PBK");

    const fs::path house = file("house.pl1");
    const fs::path older = file("house.pB1");
    writeFile(house, bytes({1, 2, 3}));
    writeFile(older, bytes({9}));
    pictIO io;
    ASSERT_GE(io.open(house.string(), 0), 0);
    io.close();
    EXPECT_TRUE(io.makeBackup());
    EXPECT_FALSE(fs::exists(house));
    EXPECT_EQ(readFile(older), bytes({1, 2, 3}));

    const fs::path notes = file("notes.txt");
    writeFile(notes, bytes({4}));
    io.open(notes.string(), 0);
    io.close();
    EXPECT_TRUE(io.makeBackup());
    EXPECT_EQ(readFile(file("notes.PBK")), bytes({4}));
}

TEST_F(PictIOTest, AbortPassesThroughOtherFailuresAreReported)
{
    class Failing : public lobject
    {
    public:
        explicit Failing(baseIOStream::exception code) : mCode(code) {}
        int16_t which() const override { return 40; }
        baseIOStream& write(baseIOStream& stream) const override
        {
            stream.write4(int32_t{7});
            throw mCode;
        }
        baseIOStream& read(baseIOStream&) override { throw mCode; }
        baseIOStream::exception mCode;
    };
    const fs::path path = file("fail.lib");
    qvtest::DiagnosticsCapture capture;
    {
        pictIO io;
        ASSERT_GE(io.open(path.string(), 4), 0);
        Failing abort(baseIOStream::abortRead);
        EXPECT_EQ(thrownCode([&] { io.writeObject(abort); }), static_cast<int>(baseIOStream::abortRead));
        // Any other failure is reported and what the stream holds is written.
        Failing bad(baseIOStream::badData);
        io.writeObject(bad);
    }
    EXPECT_EQ(readFile(path), bytes({0x08, 0x00, 0x28, 0x00, 0x07, 0x00, 0x00, 0x00}));

    pictIO io;
    ASSERT_GE(io.open(path.string(), 0), 0);
    int16_t length = 0;
    ASSERT_NE(io.readRecord(length, false), nullptr);
    Failing abort(baseIOStream::abortRead);
    EXPECT_EQ(thrownCode([&] { io.readObject(abort); }), static_cast<int>(baseIOStream::abortRead));
    capture.clear();
    Failing bad(baseIOStream::badData);
    io.readObject(bad);
    bool reported = false;
    for (const MessageRecord& r : capture.records())
        reported = reported || r.mCode == codeRecordUnreadable;
    EXPECT_TRUE(reported);
}
