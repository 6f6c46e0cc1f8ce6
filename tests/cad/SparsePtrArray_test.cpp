#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/SparsePtrArray.h"
#include "objectmodel/lobject.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
class TaggedObject : public lobject
{
public:
    explicit TaggedObject(int tag) : mTag(tag) {}
    lobject* copy() const override { return new TaggedObject(*this); }
    int16_t which() const override { return 77; }
    int mTag;
};

// An object whose copy fails (the base answers null).
class UncopyableObject : public lobject
{
};

struct ArrayCleanup {
    SparsePtrArray<lobject*>* array;
    ~ArrayCleanup()
    {
        array->deleteObjects();
        delete array;
    }
};
} // namespace

TEST(SparsePtrArrayTest, NewArrayIsEmpty)
{
    SparsePtrArray<lobject*> array;
    EXPECT_EQ(array.count(), 0);
    EXPECT_EQ(array.getFirstFree(), 0);
    EXPECT_EQ(array.at(0), nullptr);
    EXPECT_EQ(array.at(-1), nullptr);
}

TEST(SparsePtrArrayTest, SetAtGrowsWithEmptySlotsAndTracksFirstFree)
{
    TaggedObject a(1), b(2), c(3);
    SparsePtrArray<lobject*> array;

    array.setAt(0, &a);
    EXPECT_EQ(array.getFirstFree(), 1);
    EXPECT_EQ(array.count(), 1);

    array.setAt(3, &c); // slots 1 and 2 stay empty
    EXPECT_EQ(array.count(), 4);
    EXPECT_EQ(array.getFirstFree(), 1);
    EXPECT_EQ(array.at(1), nullptr);
    EXPECT_EQ(array.at(2), nullptr);
    EXPECT_EQ(array.at(3), &c);

    array.setAt(1, &b); // fills the first hole; the next hole is 2
    EXPECT_EQ(array.getFirstFree(), 2);
    array.setAt(2, &b);
    EXPECT_EQ(array.getFirstFree(), 4); // no hole left: the size

    array.setAt(1, nullptr); // emptying a slot brings the first free down
    EXPECT_EQ(array.getFirstFree(), 1);
    EXPECT_EQ(array.count(), 4); // empty slots still count
    array.setAt(3, nullptr);
    EXPECT_EQ(array.getFirstFree(), 1);

    EXPECT_EQ(array.add(&a), 1);
    EXPECT_EQ(array.getFirstFree(), 3);
}

TEST(SparsePtrArrayTest, NegativeIndexIsRefused)
{
    qvtest::DiagnosticsCapture capture;
    TaggedObject a(1);
    SparsePtrArray<lobject*> array;
    array.setAt(-1, &a);
    EXPECT_EQ(array.count(), 0);
    EXPECT_EQ(array.getFirstFree(), 0);
    EXPECT_EQ(capture.assertions("index >= 0"), 1u);
}

TEST(SparsePtrArrayTest, CloneCopiesEntriesAtTheSameIndexes)
{
    TaggedObject a(10), c(30);
    SparsePtrArray<lobject*> array;
    array.setAt(0, &a);
    array.setAt(2, &c);

    ArrayCleanup cleanup{array.clone()};
    SparsePtrArray<lobject*>& copy = *cleanup.array;
    ASSERT_EQ(copy.count(), 3);
    EXPECT_EQ(copy.getFirstFree(), 1);
    EXPECT_EQ(copy.at(1), nullptr);
    for (int index : {0, 2}) {
        auto* copied = dynamic_cast<TaggedObject*>(copy.at(index));
        ASSERT_NE(copied, nullptr) << index;
        EXPECT_NE(copied, array.at(index)); // a copy, not the same object
        EXPECT_EQ(copied->mTag, (index + 1) * 10);
    }
}

TEST(SparsePtrArrayTest, CloneOfEmptyArrayAndFailedCopies)
{
    SparsePtrArray<lobject*> empty;
    ArrayCleanup emptyCopy{empty.clone()};
    EXPECT_EQ(emptyCopy.array->count(), 0);

    UncopyableObject u;
    TaggedObject t(5);
    SparsePtrArray<lobject*> array;
    array.setAt(0, &u);
    array.setAt(1, &t);
    ArrayCleanup copy{array.clone()};
    EXPECT_EQ(copy.array->at(0), nullptr); // nothing invented
    EXPECT_NE(copy.array->at(1), nullptr);
    EXPECT_EQ(copy.array->getFirstFree(), 0);
}

TEST(SparsePtrArrayTest, TypedArrayClonesOnlyItsClass)
{
    TaggedObject a(1);
    SparsePtrArray<TaggedObject*> array;
    array.setAt(1, &a);
    std::unique_ptr<SparsePtrArray<TaggedObject*>> copy(array.clone());
    ASSERT_NE(copy->at(1), nullptr);
    EXPECT_EQ(copy->at(1)->mTag, 1);
    copy->deleteObjects();
    EXPECT_EQ(copy->count(), 0);
    EXPECT_EQ(copy->getFirstFree(), 0);
}
