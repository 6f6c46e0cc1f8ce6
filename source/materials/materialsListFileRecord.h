// The materials-list files of a plan: the files the plan's saved materials
// lists were written to, kept with the plan-wide defaults so that a list is
// found again by its file name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Document;
class baseIOStream;

class materialsListFileRecord
{
public:
    // Counts above this in a stored record are damage.
    static constexpr uint32_t maxEntries = 1u << 16;
    static constexpr uint16_t formVersion = 1;

    explicit materialsListFileRecord(Document* document = nullptr) : mDocument(document) {}

    // The position of the list saved to that file, or -1.
    int32_t findByFileName(const std::string& fileName) const;
    // The position of the file, added at the end when it is new. An empty
    // name is refused (-1).
    int32_t addFile(const std::string& fileName);
    // Forgets the file; false when it is not in the record.
    bool removeFile(const std::string& fileName);
    const std::vector<std::string>& files() const { return mFiles; }
    Document* getDocument() const { return mDocument; }

    // The body. The layout is this program's own: a 16-bit form version,
    // a 32-bit count, then each file name as a stored string. A later form
    // version or a damaged count throws baseIOStream::badData.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    bool operator==(const materialsListFileRecord& other) const { return mFiles == other.mFiles; }
    bool operator!=(const materialsListFileRecord& other) const { return !(*this == other); }

private:
    Document* mDocument;
    std::vector<std::string> mFiles;
};
