// Layer membership, layer owners, layer ids on streams, layer groups and
// named sets, and the upgrades of sets read from older files.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/PrefMgr.h"
#include "layers/LayerGroup.h"
#include "layers/LayerObject.h"
#include "layers/LayerSet.h"
#include "objectmodel/baseIOStream.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
// A document-like owner with its own named sets.
class TestDocument : public LayerOwner
{
public:
    TestDocument() : main(this, true) {}
    const layerGroup* getParentLayerGroup() const override { return &main; }
    layerGroup* getParentLayerGroup() override { return &main; }
    const layerGroup* getLayerGroup() const override { return &main; }
    layerGroup* getLayerGroup() override { return &main; }
    void collectUsedLayers(std::set<int32_t>& objects, std::set<int32_t>& own) const override
    {
        objects.insert(objectLayers.begin(), objectLayers.end());
        own.insert(ownLayers.begin(), ownLayers.end());
    }
    std::string getOwnerName() const override { return ownerName; }

    MainLayerGroup main;
    std::set<int32_t> objectLayers;
    std::set<int32_t> ownLayers;
    std::string ownerName;
};

// A floor of the document: its own group looks sets up in the document's.
class TestFloor : public LayerOwner
{
public:
    explicit TestFloor(TestDocument& document) : doc(document), group(this) {}
    const layerGroup* getParentLayerGroup() const override { return &doc.main; }
    layerGroup* getParentLayerGroup() override { return &doc.main; }
    const layerGroup* getLayerGroup() const override { return &group; }
    layerGroup* getLayerGroup() override { return &group; }
    std::string getOwnerName() const override { return "Floor 2"; }

    TestDocument& doc;
    layerGroup group;
};

class StoredLayerObject : public LayerObject
{
public:
    explicit StoredLayerObject(int32_t defaultLayer) : mDefault(defaultLayer) {}
    int32_t getDefaultLayer() const override { return mDefault; }
    int32_t getStoredLayer() const override { return stored; }
    void setStoredLayer(int32_t id) override { stored = id; }
    void addUsedLayer(std::set<int32_t>& layers) const override
    {
        LayerObject::addUsedLayer(layers);
        layers.insert(-4);
    }
    int32_t stored = LayerObject::unsetLayer;

private:
    int32_t mDefault;
};

std::shared_ptr<layerSet> namedSet(const std::string& name)
{
    auto set = std::make_shared<layerSet>();
    set->mName = name;
    return set;
}

std::set<int32_t> userIds(const layerSet& set)
{
    std::set<int32_t> ids;
    for (const auto& entry : set.layers())
        if (entry.first > 32)
            ids.insert(entry.first);
    return ids;
}

const uint32_t kNoOptions[3] = {0, 0, 0};
} // namespace

// ---- membership and owners ------------------------------------------------------------------

TEST(LayerObject, DefaultLayerIsStoredAsUnset)
{
    StoredLayerObject object(-23);
    EXPECT_EQ(object.getLayer(), -23);
    object.setLayer(-4);
    EXPECT_EQ(object.stored, -4);
    EXPECT_EQ(object.getLayer(), -4);
    object.setLayer(-23);
    EXPECT_EQ(object.stored, LayerObject::unsetLayer);
    EXPECT_EQ(object.getLayer(), -23);

    StoredLayerObject cad(0);
    cad.setLayer(0);
    EXPECT_EQ(cad.stored, LayerObject::unsetLayer);
    EXPECT_EQ(cad.asLayerObject(), &cad);
}

TEST(LayerObject, BaseClassKeepsNoLayer)
{
    qvtest::DiagnosticsCapture capture;
    LayerObject plain;
    plain.setLayer(12);
    EXPECT_EQ(plain.getLayer(), 0);
    EXPECT_EQ(capture.traces("LayerObject"), 1u);
}

