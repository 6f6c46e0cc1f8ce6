#include "objectmodel/GenPropInfo.h"
#include "editing/Edit.h"

#include <algorithm>
#include <utility>

#include "app/ResourceStrings.h"
#include "cad/SparsePtrArray.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "objectmodel/lobject.h"

namespace
{
// Traces of records of an unknown kind.
constexpr uint32_t codeUnknownKindOnCompare = 314007946;
constexpr uint32_t codeUnknownKindOnCopy = 314007947;
} // namespace

// ---- GenPropInfo ---------------------------------------------------------------

GenPropInfo::~GenPropInfo()
{
    releaseObject();
    releaseList();
}

GenPropInfo::GenPropInfo(const GenPropInfo& other)
{
    *this = other;
}

GenPropInfo& GenPropInfo::operator=(const GenPropInfo& other)
{
    if (this == &other)
        return *this;
    mType = other.mType;
    mTag = other.mTag;
    switch (mType) {
    case gpLONG:
        mLong = other.mLong;
        break;
    case gpDOUBLE:
        mDouble = other.mDouble;
        break;
    case gpSTRING:
        mString = other.mString;
        break;
    case gpCOLOR:
        mColor = other.mColor;
        break;
    case gpLONGLOC:
        mLong = other.mLong;
        mLocation = other.mLocation;
        break;
    case gpLOBJECT:
        releaseObject();
        mObject = other.mObject != nullptr ? other.mObject->copy() : nullptr;
        break;
    case gpPOINTER:
        releaseList();
        mList = other.mList != nullptr ? GenPropLists::copyList(*other.mList) : nullptr;
        break;
    default:
        QV_DEBUG_TRACE(codeUnknownKindOnCopy);
        break;
    }
    return *this;
}

GenPropInfo::GenPropInfo(GenPropInfo&& other) noexcept
    : mType(other.mType), mLong(other.mLong), mDouble(other.mDouble), mString(std::move(other.mString)),
      mColor(other.mColor), mLocation(other.mLocation), mObject(std::exchange(other.mObject, nullptr)),
      mList(std::exchange(other.mList, nullptr)), mTag(other.mTag)
{
}

GenPropInfo& GenPropInfo::operator=(GenPropInfo&& other) noexcept
{
    if (this == &other)
        return *this;
    releaseObject();
    releaseList();
    mType = other.mType;
    mLong = other.mLong;
    mDouble = other.mDouble;
    mString = std::move(other.mString);
    mColor = other.mColor;
    mLocation = other.mLocation;
    mObject = std::exchange(other.mObject, nullptr);
    mList = std::exchange(other.mList, nullptr);
    mTag = other.mTag;
    return *this;
}

bool GenPropInfo::operator==(const GenPropInfo& other) const
{
    if (mType != other.mType || mTag != other.mTag)
        return false;
    switch (mType) {
    case gpLONG:
        return mLong == other.mLong;
    case gpDOUBLE:
        return mDouble == other.mDouble;
    case gpSTRING:
        return mString == other.mString;
    case gpCOLOR:
        return !mColor.rgbDiffers(other.mColor);
    case gpLONGLOC:
        return mLong == other.mLong && mLocation.x == other.mLocation.x && mLocation.y == other.mLocation.y;
    case gpLOBJECT:
        if (mObject == nullptr || other.mObject == nullptr)
            return mObject == other.mObject;
        return mObject->isEqualTo(*other.mObject);
    case gpPOINTER:
        if (mList == other.mList)
            return true;
        if (mList == nullptr || other.mList == nullptr)
            return false;
        return GenPropLists::listsEqual(*mList, *other.mList);
    default:
        QV_DEBUG_TRACE(codeUnknownKindOnCompare);
        return false;
    }
}

void GenPropInfo::setLong(int32_t value)
{
    mType = gpLONG;
    mLong = value;
}

void GenPropInfo::setDouble(double value)
{
    mType = gpDOUBLE;
    mDouble = value;
}

void GenPropInfo::setString(const std::string& value)
{
    mType = gpSTRING;
    mString = value;
}

void GenPropInfo::setColor(const rgbColor& value)
{
    mType = gpCOLOR;
    mColor = value;
}

void GenPropInfo::setLongLoc(int32_t value, const Location& location)
{
    mType = gpLONGLOC;
    mLong = value;
    mLocation = location;
}

void GenPropInfo::setLObject(lobject* object)
{
    mType = gpLOBJECT;
    if (object != mObject) {
        releaseObject();
        mObject = object;
    }
}

