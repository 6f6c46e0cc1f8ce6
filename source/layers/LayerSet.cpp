#include "layers/LayerSet.h"

#include <algorithm>
#include <cstring>

#include "app/PrefMgr.h"
#include "app/StringTable.h"
#include "error/MessagingSystem.h"
#include "geometry/ArtUtil.h"
#include "layers/LayerGroup.h"
#include "layers/LayerObject.h"
#include "objectmodel/baseIOStream.h"

namespace
{
constexpr int kPrefPrependLayerNumbers = 159;
constexpr int kPrefResetLayerNames = 160;

std::string stringOrEmpty(int id)
{
    const std::string* text = StringTable::program().find(id);
    return text ? *text : std::string();
}

// The default names of the built-in ids, loaded once.
const std::vector<std::string>& builtinNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        list.reserve(layerIds::builtinNegativeCount);
        for (int i = 0; i < layerIds::builtinNegativeCount; ++i)
            list.push_back(stringOrEmpty(layerStrings::firstBuiltinName + i));
        return list;
    }();
    return names;
}

const std::vector<std::string>& cadNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (int i = 0; i <= layerIds::lastBuiltin; ++i)
            list.push_back(stringOrEmpty(layerStrings::firstCadName + i));
        return list;
    }();
    return names;
}

bool prefSet(int index)
{
    return PrefMgr::getIntPref(index) != 0;
}

// A 32-byte field holding a zero-terminated name.
std::string readFixedName(baseIOStream& stream)
{
    char buffer[33] = {};
    stream.readBytes(buffer, 32);
    buffer[32] = '\0';
    return std::string(buffer, strnlen(buffer, 32));
}
} // namespace

// ---- names ---------------------------------------------------------------------------

