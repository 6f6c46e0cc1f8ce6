// The file stream: open modes, end of data, refusal of locked files,
// failed writes, the buffered window and the progress throttle.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "objectmodel/StreamTestSupport.h"
#include "support/TestFolders.h"

using namespace streamtest;
namespace fs = std::filesystem;

TEST(StreamFile, WriteThenReadBack)
{
    const fs::path path = qvtest::freshFolder("file-roundtrip") / "plan.bin";
    {
        fileIOStream out(path.string(), 1537, baseIOStream::streamWrite, true);
        ASSERT_TRUE(out.isOpen());
        EXPECT_TRUE(out.isFileStream());
        EXPECT_FALSE(out.isBufferStream());
        out.write2(int16_t(-3)).write8(2.5).writeString("wall");
        EXPECT_EQ(out.tell(), 2 + 8 + 4 + 5);
        EXPECT_EQ(out.size(), 19);
        EXPECT_NO_THROW(out.close());
        EXPECT_FALSE(out.isOpen());
    }
    EXPECT_EQ(readFile(path), bytes({0xFD, 0xFF, 0, 0, 0, 0, 0, 0, 0x04, 0x40, 4, 0, 0, 0, 'w', 'a', 'l', 'l', 0}));

    fileIOStream in(path.string(), 1200, baseIOStream::streamRead);
    ASSERT_TRUE(in.isOpen());
    EXPECT_EQ(in.getVersion(), 1200);
    EXPECT_EQ(in.size(), 19);
    int16_t s = 0;
    double d = 0;
    std::string text;
    in.read2(s).read8(d).readString(text);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(text, "wall");
    EXPECT_EQ(in.bytesLeft(), 0);
}

TEST(StreamFile, EndOfDataCases)
{
    struct Case
    {
        const char* name;
        std::function<void(baseIOStream&)> operation;
        std::optional<int> expectedCode;
        int64_t expectedPosition;
    };
    // A 10-byte file, positioned at 5.
    const Case cases[] = {
        {"short read", [](baseIOStream& s) { unsigned char b[8]; s.read(b, 8); }, 0, 10},
        {"read to the end", [](baseIOStream& s) { unsigned char b[5]; s.read(b, 5); }, std::nullopt, 10},
        {"skip beyond", [](baseIOStream& s) { s.skip(6); }, 0, 5},
        {"skip to the end", [](baseIOStream& s) { s.skip(5); }, std::nullopt, 10},
        {"negative skip", [](baseIOStream& s) { s.skip(-2); }, 0, 5},
        {"seek beyond", [](baseIOStream& s) { s.seek(11); }, 0, 5},
        {"seek to the end", [](baseIOStream& s) { s.seek(10); }, std::nullopt, 10},
        {"seek negative", [](baseIOStream& s) { s.seek(-1); }, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto made = makeStream(Kind::file, std::vector<unsigned char>(10, 7), qvtest::freshFolder("file-edges"));
        baseIOStream& stream = *made->stream;
        stream.seek(5);
        EXPECT_EQ(thrownCode([&] { c.operation(stream); }), c.expectedCode);
        EXPECT_EQ(stream.tell(), c.expectedPosition);
    }
}

TEST(StreamFile, ReadAfterAShortReadStillWorks)
{
    auto made = makeStream(Kind::file, bytes({1, 2, 3}), qvtest::freshFolder("file-after-short"));
    int32_t value = 0;
    EXPECT_EQ(thrownCode([&] { made->stream->read4(value); }), 0);
    made->stream->seek(1);
    int16_t tail = 0;
    made->stream->read2(tail);
    EXPECT_EQ(tail, 0x0302);
}

TEST(StreamFile, EveryOperationOfAnUnopenedStreamThrowsNoFileOpen)
{
    const fs::path folder = qvtest::freshFolder("file-unopened");
    struct Opening
    {
        const char* name;
        std::string path;
        int32_t mode;
    };
    const Opening openings[] = {
        {"missing file for reading", (folder / "missing.bin").string(), baseIOStream::streamRead},
        {"missing file for update", (folder / "missing.bin").string(), baseIOStream::streamUpdate},
        {"folder that does not exist", (folder / "no" / "such.bin").string(), baseIOStream::streamWrite},
        {"a folder", folder.string(), baseIOStream::streamRead},
        {"unknown mode", (folder / "x.bin").string(), 7},
    };
    const std::function<void(fileIOStream&)> operations[] = {
        [](fileIOStream& s) { s.size(); },
        [](fileIOStream& s) { s.tell(); },
        [](fileIOStream& s) { s.seek(0); },
        [](fileIOStream& s) { s.skip(1); },
        [](fileIOStream& s) { unsigned char b; s.read(&b, 1); },
        [](fileIOStream& s) { s.write("x", 1); },
        [](fileIOStream& s) { s.bytesLeft(); },
        [](fileIOStream& s) { std::string t; s.readString(t); },
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.name);
        fileIOStream stream(o.path, 1537, o.mode);
        EXPECT_FALSE(stream.isOpen());
        for (const auto& operation : operations)
            EXPECT_EQ(thrownCode([&] { operation(stream); }), 5);
        EXPECT_NO_THROW(stream.flush());
        EXPECT_NO_THROW(stream.close());
    }
    EXPECT_FALSE(fs::exists(folder / "x.bin"));
}

