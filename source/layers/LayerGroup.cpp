#include "layers/LayerGroup.h"

#include <cstring>
#include <vector>

#include "app/PrefMgr.h"
#include "app/StringTable.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "objectmodel/baseIOStream.h"

namespace
{
constexpr int kPrefLegacyPurgeUnusedLayers = 158;

// The fallback copies of the default set for groups whose name names no
// set: one handed out for reading, one for writing, so that a caller that
// changes its fallback does not change what other groups read.
const std::shared_ptr<layerSet>& readOnlyDefaultCopy()
{
    static const std::shared_ptr<layerSet> copy = std::make_shared<layerSet>(getDefaultLayerSet());
    return copy;
}

const std::shared_ptr<layerSet>& writableDefaultCopy()
{
    static const std::shared_ptr<layerSet> copy = std::make_shared<layerSet>(getDefaultLayerSet());
    return copy;
}

void assertion(const char* file, int32_t line, const char* condition)
{
    if (MessagingSystem::instance().reportAssertion(file, line, -1, condition))
        breakIntoDebugger();
}

std::string defaultSetName()
{
    const std::string* text = StringTable::program().find(layerStrings::defaultSetName);
    return text ? *text : std::string();
}

constexpr uint8_t kUsedBits = layerSpec::flagUsedByObjects | layerSpec::flagUsedByOwner;
} // namespace

// ---- construction ------------------------------------------------------------------------

layerGroup::layerGroup(LayerOwner* owner) : mOwner(owner) {}

layerGroup::layerGroup(LayerOwner* owner, const layerGroup& source) : mOwner(owner), mSetName(source.mSetName) {}

layerGroup::~layerGroup() = default;

MainLayerGroup::MainLayerGroup(LayerOwner* owner, bool withDefault) : layerGroup(owner)
{
    if (withDefault)
        addNamedSet(std::make_shared<layerSet>());
}

MainLayerGroup::MainLayerGroup(LayerOwner* owner, const MainLayerGroup& source) : layerGroup(owner, source)
{
    for (const auto& entry : source.mNamedSets)
        if (entry.second)
            mNamedSets[entry.first] = std::make_shared<layerSet>(*entry.second);
}

MainLayerGroup::~MainLayerGroup() = default;

MainLayerGroup& getMainLayerGroup()
{
    static MainLayerGroup group(nullptr, true);
    return group;
}

// ---- parents and maps --------------------------------------------------------------------

const layerGroup* layerGroup::getParentLayerGroup() const
{
    if (mOwner) {
        if (const layerGroup* parent = static_cast<const LayerOwner*>(mOwner)->getParentLayerGroup())
            return parent;
    }
    return &getMainLayerGroup();
}

layerGroup* layerGroup::getParentLayerGroup()
{
    if (mOwner) {
        if (layerGroup* parent = mOwner->getParentLayerGroup())
            return parent;
    }
    return &getMainLayerGroup();
}

layerGroup::SetMap& layerGroup::getSetMap()
{
    return mOwnSets;
}

const layerGroup::SetMap& layerGroup::getSetMap() const
{
    return mOwnSets;
}

layerGroup::SetMap& layerGroup::namedSets()
{
    return getParentLayerGroup()->getSetMap();
}

const layerGroup::SetMap& layerGroup::namedSets() const
{
    return getParentLayerGroup()->getSetMap();
}

// ---- lookup ------------------------------------------------------------------------------

std::shared_ptr<layerSet> layerGroup::lookupSet(const std::string& name) const
{
    const SetMap& sets = namedSets();
    const auto it = sets.find(name);
    if (it != sets.end() && it->second)
        return it->second;
    return nullptr;
}

layerSet* layerGroup::currentSet()
{
    if (!mCachedSet)
        mCachedSet = lookupSet(mSetName);
    return mCachedSet ? mCachedSet.get() : writableDefaultCopy().get();
}

const layerSet* layerGroup::currentSet() const
{
    if (!mCachedSet)
        mCachedSet = lookupSet(mSetName);
    return mCachedSet ? mCachedSet.get() : readOnlyDefaultCopy().get();
}

bool layerGroup::hasSet(const std::string& name) const
{
    if (name.empty())
        return false;
    return namedSets().count(name) != 0;
}

