// End-of-data, seek and growth behaviour of the three memory streams.
#include <gtest/gtest.h>

#include "objectmodel/StreamTestSupport.h"

using namespace streamtest;

namespace {

// What each operation does at or past the end of a 10-byte stream whose
// position is 5.
struct EdgeCase
{
    const char* name;
    Kind kind;
    std::function<void(baseIOStream&)> operation;
    std::optional<int> expectedCode;
    int64_t expectedPosition;
    int64_t expectedSize;
};

void readN(baseIOStream& s, uint32_t n)
{
    unsigned char buffer[64];
    s.read(buffer, n);
}

void writeN(baseIOStream& s, uint32_t n)
{
    const unsigned char buffer[64] = {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A};
    s.write(buffer, n);
}

} // namespace

TEST(StreamMemoryEdges, EndOfDataSeekAndWritePastTheEnd)
{
    const std::vector<EdgeCase> cases = {
        // Short read: 8 bytes with 5 left; the position stays.
        {"short read", Kind::buff, [](baseIOStream& s) { readN(s, 8); }, 0, 5, 10},
        {"short read", Kind::memory, [](baseIOStream& s) { readN(s, 8); }, 0, 5, 10},
        {"short read", Kind::dyn, [](baseIOStream& s) { readN(s, 8); }, 0, 5, 10},
        // Reading exactly what is left succeeds.
        {"read to the end", Kind::buff, [](baseIOStream& s) { readN(s, 5); }, std::nullopt, 10, 10},
        {"read to the end", Kind::memory, [](baseIOStream& s) { readN(s, 5); }, std::nullopt, 10, 10},
        {"read to the end", Kind::dyn, [](baseIOStream& s) { readN(s, 5); }, std::nullopt, 10, 10},
        // Skip beyond the end: code 0, position kept.
        {"skip beyond", Kind::buff, [](baseIOStream& s) { s.skip(6); }, 0, 5, 10},
        {"skip beyond", Kind::memory, [](baseIOStream& s) { s.skip(6); }, 0, 5, 10},
        {"skip beyond", Kind::dyn, [](baseIOStream& s) { s.skip(6); }, 0, 5, 10},
        {"skip to the end", Kind::buff, [](baseIOStream& s) { s.skip(5); }, std::nullopt, 10, 10},
        {"skip to the end", Kind::memory, [](baseIOStream& s) { s.skip(5); }, std::nullopt, 10, 10},
        {"skip to the end", Kind::dyn, [](baseIOStream& s) { s.skip(5); }, std::nullopt, 10, 10},
        {"negative skip", Kind::buff, [](baseIOStream& s) { s.skip(-1); }, 0, 5, 10},
        {"negative skip", Kind::memory, [](baseIOStream& s) { s.skip(-1); }, 0, 5, 10},
        {"negative skip", Kind::dyn, [](baseIOStream& s) { s.skip(-1); }, 0, 5, 10},
        // Seek beyond the end: the fixed block and the caller's vector clamp;
        // the owned vector moves there and reports code 0.
        {"seek beyond", Kind::buff, [](baseIOStream& s) { s.seek(100); }, std::nullopt, 10, 10},
        {"seek beyond", Kind::dyn, [](baseIOStream& s) { s.seek(100); }, std::nullopt, 10, 10},
        {"seek beyond", Kind::memory, [](baseIOStream& s) { s.seek(100); }, 0, 100, 10},
        {"seek negative", Kind::buff, [](baseIOStream& s) { s.seek(-1); }, 0, 5, 10},
        {"seek negative", Kind::memory, [](baseIOStream& s) { s.seek(-1); }, 0, 5, 10},
        {"seek negative", Kind::dyn, [](baseIOStream& s) { s.seek(-1); }, 0, 5, 10},
        // Write past the end: the fixed block refuses (code 6, position kept);
        // the vectors grow.
        {"write past the end", Kind::buff, [](baseIOStream& s) { writeN(s, 8); }, 6, 5, 10},
        {"write past the end", Kind::memory, [](baseIOStream& s) { writeN(s, 8); }, std::nullopt, 13, 13},
        {"write past the end", Kind::dyn, [](baseIOStream& s) { writeN(s, 8); }, std::nullopt, 13, 13},
        {"write to the end", Kind::buff, [](baseIOStream& s) { writeN(s, 5); }, std::nullopt, 10, 10},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(std::string(kindName(c.kind)) + ": " + c.name);
        auto made = makeStream(c.kind, std::vector<unsigned char>(10, 0x11), {});
        baseIOStream& stream = *made->stream;
        stream.seek(5);
        EXPECT_EQ(thrownCode([&] { c.operation(stream); }), c.expectedCode);
        EXPECT_EQ(stream.tell(), c.expectedPosition);
        EXPECT_EQ(stream.size(), c.expectedSize);
    }
}

TEST(StreamMemoryEdges, ReadAfterSeekPastTheEndOfTheOwnedVector)
{
    memoryBufferIOStream stream;
    stream.assign("0123456789", 10);
    EXPECT_EQ(thrownCode([&] { stream.seek(100); }), 0);
    unsigned char b = 0;
    EXPECT_EQ(thrownCode([&] { stream.read(&b, 1); }), 0);
    EXPECT_EQ(thrownCode([&] { stream.skip(0); }), 0);
    EXPECT_EQ(stream.tell(), 100);
}

