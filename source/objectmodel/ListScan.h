// ListScan: a small scan value that walks an object container and skips its
// empty entries.
//
//   ListScan<SparsePtrArray<wall*>> scan(&walls);
//   while (wall* w = scan.next()) ...
//
// The array scan reads the array's count at every step, so an entry stored
// at an index ahead of the scan while it runs is still returned. Once the
// scan has reached the end it keeps answering null.
//
// The typed array scans return only the entries of one class and step over
// the others. The list scan walks a std::list of object pointers the same
// way.
#pragma once

#include <cstdint>
#include <list>

#include "cad/SparsePtrArray.h"
#include "objectmodel/lobject.h"

class polyLineS2;
class room;
class frameBox;

// Writes the trace of a scan over a missing list (value 314001440).
void listScanTraceNullList();

template <class Container>
class ListScan;

// The scan over an indexed array with empty slots.
template <class T>
class ListScan<SparsePtrArray<T>>
{
public:
    explicit ListScan(const SparsePtrArray<T>* array) : mArray(array) {}
    explicit ListScan(const SparsePtrArray<T>& array) : mArray(&array) {}

    // The next non-null entry, or null at the end (and for a null array).
    T next()
    {
        if (mArray == nullptr)
            return nullptr;
        const int32_t count = mArray->count();
        while (mIndex < count) {
            ++mIndex;
            if (mIndex >= count)
                break;
            if (T entry = mArray->at(mIndex))
                return entry;
        }
        return nullptr;
    }

    // The next entry of class C (checked downcast); entries of other classes
    // are stepped over.
    template <class C>
    C* nextOf()
    {
        while (T entry = next()) {
            if (C* typed = dynamic_cast<C*>(static_cast<lobject*>(entry)))
                return typed;
        }
        return nullptr;
    }

    polyLineS2* nextPolyLineS2() { return this->template nextOf<polyLineS2>(); }
    room* nextRoom() { return this->template nextOf<room>(); }
    frameBox* nextFrameBox() { return this->template nextOf<frameBox>(); }

    // The index of the entry last returned (-1 before the first step).
    int32_t getIndex() const { return mIndex; }

private:
    const SparsePtrArray<T>* mArray = nullptr;
    int32_t mIndex = -1;
};

// The scan over a linked list of object pointers.
template <class T>
class ListScan<std::list<T>>
{
public:
    explicit ListScan(const std::list<T>* list) : mList(list) {}
    explicit ListScan(const std::list<T>& list) : mList(&list) {}

    // The next non-null element, or null at the end. A null list writes a
    // trace and answers null.
    T next()
    {
        if (mList == nullptr) {
            listScanTraceNullList();
            return nullptr;
        }
        if (mList->empty())
            return nullptr;
        if (!mStarted) {
            mStarted = true;
            mPosition = mList->begin();
        }
        while (mPosition != mList->end()) {
            T element = *mPosition;
            ++mPosition;
            if (element != nullptr)
                return element;
        }
        return nullptr;
    }

private:
    const std::list<T>* mList = nullptr;
    typename std::list<T>::const_iterator mPosition{};
    bool mStarted = false;
};
