// The plan's material table and the material category object.
//
// Objects refer to a material by its signed 16-bit index in the table;
// -32768 means no material. Equal materials share one entry: a material
// that arrives from elsewhere is looked up before a copy is added.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objectmodel/lobject.h"

class baseIOStream;
class matDesc;

class materialTable
{
public:
    // Additions that may reuse space look for free entries from here on.
    static constexpr int16_t firstReusableIndex = 43;

    materialTable() = default;
    materialTable(const materialTable& other) { assign(other); }
    materialTable& operator=(const materialTable& other)
    {
        assign(other);
        return *this;
    }

    size_t size() const { return mEntries.size(); }
    std::shared_ptr<matDesc> get(int16_t index) const;
    int16_t findEqual(const matDesc& material) const;
    int16_t findSame(const std::shared_ptr<matDesc>& material) const;
    bool add(const std::shared_ptr<matDesc>& material, bool reuseFreeEntries);
    void setAt(int16_t index, const std::shared_ptr<matDesc>& material);
    void assign(const materialTable& other);
    // The index of an equal material, or of a copy added for it (reusing
    // free entries); -32768 when the table cannot take it.
    int16_t findOrAdd(const matDesc& material);

    // A 32-bit count, then for each entry a presence byte and the material
    // as an object record.
    void write(baseIOStream& stream) const;
    void read(baseIOStream& stream);

private:
    std::vector<std::shared_ptr<matDesc>> mEntries;
};

class matCategory : public lobject
{
public:
    static constexpr int16_t typeId = 58;

    matCategory() = default;
    explicit matCategory(std::optional<std::string> name) : mCategoryName(std::move(name)) {}
    matCategory(const matCategory& other) = default;
    matCategory& operator=(const matCategory& other) = default;
    ~matCategory() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    matCategory* clone() const { return new matCategory(*this); }

    std::optional<std::string> mCategoryName;
    // Old files: the name follows as a string record of its own.
    bool mNamePending = false;
};
