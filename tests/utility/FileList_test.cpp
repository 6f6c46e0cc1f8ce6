#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "utility/DiagnosticsCapture.h"
#include "utility/FileList.h"

namespace
{
TEST(FileList, SameNameAndKindShareAnEntry)
{
    FileList list;
    FileListRef a;
    FileListRef b;
    a.assign(&list, "wood.jpg", 1);
    b.assign(&list, "wood.jpg", 1);
    ASSERT_TRUE(a.isValid());
    EXPECT_EQ(a.getIndex(), b.getIndex());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->mUseCount, 2);
    EXPECT_EQ(a.getName(), "wood.jpg");
    EXPECT_EQ(a.getKind(), 1);
    EXPECT_EQ(a.getEntry(), list[0]);

    // Another kind of the same name is another entry.
    FileListRef c;
    c.assign(&list, "wood.jpg", 2);
    EXPECT_NE(c.getIndex(), a.getIndex());
    EXPECT_EQ(list.size(), 2u);
}

TEST(FileList, FreedSlotIsReusedByTheNextNewName)
{
    FileList list;
    {
        FileListRef a;
        FileListRef b;
        a.assign(&list, "wood.jpg", 1);
        b.assign(&list, "wood.jpg", 1);
        a.release();
        EXPECT_FALSE(a.isValid());
        EXPECT_EQ(list[0]->mUseCount, 1);
    } // b released by its destructor
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->mUseCount, 0);

    list[0]->mResolvedName = "/resolved/wood.jpg";
    FileListRef stone;
    stone.assign(&list, "stone.jpg", 5);
    EXPECT_EQ(stone.getIndex(), 0);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->mName, "stone.jpg");
    EXPECT_EQ(list[0]->mKind, 5);
    EXPECT_EQ(list[0]->mUseCount, 1);
    EXPECT_EQ(list[0]->mResolvedName, "");
}

TEST(FileList, WalkStopsAtTheFirstFreeSlot)
{
    // A free slot before the entry of the same name is taken: the name then
    // occupies two slots, each with its own count.
    FileList list;
    const int32_t first = fileListAdd(list, "a.jpg", 1);
    const int32_t second = fileListAdd(list, "b.jpg", 1);
    list[static_cast<size_t>(first)]->mUseCount = 0;
    EXPECT_EQ(fileListAdd(list, "b.jpg", 1), first);
    EXPECT_EQ(list[static_cast<size_t>(first)]->mName, "b.jpg");
    EXPECT_EQ(list[static_cast<size_t>(second)]->mUseCount, 1);
    EXPECT_EQ(fileListAdd(list, "b.jpg", 1), first);
    EXPECT_EQ(list[static_cast<size_t>(first)]->mUseCount, 2);
}

TEST(FileList, EmptyNameAndNullListLeaveTheHandleUnset)
{
    FileList list;
    FileListRef ref;
    ref.assign(&list, "wood.jpg", 1);
    ref.assign(&list, "", 1);
    EXPECT_FALSE(ref.isValid());
    EXPECT_EQ(list[0]->mUseCount, 0);
    EXPECT_EQ(ref.getName(), "");
    EXPECT_EQ(ref.getEntry(), nullptr);

    qvtest::DiagnosticsCapture capture;
    ref.assign(nullptr, "wood.jpg", 1);
    EXPECT_FALSE(ref.isValid());
    EXPECT_EQ(capture.assertions("fol != NULL"), 1u);
    EXPECT_EQ(ref.getKind(), 0);
    EXPECT_EQ(capture.assertions("isValid()"), 1u);
}

TEST(FileList, CopiesTakeTheirOwnUse)
{
    FileList list;
    FileList other;
    FileListRef a;
    a.assign(&list, "wood.jpg", 1);
    {
        FileListRef copy(a);
        EXPECT_EQ(copy.getIndex(), a.getIndex());
        EXPECT_EQ(list[0]->mUseCount, 2);

        FileListRef target;
        target.assign(&other, "stone.jpg", 2);
        target = a;
        EXPECT_EQ(target.getList(), &list);
        EXPECT_EQ(list[0]->mUseCount, 3);
        EXPECT_EQ(other[0]->mUseCount, 0);

        target = target; // self-assignment keeps the use
        EXPECT_EQ(list[0]->mUseCount, 3);

        // Copying an unset handle releases the target.
        target = FileListRef();
        EXPECT_FALSE(target.isValid());
        EXPECT_EQ(list[0]->mUseCount, 2);
    }
    EXPECT_EQ(list[0]->mUseCount, 1);

    FileListRef moved(std::move(a));
    EXPECT_FALSE(a.isValid());
    EXPECT_TRUE(moved.isValid());
    EXPECT_EQ(list[0]->mUseCount, 1);
}

TEST(FileList, ReleaseOfAnIndexBeyondTheListIsTraced)
{
    FileList list;
    FileListRef ref;
    ref.assign(&list, "wood.jpg", 1);
    list.clear(); // the list lost its entries behind the handle's back
    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(ref.getName(), "");
    ref.release();
    EXPECT_FALSE(ref.isValid());
    EXPECT_EQ(capture.traces("FileList"), 1u);
}

TEST(FileList, ApplicationListIsShared)
{
    FileListRef a;
    FileListRef b;
    a.assign("FileList.ApplicationListIsShared.jpg", 8);
    b.assign("FileList.ApplicationListIsShared.jpg", 8);
    EXPECT_EQ(a.getList(), &applicationFileList());
    EXPECT_EQ(a.getIndex(), b.getIndex());
    EXPECT_EQ(applicationFileList()[static_cast<size_t>(a.getIndex())]->mUseCount, 2);
}
}