TEST(LayerOwner, DisplayLockAndEdit)
{
    TestDocument doc;
    layerSet* set = doc.getLayerSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->mName, "Default Set");
    set->find(7)->setDisplayed(false);
    EXPECT_FALSE(doc.setLayerDisplayed(7, true)) << "answers the state before";
    EXPECT_TRUE(doc.isLayerDisplayed(7));
    EXPECT_TRUE(doc.isLayerEditable(7));
    set->find(7)->setFlag(layerSpec::flagLock, true);
    EXPECT_TRUE(doc.isLayerLocked(7));
    EXPECT_FALSE(doc.isLayerEditable(7)) << "displayed but locked";
    set->find(8)->setDisplayed(false);
    EXPECT_FALSE(doc.isLayerEditable(8)) << "hidden and unlocked";

    set->mDisplayMode = 6;
    set->find(9)->setDisplayed(false);
    EXPECT_FALSE(doc.setLayerDisplayed(9, true));
    EXPECT_FALSE(doc.isLayerDisplayed(9)) << "mode 6 hides every layer";
    set->mDisplayMode = 0;

    StoredLayerObject object(-10);
    set->find(-10)->setDisplayed(false);
    set->find(-4)->setDisplayed(false);
    object.showUsedLayers(doc);
    EXPECT_TRUE(doc.isLayerDisplayed(-10));
    EXPECT_TRUE(doc.isLayerDisplayed(-4));
}