void GenPropInfo::setPointer(GenPropObjectList* list)
{
    mType = gpPOINTER;
    if (list != mList) {
        releaseList();
        mList = list;
    }
}

int32_t GenPropInfo::getLong() const
{
    QV_ASSERT(mType == gpLONG || mType == gpLONGLOC);
    return mLong;
}

double GenPropInfo::getDouble() const
{
    QV_ASSERT(mType == gpDOUBLE);
    return mDouble;
}

const std::string& GenPropInfo::getString() const
{
    QV_ASSERT(mType == gpSTRING);
    return mString;
}

const rgbColor& GenPropInfo::getColor() const
{
    QV_ASSERT(mType == gpCOLOR);
    return mColor;
}

const Location& GenPropInfo::getLocation() const
{
    QV_ASSERT(mType == gpLONGLOC);
    return mLocation;
}

lobject* GenPropInfo::getLObject() const
{
    QV_ASSERT(mType == gpLOBJECT);
    return mObject;
}

GenPropObjectList* GenPropInfo::getPointer() const
{
    QV_ASSERT(mType == gpPOINTER);
    return mList;
}

void GenPropInfo::releaseObject()
{
    delete std::exchange(mObject, nullptr);
}

void GenPropInfo::releaseList()
{
    if (GenPropObjectList* list = std::exchange(mList, nullptr))
        GenPropLists::deleteList(list);
}

// ---- Object lists of gpPOINTER records --------------------------------------------

namespace GenPropLists
{
void deleteList(GenPropObjectList* list)
{
    if (list == nullptr)
        return;
    list->deleteObjects();
    delete list;
}

GenPropObjectList* copyList(const GenPropObjectList& list)
{
    return list.clone();
}

bool listsEqual(const GenPropObjectList& first, const GenPropObjectList& second)
{
    // Slot by slot: both empty, or objects with the same contents.
    const int32_t count = std::max(first.count(), second.count());
    for (int32_t index = 0; index < count; ++index) {
        const lobject* a = first.at(index);
        const lobject* b = second.at(index);
        if (a == nullptr || b == nullptr) {
            if (a != b)
                return false;
            continue;
        }
        if (a != b && !a->isEqualTo(*b))
            return false;
    }
    return true;
}
} // namespace GenPropLists

// ---- Property lists -------------------------------------------------------------

GenPropSelection::GenPropSelection(Edit* edit) : gpEdGen(edit)
{
    const Edit* edGen = edit;
    QV_ASSERT(edGen != NULL);
}

Edit* GenPropSelection::getEdGen() const
{
    QV_ASSERT(gpEdGen != NULL);
    return gpEdGen;
}

namespace GenProp
{
namespace
{
// Splits text at commas into its items (an empty text is one empty item).
void appendItems(const std::string& text, std::vector<std::string>& items)
{
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            items.push_back(text.substr(start));
            return;
        }
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}
} // namespace

GenPropSelection* setEntries(Edit* edit, int32_t stringId, int32_t count, GenPropSelection* list)
{
    QV_ASSERT(count > 0);
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;

    // Each string gives at least one item, so at most `wanted` strings are
    // read.
    std::vector<std::string> names;
    for (int32_t id = stringId; names.size() < wanted; ++id)
        appendItems(getResString(id), names);
    names.resize(wanted);

    if (list == nullptr)
        list = new GenPropSelection(edit);
    list->mEntries.reserve(list->mEntries.size() + wanted);
    for (std::string& name : names) {
        if (name.size() > maxNameLength)
            name.resize(maxNameLength);
        list->mEntries.push_back(GenPropEntry{std::move(name), 0});
    }
    return list;
}

bool matchesReference(const GenPropSelection& list, const lobject& reference, lobject& candidate)
{
    if (reference.isManufacturerItem() || candidate.isManufacturerItem() || list.mEntries.empty())
        return false;

    bool anySelected = false;
    for (size_t i = 0; i < list.mEntries.size(); ++i) {
        if (list.mEntries[i].selected == 0)
            continue;
        anySelected = true;
        const auto index = static_cast<int32_t>(i);
        if (candidate.getGeneralProperty(index) != reference.getGeneralProperty(index))
            return false;
    }
    if (!anySelected)
        return false;

    Edit* edit = list.getEdGen();
    if (edit == nullptr)
        return false;
    edit->addToSelection(candidate);
    return true;
}
} // namespace GenProp
