// References between managed objects by identity.
//
// A SmartID is a stored reference to another managed object by its ID. It is
// itself a managed object, registered in the same document as its target,
// so that the document finds it and translates its target when IDs change
// (after a file read, or when objects are copied inside a document).
// SmartIDPtr<T> is a SmartID typed by the class of its target; lookups go
// through lock. ProxySmartIDList is a plain list of such references.
//
// On a stream a SmartID takes 8 bytes: its own ID, then its target's
// (each without the new flag, -1 for none).
#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <type_traits>

#include "objectmodel/idManager.h"
#include "objectmodel/managedObject.h"
#include "objectmodel/simpleID.h"

class SmartID : public managedObject<>
{
public:
    // A null reference, unregistered.
    SmartID() = default;
    // Registers the copy in the source's document and takes its target.
    SmartID(const SmartID& other);
    // A reference to the object (see assign).
    explicit SmartID(const managedObject<>& object);
    ~SmartID() override;

    // Refers to the object: when it is registered, joins its document and
    // takes its ID as target; otherwise unregisters and refers to nothing.
    void assign(const managedObject<>& object);
    // Takes the other reference's document and target; an unregistered
    // source leaves this one unregistered and null.
    SmartID& operator=(const SmartID& other);
    // Stores the target, then joins the document.
    void set(simpleID target, managedDocument& document);
    // The stored target, new flag included.
    simpleID getTargetID() const { return mTargetID; }
    bool isNull() const { return mTargetID.isNull(); }
    // Unregisters and refers to nothing.
    void reset();
    // Erases the target's table entry (deleting the target when the table
    // held its last handle), then refers to nothing. Objects that own a
    // sub-object only through its table entry call this when destroyed.
    void releaseTarget();
    // The target's handle in the document's table; empty when unregistered.
    managedObjectHandle lockTarget() const;

    bool operator<(const SmartID& other) const { return mTargetID < other.mTargetID; }

    // The own ID, then the target as four bytes each.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // Translates the target into the current numbering (-1 when the
    // reference is not registered).
    void fixupIDs() override;

    // A new null reference on the heap; the caller owns it.
    static SmartID* newSmartID();

protected:
    simpleID mTargetID;
};

// A SmartID typed by the class of its target. mPointer is the object the
// reference was made from (not owned; reading the reference from a stream
// does not change it).
template <class T>
class SmartIDPtr : public SmartID
{
public:
    SmartIDPtr() = default;
    explicit SmartIDPtr(T* pointer)
    {
        if (pointer != nullptr) {
            if (const managedObject<>* object = asManaged(pointer)) {
                if (object->hasManager())
                    setManager(object->getManager());
                assign(*object);
            } else {
                reset();
            }
        } else {
            reset();
        }
        mPointer = pointer;
    }
    SmartIDPtr(const SmartIDPtr& other) : SmartID(other), mPointer(other.mPointer) {}
    SmartIDPtr& operator=(const SmartIDPtr& other)
    {
        if (this != &other) {
            SmartID::operator=(other);
            mPointer = other.mPointer;
        }
        return *this;
    }

    // The target as a T: the document's typed find of the target when the
    // reference is registered; empty otherwise or when the target is not a T.
    std::shared_ptr<T> lock() const
    {
        if (!hasManager())
            return {};
        return getManager().getIDManager().template find<T>(mTargetID);
    }
    T* getPointer() const { return mPointer; }

private:
    static const managedObject<>* asManaged(const T* pointer)
    {
        if constexpr (std::is_base_of_v<managedObject<>, T>)
            return pointer;
        else
            return dynamic_cast<const managedObject<>*>(pointer);
    }

    T* mPointer = nullptr;
};

// The element type of ProxySmartIDList.
class ProxySmartID : public SmartIDPtr<managedObject<>>
{
public:
    ProxySmartID() = default;
    explicit ProxySmartID(managedObject<>* object) : SmartIDPtr<managedObject<>>(object) {}
};

// A list of references with a checked index. Elements keep their place (and
// their registration) as the list grows.
class ProxySmartIDList
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ProxySmartID;
        using difference_type = std::ptrdiff_t;
        using pointer = const ProxySmartID*;
        using reference = const ProxySmartID&;

        const_iterator() = default;
        const_iterator(const ProxySmartIDList* list, size_t index) : mList(list), mIndex(index) {}
        reference operator*() const { return mList->at(mIndex); }
        pointer operator->() const { return &mList->at(mIndex); }
        const_iterator& operator++()
        {
            ++mIndex;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++mIndex;
            return before;
        }
        bool operator==(const const_iterator& other) const
        {
            return mList == other.mList && mIndex == other.mIndex;
        }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        const ProxySmartIDList* mList = nullptr;
        size_t mIndex = 0;
    };

    // Appends a reference to the object.
    void append(managedObject<>* object);
    bool empty() const { return mItems.empty(); }
    size_t size() const { return mItems.size(); }
    // Throws std::out_of_range "Reading beyond end of list." past the end.
    const ProxySmartID& at(size_t index) const;
    ProxySmartID& at(size_t index);
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, mItems.size()); }
    void clear() { mItems.clear(); }

private:
    std::deque<ProxySmartID> mItems;
};
