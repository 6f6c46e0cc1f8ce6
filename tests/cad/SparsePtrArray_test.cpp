#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/SparsePtrArray.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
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

// ---- storing, trimming and reshaping ----------------------------------------------------------

TEST(SparsePtrArrayTest, StoringPastTheEndAndTrimmingTheEnd)
{
    TaggedObject a(1), b(2);
    SparsePtrArray<lobject*> array;
    EXPECT_EQ(array.setAt(5, &a), 5);
    EXPECT_EQ(array.count(), 6);
    EXPECT_EQ(array.getFirstFree(), 0);

    SparsePtrArray<lobject*> trimmed;
    trimmed.setAt(0, &a);
    trimmed.setAt(2, &b);
    trimmed.setAt(2, nullptr); // [A, null, B] -> [A]
    EXPECT_EQ(trimmed.count(), 1);
    EXPECT_EQ(trimmed.getFirstFree(), 1);

    SparsePtrArray<lobject*> empty;
    empty.setAt(7, nullptr); // nothing to store past the end
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.getFirstFree(), 0);
}

TEST(SparsePtrArrayTest, HoleAtTheStartIsFilledFirst)
{
    TaggedObject a(1), b(2), c(3), d(4);
    SparsePtrArray<lobject*> array;
    array.add(&a);
    array.add(&b);
    array.add(&c);
    array.setAt(0, nullptr);
    EXPECT_EQ(array.getFirstFree(), 0);
    EXPECT_EQ(array.count(), 3);
    EXPECT_EQ(array.add(&d), 0);
    EXPECT_EQ(array.getFirstFree(), 3);
}

TEST(SparsePtrArrayTest, ResizeCompactRemoveAndClear)
{
    TaggedObject a(1), b(2), c(3);
    SparsePtrArray<lobject*> array;
    array.setAt(0, &a);
    array.setAt(2, &b);
    array.setAt(4, &c);

    EXPECT_EQ(array.remove(&b), 2);
    EXPECT_EQ(array.remove(&b), -1);
    EXPECT_EQ(array.getFirstFree(), 1);

    array.resize(7); // trailing empty slots are allowed here
    EXPECT_EQ(array.count(), 7);
    array.compact();
    EXPECT_EQ(array.count(), 2);
    EXPECT_EQ(array.getFirstFree(), 2);
    EXPECT_EQ(array.at(0), &a);
    EXPECT_EQ(array.at(1), &c);

    array.resize(1);
    EXPECT_EQ(array.count(), 1);
    EXPECT_EQ(array.getFirstFree(), 1);
    array.resize(0);
    EXPECT_EQ(array.getFirstFree(), 0);

    array.setAt(3, &a);
    array.clear();
    EXPECT_EQ(array.count(), 0);
    EXPECT_EQ(array.getFirstFree(), 0);
}

TEST(SparsePtrArrayTest, InsertBeforeShiftsOnlyWhenTheSlotIsTaken)
{
    TaggedObject a(1), b(2), c(3), d(4);
    SparsePtrArray<lobject*> array;
    array.setAt(0, &a);
    array.setAt(2, &b); // [A, null, B], first free 1

    EXPECT_EQ(array.insertBefore(0, &c), 1); // [C, A, null, B]
    EXPECT_EQ(array.count(), 4);
    EXPECT_EQ(array.at(0), &c);
    EXPECT_EQ(array.at(1), &a);
    EXPECT_EQ(array.at(3), &b);
    EXPECT_EQ(array.getFirstFree(), 2);

    EXPECT_EQ(array.insertBefore(2, &d), 2); // empty slot: stored there
    EXPECT_EQ(array.at(2), &d);
    EXPECT_EQ(array.getFirstFree(), 4);
}

TEST(SparsePtrArrayTest, ForEachSkipsEmptySlots)
{
    TaggedObject a(1), b(2);
    SparsePtrArray<lobject*> array;
    array.setAt(1, &a);
    array.setAt(3, &b);
    std::vector<int> tags;
    array.forEach([&](lobject* entry) { tags.push_back(static_cast<TaggedObject*>(entry)->mTag); });
    EXPECT_EQ(tags, (std::vector<int>{1, 2}));
}

TEST(SparsePtrArrayTest, DeleteAllDeletesEachEntryOnceAndLeavesNoSlots)
{
    struct Counted : lobject {
        explicit Counted(int* counter) : mCounter(counter) {}
        ~Counted() override { ++*mCounter; }
        int* mCounter;
    };
    int deletions = 0;
    SparsePtrArray<lobject*> array;
    auto* twice = new Counted(&deletions);
    array.setAt(0, twice);
    array.setAt(2, new Counted(&deletions));
    array.setAt(5, twice);
    array.deleteAll();
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(array.count(), 0);
    EXPECT_EQ(array.getFirstFree(), 0);
}

namespace
{
// A record type of the table that no class of the program claims yet.
int16_t freeTypeId()
{
    for (const ObjectFactory::TypeInfo& info : ObjectFactory::knownTypes()) {
        if (!info.needsDocument && !ObjectFactory::isRegistered(info.type) && info.type > 0)
            return info.type;
    }
    return 0;
}

class StoredObject : public lobject
{
public:
    static inline int16_t itemType = 0;
    int16_t which() const override { return itemType; }
};
} // namespace

TEST(SparsePtrArrayTest, WriteAndReadKeepIndexesAndDropTrailingHoles)
{
    StoredObject::itemType = freeTypeId();
    ASSERT_NE(StoredObject::itemType, 0);
    ObjectFactory::ScopedRegistration registration(StoredObject::itemType,
                                                   [](Document*) -> lobject* { return new StoredObject(); });
    StoredObject a, b;
    SparsePtrArray<lobject*> written;
    written.setAt(1, &a);
    written.setAt(3, &b);
    written.resize(6); // two trailing holes

    memoryBufferIOStream stream;
    written.writeObjects(stream);
    stream.seek(0);

    SparsePtrArray<StoredObject*> read;
    read.readObjects(stream);
    EXPECT_EQ(read.count(), 4);
    EXPECT_EQ(read.at(0), nullptr);
    EXPECT_NE(read.at(1), nullptr);
    EXPECT_EQ(read.at(2), nullptr);
    EXPECT_NE(read.at(3), nullptr);
    EXPECT_EQ(read.getFirstFree(), 0);
    EXPECT_EQ(stream.size() - stream.tell(), 0);
    read.deleteAll();
}

TEST(SparsePtrArrayTest, DamagedSlotCountIsRefused)
{
    memoryBufferIOStream stream;
    stream.write4(int32_t{1000000});
    stream.seek(0);
    SparsePtrArray<lobject*> read;
    EXPECT_ANY_THROW(read.readObjects(stream));
    EXPECT_EQ(read.count(), 0);
}
