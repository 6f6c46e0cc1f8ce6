// Layer groups and named layer sets.
//
// A document keeps its layer sets by name in one MainLayerGroup (held by its
// plan-wide defaults). Every floor plan, CAD plan, sub-document and view has
// a layerGroup that names the set it uses and finds that set, by name, in
// the named sets of its parent group; switching a view to another set is a
// change of that name. One process-wide MainLayerGroup serves owners that
// belong to no document.
//
// The named sets are kept in a map ordered by name, so every walk over them
// (writing, syncing, "the first entry") is deterministic.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "layers/LayerObject.h"
#include "layers/LayerSet.h"
#include "objectmodel/lobject.h"

class Document;
class baseIOStream;

// The old record sequence in which plan files up to version 484 kept their
// layer group (records 77, 231 and 232). The plan-file reader supplies it.
class LegacyLayerRecordSource
{
public:
    virtual ~LegacyLayerRecordSource() = default;
    // The kind of the next record, -1 when there is none. The record stays
    // where it is.
    virtual int32_t peekKind() = 0;
    // Consumes the next record and answers a stream over its body.
    virtual baseIOStream& openRecord() = 0;
};

class layerGroup : public lobject, public LayerOwner
{
public:
    using SetMap = std::map<std::string, std::shared_ptr<layerSet>>;

    static constexpr int16_t typeId = 256;
    static constexpr int32_t recordLayerSet = 77;
    static constexpr int32_t recordLayerBlock = 231;
    static constexpr int32_t recordActiveLayer = 232;
    // Debug-trace number of a set name repaired before writing.
    static constexpr uint32_t traceNameRepaired = 314010046;
    // Message code of a damaged record.
    static constexpr int32_t codeDamagedRecord = 272030113;

    explicit layerGroup(LayerOwner* owner = nullptr);
    layerGroup(LayerOwner* owner, const layerGroup& source);
    ~layerGroup() override;

    // ---- virtual operations of the group ----
    virtual layerSet* getOwnSet();
    virtual void clear();
    virtual SetMap& getSetMap();
    virtual const SetMap& getSetMap() const;

    // ---- LayerOwner ----
    const layerGroup* getParentLayerGroup() const override;
    layerGroup* getParentLayerGroup() override;
    const layerGroup* getLayerGroup() const override { return this; }
    layerGroup* getLayerGroup() override { return this; }
    const layerSet* getLayerSet() const override { return currentSet(); }
    layerSet* getLayerSet() override { return currentSet(); }

    // ---- set lookup ----
    // The cached set, else the named set of mSetName (kept in the cache),
    // else a process-wide copy of the default set.
    layerSet* currentSet();
    const layerSet* currentSet() const;
    std::shared_ptr<layerSet> lookupSet(const std::string& name) const;
    bool hasSet(const std::string& name) const;
    // Uses the named set; nothing when there is no set of that name.
    void setName(const std::string& name) override;
    const std::string& getSetName() const { return mSetName; }
    void assignFrom(const layerGroup& other);
    void dropCachedSet() { mCachedSet.reset(); }

    // The named sets: the set map of the parent group.
    SetMap& namedSets();
    const SetMap& namedSets() const;

    // ---- named-set management ----
    void addNamedSet(const std::shared_ptr<layerSet>& set);
    void renameSet(const std::string& oldName, const std::string& newName);
    void createStandardSet(int32_t kind, const std::string& name, bool derive);
    // The document's set for a kind of view (the name that the plan-wide
    // defaults give the kind), created when missing.
    void setLayerSet(int32_t kind, Document* document);
    void setLayerSet(int32_t kind, const layerSetDefaults& defaults);
    std::string makeUniqueSetName(const std::string& name) const;
    void mergeNamedSets(layerGroup& edited);
    void adoptOwnSet(bool keepSeparate);
    void ensureValidSetName();
    bool repairSetName();

    // ---- all named sets at once ----
    void addLayerCopyToAllSets(int32_t id, const layerSpec& spec);
    void removeLayersFromAllSets(const std::set<int32_t>& ids);
    void setSelectedInAllSets(int32_t id, bool on);
    void clearSelectedInAllSets();
    void clampLineStylesInAllSets(uint32_t count);
    void markUsedLayers();
    void purgeUnusedLayers();
    void purgeOnRead(int32_t version, bool layout);

    // ---- persistence ----
    int16_t which() const override { return typeId; }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // Records 77, 231 and 232 of old plan files. addDefaultLayers is the
    // document's flag (null without a document).
    void readLegacyRecords(LegacyLayerRecordSource& records, bool* addDefaultLayers);

    LayerOwner* getOwner() const { return mOwner; }
    void setOwner(LayerOwner* owner) { mOwner = owner; }
    bool hasOwnSets() const { return mHasOwnSets; }

protected:
    void readSetsAndName(baseIOStream& stream);
    void writeName(baseIOStream& stream) const;

    LayerOwner* mOwner = nullptr;
    std::string mSetName;
    mutable std::shared_ptr<layerSet> mCachedSet;
    bool mHasOwnSets = false;
    SetMap mOwnSets;
};

class MainLayerGroup : public layerGroup
{
public:
    MainLayerGroup(LayerOwner* owner, bool withDefault);
    // A copy of every named set of the source, under the same names.
    MainLayerGroup(LayerOwner* owner, const MainLayerGroup& source);
    ~MainLayerGroup() override;

    layerSet* getOwnSet() override;
    void clear() override;
    SetMap& getSetMap() override { return mNamedSets; }
    const SetMap& getSetMap() const override { return mNamedSets; }

    const layerGroup* getParentLayerGroup() const override { return this; }
    layerGroup* getParentLayerGroup() override { return this; }

    baseIOStream& write(baseIOStream& stream) const override;

    // Afterwards every named set holds the same ids.
    void syncLayerIds();

private:
    SetMap mNamedSets;
};

// The process-wide main group, built on first use with the default set.
MainLayerGroup& getMainLayerGroup();
