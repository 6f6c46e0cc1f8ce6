// The counted list of referenced file names: objects that store a file name
// (textures, pictures, referenced files) hold a FileListRef handle on an
// entry of a file list instead of the text, so equal names share one entry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct fileObject
{
    std::string mName;            // the file name as registered
    int32_t mUseCount = 0;        // handles on the entry; 0 or less: free slot
    int32_t mKind = 0;            // the caller's category (1 textures, ...)
    std::string mResolvedName;    // a second name, empty when made
};

// Entries are never removed; free slots are reused.
using FileList = std::vector<std::shared_ptr<fileObject>>;

// The application's file list (one per process).
FileList& applicationFileList();

// Registers a use of name with kind: the index of the first entry with both
// equal (its use count incremented), else the first free slot before such an
// entry (overwritten), else a new entry at the end.
int32_t fileListAdd(FileList& list, const std::string& name, int32_t kind);

class FileListRef
{
public:
    FileListRef() = default;
    FileListRef(const FileListRef& other);
    FileListRef(FileListRef&& other) noexcept;
    FileListRef& operator=(const FileListRef& other);
    FileListRef& operator=(FileListRef&& other) noexcept;
    ~FileListRef();

    // Releases the current entry; an empty name leaves the handle unset.
    void assign(FileList* fol, const std::string& name, int32_t kind);
    // The same on the application's file list.
    void assign(const std::string& name, int32_t kind);
    // Gives up the entry's use; the handle becomes unset.
    void release();

    bool isValid() const { return mList != nullptr && mIndex >= 0; }
    // "" when not valid.
    std::string getName() const;
    // The entry's kind; 0 after an assertion when not valid.
    int32_t getKind() const;
    std::shared_ptr<fileObject> getEntry() const;

    FileList* getList() const { return mList; }
    int32_t getIndex() const { return mIndex; }

private:
    const fileObject* entry() const;

    FileList* mList = nullptr;
    int32_t mIndex = -1;
};