TEST(StreamFile, FileLockedByAnotherHolderIsNotOpened)
{
    const fs::path path = qvtest::freshFolder("file-locked") / "held.plan";
    writeFile(path, bytes({1, 2, 3, 4}));
    const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    for (int32_t mode : {baseIOStream::streamRead, baseIOStream::streamWrite, baseIOStream::streamUpdate}) {
        SCOPED_TRACE(mode);
        fileIOStream stream(path.string(), 1537, mode);
        EXPECT_FALSE(stream.isOpen());
        EXPECT_EQ(thrownCode([&] { stream.size(); }), 5);
    }
    // Refusing to open for writing did not truncate the file.
    EXPECT_EQ(readFile(path), bytes({1, 2, 3, 4}));

    ::flock(holder, LOCK_UN);
    ::close(holder);
    fileIOStream stream(path.string(), 1537, baseIOStream::streamRead);
    EXPECT_TRUE(stream.isOpen());
    EXPECT_EQ(stream.size(), 4);
}

TEST(StreamFile, WriteModeTruncatesUpdateModeKeepsAndOverwrites)
{
    const fs::path path = qvtest::freshFolder("file-modes") / "data.bin";
    writeFile(path, bytes({1, 2, 3, 4, 5, 6}));
    {
        fileIOStream update(path.string(), 1537, baseIOStream::streamUpdate);
        ASSERT_TRUE(update.isOpen());
        EXPECT_EQ(update.size(), 6);
        unsigned char first[2];
        update.read(first, 2);
        EXPECT_EQ(first[1], 2);
        // Switching from reading to writing and back.
        update.write("\x09\x09", 2);
        unsigned char next = 0;
        update.read(&next, 1);
        EXPECT_EQ(next, 5);
        update.seek(6);
        update.write("\x07", 1);
        EXPECT_EQ(update.size(), 7);
        update.close();
    }
    EXPECT_EQ(readFile(path), bytes({1, 2, 9, 9, 5, 6, 7}));
    {
        fileIOStream rewrite(path.string(), 1537, baseIOStream::streamWrite);
        ASSERT_TRUE(rewrite.isOpen());
        EXPECT_EQ(rewrite.size(), 0);
        rewrite.write("ab", 2);
        // Written data reads back through the same stream.
        rewrite.seek(0);
        char back[2];
        rewrite.read(back, 2);
        EXPECT_EQ(std::string(back, 2), "ab");
    }
    EXPECT_EQ(readFile(path), bytes({'a', 'b'}));
}

TEST(StreamFile, ShortWriteIsReported)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    // A write larger than the buffer reaches the device at once and fails.
    {
        fileIOStream stream("/dev/full", 1537, baseIOStream::streamWrite);
        ASSERT_TRUE(stream.isOpen());
        std::vector<char> block(fileIOStream::bufferSize * 2, 'x');
        EXPECT_EQ(thrownCode([&] { stream.write(block.data(), static_cast<uint32_t>(block.size())); }), 6);
    }
    // A small write sits in the buffer; closing reports that it never reached the file.
    {
        fileIOStream stream("/dev/full", 1537, baseIOStream::streamWrite, true);
        ASSERT_TRUE(stream.isOpen());
        stream.write4(int32_t(1));
        EXPECT_EQ(thrownCode([&] { stream.close(); }), 6);
        EXPECT_FALSE(stream.isOpen());
        EXPECT_EQ(thrownCode([&] { stream.tell(); }), 5);
    }
}