void layerGroup::setName(const std::string& name)
{
    if (!hasSet(name))
        return;
    mSetName = name;
    dropCachedSet();
}

void layerGroup::assignFrom(const layerGroup& other)
{
    mHasOwnSets = false;
    mSetName = other.mSetName;
    dropCachedSet();
}

layerSet* layerGroup::getOwnSet()
{
    if (mOwnSets.empty()) {
        auto set = std::make_shared<layerSet>();
        for (int32_t id = layerIds::firstUserLayer; id <= 199; ++id) {
            layerSpec& spec = *layerSpec::create(*set, id);
            spec.mNameFlags |= layerSpec::nameIsDefault;
        }
        mOwnSets[set->mName] = set;
        mSetName = set->mName;
        dropCachedSet();
    }
    const auto it = mOwnSets.find(mSetName);
    if (it != mOwnSets.end() && it->second)
        return it->second.get();
    return getMainLayerGroup().getLayerSet();
}

layerSet* MainLayerGroup::getOwnSet()
{
    return getLayerSet();
}

void layerGroup::clear()
{
    mSetName.clear();
    dropCachedSet();
    mOwnSets.clear();
}

void MainLayerGroup::clear()
{
    layerGroup::clear();
    mNamedSets.clear();
}

// ---- named-set management ----------------------------------------------------------------

void layerGroup::addNamedSet(const std::shared_ptr<layerSet>& set)
{
    if (!set) {
        assertion(__FILE__, __LINE__, "_set.get() != NULL");
        return;
    }
    namedSets()[set->mName] = set;
    if (mSetName.empty())
        setName(set->mName);
}

void layerGroup::renameSet(const std::string& oldName, const std::string& newName)
{
    SetMap& sets = namedSets();
    const auto it = sets.find(oldName);
    if (it == sets.end() || !it->second) {
        assertion(__FILE__, __LINE__, "_set.get() != NULL");
        return;
    }
    const std::shared_ptr<layerSet> set = it->second;
    if (mSetName == oldName) {
        mSetName.clear();
        dropCachedSet();
    }
    sets.erase(it);
    set->mName = newName;
    addNamedSet(set);
}

void layerGroup::createStandardSet(int32_t kind, const std::string& name, bool derive)
{
    if (name.empty() || hasSet(name))
        return;
    auto set = std::make_shared<layerSet>(*currentSet());
    set->mName = name;
    addNamedSet(set);
    set->shapeForKind(kind, derive);
}

void layerGroup::setLayerSet(int32_t kind, const layerSetDefaults& defaults)
{
    const std::string name = defaults.nameForKind(kind);
    createStandardSet(kind, name, false);
    if (hasSet(name))
        setName(name);
}

void layerGroup::setLayerSet(int32_t kind, Document* document)
{
    // The name comes from the document's plan-wide defaults.
    const std::string name = document != nullptr ? document->viewLayerSetName(kind) : std::string();
    createStandardSet(kind, name, false);
    if (hasSet(name))
        setName(name);
}

std::string layerGroup::makeUniqueSetName(const std::string& name) const
{
    std::set<std::string> used;
    for (const auto& entry : namedSets())
        used.insert(toUpperLayerName(entry.first));
    return makeUniqueLayerName(name, used);
}

void layerGroup::mergeNamedSets(layerGroup& edited)
{
    SetMap& sets = namedSets();
    const SetMap& editedSets = edited.getSetMap();
    for (auto it = sets.begin(); it != sets.end();) {
        if (it->first.empty() || editedSets.count(it->first) == 0)
            it = sets.erase(it);
        else
            ++it;
    }
    for (const auto& entry : editedSets) {
        if (!entry.second)
            continue;
        const auto existing = sets.find(entry.first);
        if (existing == sets.end() || !existing->second)
            addNamedSet(entry.second);
        else if (existing->second != entry.second)
            existing->second->assign(*entry.second);
    }
    if (hasSet(edited.mSetName))
        setName(edited.mSetName);
}