TEST(LayerIds, WidthsAndOldIdTables)
{
    struct Case
    {
        int32_t version;
        int bytes;
        int32_t stored;
        bool layout;
        int32_t expected;
    };
    const Case cases[] = {
        {966, 4, 255, false, -55}, {967, 4, 255, false, 255}, {150, 1, 8, false, 102}, {200, 1, 8, false, 8},
        {150, 1, 8, true, 8},      {150, 1, 50, false, 142},  {160, 1, 21, false, 107}, {160, 1, 4, false, 5},
        {214, 1, 5, false, 8},     {215, 1, 5, false, 5},     {899, 1, 255, false, -55}, {964, 2, -3, false, -3},
        {965, 4, -84, false, -84}, {1537, 4, 70000, false, 70000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        memoryBufferIOStream stream(c.version);
        if (c.bytes == 1)
            stream.write1(static_cast<uint8_t>(c.stored));
        else if (c.bytes == 2)
            stream.write2(static_cast<int16_t>(c.stored));
        else
            writeLayerId(c.stored, stream);
        stream.seek(0);
        EXPECT_EQ(readLayerId(stream, c.layout), c.expected);
        EXPECT_EQ(stream.tell(), c.bytes);
    }
    memoryBufferIOStream plain(150);
    plain.write1(8);
    plain.seek(0);
    EXPECT_EQ(readLayerId(plain), 102) << "a stream without a document reads a plan";
}

// ---- groups ------------------------------------------------------------------------------

TEST(LayerGroup, LookupFallsBackAndWriteRepairsTheName)
{
    TestDocument doc;
    TestFloor floor(doc);
    floor.group.setName("Default Set");
    EXPECT_EQ(floor.group.getSetName(), "Default Set");
    floor.group.setName("No Such Set");
    EXPECT_EQ(floor.group.getSetName(), "Default Set") << "an unknown name is not taken";

    // A name read from a file that names no set.
    memoryBufferIOStream stream;
    stream.write4(0);
    stream.writeString("Camera View Set");
    stream.seek(0);
    floor.group.read(stream);
    EXPECT_EQ(floor.group.getSetName(), "Camera View Set");
    const layerSet* used = floor.group.getLayerSet();
    ASSERT_NE(used, nullptr);
    EXPECT_NE(used, doc.main.lookupSet("Default Set").get());
    EXPECT_EQ(used->mName, "Default Set") << "draws with a copy of the default set";
    EXPECT_EQ(used->size(), 117u);

    qvtest::DiagnosticsCapture capture;
    memoryBufferIOStream out;
    floor.group.write(out);
    EXPECT_EQ(capture.traces("LayerGroup"), 1u);
    out.seek(0);
    int32_t count = -1;
    std::string name;
    out.read4(count);
    out.readString(name);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(name, "Default Set");
}

TEST(LayerGroup, RenameCreateAndMerge)
{
    TestDocument doc;
    EXPECT_EQ(doc.main.getSetName(), "Default Set");
    doc.main.addNamedSet(namedSet("Extra"));
    TestFloor floor(doc);
    floor.group.setName("Extra");
    floor.group.renameSet("Extra", "Renamed");
    EXPECT_EQ(floor.group.getSetName(), "Renamed") << "the re-added set is taken by the cleared group";
    EXPECT_FALSE(floor.group.hasSet("Extra"));
    EXPECT_EQ(floor.group.getLayerSet()->mName, "Renamed");

    {
        qvtest::DiagnosticsCapture capture;
        floor.group.renameSet("Missing", "X");
        floor.group.addNamedSet(nullptr);
        EXPECT_EQ(capture.assertions("_set.get() != NULL"), 2u);
    }

    doc.main.createStandardSet(12, "All Off Set", false);
    doc.main.setName("All Off Set");
    doc.main.createStandardSet(11, "All On Set", false);
    const auto allOn = doc.main.lookupSet("All On Set");
    ASSERT_TRUE(allOn);
    for (const auto& entry : allOn->layers())
        EXPECT_TRUE(entry.second->rawDisplayed() && entry.second->hasFlag(layerSpec::flagMaterials));
    EXPECT_EQ(allOn->mOriginalName, "Default Set") << "a copy keeps its original name";

    layerSetDefaults defaults;
    floor.group.setLayerSet(6, defaults);
    EXPECT_EQ(floor.group.getSetName(), "Reference Display Set");
    EXPECT_TRUE(floor.group.getLayerSet()->find(16)->rawDisplayed());
    EXPECT_FALSE(floor.group.getLayerSet()->find(-4)->rawDisplayed());
    EXPECT_EQ(doc.main.makeUniqueSetName("all on set"), "all on set2");

    // The layers dialog edits a copy and merges it back.
    MainLayerGroup edited(&doc, doc.main);
    edited.getSetMap().erase("Renamed");
    edited.lookupSet("All On Set")->find(-4)->mLineWeight = 7;
    edited.addNamedSet(namedSet("Brand New"));
    edited.setName("Brand New");
    const auto before = doc.main.lookupSet("All On Set");
    doc.main.mergeNamedSets(edited);
    EXPECT_FALSE(doc.main.hasSet("Renamed"));
    EXPECT_TRUE(doc.main.hasSet("Brand New"));
    EXPECT_EQ(doc.main.lookupSet("All On Set"), before) << "an existing set is updated in place";
    EXPECT_EQ(before->find(-4)->mLineWeight, 7);
    EXPECT_EQ(doc.main.getSetName(), "Brand New");
}

TEST(LayerGroup, SyncAndAllSetOperations)
{
    TestDocument doc;
    auto other = namedSet("Other");
    doc.main.addNamedSet(other);
    doc.main.currentSet()->addNamedLayer(33, "A", 2);
    other->addNamedLayer(34, "B", 3);
    doc.main.syncLayerIds();
    EXPECT_EQ(userIds(*doc.main.currentSet()), (std::set<int32_t>{33, 34}));
    EXPECT_EQ(userIds(*other), (std::set<int32_t>{33, 34}));
    EXPECT_EQ(doc.main.currentSet()->find(34)->getName(), "B");
    EXPECT_EQ(other->find(33)->mLineWeight, 2);

    doc.main.addLayerCopyToAllSets(35, *other->find(34));
    EXPECT_EQ(other->find(35)->getName(), "B2") << "names are made unique afterwards";
    EXPECT_EQ(doc.main.currentSet()->find(35)->getName(), "B2");

    doc.main.setSelectedInAllSets(33, true);
    EXPECT_TRUE(other->find(33)->hasFlag(layerSpec::flagSelected));
    doc.main.clearSelectedInAllSets();
    EXPECT_FALSE(doc.main.currentSet()->find(0)->hasFlag(layerSpec::flagSelected));
    other->find(33)->mLineStyle = 9;
    doc.main.clampLineStylesInAllSets(4);
    EXPECT_EQ(other->find(33)->mLineStyle, 0);
    doc.main.removeLayersFromAllSets({35});
    EXPECT_FALSE(other->hasLayer(35));

    doc.objectLayers = {33, -4};
    doc.ownLayers = {0};
    TestFloor floor(doc);
    floor.group.markUsedLayers();
    EXPECT_TRUE(other->find(33)->hasFlag(layerSpec::flagUsedByObjects));
    EXPECT_FALSE(other->find(34)->hasFlag(layerSpec::flagUsedByObjects));
    EXPECT_TRUE(other->find(0)->hasFlag(layerSpec::flagUsedByOwner));
}

TEST(LayerGroup, PurgeKeepsUsedAndNamedLayers)
{
    TestDocument doc;
    auto other = namedSet("Other");
    doc.main.addNamedSet(other);
    layerSet& current = *doc.main.currentSet();
    for (layerSet* set : {&current, other.get()}) {
        for (int32_t id : {40, 41, 42}) {
            layerSpec& spec = set->addNamedLayer(id, "", 1);
            spec.mNameFlags = layerSpec::nameIsDefault;
        }
    }
    other->find(42)->mNameFlags = 0;   // read with a name of its own in one set
    doc.objectLayers = {41};
    doc.main.purgeUnusedLayers();
    EXPECT_EQ(userIds(current), (std::set<int32_t>{41, 42}));
    EXPECT_EQ(userIds(*other), (std::set<int32_t>{41, 42}));

    MainLayerGroup ownerless(nullptr, true);
    ownerless.currentSet()->addNamedLayer(40, "", 1).mNameFlags = layerSpec::nameIsDefault;
    ownerless.purgeUnusedLayers();
    EXPECT_TRUE(ownerless.currentSet()->hasLayer(40)) << "a group without owner purges nothing";

    doc.main.purgeOnRead(1031, true);
    EXPECT_TRUE(current.hasLayer(41));
}

TEST(LayerGroup, MainGroupRecordRoundTripsAndTruncatedName)
{
    TestDocument doc;
    doc.main.addNamedSet(namedSet("Second"));
    doc.main.lookupSet("Second")->addNamedLayer(60, "Survey", 2);
    doc.main.setName("Second");
    memoryBufferIOStream stream;
    doc.main.write(stream);
    const int64_t full = stream.size();

    stream.seek(0);
    TestDocument back;
    back.main.read(stream);
    EXPECT_EQ(back.main.getSetMap().size(), 2u);
    EXPECT_EQ(back.main.getSetName(), "Second");
    ASSERT_TRUE(back.main.lookupSet("Second"));
    EXPECT_EQ(back.main.lookupSet("Second")->find(60)->getName(), "Survey");
    EXPECT_TRUE(back.main.hasOwnSets());

    // The same record cut inside the length of the set name.
    std::vector<unsigned char> cut(stream.getData().begin(), stream.getData().begin() + (full - 9));
    memoryBufferIOStream truncated;
    truncated.assign(cut.data(), static_cast<uint32_t>(cut.size()));
    qvtest::DiagnosticsCapture capture;
    TestDocument damaged;
    damaged.main.read(truncated);
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_EQ(damaged.main.getSetName(), "Default Set") << "the first named set replaces the lost name";

    // Files up to version 484 keep their groups in records of their own.
    memoryBufferIOStream old(480);
    old.write4(1);
    old.seek(0);
    TestDocument legacy;
    legacy.main.read(old);
    EXPECT_TRUE(legacy.main.getSetMap().empty());
    EXPECT_EQ(old.tell(), 0);
}

TEST(LayerGroup, AdoptingAFloorsOwnSet)
{
    TestDocument doc;
    doc.ownerName = "Plan View";
    TestFloor same(doc);
    layerSet* own = same.group.getOwnSet();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->size(), 117u + 167u) << "user layers 33 .. 199";
    same.group.adoptOwnSet(false);
    EXPECT_EQ(same.group.getSetName(), "Default Set");
    EXPECT_EQ(doc.main.getSetMap().size(), 1u) << "an equal set is shared";
    EXPECT_TRUE(doc.main.currentSet()->hasLayer(199)) << "its extra layers were added to the named sets";

    TestFloor differs(doc);
    differs.group.getOwnSet()->find(-4)->mLineWeight = 5;
    differs.group.adoptOwnSet(false);
    EXPECT_EQ(differs.group.getSetName(), "Default Set - Floor 2");
    EXPECT_TRUE(doc.main.hasSet("Default Set - Floor 2"));

    TestFloor separate(doc);
    separate.group.getOwnSet();
    separate.group.adoptOwnSet(true);
    EXPECT_EQ(separate.group.getSetName(), "Default Set2");
}