TEST(StreamFile, LengthsAreBoundedByTheFileSize)
{
    const fs::path path = qvtest::freshFolder("file-bounds") / "big-length.bin";
    {
        fileIOStream out(path.string(), 1537, baseIOStream::streamWrite);
        out.write4(int32_t(1000000)); // claims a million bytes
        out.write("short", 5);
    }
    fileIOStream in(path.string(), 1537, baseIOStream::streamRead);
    std::string text;
    EXPECT_EQ(thrownCode([&] { in.readString(text); }), 1);
    EXPECT_EQ(in.bytesLeft(), 5);

    // In update mode the bound follows what has been written so far.
    fileIOStream update(path.string(), 1537, baseIOStream::streamUpdate);
    update.seek(9);
    update.write("12345678", 8);
    update.seek(4);
    EXPECT_EQ(update.bytesLeft(), 13);
    EXPECT_EQ(update.checkCount(13), 13u);
    EXPECT_EQ(thrownCode([&] { update.checkCount(14); }), 1);
}

// ---- the buffered window ---------------------------------------------------------

namespace {

// The size of the file on disk, as the system sees it (not the stream).
int64_t sizeOnDisk(const fs::path& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

// Records in the object writer's form: a type, a length left open, the
// body, then the length filled in by going back to it.
void writeRecord(baseIOStream& stream, uint16_t type, uint32_t bodyLength, unsigned char fill)
{
    stream.write2(type);
    const int64_t lengthAt = stream.tell();
    stream.write4(int32_t{0});
    const std::vector<unsigned char> body(bodyLength, fill);
    for (uint32_t done = 0; done < bodyLength;) {
        // In pieces of varying size, as record bodies are written.
        const uint32_t piece = std::min<uint32_t>(bodyLength - done, 1 + (done % 13));
        stream.write(body.data() + done, piece);
        done += piece;
    }
    const int64_t end = stream.tell();
    stream.seek(lengthAt);
    stream.write4(static_cast<int32_t>(end - lengthAt));
    stream.seek(end);
}

} // namespace

TEST(StreamFile, GoingBackToFillALengthKeepsTheDataInTheBuffer)
{
    const fs::path path = qvtest::freshFolder("file-window-patch") / "records.bin";
    fileIOStream out(path.string(), 1537, baseIOStream::streamWrite);
    ASSERT_TRUE(out.isOpen());
    writeRecord(out, 30, 100, 0xAB);
    writeRecord(out, 31, 7, 0xCD);
    // Nothing has reached the file: the lengths were filled in inside the
    // stream's own buffer.
    EXPECT_EQ(sizeOnDisk(path), 0);
    EXPECT_EQ(out.size(), 2 + 4 + 100 + 2 + 4 + 7);
    out.close();

    const std::vector<unsigned char> file = readFile(path);
    ASSERT_EQ(file.size(), 119u);
    EXPECT_EQ(file[0], 30);
    EXPECT_EQ(file[2], 104); // length counted from the length field
    EXPECT_EQ(file[6], 0xAB);
    EXPECT_EQ(file[106], 31);
    EXPECT_EQ(file[108], 11);
    EXPECT_EQ(file[118], 0xCD);
}

// Every record size class against the same writes into memory: records
// inside one buffer, records across a buffer boundary, and records longer
// than the buffer (whose length lies outside the buffer when it is filled).
TEST(StreamFile, RecordsOfEverySizeGiveTheSameBytesAsAMemoryStream)
{
    const fs::path folder = qvtest::freshFolder("file-window-records");
    const uint32_t sizes[] = {0, 1, 9, 200, 5000, fileIOStream::bufferSize - 6, fileIOStream::bufferSize,
                              fileIOStream::bufferSize * 3 + 17, 33};
    const fs::path path = folder / "records.bin";
    memoryBufferIOStream expected(1537, baseIOStream::streamWrite);
    {
        fileIOStream out(path.string(), 1537, baseIOStream::streamWrite);
        ASSERT_TRUE(out.isOpen());
        for (int round = 0; round < 3; ++round) {
            for (uint32_t size : sizes) {
                const auto fill = static_cast<unsigned char>(size + round);
                writeRecord(out, static_cast<uint16_t>(round), size, fill);
                writeRecord(expected, static_cast<uint16_t>(round), size, fill);
            }
        }
        EXPECT_EQ(out.size(), expected.size());
        EXPECT_EQ(out.tell(), expected.tell());
        out.close();
    }
    EXPECT_EQ(readFile(path), expected.getData());
}

// A mixed run of reads, writes, seeks and skips on a file opened for
// update, played on a memory stream too: every read and the final content
// must agree.
TEST(StreamFile, MixedReadsWritesAndSeeksAgreeWithAMemoryStream)
{
    const fs::path path = qvtest::freshFolder("file-window-mixed") / "mixed.bin";
    std::vector<unsigned char> start(100000);
    for (size_t i = 0; i < start.size(); ++i)
        start[i] = static_cast<unsigned char>(i * 7 + 3);
    writeFile(path, start);

    memoryBufferIOStream expected(1537, baseIOStream::streamUpdate);
    expected.assign(start.data(), static_cast<uint32_t>(start.size()));
    std::mt19937 random(20261218);
    {
        fileIOStream file(path.string(), 1537, baseIOStream::streamUpdate);
        ASSERT_TRUE(file.isOpen());
        for (int step = 0; step < 3000; ++step) {
            SCOPED_TRACE(step);
            const int64_t size = expected.size();
            // Mostly short operations, now and then one longer than the buffer.
            const uint32_t length = random() % 20 == 0 ? static_cast<uint32_t>(random() % 80000)
                                                       : static_cast<uint32_t>(random() % 40);
            switch (random() % 5) {
            case 0: { // seek anywhere up to the end
                const int64_t to = static_cast<int64_t>(random() % static_cast<uint32_t>(size + 1));
                file.seek(to);
                expected.seek(to);
                break;
            }
            case 1: { // read what is there (a short read fails on both)
                std::vector<unsigned char> got(length), want(length);
                const auto fileCode = thrownCode([&] { file.read(got.data(), length); });
                const auto memoryCode = thrownCode([&] { expected.read(want.data(), length); });
                ASSERT_EQ(fileCode, memoryCode);
                if (!fileCode) {
                    ASSERT_EQ(got, want);
                } else {
                    // A file stream stops at the end of the file after a
                    // short read; the memory stream stays where it was.
                    ASSERT_EQ(file.tell(), size);
                    file.seek(expected.tell());
                }
                break;
            }
            case 2:
            case 3: { // write, growing the file at the end
                std::vector<unsigned char> data(length);
                for (auto& b : data)
                    b = static_cast<unsigned char>(random());
                file.write(data.data(), length);
                expected.write(data.data(), length);
                break;
            }
            default: { // skip forward inside the content
                const int64_t room = size - expected.tell();
                const int64_t by = room > 0 ? static_cast<int64_t>(random() % static_cast<uint32_t>(room + 1)) : 0;
                file.skip(by);
                expected.skip(by);
                break;
            }
            }
            ASSERT_EQ(file.tell(), expected.tell());
            ASSERT_EQ(file.size(), expected.size());
        }
        file.close();
    }
    EXPECT_EQ(readFile(path), expected.getData());
}

TEST(StreamFile, AFileOpenedForReadingRefusesWrites)
{
    const fs::path path = qvtest::freshFolder("file-read-only") / "data.bin";
    writeFile(path, bytes({1, 2, 3}));
    {
        fileIOStream in(path.string(), 1537, baseIOStream::streamRead);
        ASSERT_TRUE(in.isOpen());
        EXPECT_EQ(thrownCode([&] { in.write("x", 1); }), 6);
        EXPECT_EQ(in.tell(), 0);
        EXPECT_NO_THROW(in.close());
    }
    EXPECT_EQ(readFile(path), bytes({1, 2, 3}));
}

TEST(StreamFile, ASeekBeyondTheEndWhileWritingLeavesZerosInTheGap)
{
    const fs::path path = qvtest::freshFolder("file-window-gap") / "gap.bin";
    {
        fileIOStream out(path.string(), 1537, baseIOStream::streamWrite);
        out.write("ab", 2);
        out.seek(6);
        out.write("c", 1);
        EXPECT_EQ(out.size(), 7);
        // The gap reads back as zeros through the same stream.
        out.seek(1);
        unsigned char back[6] = {};
        out.read(back, 6);
        EXPECT_EQ(std::vector<unsigned char>(back, back + 6), bytes({'b', 0, 0, 0, 0, 'c'}));
    }
    EXPECT_EQ(readFile(path), bytes({'a', 'b', 0, 0, 0, 0, 'c'}));
}

TEST(StreamFile, AFailedWriteIsReportedWhenTheBufferMovesOnAndAgainAtTheClose)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    fileIOStream stream("/dev/full", 1537, baseIOStream::streamWrite);
    ASSERT_TRUE(stream.isOpen());
    // Small writes fill the buffer; the write that moves it on finds the
    // device full.
    const std::vector<char> piece(1000, 'x');
    std::optional<int> code;
    for (int i = 0; i < 40 && !code; ++i)
        code = thrownCode([&] { stream.write(piece.data(), static_cast<uint32_t>(piece.size())); });
    EXPECT_EQ(code, 6);
    // Closing reports it again, so a writer that went on cannot take the
    // file for complete.
    EXPECT_EQ(thrownCode([&] { stream.flush(); }), 6);
    EXPECT_EQ(thrownCode([&] { stream.close(); }), 6);
    EXPECT_FALSE(stream.isOpen());
}