TEST(StreamMemoryEdges, WritesGrowTheOwnedVectorWithZeroFill)
{
    memoryBufferIOStream stream(1537, baseIOStream::streamUpdate, 4);
    EXPECT_EQ(stream.size(), 0);
    stream.write("abc", 3);
    EXPECT_EQ(stream.getData(), bytes({'a', 'b', 'c'}));

    // Overwrite inside, straddle the end, then leave a gap.
    stream.seek(1);
    stream.write("XYZ", 3);
    EXPECT_EQ(stream.getData(), bytes({'a', 'X', 'Y', 'Z'}));
    EXPECT_EQ(thrownCode([&] { stream.seek(6); }), 0);
    stream.write("!", 1);
    EXPECT_EQ(stream.getData(), bytes({'a', 'X', 'Y', 'Z', 0, 0, '!'}));
    EXPECT_EQ(stream.tell(), 7);

    // Many small writes keep every byte in order.
    memoryBufferIOStream big;
    for (int32_t i = 0; i < 100000; ++i)
        big.write4(i);
    EXPECT_EQ(big.size(), 400000);
    big.seek(0);
    for (int32_t i = 0; i < 100000; ++i) {
        int32_t value = -1;
        big.read4(value);
        ASSERT_EQ(value, i);
    }
}

TEST(StreamMemoryEdges, AssignAndCopyOut)
{
    memoryBufferIOStream stream;
    stream.write("old content", 11);
    stream.assign("new", 3);
    EXPECT_EQ(stream.getData(), bytes({'n', 'e', 'w'}));
    EXPECT_EQ(stream.tell(), 0);

    stream.assign(nullptr, 3); // nothing happens
    EXPECT_EQ(stream.size(), 3);

    stream.seek(2);
    char out[4] = {'-', '-', '-', '-'};
    stream.copyOut(out);
    EXPECT_EQ(std::string(out, 4), "new-");
    EXPECT_EQ(stream.tell(), 2);
    stream.copyOut(nullptr); // nothing happens
    EXPECT_EQ(stream.tell(), 2);
}

TEST(StreamMemoryEdges, CallersVectorSeesEveryWrite)
{
    std::vector<unsigned char> blob;
    {
        Dyn_BuffIOStream stream(blob, 1537, baseIOStream::streamWrite);
        stream.write4(int32_t(0x04030201));
        EXPECT_EQ(blob, bytes({1, 2, 3, 4}));
        stream.writeString("hi");
        EXPECT_EQ(blob.size(), 4u + 4u + 3u);
        EXPECT_EQ(&stream.getData(), &blob);
    }
    // The vector outlives the stream and reads back through a new one.
    Dyn_BuffIOStream reader(blob, 1537, baseIOStream::streamRead);
    int32_t value = 0;
    std::string text;
    reader.read4(value).readString(text);
    EXPECT_EQ(value, 0x04030201);
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(reader.bytesLeft(), 0);

    // A vector the caller shortened meanwhile is read as it is now.
    Dyn_BuffIOStream shrinking(blob, 1537, baseIOStream::streamRead);
    shrinking.seek(8);
    blob.resize(4);
    unsigned char b = 0;
    EXPECT_EQ(thrownCode([&] { shrinking.read(&b, 1); }), 0);
    EXPECT_EQ(shrinking.bytesLeft(), 0);
}

TEST(StreamMemoryEdges, FixedBlockCanBeReplaced)
{
    char first[4] = {1, 2, 3, 4};
    char second[2] = {9, 8};
    buffIOStream stream(first, 4, 1537, baseIOStream::streamRead);
    stream.skip(3);
    stream.setBuffer(second, 2);
    EXPECT_EQ(stream.tell(), 0);
    EXPECT_EQ(stream.size(), 2);
    int16_t value = 0;
    stream.read2(value);
    EXPECT_EQ(value, 0x0809);
    EXPECT_EQ(stream.getBuffer(), reinterpret_cast<unsigned char*>(second));

    // An empty block reads and writes nothing.
    buffIOStream empty(nullptr, 5, 1537, baseIOStream::streamUpdate);
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(thrownCode([&] { empty.write("x", 1); }), 6);
    EXPECT_EQ(empty.read(nullptr, 0), 0u);
}

TEST(StreamMemoryEdges, StreamKinds)
{
    std::vector<unsigned char> blob;
    char block[1];
    memoryBufferIOStream memory;
    Dyn_BuffIOStream dyn(blob, 1537, 0);
    buffIOStream buff(block, 1, 1537, 0);
    for (baseIOStream* s : {static_cast<baseIOStream*>(&memory), static_cast<baseIOStream*>(&dyn),
                            static_cast<baseIOStream*>(&buff)}) {
        EXPECT_TRUE(s->isBufferStream());
        EXPECT_FALSE(s->isFileStream());
        EXPECT_TRUE(s->isOpen());
    }
}