std::string toUpperLayerName(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string makeUniqueLayerName(const std::string& name, const std::set<std::string>& usedUpper)
{
    return ArtUtil::makeUniqueName(name, usedUpper);
}

std::string layerSpec::defaultName(int32_t id)
{
    if (id < 0 && id >= layerIds::firstBuiltin)
        return builtinNames()[static_cast<size_t>(-id - 1)];
    if (id >= 0 && id <= layerIds::lastBuiltin)
        return cadNames()[static_cast<size_t>(id)];
    if (id > 999)
        return std::to_string(id);
    const int64_t magnitude = id < 0 ? -static_cast<int64_t>(id) : id;
    return std::to_string(magnitude);
}

// ---- layerSpec -------------------------------------------------------------------------

layerSpec::layerSpec(layerSet& set, int32_t id) : mId(id), mSet(&set)
{
    setDefaultName();
}

std::shared_ptr<layerSpec> layerSpec::create(layerSet& set, int32_t id)
{
    std::shared_ptr<layerSpec> spec(new layerSpec(set, id));
    set.mLayers[id] = spec;
    return spec;
}

std::shared_ptr<layerSpec> layerSpec::createCopy(layerSet& set, int32_t id, const layerSpec& source)
{
    std::shared_ptr<layerSpec> spec(new layerSpec(set, id));
    spec->copyAttributes(source);
    spec->mNameFlags = static_cast<uint8_t>(spec->mNameFlags & ~nameIsDefault);
    spec->mName = source.mName;
    set.mLayers[id] = spec;
    return spec;
}

void layerSpec::resetAttributes()
{
    mFlags = defaultFlags;
    mColor = rgbColor(0, 0, 0);
    mLineWeight = 1;
    mLineStyle = 0;
    setDefaultName();
}

void layerSpec::setDefaultName()
{
    const bool builtin = mId >= layerIds::firstBuiltin && mId <= layerIds::lastBuiltin;
    std::string name = defaultName(mId);
    if (builtin && name.empty())
        return;
    mName = std::move(name);
}

bool layerSpec::isDisplayed() const
{
    const uint8_t mode = mSet ? mSet->mDisplayMode : 0;
    const bool own = rawDisplayed();
    if (mId < 0) {
        switch (mode) {
        case 1:
        case 5:
            return true;
        case 2:
        case 6:
            return false;
        default:
            return own;
        }
    }
    switch (mode) {
    case 3:
    case 6:
        return false;
    case 4:
    case 5:
        return true;
    default:
        return own;
    }
}

bool layerSpec::setDisplayed(bool on)
{
    const bool before = hasFlag(flagDisplay);
    setFlag(flagDisplay, on);
    return before != on;
}

bool layerSpec::set3D(bool on)
{
    const bool before = hasFlag(flag3D);
    setFlag(flag3D, on);
    return before != on;
}

void layerSpec::setColorIndex(int32_t n)
{
    mColor = rgbColor(getStandardPaletteColor(n, true));
}

void layerSpec::copyAttributes(const layerSpec& source)
{
    mLineWeight = source.mLineWeight;
    mLineStyle = source.mLineStyle;
    mColor = source.mColor;
    mFlags = source.mFlags;
}

bool layerSpec::equals(const layerSpec& other) const
{
    return (mFlags & 0x1F) == (other.mFlags & 0x1F) && mLineWeight == other.mLineWeight &&
           mLineStyle == other.mLineStyle && mId == other.mId && mName == other.mName &&
           !mColor.rgbDiffers(other.mColor);
}

bool layerSpec::sameAppearance(const layerSpec& other) const
{
    return isDisplayed() == other.isDisplayed() && !mColor.rgbDiffers(other.mColor) &&
           mLineWeight == other.mLineWeight && mLineStyle == other.mLineStyle;
}

bool layerSpec::isHiddenFromLayerList(int32_t id)
{
    if (id >= layerIds::firstUserLayer)
        return true;
    static const std::set<int32_t> hidden = {-75, -74, -73, -72, -70, -68, -67, -66, -62, -60, -57, -56, -55,
                                             -53, -52, -51, -50, -31, -26, -17, -16, 1,   2,   3,   4,   5,
                                             6,   9,   11,  12,  14,  15,  17,  18,  20,  24,  27,  28,  29};
    return hidden.count(id) != 0;
}

bool layerSpec::isHiddenFromLayerList() const
{
    return isHiddenFromLayerList(mId);
}

void layerSpec::write(baseIOStream& stream) const
{
    uint8_t d = 0;
    if (hasFlag(flagDisplay))
        d |= 0x01;
    if (hasFlag(flagLock))
        d |= 0x02;
    if (hasFlag(flagUsedByOwner))
        d |= 0x04;
    if (hasFlag(flagUsedByObjects))
        d |= 0x20;
    if (hasFlag(flagSelected))
        d |= 0x40;
    stream.write1(d);
    stream.write1(hasFlag(flagMaterials) ? 1 : 0);
    stream.writeValue<uint16_t>(mLineWeight);
    stream.writeValue<uint16_t>(mLineStyle);
    stream.writeString(mName);
    mColor.writeRGB(stream);
}

void layerSpec::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    uint8_t d = 0;
    stream.read1(d);
    setFlag(flagDisplay, (d & 0x01) != 0);
    setFlag(flagLock, (d & 0x02) != 0);
    setFlag(flagUsedByOwner, (d & 0x04) != 0);
    setFlag(flagUsedByObjects, (d & 0x20) != 0);
    setFlag(flagSelected, (d & 0x40) != 0);
    if (v < 1248)
        setFlag(flagReference, (d & 0x08) != 0);
    if (v < 970)
        stream.skip(3);
    if (v >= 1272) {
        uint8_t b = 0;
        stream.read1(b);
        setFlag(flagMaterials, (b & 0x01) != 0);
    } else if (v >= 978) {
        uint8_t b = 0;
        stream.read1(b);
        setFlag(flag3D, (b & 0x01) != 0);
        setFlag(flagMaterials, (b & 0x02) != 0);
    }
    uint8_t colorIndex = 0;
    if (v < 332)
        stream.read1(colorIndex);
    if (v < 900) {
        uint8_t weight = 0;
        stream.read1(weight);
        mLineWeight = weight;
    } else {
        stream.readValue(mLineWeight);
    }
    if ((v < 1031 && mLineWeight == 0) || mLineWeight == 0xFFFF)
        mLineWeight = 1;
    if (v < 900) {
        uint8_t style = 0;
        stream.read1(style);
        mLineStyle = style;
    } else {
        stream.readValue(mLineStyle);
    }
    if (v < 1031 && mLineStyle == 255)
        mLineStyle = 0xFFFF;
    if (v < 900)
        stream.skip(3);
    if (v < 306) {
        stream.skip(2);
    } else {
        std::string name;
        stream.readString(name);
        mName = name;
        applyLegacyName(name, v);
    }
    if (v < 300)
        stream.skip(4);
    mColor.readRGB(stream);
    if (v < 332)
        mColor = rgbColor(getStandardPaletteColor(colorIndex, false));
}

