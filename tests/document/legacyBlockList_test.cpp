#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <stdexcept>

#include "../utility/DiagnosticsCapture.h"
#include "cad/cadBlocks.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"
#include "support/TestFolders.h"

namespace
{
struct Block
{
    int32_t value = 0;
};

std::unique_ptr<Block> readBlock(baseIOStream& stream)
{
    auto block = std::make_unique<Block>();
    stream.read4(block->value);
    return block;
}

using BlockList = legacy_objList<Block>;

void header(baseIOStream& s, uint32_t capacity, uint32_t count, int32_t last, uint32_t present)
{
    s.write4(capacity);
    s.write4(count);
    s.write4(last);
    s.write4(present);
}

void readBack(BlockList& list, memoryBufferIOStream& written, int32_t version)
{
    memoryBufferIOStream in(version);
    in.assign(written.getData().data(), static_cast<uint32_t>(written.getData().size()));
    list.read(in);
    EXPECT_EQ(in.tell(), in.size());
}
} // namespace

TEST(LegacyBlockList, SlotsCoverTheLastIndexAndTakeTheirBlocks)
{
    memoryBufferIOStream s(1000);
    header(s, 2, 2, 4, 2);
    for (int32_t index : {0, 4, -1, 9, -7})
        s.write4(index);
    s.write4(111);
    s.write4(444);
    BlockList list(&readBlock);
    readBack(list, s, 1000);
    ASSERT_EQ(list.slotCount(), 5u);
    EXPECT_TRUE(list.isPresent(0));
    EXPECT_TRUE(list.isPresent(4));
    EXPECT_FALSE(list.isPresent(1));
    EXPECT_EQ(list.at(0)->value, 111);
    EXPECT_EQ(list.at(4)->value, 444);
    EXPECT_EQ(list.at(2), nullptr);
    EXPECT_EQ(list.capacity(), 2u);
    EXPECT_EQ(list.lastIndex(), 4);
    EXPECT_EQ(list.take(4)->value, 444);
    EXPECT_EQ(list.at(4), nullptr);
}

TEST(LegacyBlockList, EmptyListsAndListsBeforeBodiesFollowedInTheStream)
{
    memoryBufferIOStream empty(1000);
    header(empty, 0, 0, -1, 0);
    BlockList none(&readBlock);
    readBack(none, empty, 1000);
    EXPECT_EQ(none.slotCount(), 1u);
    EXPECT_FALSE(none.isPresent(0));

    // Before version 556 the blocks are not in this stream.
    memoryBufferIOStream early(500);
    header(early, 3, 1, 1, 1);
    early.write4(1);
    early.write4(-1);
    BlockList list(&readBlock);
    readBack(list, early, 500);
    EXPECT_EQ(list.slotCount(), 3u);
    EXPECT_TRUE(list.isPresent(1));
    EXPECT_EQ(list.at(1), nullptr);
}

TEST(LegacyBlockList, DamageFailsCleanlyAndWritingIsRefused)
{
    // A last index far beyond the data.
    memoryBufferIOStream huge(1000);
    header(huge, 0xFFFFFFFFu, 0, 0x7FFFFFF0, 1);
    BlockList list(&readBlock);
    memoryBufferIOStream in(1000);
    in.assign(huge.getData().data(), static_cast<uint32_t>(huge.getData().size()));
    EXPECT_THROW(list.read(in), baseIOStream::exception);

    // A block that cannot be read clears the slots from it on.
    memoryBufferIOStream cut(1000);
    header(cut, 3, 2, 2, 2);
    for (int32_t index : {0, 2, -1})
        cut.write4(index);
    cut.write4(5);
    cut.write2(1); // half a block
    BlockList partial(&readBlock);
    memoryBufferIOStream in2(1000);
    in2.assign(cut.getData().data(), static_cast<uint32_t>(cut.getData().size()));
    EXPECT_THROW(partial.read(in2), baseIOStream::exception);
    EXPECT_EQ(partial.at(0)->value, 5);
    EXPECT_EQ(partial.at(2), nullptr);

    qvtest::DiagnosticsCapture capture;
    memoryBufferIOStream out;
    partial.write(out);
    EXPECT_TRUE(out.getData().empty());
    EXPECT_FALSE(capture.records().empty());
}

// Lists of version 308 and older: their blocks follow as records of the
// record file the list is read from.
TEST(LegacyBlockList, OldestListsTakeTheirBlocksFromTheRecordsThatFollow)
{
    const auto record = [](std::vector<unsigned char>& file, int16_t kind, const std::vector<unsigned char>& data) {
        const auto length = static_cast<int16_t>(data.size() + 4);
        file.push_back(static_cast<unsigned char>(length & 0xFF));
        file.push_back(static_cast<unsigned char>(length >> 8));
        file.push_back(static_cast<unsigned char>(kind & 0xFF));
        file.push_back(static_cast<unsigned char>(kind >> 8));
        file.insert(file.end(), data.begin(), data.end());
    };
    // The list: a dropped value and the count 2; then two block records.
    std::vector<unsigned char> bytes;
    record(bytes, 60, {9, 9, 2, 0});
    record(bytes, 97, {11, 0, 0, 0});
    record(bytes, 97, {22, 0, 0, 0});
    const std::string path = (qvtest::freshFolder("LegacyBlockListRecords") / "floor.pl1").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    pictIO file;
    ASSERT_GE(file.open(path, 0), 0);
    int16_t length = 0;
    ASSERT_NE(file.readRecord(length, false), nullptr);
    pictIOStreamIn stream(file, 300);
    std::vector<int16_t> kinds;
    const auto fromRecord = [&kinds](pictIO& records) {
        int16_t size = 0;
        const unsigned char* data = records.readRecord(size, true);
        kinds.push_back(records.currentRecordKind());
        auto block = std::make_unique<Block>();
        block->value = data[4];
        return block;
    };
    BlockList list(&readBlock, fromRecord);
    list.read(stream);
    ASSERT_EQ(list.slotCount(), 2u);
    EXPECT_EQ(list.lastIndex(), 1);
    EXPECT_EQ(list.at(0)->value, 11);
    EXPECT_EQ(list.at(1)->value, 22);
    EXPECT_EQ(kinds, (std::vector<int16_t>{97, 97}));

    // Read from anything but a record file, such a list cannot find its
    // blocks; an empty one needs none.
    for (int16_t count : {2, 0}) {
        memoryBufferIOStream memory(300);
        memory.write2(0);
        memory.write2(count);
        memory.seek(0);
        memory.setVersion(300);
        BlockList fromMemory(&readBlock, fromRecord);
        if (count > 0) {
            EXPECT_THROW(fromMemory.read(memory), baseIOStream::exception);
        } else {
            fromMemory.read(memory);
            EXPECT_EQ(fromMemory.slotCount(), 0u);
        }
    }
}
