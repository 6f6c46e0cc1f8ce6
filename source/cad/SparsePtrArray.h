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

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "error/MessagingSystem.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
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

    // The entry at an index (same as at).
    T getAt(int32_t index) const { return at(index); }

    // Stores the pointer at the index (null empties the slot) and answers
    // the index. The array grows with empty slots as needed; emptying the
    // last slot trims the empty slots at the end. The first free index is
    // kept up to date. A negative index is refused with an assertion and
    // answers -1.
    int32_t setAt(int32_t index, T pointer)
    {
        if (index < 0) {
            QV_ASSERT(index >= 0);
            return -1;
        }
        const size_t slot = static_cast<size_t>(index);
        if (slot >= mEntries.size()) {
            if (pointer == nullptr)
                return index; // nothing to store past the end
            if (slot + 1 > mEntries.capacity())
                reserveSlots(2 * slot + 2);
            mEntries.resize(slot + 1, nullptr);
        }
        mEntries[slot] = pointer;
        mChanged = true;

        if (pointer != nullptr) {
            if (index == mFirstFree) {
                size_t next = slot + 1;
                while (next < mEntries.size() && mEntries[next] != nullptr)
                    ++next;
                mFirstFree = static_cast<int32_t>(next);
            }
        } else {
            if (index < mFirstFree)
                mFirstFree = index;
            if (slot + 1 == mEntries.size()) {
                size_t used = mEntries.size();
                while (used > 0 && mEntries[used - 1] == nullptr)
                    --used;
                resize(static_cast<int32_t>(used));
            }
        }
        return index;
    }

    // The slot count becomes n: new slots are empty, slots from n on are
    // dropped (their objects are not deleted).
    void resize(int32_t n)
    {
        if (n < 0)
            n = 0;
        reserveSlots(static_cast<size_t>(n));
        mEntries.resize(static_cast<size_t>(n), nullptr);
        if (n < mFirstFree)
            mFirstFree = n;
        mChanged = true;
    }

    // No slots left; the objects are not deleted.
    void clear()
    {
        mEntries.clear();
        mFirstFree = 0;
        mCount = 0;
        mChanged = false;
    }

    // Removes the empty slots, keeping the order of the entries.
    void compact()
    {
        std::erase(mEntries, nullptr);
        mFirstFree = static_cast<int32_t>(mEntries.size());
        mChanged = true;
    }

    // Empties the first slot holding the pointer; answers its index, or -1
    // when the pointer is not in the array.
    int32_t remove(T pointer)
    {
        for (size_t slot = 0; slot < mEntries.size(); ++slot) {
            if (mEntries[slot] == pointer && pointer != nullptr)
                return setAt(static_cast<int32_t>(slot), nullptr);
        }
        return -1;
    }

    // Inserts the pointer at the index. When that slot holds an entry the
    // later slots move up by one and the answer is index + 1 (where a scan
    // goes on after the new entry); otherwise the pointer is stored there
    // and the answer is the index.
    int32_t insertBefore(int32_t index, T pointer)
    {
        if (index >= 0 && static_cast<size_t>(index) < mEntries.size() &&
            mEntries[static_cast<size_t>(index)] != nullptr) {
            reserveSlots(mEntries.size() + 1);
            mEntries.insert(mEntries.begin() + index, pointer);
            mChanged = true;
            if (mFirstFree >= index)
                ++mFirstFree;
            return index + 1;
        }
        setAt(index, pointer);
        return index;
    }

    // Calls the function on every entry in index order (empty slots are
    // skipped). Entries stored past the starting count are not visited.
    template <class F>
    void forEach(F&& function) const
    {
        const int32_t end = count();
        for (int32_t index = 0; index < end && static_cast<size_t>(index) < mEntries.size(); ++index) {
            if (T entry = mEntries[static_cast<size_t>(index)])
                function(entry);
        }
    }

    // Deletes the objects from the last slot to the first, each once even
    // when it is stored in several slots, and leaves no slots.
    void deleteAll()
    {
        while (!mEntries.empty()) {
            T entry = mEntries.back();
            mEntries.pop_back();
            if (entry != nullptr) {
                // A pointer stored twice must not be deleted twice.
                std::replace(mEntries.begin(), mEntries.end(), entry, static_cast<T>(nullptr));
                delete entry;
            }
        }
        clear();
    }

    // The slot count, then per slot a presence byte and, when present, the
    // object's record. Empty slots are kept so that indexes survive.
    void writeObjects(baseIOStream& stream) const
    {
        stream.write4(static_cast<int32_t>(mEntries.size()));
        for (T entry : mEntries) {
            stream.write1(static_cast<uint8_t>(entry != nullptr ? 1 : 0));
            if (entry != nullptr)
                writeObject(static_cast<const lobject*>(entry), stream, true);
        }
    }

    // Reads what writeObjects wrote into this array (which should be
    // empty; entries it holds are not deleted). A slot whose record fails,
    // is the null object or is not of the array's class stays empty.
    void readObjects(baseIOStream& stream)
    {
        const size_t slots = stream.readCount(1);
        reserveSlots(slots);
        for (size_t slot = 0; slot < slots; ++slot) {
            uint8_t present = 0;
            stream.read1(present);
            T typed = nullptr;
            if (present != 0) {
                lobject* object = readObject(stream, true);
                if (object != nullptr && !isSharedNullObject(object) && object->which() != -1) {
                    typed = dynamic_cast<T>(object);
                    if (typed == nullptr)
                        delete object;
                } else {
                    deleteReadObject(object);
                }
            }
            setAt(static_cast<int32_t>(slot), typed);
        }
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

    // Deletes every object in the array and empties it (see deleteAll).
    void deleteObjects() { deleteAll(); }

    const std::vector<T>& getPtrVector() const { return mEntries; }

private:
    // Larger reserves than this are refused with std::length_error.
    static constexpr size_t maxSlots = 0x3fffffff;

    void reserveSlots(size_t slots)
    {
        if (slots > maxSlots)
            throw std::length_error("SparsePtrArray: too many slots");
        if (slots > mEntries.capacity())
            mEntries.reserve(slots);
    }

    int32_t mFirstFree = 0;
    mutable int32_t mCount = 0;
    mutable bool mChanged = false;
    std::vector<T> mEntries;
};