// ---- upgrades -----------------------------------------------------------------------------

TEST(LayerUpgrade, Version1300GetsOnlyTheLastSteps)
{
    layerSet set;
    set.find(-10)->mColor = rgbColor(1, 2, 3);
    set.find(-50)->mName = "x";
    set.find(-50)->set3D(false);
    set.find(-50)->setDisplayed(false);
    set.find(0)->setFlag(layerSpec::flagSelected, false);
    set.find(-84)->setDisplayed(true);
    const layerSet before(set);
    set.upgradeAfterRead(1300);
    EXPECT_FALSE(set.find(-71)->mColor.rgbDiffers(rgbColor(1, 2, 3)));
    EXPECT_EQ(set.find(-71)->mLineStyle, 1);
    EXPECT_EQ(set.find(-50)->getName(), "Rooms");
    EXPECT_TRUE(set.find(-50)->is3D());
    EXPECT_TRUE(set.find(-50)->rawDisplayed());
    EXPECT_TRUE(set.find(-84)->rawDisplayed() == false) << "v < 1469 hides -84";
    EXPECT_FALSE(set.find(0)->hasFlag(layerSpec::flagSelected)) << "the selected step is for 976 and older";
}

TEST(LayerUpgrade, SelectedBitStepAndOptionBits)
{
    for (int32_t version : {975, 977}) {
        layerSet set;
        set.find(0)->setFlag(layerSpec::flagSelected, false);
        set.find(5)->setFlag(layerSpec::flagSelected, true);
        set.upgradeFromVersion(version);
        EXPECT_EQ(set.find(0)->hasFlag(layerSpec::flagSelected), version == 975);
        EXPECT_EQ(set.find(5)->hasFlag(layerSpec::flagSelected), version != 975);
    }

    const uint32_t all[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    layerSet untouched;
    const layerSet reference(untouched);
    untouched.upgradeFromOptionBits(1014, all);
    for (const auto& entry : reference.layers())
        EXPECT_EQ(untouched.find(entry.first)->mFlags, entry.second->mFlags);

    layerSet cabinets;
    const uint32_t word1bit29[3] = {0, 1u << 29, 0};
    cabinets.upgradeFromOptionBits(1013, word1bit29);
    for (int32_t id : {-6, -35, -34, -41, 7})
        EXPECT_FALSE(cabinets.find(id)->is3D()) << id;
    EXPECT_TRUE(cabinets.find(-10)->is3D());
}

TEST(LayerUpgrade, PlanOptionsTurnFramingOff)
{
    layerSet set;
    for (int32_t id = 1; id <= 5; ++id)
        set.find(id)->set3D(true);
    const uint32_t options[3] = {(1u << 22) | (1u << 23) | (1u << 29), 0, 0};
    set.upgradeWithPlanOptions(986, options, true, nullptr);
    for (int32_t id = 1; id <= 5; ++id)
        EXPECT_FALSE(set.find(id)->is3D()) << id;

    layerSet framing;
    const uint32_t words[2] = {1u << 17, 0};
    framing.upgradeWithPlanOptions(1000, kNoOptions, true, words);
    EXPECT_TRUE(framing.find(-67)->rawDisplayed());
    EXPECT_FALSE(framing.find(-68)->rawDisplayed());

    layerSet layout;
    layout.find(-4)->mLineWeight = 6;
    layout.upgradeLayoutSet(1030);
    EXPECT_EQ(layout.find(-4)->mLineWeight, 1);
}

TEST(LayerUpgrade, LegacyPlanLayersAndCabinetLayers)
{
    layerSet set;
    layerSet::LegacyPlanLayers plan;
    plan.displayMask = 0xFFFFFFFFu;
    for (int i = 0; i < 32; ++i) {
        plan.colorIndex[i] = 12;
        plan.weight[i] = 2;
        plan.style[i] = 1;
    }
    set.find(-40)->mLineWeight = 9;
    set.convertLegacyPlanLayers(500, &plan);
    for (int32_t id : {-18, -23, -24, -25, -28})
        EXPECT_TRUE(set.find(id)->hasFlag(layerSpec::flagReference)) << id;
    EXPECT_FALSE(set.find(-4)->hasFlag(layerSpec::flagReference));
    EXPECT_EQ(set.find(-1)->mLineWeight, 2);
    EXPECT_EQ(set.find(-40)->mLineWeight, 9) << "positions cover -1 .. -32 only";
    EXPECT_TRUE(set.find(-29)->rawDisplayed()) << "-13 and -14 both shown";
    EXPECT_FALSE(set.find(-13)->rawDisplayed());
    EXPECT_FALSE(set.find(-71)->mColor.rgbDiffers(set.find(-10)->mColor));

    qvtest::DiagnosticsCapture capture;
    set.convertLegacyPlanLayers(500, nullptr);
    EXPECT_EQ(capture.assertions("lpi != NULL"), 1u);

    layerSet cabinets;
    cabinets.find(-6)->mLineWeight = 4;
    cabinets.fillMissingCabinetLayers();
    EXPECT_EQ(cabinets.find(-34)->mLineWeight, 4);
    EXPECT_EQ(cabinets.find(-34)->mLineStyle, 1);
    EXPECT_EQ(cabinets.find(-41)->mLineWeight, 4);
}

TEST(LayerUpgrade, ThreeDFlagsOfFloorSetsAndOldBuiltinCopies)
{
    layerSet set;
    set.find(-30)->setDisplayed(false);
    set.find(-19)->setDisplayed(false);
    set.find(-2)->setDisplayed(true);
    set.find(-52)->setDisplayed(false);
    set.upgrade3DFlags(365, kNoOptions);
    EXPECT_FALSE(set.find(21)->is3D()) << "3D(21) := displayed(-30)";
    EXPECT_FALSE(set.find(-56)->is3D()) << "3D(-56) := displayed(-19)";
    EXPECT_TRUE(set.find(5)->is3D());
    EXPECT_FALSE(set.find(3)->is3D()) << "needs -52 displayed as well";

    layerSet recent;
    recent.find(-30)->setDisplayed(false);
    recent.upgrade3DFlags(1013, kNoOptions);
    EXPECT_TRUE(recent.find(21)->is3D());

    layerSet old;
    old.find(-28)->mLineWeight = 6;
    old.find(-32)->setDisplayed(false);
    old.copyLegacyBuiltinAttributes(305);
    EXPECT_EQ(old.find(-33)->mLineWeight, 6);
    EXPECT_EQ(old.find(-33)->mLineStyle, 1);
    EXPECT_TRUE(old.find(-32)->rawDisplayed());
    layerSet newer;
    newer.find(-28)->mLineWeight = 6;
    newer.copyLegacyBuiltinAttributes(306);
    EXPECT_EQ(newer.find(-33)->mLineWeight, 1);
}