void layerSpec::applyLegacyName(const std::string& text, int32_t version)
{
    if (version == 0 || version >= 975)
        return;
    mName = text;
    if (mId < layerIds::firstUserLayer && prefSet(kPrefResetLayerNames))
        mName.clear();
    if (mName.empty()) {
        setDefaultName();
        mNameFlags |= nameIsDefault;
    } else {
        mName.erase(0, mName.find_first_not_of(' ') == std::string::npos ? mName.size()
                                                                         : mName.find_first_not_of(' '));
    }
    if (mId < 0)
        return;
    if (prefSet(kPrefPrependLayerNumbers)) {
        std::string digits = std::to_string(mId / 100) + std::to_string((mId % 100) / 10) + std::to_string(mId % 10);
        if ((mNameFlags & nameIsDefault) != 0 && mId >= layerIds::firstUserLayer)
            mName = digits;
        else
            mName = digits + " " + mName;
    }
}

// ---- layerSet ---------------------------------------------------------------------------

layerSet::layerSet(EmptyTag) {}

layerSet::layerSet()
{
    buildDefault();
}

layerSet::layerSet(const layerSet& other)
{
    assign(other);
}

layerSet::~layerSet()
{
    for (auto& entry : mLayers)
        if (entry.second && entry.second->mSet == this)
            entry.second->mSet = nullptr;
}

layerSet& layerSet::assign(const layerSet& other)
{
    if (this == &other)
        return *this;
    // Keep the source's layer entries alive while this set's map is replaced (the
    // source may share layer entries with this set).
    const SpecMap source = other.mLayers;
    mName = other.mName;
    mOriginalName = other.mOriginalName;
    mLegacyBuiltinCount = other.mLegacyBuiltinCount;
    mDisplayMode = other.mDisplayMode;
    mLayers.clear();
    for (const auto& entry : source)
        layerSpec::createCopy(*this, entry.first, *entry.second);
    return *this;
}

void layerSet::buildDefault()
{
    mName = stringOrEmpty(layerStrings::defaultSetName);
    mOriginalName = mName;
    mLayers.clear();
    mLegacyBuiltinCount = 0;
    mDisplayMode = 0;
    for (int32_t id = layerIds::firstBuiltin; id <= layerIds::lastBuiltin; ++id)
        layerSpec::create(*this, id);
    applyBuiltinDefaults();
}

void layerSet::applyBuiltinDefaults()
{
    for (const BuiltinLayerInfo& info : builtinLayerTable()) {
        layerSpec* spec = find(info.id);
        if (!spec)
            continue;
        spec->mColor = info.color;
        spec->mLineStyle = info.lineStyle;
        spec->mLineWeight = 1;
        spec->mFlags = info.flags;
    }
    upgradeAfterRead(0);
}

layerSpec* layerSet::find(int32_t id) const
{
    const auto it = mLayers.find(id);
    return it == mLayers.end() ? nullptr : it->second.get();
}

