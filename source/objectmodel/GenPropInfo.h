// General properties: the uniform way in which object classes publish
// their editable values for multi-object edits. A class names its
// properties in a property list (GenPropSelection), answers each value as
// a tagged record (GenPropInfo) and accepts a value back; the edit code
// compares objects property by property and selects the objects whose
// chosen properties equal those of a reference object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/Location.h"
#include "geometry/rgbColor.h"

class lobject;
class Edit;
template <class T>
class SparsePtrArray;

// The kinds of value a record holds (0 in a fresh record).
enum GenPropType : int32_t
{
    gpNONE = 0,
    gpLONG = 1,
    gpDOUBLE = 2,
    gpSTRING = 3,
    gpCOLOR = 4,
    gpLONGLOC = 5,
    gpLOBJECT = 6,
    gpPOINTER = 7,
};

// The list of objects held by a record of kind gpPOINTER.
using GenPropObjectList = SparsePtrArray<lobject*>;

// One property value. The record owns its object and its list and releases
// them when it is destroyed or when a copy of another record's object or
// list replaces them.
class GenPropInfo
{
public:
    GenPropInfo() = default;
    ~GenPropInfo();
    GenPropInfo(const GenPropInfo& other);
    GenPropInfo& operator=(const GenPropInfo& other);
    // Moves hand the owned object and list over without copying them.
    GenPropInfo(GenPropInfo&& other) noexcept;
    GenPropInfo& operator=(GenPropInfo&& other) noexcept;

    // Kind and tag equal, then the value of the kind (see the source).
    bool operator==(const GenPropInfo& other) const;
    bool operator!=(const GenPropInfo& other) const { return !(*this == other); }

    int32_t getType() const { return mType; }
    int32_t getTag() const { return mTag; }
    void setTag(int32_t tag) { mTag = tag; }

    // Each setter sets the kind and its value; the tag is kept.
    void setLong(int32_t value);
    void setDouble(double value);
    void setString(const std::string& value);
    void setColor(const rgbColor& value);
    void setLongLoc(int32_t value, const Location& location);
    // Takes ownership of the object (null for none), releasing a held one.
    void setLObject(lobject* object);
    // Takes ownership of the list and its objects (null for none),
    // releasing a held one.
    void setPointer(GenPropObjectList* list);

    // The typed accessors assert their kind and answer the stored field all
    // the same.
    int32_t getLong() const;
    double getDouble() const;
    const std::string& getString() const;
    const rgbColor& getColor() const;
    const Location& getLocation() const;
    lobject* getLObject() const;
    GenPropObjectList* getPointer() const;

private:
    void releaseObject();
    void releaseList();

    int32_t mType = gpNONE;
    int32_t mLong = 0;
    double mDouble = 0.0;
    std::string mString;
    rgbColor mColor;
    Location mLocation;
    lobject* mObject = nullptr;
    GenPropObjectList* mList = nullptr;
    int32_t mTag = 0;
};

// Operations on the object lists of gpPOINTER records.
namespace GenPropLists
{
// Deletes every object of the list, then the list.
void deleteList(GenPropObjectList* list);
// A new list holding copies of the list's non-null objects at the same
// places.
GenPropObjectList* copyList(const GenPropObjectList& list);
// Slot by slot: both slots empty, or both holding objects with the same
// contents (lobject::isEqualTo); a slot past the end of one list is empty.
bool listsEqual(const GenPropObjectList& first, const GenPropObjectList& second);
} // namespace GenPropLists

// One named property of a property list and whether it takes part in a
// match.
struct GenPropEntry
{
    std::string name;
    uint8_t selected = 0;
};

// The properties one object class publishes for one edit. A property's
// index is its entry's position.
class GenPropSelection
{
public:
    // Asserts that the edit is given.
    explicit GenPropSelection(Edit* edit);

    // The edit whose selection receives the matching objects; asserts when
    // there is none and answers null.
    Edit* getEdGen() const;

    std::vector<GenPropEntry>& entries() { return mEntries; }
    const std::vector<GenPropEntry>& entries() const { return mEntries; }
    size_t size() const { return mEntries.size(); }
    void select(size_t index, bool selected) { mEntries.at(index).selected = selected ? 1 : 0; }

    int32_t mFirstValue = 0;
    std::vector<GenPropEntry> mEntries;
    int32_t mSecondValue = 0;
    Edit* gpEdGen = nullptr;
};

namespace GenProp
{
// Longest property name kept; longer names are cut.
constexpr size_t maxNameLength = 100;

// Appends count property names to the list, creating the list for the edit
// when none is given (the caller owns a created list). The names are the
// comma-separated items of the program string stringId; when it holds fewer
// than count items, the following strings (stringId + 1, ...) continue the
// list. Every entry starts unselected.
GenPropSelection* setEntries(Edit* edit, int32_t stringId, int32_t count, GenPropSelection* list);

// Compares the selected properties of the candidate with those of the
// reference object; on a match the candidate is added to the list's edit.
bool matchesReference(const GenPropSelection& list, const lobject& reference, lobject& candidate);
} // namespace GenProp
