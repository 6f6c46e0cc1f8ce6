#include "materials/MaterialObject.h"

#include <algorithm>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "materials/materialTable.h"
#include "objectmodel/baseIOStream.h"

namespace
{
// How deep sub-objects are followed; owners never nest deeper.
constexpr int maxSubObjectDepth = 64;
// How deep carried materials may nest in a record.
constexpr int maxCarriedNesting = 8;

void registerRecursively(MaterialObject& part, materialTable& target, int depth)
{
    part.registerMaterials(target);
    if (depth >= maxSubObjectDepth)
        return;
    std::vector<lobject*> children;
    part.getMaterialHost()->collectSubObjects(children);
    for (lobject* child : children) {
        if (child == nullptr)
            continue;
        if (MaterialObject* childPart = child->asMaterialObject())
            registerRecursively(*childPart, target, depth + 1);
    }
}

void captureRecursively(MaterialObject& part, const genPlanInfo* defaults, const materialTable& source, int depth)
{
    const lobject* host = part.getMaterialHost();
    const int32_t slots = host->getMaterialSlotCount();
    for (int32_t i = 0; i < slots; ++i)
        part.setSlotMaterial(source, i, host->getMaterialSlotId(defaults, i));
    if (depth >= maxSubObjectDepth)
        return;
    std::vector<lobject*> children;
    host->collectSubObjects(children);
    for (lobject* child : children) {
        if (child == nullptr)
            continue;
        if (MaterialObject* childPart = child->asMaterialObject())
            captureRecursively(*childPart, defaults, source, depth + 1);
    }
}

void writeText(baseIOStream& stream, const std::string& text)
{
    stream.writeString(text);
}
} // namespace

// ---- MaterialObject ------------------------------------------------------------------

MaterialObject::MaterialObject() = default;

MaterialObject::MaterialObject(const MaterialObject& other)
{
    for (const auto& entry : other.mCarried)
        mCarried.push_back(std::make_unique<matDesc>(*entry));
}

MaterialObject& MaterialObject::operator=(const MaterialObject& other)
{
    if (this != &other) {
        std::vector<std::unique_ptr<matDesc>> copy;
        for (const auto& entry : other.mCarried)
            copy.push_back(std::make_unique<matDesc>(*entry));
        mCarried = std::move(copy);
    }
    return *this;
}

MaterialObject::~MaterialObject() = default;

void MaterialObject::readCarried(baseIOStream& stream)
{
    // Materials carry materials: a damaged file must not nest them without end.
    static int depth = 0;
    if (depth >= maxCarriedNesting)
        throw baseIOStream::badData;
    struct Nesting
    {
        Nesting() { ++depth; }
        ~Nesting() { --depth; }
    } nesting;
    mCarried.clear();
    // A material body takes far more than 16 bytes.
    const size_t count = stream.readCount(16);
    for (size_t i = 0; i < count; ++i) {
        auto material = std::make_unique<matDesc>();
        material->read(stream);
        mCarried.push_back(std::move(material));
    }
}

void MaterialObject::writeCarried(baseIOStream& stream) const
{
    stream.write4(static_cast<int32_t>(mCarried.size()));
    for (const auto& entry : mCarried)
        entry->write(stream);
}

void MaterialObject::registerMaterials(materialTable& table)
{
    for (const auto& entry : mCarried) {
        const int16_t index = table.findOrAdd(*entry);
        if (index >= 0)
            setMaterialIndex(entry->mTableIndex, index);
    }
    mCarried.clear();
}

void MaterialObject::captureOwnMaterials(const genPlanInfo*)
{
}

void MaterialObject::captureProfileMaterial(const genPlanInfo*)
{
}

void MaterialObject::setMaterialIndex(int32_t, int16_t)
{
}

void MaterialObject::clearMaterials()
{
    mCarried.clear();
}

void MaterialObject::setSlotMaterial(const materialTable& source, int32_t slot, int16_t index)
{
    if (index < 0) {
        if (index != keepSlotCode)
            removeSlot(slot);
        return;
    }
    const std::shared_ptr<matDesc> material = source.get(index);
    if (!material)
        return;
    matDesc copy(*material);
    copy.mTableIndex = static_cast<int16_t>(slot);
    putCarried(copy);
}