void layerGroup::adoptOwnSet(bool keepSeparate)
{
    std::shared_ptr<layerSet> own;
    const auto it = mOwnSets.find(mSetName);
    if (it != mOwnSets.end())
        own = it->second;
    mOwnSets.clear();
    if (!own)
        return;

    std::shared_ptr<layerSet> match;
    for (const auto& entry : namedSets())
        if (entry.second && entry.second->mOriginalName == own->mName) {
            match = entry.second;
            break;
        }
    if (match) {
        const bool same = match->matchLayers(*own, *this);
        if (same && !keepSeparate) {
            setName(match->mName);
            return;
        }
        if (!same && !keepSeparate && mOwner && !mOwner->getOwnerName().empty())
            own->mName = own->mName + " - " + mOwner->getOwnerName();
    }
    if (hasSet(own->mName))
        own->mName = makeUniqueSetName(own->mName);
    mSetName = own->mName;
    dropCachedSet();
    addNamedSet(own);
}

void layerGroup::ensureValidSetName()
{
    const SetMap& sets = getSetMap();
    if (sets.empty())
        return;
    if (sets.count(mSetName) == 0)
        mSetName = sets.begin()->first;
    dropCachedSet();
}

bool layerGroup::repairSetName()
{
    if (!mOwner || !mOwner->keepsNamedSets() || hasSet(mSetName))
        return false;
    mSetName = defaultSetName();
    const SetMap& sets = namedSets();
    if (sets.count(mSetName) == 0 && !sets.empty())
        mSetName = sets.begin()->first;
    dropCachedSet();
    return true;
}

// ---- all named sets at once ---------------------------------------------------------------

void layerGroup::addLayerCopyToAllSets(int32_t id, const layerSpec& spec)
{
    // The layer entry may belong to one of the sets and be replaced there
    // before the other sets have copied it.
    const layerSpec source = spec;
    for (auto& entry : namedSets()) {
        if (!entry.second)
            continue;
        entry.second->addLayerCopy(id, source);
        entry.second->makeNamesUnique();
    }
}

void layerGroup::removeLayersFromAllSets(const std::set<int32_t>& ids)
{
    for (auto& entry : namedSets())
        if (entry.second)
            entry.second->removeLayers(ids);
}

void layerGroup::setSelectedInAllSets(int32_t id, bool on)
{
    for (auto& entry : namedSets())
        if (entry.second)
            if (layerSpec* spec = entry.second->find(id))
                spec->setFlag(layerSpec::flagSelected, on);
}

void layerGroup::clearSelectedInAllSets()
{
    for (auto& entry : namedSets())
        if (entry.second)
            for (auto& layer : entry.second->mLayers)
                layer.second->setFlag(layerSpec::flagSelected, false);
}

void layerGroup::clampLineStylesInAllSets(uint32_t count)
{
    for (auto& entry : namedSets())
        if (entry.second)
            entry.second->clampLineStyles(count);
}

void MainLayerGroup::syncLayerIds()
{
    layerSet* current = currentSet();
    for (auto& entry : mNamedSets)
        if (entry.second && entry.second.get() != current)
            current->addMissingLayers(*entry.second);
    for (auto& entry : mNamedSets)
        if (entry.second && entry.second.get() != current)
            entry.second->addMissingLayers(*current);
}

void layerGroup::markUsedLayers()
{
    layerGroup* parent = getParentLayerGroup();
    if (!parent->mOwner)
        return;
    for (auto& entry : namedSets())
        if (entry.second)
            for (auto& layer : entry.second->mLayers)
                layer.second->setFlag(kUsedBits, false);
    std::set<int32_t> objectLayers;
    std::set<int32_t> ownLayers;
    parent->mOwner->collectUsedLayers(objectLayers, ownLayers);
    for (auto& entry : namedSets()) {
        if (!entry.second)
            continue;
        for (int32_t id : objectLayers)
            if (layerSpec* spec = entry.second->find(id))
                spec->setFlag(layerSpec::flagUsedByObjects, true);
        for (int32_t id : ownLayers)
            if (layerSpec* spec = entry.second->find(id))
                spec->setFlag(layerSpec::flagUsedByOwner, true);
    }
}

