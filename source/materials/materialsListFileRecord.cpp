#include "materials/materialsListFileRecord.h"

#include <algorithm>

#include "objectmodel/baseIOStream.h"

namespace
{
// A stored name: its length and the terminating zero.
constexpr int64_t minNameBytes = 5;
} // namespace

int32_t materialsListFileRecord::findByFileName(const std::string& fileName) const
{
    const auto found = std::find(mFiles.begin(), mFiles.end(), fileName);
    return found != mFiles.end() ? static_cast<int32_t>(found - mFiles.begin()) : -1;
}

int32_t materialsListFileRecord::addFile(const std::string& fileName)
{
    if (fileName.empty())
        return -1;
    const int32_t known = findByFileName(fileName);
    if (known >= 0)
        return known;
    mFiles.push_back(fileName);
    return static_cast<int32_t>(mFiles.size()) - 1;
}

bool materialsListFileRecord::removeFile(const std::string& fileName)
{
    const auto found = std::find(mFiles.begin(), mFiles.end(), fileName);
    if (found == mFiles.end())
        return false;
    mFiles.erase(found);
    return true;
}

void materialsListFileRecord::read(baseIOStream& stream)
{
    uint16_t version = 0;
    stream.read2(version);
    if (version == 0 || version > formVersion)
        throw baseIOStream::badData;
    uint32_t count = 0;
    stream.read4(count);
    if (count > maxEntries)
        throw baseIOStream::badData;
    std::vector<std::string> files(stream.checkCount(static_cast<int64_t>(count), minNameBytes));
    for (std::string& name : files)
        stream.readString(name);
    mFiles = std::move(files);
}

void materialsListFileRecord::write(baseIOStream& stream) const
{
    stream.writeValue(formVersion);
    stream.write4(static_cast<uint32_t>(mFiles.size()));
    for (const std::string& name : mFiles)
        stream.writeString(name);
}