layerSpec* layerSet::getLayerSpec(int32_t id)
{
    if (layerSpec* spec = find(id))
        return spec;
    return getDefaultLayerSet().find(layerIds::defaultCadLayer);
}

const layerSpec* layerSet::findLayerSpec(int32_t id) const
{
    if (const layerSpec* spec = find(id))
        return spec;
    return getDefaultLayerSet().find(layerIds::defaultCadLayer);
}

layerSpec& layerSet::addLayerCopy(int32_t id, const layerSpec& source)
{
    // The source may be the entry being replaced: keep it alive.
    const std::shared_ptr<layerSpec> keep = mLayers.count(id) ? mLayers[id] : nullptr;
    return *layerSpec::createCopy(*this, id, source);
}

layerSpec& layerSet::addNamedLayer(int32_t id, const std::string& name, uint16_t weight)
{
    layerSpec& spec = *layerSpec::create(*this, id);
    if (!name.empty())
        spec.mName = name;
    spec.mLineWeight = weight;
    spec.setFlag(layerSpec::flagDisplay | layerSpec::flag3D | layerSpec::flagMaterials, false);
    if (isReferenceSet()) {
        spec.mColor = rgbColor(255, 0, 0);
        spec.setFlag(layerSpec::flagLock, true);
        spec.mLineWeight = 1;
        spec.mLineStyle = 0;
    }
    return spec;
}

bool layerSet::isReferenceSet() const
{
    const std::string word = toUpperLayerName(stringOrEmpty(layerStrings::referenceWord));
    if (word.empty())
        return false;
    return toUpperLayerName(mName).find(word) != std::string::npos;
}

void layerSet::addMissingLayers(const layerSet& other)
{
    const SpecMap source = other.mLayers;
    for (const auto& entry : source)
        if (!hasLayer(entry.first))
            addLayerCopy(entry.first, *entry.second);
}

bool layerSet::matchLayers(const layerSet& other, layerGroup& group)
{
    const SpecMap source = other.mLayers;
    bool allEqual = true;
    std::vector<int32_t> missing;
    for (const auto& entry : source) {
        const layerSpec* mine = find(entry.first);
        if (!mine)
            missing.push_back(entry.first);
        else if (!mine->equals(*entry.second))
            allEqual = false;
    }
    for (int32_t id : missing)
        group.addLayerCopyToAllSets(id, *source.at(id));
    return allEqual;
}

void layerSet::removeLayers(const std::set<int32_t>& ids)
{
    for (int32_t id : ids) {
        auto it = mLayers.find(id);
        if (it == mLayers.end())
            continue;
        if (it->second->mSet == this)
            it->second->mSet = nullptr;
        mLayers.erase(it);
    }
}

void layerSet::makeNamesUnique()
{
    std::set<std::string> seen;
    for (auto& entry : mLayers) {
        layerSpec& spec = *entry.second;
        std::string upper = toUpperLayerName(spec.mName);
        if (seen.count(upper) != 0) {
            spec.mName = makeUniqueLayerName(spec.mName, seen);
            upper = toUpperLayerName(spec.mName);
        }
        seen.insert(upper);
    }
}

void layerSet::setBuiltinDisplayMask(uint32_t mask)
{
    for (auto& entry : mLayers) {
        if (entry.first >= 0)
            continue;
        const int64_t bit = (-static_cast<int64_t>(entry.first) - 1) % 32;
        entry.second->setDisplayed(((mask >> bit) & 1u) != 0);
    }
}

void layerSet::clampLineStyles(uint32_t count)
{
    for (auto& entry : mLayers)
        if (entry.second->mLineStyle >= count)
            entry.second->mLineStyle = 0;
}

void layerSet::showBy3D()
{
    for (auto& entry : mLayers)
        entry.second->setDisplayed(entry.second->is3D());
}

void layerSet::write(baseIOStream& stream) const
{
    stream.writeString(mName);
    stream.write4(static_cast<int32_t>(mLayers.size()));
    for (const auto& entry : mLayers) {
        writeLayerId(entry.first, stream);
        entry.second->write(stream);
    }
}

