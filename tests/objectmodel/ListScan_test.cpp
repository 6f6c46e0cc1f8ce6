#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "cad/SparsePtrArray.h"
#include "objectmodel/ListScan.h"
#include "objectmodel/lobject.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
class ScanItem : public lobject
{
public:
    explicit ScanItem(int tag) : mTag(tag) {}
    int mTag;
};
class ScanRoom : public ScanItem
{
public:
    using ScanItem::ScanItem;
};
class ScanWall : public ScanItem
{
public:
    using ScanItem::ScanItem;
};

template <class Scan>
std::vector<int> drain(Scan& scan)
{
    std::vector<int> tags;
    while (auto* item = scan.next())
        tags.push_back(static_cast<ScanItem*>(item)->mTag);
    return tags;
}
} // namespace

TEST(ListScanTest, ArrayScanSkipsEmptySlotsAndStaysAtEnd)
{
    ScanItem a(1), b(2);
    SparsePtrArray<lobject*> array;
    array.setAt(1, &a);
    array.setAt(4, &b);

    ListScan<SparsePtrArray<lobject*>> scan(array);
    EXPECT_EQ(scan.getIndex(), -1);
    EXPECT_EQ(drain(scan), (std::vector<int>{1, 2}));
    EXPECT_EQ(scan.next(), nullptr);
    EXPECT_EQ(scan.next(), nullptr);
    EXPECT_EQ(scan.getIndex(), 5);
}

TEST(ListScanTest, NullAndEmptyContainersEndAtOnce)
{
    qvtest::DiagnosticsCapture capture;

    ListScan<SparsePtrArray<lobject*>> nullArray(static_cast<const SparsePtrArray<lobject*>*>(nullptr));
    EXPECT_EQ(nullArray.next(), nullptr);
    EXPECT_EQ(capture.traces(), 0u); // only the list scan traces

    SparsePtrArray<lobject*> onlyHoles;
    onlyHoles.setAt(3, nullptr);
    ListScan<SparsePtrArray<lobject*>> holes(onlyHoles);
    EXPECT_EQ(holes.next(), nullptr);

    ListScan<std::list<lobject*>> nullList(static_cast<const std::list<lobject*>*>(nullptr));
    EXPECT_EQ(nullList.next(), nullptr);
    EXPECT_EQ(capture.traces("ListScan"), 1u);

    std::list<lobject*> emptyList;
    ListScan<std::list<lobject*>> empty(emptyList);
    EXPECT_EQ(empty.next(), nullptr);
    EXPECT_EQ(capture.traces(), 1u);
}

TEST(ListScanTest, EntryStoredAheadDuringScanIsSeen)
{
    ScanItem a(1), b(2), c(3);
    SparsePtrArray<lobject*> array;
    array.setAt(0, &a);
    array.setAt(1, &b);

    ListScan<SparsePtrArray<lobject*>> scan(array);
    ASSERT_EQ(scan.next(), &a);
    array.setAt(5, &c);     // ahead of the scan: seen
    array.setAt(0, nullptr); // behind it: already passed
    EXPECT_EQ(scan.next(), &b);
    EXPECT_EQ(scan.next(), &c);
    EXPECT_EQ(scan.next(), nullptr);
}

TEST(ListScanTest, TypedScanStepsOverOtherClasses)
{
    ScanRoom first(1), second(3);
    ScanWall wall(2);
    SparsePtrArray<lobject*> array;
    array.setAt(0, &first);
    array.setAt(1, &wall);
    array.setAt(3, &second);

    ListScan<SparsePtrArray<lobject*>> scan(array);
    EXPECT_EQ(scan.nextOf<ScanRoom>(), &first);
    EXPECT_EQ(scan.nextOf<ScanRoom>(), &second);
    EXPECT_EQ(scan.nextOf<ScanRoom>(), nullptr);

    ListScan<SparsePtrArray<lobject*>> walls(array);
    EXPECT_EQ(walls.nextOf<ScanWall>(), &wall);
    EXPECT_EQ(walls.nextOf<ScanWall>(), nullptr);
}

TEST(ListScanTest, ListScanSkipsNullElements)
{
    ScanItem a(1), b(2);
    std::list<lobject*> items{nullptr, &a, nullptr, nullptr, &b, nullptr};
    ListScan<std::list<lobject*>> scan(items);
    EXPECT_EQ(drain(scan), (std::vector<int>{1, 2}));
    EXPECT_EQ(scan.next(), nullptr);

    std::list<lobject*> onlyNulls{nullptr, nullptr};
    ListScan<std::list<lobject*>> nulls(onlyNulls);
    EXPECT_EQ(nulls.next(), nullptr);
}
