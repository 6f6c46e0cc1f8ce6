// SparsePtrArray: an indexed array of object pointers with empty slots.
//
// Owners (plans, pictures, cabinets ...) keep their objects at stable
// indexes; removing an object leaves a null entry (an empty slot) behind so
// that the indexes of the others do not change. The array remembers its
// first free index (the lowest empty slot, or the size when there is none)
// so that new objects fill the holes first.
//
// T is a pointer type (lobject*, room* ...). The array does not own the
// objects it points to: the owner deletes them. clone() hands back copies
// owned by the caller.
//
// The slot count is cached: every store marks it changed and count()
// refreshes it from the vector. Scans (ListScan) read the count at every
// step, so an entry stored ahead of a running scan is still seen.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "error/MessagingSystem.h"
#include "objectmodel/lobject.h"

template <class T>
class SparsePtrArray
{
    static_assert(std::is_pointer_v<T>, "SparsePtrArray holds object pointers");

public:
    using value_type = T;

    // An empty array: no entries, count 0, first free index 0.
    SparsePtrArray() = default;

    // The number of slots, empty ones included.
    int32_t count() const
    {
        if (mChanged) {
            mCount = static_cast<int32_t>(mEntries.size());
            mChanged = false;
        }
        return mCount;
    }

    // The lowest empty slot, or the size when every slot is taken.
    int32_t getFirstFree() const { return mFirstFree; }

    // The entry at an index; null for an empty slot or an index outside the
    // array.
    T at(int32_t index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= mEntries.size())
            return nullptr;
        return mEntries[static_cast<size_t>(index)];
    }
    T operator[](int32_t index) const { return at(index); }

    // Stores the pointer at the index (null empties the slot), growing the
    // array with empty slots as needed and keeping the first free index up
    // to date. A negative index is refused with an assertion.
    void setAt(int32_t index, T pointer)
    {
        if (index < 0) {
            QV_ASSERT(index >= 0);
            return;
        }
        const size_t slot = static_cast<size_t>(index);
        if (slot >= mEntries.size())
            mEntries.resize(slot + 1, nullptr);
        mEntries[slot] = pointer;
        mChanged = true;

        if (pointer == nullptr) {
            if (index < mFirstFree)
                mFirstFree = index;
        } else if (index == mFirstFree) {
            size_t next = slot + 1;
            while (next < mEntries.size() && mEntries[next] != nullptr)
                ++next;
            mFirstFree = static_cast<int32_t>(next);
        }
        // Growing past the first free index only adds empty slots, so a
        // first free index below the stored one stays valid.
    }

    // Stores the pointer in the first empty slot; answers its index.
    int32_t add(T pointer)
    {
        const int32_t index = mFirstFree;
        setAt(index, pointer);
        return index;
    }

    // A new array (owned by the caller) holding, at the same indexes, a copy
    // of each entry; empty slots stay empty. The copies are owned by the
    // caller too. An entry whose copy fails (or is not of the array's class)
    // leaves its slot empty.
    SparsePtrArray* clone() const
    {
        auto* result = new SparsePtrArray();
        for (int32_t index = 0; index < count(); ++index) {
            T entry = mEntries[static_cast<size_t>(index)];
            if (entry == nullptr)
                continue;
            lobject* copied = static_cast<const lobject*>(entry)->copy();
            T typed = dynamic_cast<T>(copied);
            if (typed == nullptr) {
                delete copied;
                continue;
            }
            result->setAt(index, typed);
        }
        return result;
    }

    // Deletes every object in the array and empties it.
    void deleteObjects()
    {
        for (T& entry : mEntries) {
            delete entry;
            entry = nullptr;
        }
        mEntries.clear();
        mFirstFree = 0;
        mChanged = true;
    }

    const std::vector<T>& getPtrVector() const { return mEntries; }

private:
    int32_t mFirstFree = 0;
    mutable int32_t mCount = 0;
    mutable bool mChanged = false;
    std::vector<T> mEntries;
};
