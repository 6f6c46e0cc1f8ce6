#include "utility/FileList.h"

#include <utility>

#include "error/MessagingSystem.h"

FileList& applicationFileList()
{
    // Never destroyed: handles in other static objects may release their
    // entries during exit.
    static FileList* list = new FileList;
    return *list;
}

int32_t fileListAdd(FileList& list, const std::string& name, int32_t kind)
{
    for (size_t i = 0; i < list.size(); ++i) {
        std::shared_ptr<fileObject>& entry = list[i];
        if (!entry) {
            entry = std::make_shared<fileObject>();
            entry->mUseCount = 0;
        }
        if (entry->mName == name && entry->mKind == kind) {
            ++entry->mUseCount;
            return static_cast<int32_t>(i);
        }
        if (entry->mUseCount <= 0) {
            entry->mName = name;
            entry->mKind = kind;
            entry->mUseCount = 1;
            entry->mResolvedName.clear();
            return static_cast<int32_t>(i);
        }
    }
    auto entry = std::make_shared<fileObject>();
    entry->mName = name;
    entry->mKind = kind;
    entry->mUseCount = 1;
    list.push_back(std::move(entry));
    return static_cast<int32_t>(list.size() - 1);
}

FileListRef::FileListRef(const FileListRef& other)
{
    if (other.isValid())
        assign(other.mList, other.getName(), other.getKind());
}

FileListRef::FileListRef(FileListRef&& other) noexcept
    : mList(std::exchange(other.mList, nullptr)), mIndex(std::exchange(other.mIndex, -1))
{
}

FileListRef& FileListRef::operator=(const FileListRef& other)
{
    if (this == &other)
        return *this;
    if (other.isValid())
        assign(other.mList, other.getName(), other.getKind());
    else
        release();
    return *this;
}

FileListRef& FileListRef::operator=(FileListRef&& other) noexcept
{
    if (this != &other) {
        release();
        mList = std::exchange(other.mList, nullptr);
        mIndex = std::exchange(other.mIndex, -1);
    }
    return *this;
}

FileListRef::~FileListRef()
{
    release();
}

void FileListRef::assign(FileList* fol, const std::string& name, int32_t kind)
{
    const std::string copy = name; // name may live in the entry released below
    release();
    if (copy.empty())
        return;
    QV_ASSERT(fol != NULL);
    if (!fol)
        return;
    mList = fol;
    mIndex = fileListAdd(*fol, copy, kind);
}

void FileListRef::assign(const std::string& name, int32_t kind)
{
    assign(&applicationFileList(), name, kind);
}

void FileListRef::release()
{
    if (isValid()) {
        if (static_cast<size_t>(mIndex) >= mList->size() || !(*mList)[static_cast<size_t>(mIndex)])
            QV_DEBUG_TRACE(314004710);
        else
            --(*mList)[static_cast<size_t>(mIndex)]->mUseCount;
    }
    mList = nullptr;
    mIndex = -1;
}

const fileObject* FileListRef::entry() const
{
    if (!isValid() || static_cast<size_t>(mIndex) >= mList->size())
        return nullptr;
    return (*mList)[static_cast<size_t>(mIndex)].get();
}

std::string FileListRef::getName() const
{
    const fileObject* e = entry();
    return e ? e->mName : std::string();
}

int32_t FileListRef::getKind() const
{
    QV_ASSERT(isValid());
    const fileObject* e = entry();
    return e ? e->mKind : 0;
}

std::shared_ptr<fileObject> FileListRef::getEntry() const
{
    if (!isValid() || static_cast<size_t>(mIndex) >= mList->size())
        return {};
    return (*mList)[static_cast<size_t>(mIndex)];
}