void layerGroup::purgeUnusedLayers()
{
    if (!mOwner)
        return;
    SetMap& sets = namedSets();
    for (auto& entry : sets)
        if (entry.second)
            for (auto& layer : entry.second->mLayers)
                layer.second->setFlag(kUsedBits, false);
    std::set<int32_t> used;
    mOwner->collectUsedLayers(used, used);

    std::set<int32_t> candidates;
    for (const auto& entry : sets)
        if (entry.second)
            for (const auto& layer : entry.second->mLayers)
                if (layer.first > layerIds::lastBuiltin && used.count(layer.first) == 0)
                    candidates.insert(layer.first);
    std::set<int32_t> purge;
    for (int32_t id : candidates) {
        bool allDefault = true;
        for (const auto& entry : sets) {
            if (!entry.second)
                continue;
            const layerSpec* spec = entry.second->find(id);
            if (spec && (spec->mNameFlags & layerSpec::nameIsDefault) == 0) {
                allDefault = false;
                break;
            }
        }
        if (allDefault)
            purge.insert(id);
    }
    removeLayersFromAllSets(purge);
}

void layerGroup::purgeOnRead(int32_t version, bool layout)
{
    if (layout) {
        if (version <= 1030)
            purgeUnusedLayers();
    } else if (version <= 974 && PrefMgr::getIntPref(kPrefLegacyPurgeUnusedLayers) != 0) {
        purgeUnusedLayers();
    }
}

// ---- persistence ------------------------------------------------------------------------

void layerGroup::writeName(baseIOStream& stream) const
{
    // The name must name a set before it is stored.
    if (const_cast<layerGroup*>(this)->repairSetName())
        debugTrace(__FILE__, __LINE__, traceNameRepaired);
    stream.writeString(mSetName);
}

baseIOStream& layerGroup::write(baseIOStream& stream) const
{
    lobject::write(stream);
    stream.write4(0);
    writeName(stream);
    return stream;
}

baseIOStream& MainLayerGroup::write(baseIOStream& stream) const
{
    lobject::write(stream);
    stream.write4(static_cast<int32_t>(mNamedSets.size()));
    for (const auto& entry : mNamedSets) {
        if (entry.second) {
            entry.second->write(stream);
        } else {
            // A hole in the map is stored as the default set of that name.
            layerSet set;
            set.mName = entry.first;
            set.write(stream);
        }
    }
    writeName(stream);
    return stream;
}

void layerGroup::readSetsAndName(baseIOStream& stream)
{
    lobject::read(stream);
    // A set record holds at least its name length, the name's zero byte
    // and its layer count.
    const size_t count = stream.readCount(9);
    SetMap& sets = getSetMap();
    for (size_t i = 0; i < count; ++i) {
        auto set = std::make_shared<layerSet>();
        set->read(stream);
        sets[set->mName] = set;
        mHasOwnSets = true;
    }
    try {
        stream.readString(mSetName);
    } catch (baseIOStream::exception failure) {
        if (failure != baseIOStream::endOfData)
            throw;
        mSetName.clear();
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeDamagedRecord);
    }
    dropCachedSet();
}

baseIOStream& layerGroup::read(baseIOStream& stream)
{
    clear();
    // Files up to version 484 keep their layer groups in records of their
    // own (readLegacyRecords).
    if (stream.getVersion() <= 484)
        return stream;
    readSetsAndName(stream);
    ensureValidSetName();
    return stream;
}

void layerGroup::readLegacyRecords(LegacyLayerRecordSource& records, bool* addDefaultLayers)
{
    std::shared_ptr<layerSet> last;
    for (;;) {
        const int32_t kind = records.peekKind();
        if (kind == recordLayerSet) {
            baseIOStream& stream = records.openRecord();
            auto set = std::make_shared<layerSet>();
            try {
                set->read(stream);
                getSetMap()[set->mName] = set;
                mHasOwnSets = true;
                last = set;
            } catch (baseIOStream::exception failure) {
                if (failure == baseIOStream::abortRead)
                    throw;
                MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeDamagedRecord);
            }
        } else if (kind == recordLayerBlock) {
            baseIOStream& stream = records.openRecord();
            if (last)
                last->readLegacyBlock(stream, addDefaultLayers);
        } else if (kind == recordActiveLayer) {
            baseIOStream& stream = records.openRecord();
            if (stream.getVersion() >= 300) {
                stream.readString(mSetName);
            } else {
                char buffer[33] = {};
                stream.readBytes(buffer, 32);
                mSetName.assign(buffer, strnlen(buffer, 32));
            }
            dropCachedSet();
        } else {
            break;
        }
    }
    ensureValidSetName();
}