void layerSet::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v >= 306)
        stream.readString(mName);
    else
        mName = readFixedName(stream);
    mOriginalName = mName;

    auto specFor = [this](int32_t id) -> layerSpec& {
        if (layerSpec* spec = find(id))
            return *spec;
        return *layerSpec::create(*this, id);
    };

    if (v >= 971) {
        // Each entry holds at least an id byte and a few bytes of record.
        const size_t count = stream.readCount(8);
        for (size_t i = 0; i < count; ++i) {
            const int32_t id = readLayerId(stream);
            specFor(id).read(stream);
        }
    } else {
        int32_t builtinCount = 0;
        int32_t userCount = 0;
        if (v >= 961) {
            stream.read4(builtinCount);
            stream.read4(userCount);
        } else {
            int16_t shortValue = 0;
            stream.read2(shortValue);
            builtinCount = shortValue;
            stream.read2(shortValue);
            userCount = shortValue;
        }
        if (builtinCount > layerIds::builtinNegativeCount || builtinCount < 0 || userCount < 0)
            throw baseIOStream::badData;
        mLegacyBuiltinCount = builtinCount;
        // Records follow for the user layers in newer files: bound the count
        // by the data before anything is made from it.
        if (v >= 306)
            stream.checkCount(userCount, 8);
        else
            userCount = std::min<int32_t>(userCount, 200);
        const int32_t endId = v < 969 ? 200 : std::max(userCount, userLayerCount());
        for (int32_t id = userLayerCount(); id < endId; ++id)
            if (!hasLayer(id))
                layerSpec::create(*this, id);
        applyBuiltinDefaults();
        if (v >= 306) {
            for (int32_t id = -1; id >= -mLegacyBuiltinCount; --id)
                specFor(id).read(stream);
            for (int32_t id = 0; id < userCount; ++id)
                specFor(id).read(stream);
        }
    }
    upgradeAfterRead(v);
}

// ---- process-wide default set -----------------------------------------------------------

layerSet& getDefaultLayerSet()
{
    static layerSet set;
    return set;
}

// ---- layerSetDefaults ------------------------------------------------------------------

namespace
{
// Kind of each index of the record.
constexpr int32_t kKindOfIndex[layerSetDefaults::kCount] = {1, 3, 2, 7, 5, 4, 6, 8, 9, 10};
// Order of the indices on a stream.
constexpr int kStreamOrder[layerSetDefaults::kCount] = {0, 5, 4, 6, 2, 1, 3, 8, 7, 9};
} // namespace

std::string standardLayerSetName(int32_t kind)
{
    static const int kStringOfKind[12] = {8521, 8518, 8529, 8523, 8520, 8522, 8519, 8527, 8526, 8528, 8524, 8525};
    if (kind < 1 || kind > 12)
        return std::string();
    return stringOrEmpty(kStringOfKind[kind - 1]);
}

layerSetDefaults::layerSetDefaults(bool empty)
{
    if (empty)
        return;
    for (int i = 0; i < kCount; ++i)
        if (kKindOfIndex[i] != 3)
            mNames[i] = standardLayerSetName(kKindOfIndex[i]);
}

int layerSetDefaults::indexOfKind(int32_t kind)
{
    for (int i = 0; i < kCount; ++i)
        if (kKindOfIndex[i] == kind)
            return i;
    return -1;
}

std::string layerSetDefaults::nameForKind(int32_t kind) const
{
    if (kind >= 1 && kind <= 10)
        return mNames[indexOfKind(kind)];
    if (kind == 11 || kind == 12)
        return standardLayerSetName(kind);
    return std::string();
}

void layerSetDefaults::write(baseIOStream& stream) const
{
    for (int index : kStreamOrder)
        stream.writeString(mNames[index]);
}

void layerSetDefaults::read(baseIOStream& stream)
{
    for (int index : kStreamOrder)
        stream.readString(mNames[index]);
}
