#include "materials/materialTable.h"

#include "materials/matDesc.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace
{
bool isFree(const std::shared_ptr<matDesc>& entry)
{
    return !entry || entry->mNullMaterial != 0;
}
} // namespace

std::shared_ptr<matDesc> materialTable::get(int16_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mEntries.size())
        return {};
    return mEntries[static_cast<size_t>(index)];
}

int16_t materialTable::findEqual(const matDesc& material) const
{
    for (size_t i = 0; i < mEntries.size() && i <= INT16_MAX; ++i) {
        const auto& entry = mEntries[i];
        if (entry && !entry->mNullMaterial && entry->equals(material))
            return static_cast<int16_t>(i);
    }
    return noMaterialIndex;
}

int16_t materialTable::findSame(const std::shared_ptr<matDesc>& material) const
{
    if (!material)
        return noMaterialIndex;
    for (size_t i = 0; i < mEntries.size() && i <= INT16_MAX; ++i) {
        if (mEntries[i] == material)
            return mEntries[i]->mNullMaterial ? noMaterialIndex : static_cast<int16_t>(i);
    }
    return noMaterialIndex;
}

bool materialTable::add(const std::shared_ptr<matDesc>& material, bool reuseFreeEntries)
{
    if (!material)
        return false;
    if (reuseFreeEntries) {
        for (size_t i = firstReusableIndex; i < mEntries.size(); ++i) {
            if (isFree(mEntries[i])) {
                mEntries[i] = material;
                material->mTableIndex = static_cast<int16_t>(i);
                return true;
            }
        }
    }
    // Indices are 16-bit: a full table takes nothing more.
    if (mEntries.size() > INT16_MAX)
        return false;
    mEntries.push_back(material);
    material->mTableIndex = static_cast<int16_t>(mEntries.size() - 1);
    return true;
}

void materialTable::setAt(int16_t index, const std::shared_ptr<matDesc>& material)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= mEntries.size())
        mEntries.resize(static_cast<size_t>(index) + 1);
    mEntries[static_cast<size_t>(index)] = material;
}

void materialTable::assign(const materialTable& other)
{
    if (&other == this)
        return;
    mEntries.clear();
    mEntries.reserve(other.mEntries.size());
    for (const auto& entry : other.mEntries)
        mEntries.push_back(entry ? std::make_shared<matDesc>(*entry) : nullptr);
}

int16_t materialTable::findOrAdd(const matDesc& material)
{
    const int16_t found = findEqual(material);
    if (found != noMaterialIndex)
        return found;
    auto copy = std::make_shared<matDesc>(material);
    if (!add(copy, true))
        return noMaterialIndex;
    return findSame(copy);
}

void materialTable::write(baseIOStream& stream) const
{
    stream.write4(static_cast<int32_t>(mEntries.size()));
    for (const auto& entry : mEntries) {
        stream.write1(entry ? 1 : 0);
        if (entry)
            writeObject(entry.get(), stream);
    }
}

void materialTable::read(baseIOStream& stream)
{
    // Each entry takes at least its presence byte.
    const size_t count = stream.readCount(1);
    if (count > static_cast<size_t>(INT16_MAX) + 1)
        throw baseIOStream::badData;
    mEntries.assign(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        uint8_t present = 0;
        stream.read1(present);
        if (present == 1)
            mEntries[i].reset(readMatDescObject(stream));
        else if (present != 0)
            throw baseIOStream::badData;
    }
}

// ---- matCategory ---------------------------------------------------------------------

matCategory::~matCategory() = default;

int16_t matCategory::which() const
{
    return typeId;
}

baseIOStream& matCategory::write(baseIOStream& stream) const
{
    lobject::write(stream);
    const std::string name = mCategoryName.value_or(std::string());
    stream.write2(static_cast<int16_t>(std::min<size_t>(name.size(), INT16_MAX)));
    if (!name.empty()) {
        const std::string stored = name.substr(0, INT16_MAX);
        stream.writeBytes(stored.c_str(), static_cast<uint32_t>(stored.size() + 1));
    } else {
        stream.write1(0);
    }
    return stream;
}

baseIOStream& matCategory::read(baseIOStream& stream)
{
    lobject::read(stream);
    mNamePending = false;
    if (stream.getVersion() >= 300) {
        int16_t length = 0;
        stream.read2(length);
        if (length <= 0) {
            mCategoryName.reset();
            // The zero byte that ends the empty name.
            if (length == 0)
                stream.skip(1);
            return stream;
        }
        stream.checkCount(static_cast<int64_t>(length) + 1);
        std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
        stream.readBytes(buffer.data(), static_cast<uint32_t>(length) + 1);
        buffer.back() = 0;
        mCategoryName = std::string(buffer.data());
    } else {
        int32_t marker = 0;
        stream.read4(marker);
        mCategoryName.reset();
        mNamePending = marker != 0;
    }
    return stream;
}