// ---- progress ------------------------------------------------------------------

namespace {

uint32_t fakeNow = 0;
uint32_t fakeTicks()
{
    return fakeNow;
}

struct ProgressCall
{
    progressDlg* sink;
    double percent;
};

class StreamFileProgress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fakeNow = 50000;
        baseIOStream::setTickSource(&fakeTicks);
        registered = baseIOStream::setProgressReporter([this](progressDlg* sink, double percent) {
            calls.push_back({sink, percent});
        });
        path = qvtest::freshFolder("file-progress") / "progress.bin";
        writeFile(path, std::vector<unsigned char>(100, 1));
    }
    void TearDown() override
    {
        baseIOStream::setTickSource(nullptr);
        baseIOStream::setProgressReporter(registered);
    }

    // The program's own reporter, put back after each test.
    baseIOStream::ProgressReporter registered;
    std::vector<ProgressCall> calls;
    fs::path path;
    int sinkStorage = 0;
    progressDlg* sink() { return reinterpret_cast<progressDlg*>(&sinkStorage); }
};

} // namespace

TEST_F(StreamFileProgress, ReportsAtMostOncePer100msAndOnlyForReadsOverFourBytes)
{
    fileIOStream stream(path.string(), 1537, baseIOStream::streamRead);
    stream.setProgressSink(sink());
    unsigned char block[10];

    fakeNow += 100; // exactly 100 ms after construction: too early
    stream.read(block, 10);
    EXPECT_TRUE(calls.empty());

    fakeNow += 1;
    int16_t s = 0;
    int32_t i = 0;
    stream.read2(s).read4(i); // small reads never report
    EXPECT_TRUE(calls.empty());

    stream.read(block, 5); // position 21 of 100
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].sink, sink());
    EXPECT_DOUBLE_EQ(calls[0].percent, 21.0);

    fakeNow += 50;
    stream.read(block, 10);
    EXPECT_EQ(calls.size(), 1u);

    fakeNow += 51;
    stream.read(block, 9); // position 40
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_DOUBLE_EQ(calls[1].percent, 40.0);
}

TEST_F(StreamFileProgress, NothingWithoutASinkOrAfterAFailedRead)
{
    fileIOStream stream(path.string(), 1537, baseIOStream::streamRead);
    unsigned char block[100];
    fakeNow += 1000;
    stream.read(block, 10);
    EXPECT_TRUE(calls.empty());

    stream.setProgressSink(sink());
    stream.seek(95);
    EXPECT_EQ(thrownCode([&] { stream.read(block, 10); }), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(StreamFileProgress, MemoryStreamsNeverReport)
{
    memoryBufferIOStream stream;
    stream.assign(std::vector<char>(100, 1).data(), 100);
    stream.setProgressSink(sink());
    fakeNow += 1000;
    unsigned char block[50];
    stream.read(block, 50);
    EXPECT_TRUE(calls.empty());
}

TEST_F(StreamFileProgress, UnregisteredReporterIsHarmless)
{
    baseIOStream::setProgressReporter(nullptr);
    fileIOStream stream(path.string(), 1537, baseIOStream::streamRead);
    stream.setProgressSink(sink());
    fakeNow += 1000;
    unsigned char block[50];
    EXPECT_NO_THROW(stream.read(block, 50));
}
