#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "../utility/DiagnosticsCapture.h"
#include "cad/cadBlocks.h"
#include "objectmodel/baseIOStream.h"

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