void MaterialObject::putCarried(const matDesc& material)
{
    const int32_t at = findCarriedIndex(material.mTableIndex);
    if (at >= 0)
        mCarried[static_cast<size_t>(at)] = std::make_unique<matDesc>(material);
    else
        mCarried.push_back(std::make_unique<matDesc>(material));
}

void MaterialObject::appendCarried(const matDesc& material)
{
    auto copy = std::make_unique<matDesc>(material);
    copy->mTableIndex = static_cast<int16_t>(mCarried.size());
    mCarried.push_back(std::move(copy));
}

void MaterialObject::removeSlot(int32_t slot)
{
    std::erase_if(mCarried, [slot](const std::unique_ptr<matDesc>& entry) { return entry->mTableIndex == slot; });
}

int32_t MaterialObject::findCarriedIndex(int32_t slot) const
{
    for (size_t i = 0; i < mCarried.size(); ++i) {
        if (mCarried[i]->mTableIndex == slot)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const matDesc* MaterialObject::getCarried(int32_t position) const
{
    if (position < 0 || static_cast<size_t>(position) >= mCarried.size())
        return nullptr;
    return mCarried[static_cast<size_t>(position)].get();
}

void MaterialObject::captureMaterials(const genPlanInfo* defaults, const materialTable& source)
{
    captureRecursively(*this, defaults, source, 0);
}

void MaterialObject::registerMaterialsRecursively(materialTable& target)
{
    registerRecursively(*this, target, 0);
}

void MaterialObject::transferBetween(const genPlanInfo* sourceDefaults, const materialTable& source,
                                     materialTable& target)
{
    if (&source == &target)
        return;
    captureMaterials(sourceDefaults, source);
    registerMaterialsRecursively(target);
}

void MaterialObject::transferDocumentMaterials(Document* oldDocument, Document* newDocument)
{
    if (oldDocument == newDocument)
        return;
    genPlanInfo* source = oldDocument != nullptr ? oldDocument->getGenInfo() : nullptr;
    genPlanInfo* target = newDocument != nullptr ? newDocument->getGenInfo() : nullptr;
    if (source == nullptr || target == nullptr)
        return;
    transferBetween(source, source->planMaterials, target->planMaterials);
}

void MaterialTransferRecord::collect(matDesc* material)
{
    if (material == nullptr || std::find(mCollected.begin(), mCollected.end(), material) != mCollected.end())
        return;
    mCollected.push_back(material);
}

void MaterialTransferRecord::collectFile(const std::shared_ptr<fileObject>& entry)
{
    if (entry == nullptr || std::find(mFiles.begin(), mFiles.end(), entry) != mFiles.end())
        return;
    mFiles.push_back(entry);
}

void MaterialObject::transferMaterials(MaterialTransferRecord& record, basePlan* target)
{
    transferCarried(record, target);
}

void MaterialObject::transferCarried(MaterialTransferRecord& record, basePlan* target)
{
    for (const auto& entry : mCarried)
        static_cast<lobject&>(*entry).transferMaterials(record, target);
}

int16_t MaterialObject::getDefaultMaterialCode(int32_t category)
{
    switch (category) {
    case 0:
    case 16:
    case 18:
    case 22:
        return -12;
    case 1:
    case 17:
        return -16;
    case 2:
        return -27;
    case 3:
        return -4;
    case 4:
    case 7:
        return -5;
    case 11:
        return -3;
    case 13:
    case 21:
        return -26;
    case 14:
        return -6;
    default:
        return -10;
    }
}

void MaterialObject::collectRoofMaterials(std::vector<std::unique_ptr<matDesc>>& list, const lobject& roof,
                                          const genPlanInfo* defaults, const materialTable& source)
{
    const int32_t slots = roof.getMaterialSlotCount();
    for (int32_t i = 0; i < slots; ++i) {
        const int16_t index = roof.getMaterialSlotId(defaults, i);
        if (index < 0)
            continue;
        const std::shared_ptr<matDesc> material = source.get(index);
        if (!material)
            continue;
        auto copy = std::make_unique<matDesc>(*material);
        copy->mTableIndex = static_cast<int16_t>(i);
        list.push_back(std::move(copy));
    }
}

void MaterialObject::applyCarriedToRoof(const std::vector<std::unique_ptr<matDesc>>& list, lobject& roof,
                                        materialTable& target)
{
    for (const auto& entry : list) {
        const int16_t index = target.findOrAdd(*entry);
        if (index >= 0)
            roof.setMaterialSlotId(entry->mTableIndex, index);
    }
}

void MaterialObject::transferRoofMaterials(lobject& roof, const genPlanInfo* sourceDefaults,
                                           const materialTable& source, materialTable& target)
{
    if (&source == &target)
        return;
    struct Walk
    {
        const genPlanInfo* defaults;
        const materialTable& source;
        materialTable& target;
        void run(lobject& object, int depth)
        {
            std::vector<std::unique_ptr<matDesc>> list;
            collectRoofMaterials(list, object, defaults, source);
            applyCarriedToRoof(list, object, target);
            if (depth >= maxSubObjectDepth)
                return;
            std::vector<lobject*> children;
            object.collectSubObjects(children);
            for (lobject* child : children) {
                if (child != nullptr)
                    run(*child, depth + 1);
            }
        }
    };
    Walk{sourceDefaults, source, target}.run(roof, 0);
}

bool MaterialObject::carriedEquals(const MaterialObject& other) const
{
    if (mCarried.size() != other.mCarried.size())
        return false;
    for (size_t i = 0; i < mCarried.size(); ++i) {
        if (!mCarried[i]->equals(*other.mCarried[i]))
            return false;
    }
    return true;
}

// ---- privilegedObject ----------------------------------------------------------------

privilegedObject::privilegedObject() = default;
privilegedObject::privilegedObject(const privilegedObject& other) = default;

privilegedObject& privilegedObject::operator=(const privilegedObject& other)
{
    assignPrivileged(other);
    return *this;
}

privilegedObject::~privilegedObject() = default;

std::string privilegedObject::getDisplayName() const
{
    return getSecondText() + getSizeSuffix();
}

std::string privilegedObject::getSizeSuffix() const
{
    if (mSizeLabel.isEmpty())
        return {};
    // The label is formatted with the object's sizes by the materials list.
    const std::string text = matSize::getSizeText(mSizeLabel, *this);
    return text.empty() ? std::string() : " [" + text + "]";
}

bool privilegedObject::privilegedEquals(const privilegedObject& other) const
{
    return carriedEquals(other) && mFirstText == other.mFirstText && mSecondText == other.mSecondText &&
           mSizeLabel == other.mSizeLabel && mTextSet == other.mTextSet && mNumberSet == other.mNumberSet;
}

void privilegedObject::assignPrivileged(const privilegedObject& other)
{
    if (this == &other || privilegedEquals(other))
        return;
    MaterialObject::operator=(other);
    mFirstText = other.mFirstText;
    mSecondText = other.mSecondText;
    mSizeLabel = other.mSizeLabel;
    mTextSet = other.mTextSet;
    mNumberSet = other.mNumberSet;
}

void privilegedObject::writePrivileged(baseIOStream& stream) const
{
    writeText(stream, mFirstText);
    writeText(stream, mSecondText);
    stream.write4(mSizeLabel.kind);
    writeText(stream, mSizeLabel.first);
    writeText(stream, mSizeLabel.second);
    stream.write4(mSizeLabel.flags);
    writeCarried(stream);
    stream.write4(static_cast<int32_t>(mTextSet.size()));
    for (const std::string& text : mTextSet)
        writeText(stream, text);
    stream.write4(static_cast<int32_t>(mNumberSet.size()));
    for (int32_t value : mNumberSet)
        stream.write4(value);
}

void privilegedObject::readPrivileged(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v > 398)
        stream.readString(mFirstText);
    if (v >= 1087 && v <= 1211) {
        std::string discarded;
        stream.readString(discarded);
    }
    if (v > 534)
        stream.readString(mSecondText);
    if (v > 540) {
        stream.read4(mSizeLabel.kind);
        stream.readString(mSizeLabel.first);
        stream.readString(mSizeLabel.second);
        stream.read4(mSizeLabel.flags);
    }
    if (v > 500)
        readCarried(stream);
    if (v > 1002) {
        mTextSet.clear();
        const size_t count = stream.readCount(5);
        for (size_t i = 0; i < count; ++i) {
            std::string text;
            stream.readString(text);
            mTextSet.insert(text);
        }
    }
    if (v > 1265) {
        mNumberSet.clear();
        const size_t count = stream.readCount(4);
        for (size_t i = 0; i < count; ++i) {
            int32_t value = 0;
            stream.read4(value);
            mNumberSet.insert(value);
        }
    } else if (v >= 1042) {
        stream.skip(4);
    }
}
