// Layer specifications and layer sets.
//
// A layerSet maps layer ids to layerSpec entries (name, colour, line
// weight, line style, display and lock flags). Objects store only their
// layer id; how a layer looks and whether it is shown is decided by the set
// that a view or drawing context uses, so one object can be shown in one
// view and hidden in another.
//
// Layer ids: -1 .. -84 built-in layers of kinds of plan objects, 0 .. 32
// built-in CAD and framing layers, 33 and above layers made by the user.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "geometry/rgbColor.h"

class baseIOStream;
class layerSet;
class layerGroup;
class genPlanInfo;

namespace layerIds
{
constexpr int32_t firstBuiltin = -84;  // lowest built-in id
constexpr int32_t lastBuiltin = 32;    // highest built-in id
constexpr int32_t builtinNegativeCount = 84;
constexpr int32_t firstUserLayer = 33;
constexpr int32_t defaultCadLayer = 0;
constexpr int32_t noLayer = -55;       // "no layer stored" and the obsolete "Default" layer
} // namespace layerIds

// String ids of the texts used by the layer code.
namespace layerStrings
{
constexpr int firstBuiltinName = 3200;    // ids -1 .. -84: 3200 .. 3283
constexpr int firstCadName = 8600;        // ids 0 .. 32: 8600 .. 8632
constexpr int defaultSetName = 8516;      // "Default Set"
constexpr int referenceWord = 8007;       // "Reference"
constexpr int planViewOwnerName = 3170;   // "Plan View"
constexpr int trussPolyline = 8837;       // "Truss polyline"
constexpr int trussLabels = 8838;         // "Truss labels"
constexpr int wallPolyline = 8839;        // "Wall polyline"
} // namespace layerStrings

// One layer's settings.
class layerSpec
{
public:
    // Bits of mFlags.
    enum Flag : uint8_t
    {
        flagDisplay = 0x01,
        flag3D = 0x02,
        flagMaterials = 0x04,
        flagLock = 0x08,
        flagReference = 0x10,
        flagUsedByObjects = 0x20,
        flagUsedByOwner = 0x40,
        flagSelected = 0x80,
    };
    static constexpr uint8_t defaultFlags = flagDisplay | flag3D | flagMaterials;
    // Bit of mNameFlags: the name is the default name of the id.
    static constexpr uint8_t nameIsDefault = 0x01;

    // A default layer entry for the id, registered in the set (replacing any layer entry
    // the set had for the id). The entry is owned by the set.
    static std::shared_ptr<layerSpec> create(layerSet& set, int32_t id);
    // A layer entry for the id with the look and flags of source; the name is the
    // source's (empty when the source has none); registered in the set.
    static std::shared_ptr<layerSpec> createCopy(layerSet& set, int32_t id, const layerSpec& source);

    // Flags 7, black, weight 1, style 0, default name.
    void resetAttributes();
    // name := default name of the id (kept when the id's text is empty).
    void setDefaultName();
    // The display state with the set's display mode applied.
    bool isDisplayed() const;
    // Set bit 0 or 1; true when the bit changed.
    bool setDisplayed(bool on);
    bool set3D(bool on);
    // Colour := colour n of the 16-colour standard palette (reported when
    // outside 0..15).
    void setColorIndex(int32_t n);
    // Weight, style, colour and all eight flag bits.
    void copyAttributes(const layerSpec& source);
    // Flag bits 0..4, weight, style, id, name and colour equal.
    bool equals(const layerSpec& other) const;
    // isDisplayed, colour, weight and style equal.
    bool sameAppearance(const layerSpec& other) const;
    // Ids that layer lists and layer combos do not offer.
    bool isHiddenFromLayerList() const;
    static bool isHiddenFromLayerList(int32_t id);

    void write(baseIOStream& stream) const;
    void read(baseIOStream& stream);
    // The name handling of files below version 975.
    void applyLegacyName(const std::string& text, int32_t version);

    // Flag helpers.
    bool hasFlag(uint8_t flag) const { return (mFlags & flag) != 0; }
    void setFlag(uint8_t flag, bool on) { mFlags = static_cast<uint8_t>(on ? (mFlags | flag) : (mFlags & ~flag)); }
    bool isLocked() const { return hasFlag(flagLock); }
    bool is3D() const { return hasFlag(flag3D); }
    bool rawDisplayed() const { return hasFlag(flagDisplay); }

    int32_t getId() const { return mId; }
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    layerSet* getSet() const { return mSet; }

    // The default name of an id.
    static std::string defaultName(int32_t id);

    uint16_t mLineWeight = 1;
    uint16_t mLineStyle = 0;
    int32_t mId = 0;
    std::string mName;
    layerSet* mSet = nullptr;
    rgbColor mColor{0, 0, 0};
    uint8_t mFlags = defaultFlags;
    uint8_t mNameFlags = 0;

private:
    layerSpec(layerSet& set, int32_t id);
};

// The kinds of standard layer sets (one per kind of view).
enum class layerSetKind : int32_t
{
    aerialView = 1,
    cameraView = 2,
    cadDetail = 3,
    planFootprint = 4,
    framing3D = 5,
    referenceDisplay = 6,
    sectionView = 7,
    wallDetail = 8,
    trussDetail = 9,
    printModel = 10,
    allOn = 11,
    allOff = 12,
};

// A named map from layer id to layerSpec with a display mode.
class layerSet
{
public:
    using SpecMap = std::map<int32_t, std::shared_ptr<layerSpec>>;

    // The default set (buildDefault).
    layerSet();
    layerSet(const layerSet& other);
    layerSet& operator=(const layerSet& other) { return assign(other); }
    ~layerSet();
    // Copies both names, the legacy count, the display mode and a new layer entry
    // for every entry (the copies lose the default-name flag).
    layerSet& assign(const layerSet& other);

    // Builds the default set in place (names, 117 built-in layers, table
    // attributes).
    void buildDefault();
    // Sets the attributes of the built-in layers of the built-in table.
    void applyBuiltinDefaults();

    // The entry of the id, or layer 0 of the process-wide default set when
    // the id is missing. Nothing is created.
    layerSpec* getLayerSpec(int32_t id);
    const layerSpec* findLayerSpec(int32_t id) const;
    // The entry only (null when missing).
    layerSpec* find(int32_t id) const;
    bool hasLayer(int32_t id) const { return mLayers.count(id) != 0; }
    layerSpec& addLayerCopy(int32_t id, const layerSpec& source);
    layerSpec& addNamedLayer(int32_t id, const std::string& name, uint16_t weight);
    int32_t userLayerCount() const { return static_cast<int32_t>(mLayers.size()) - layerIds::builtinNegativeCount; }
    bool isReferenceSet() const;
    void addMissingLayers(const layerSet& other);
    bool matchLayers(const layerSet& other, layerGroup& group);
    void removeLayers(const std::set<int32_t>& ids);
    void makeNamesUnique();
    void setBuiltinDisplayMask(uint32_t mask);
    void clampLineStyles(uint32_t count);
    // Every layer displayed exactly when its 3D bit is set.
    void showBy3D();

    void write(baseIOStream& stream) const;
    void read(baseIOStream& stream);

    // ---- standard sets (applied to a new copy by the layer group) ----
    void shapeAerialView();
    void shapeViewSet(bool derive, bool sectionView);
    void shapePlanFootprint();
    void shapeFramingView();
    void shapeReferenceDisplay(bool derive);
    void shapeWallDetail();
    void shapeTrussDetail();
    void shapePrintModel();
    void shapeAllOn();
    void shapeAllOff();
    // The shaping of a kind; nothing for kind 3 and unknown kinds.
    void shapeForKind(int32_t kind, bool derive);

    // ---- upgrades of sets read from older files ----
    void upgradeAfterRead(int32_t version);
    void upgradeFromVersion(int32_t version);
    void upgradeWithPlanOptions(int32_t version, const uint32_t optionBits[3], bool productFlag,
                                const uint32_t* framingFlagWords);
    void upgradeFromOptionBits(int32_t version, const uint32_t optionBits[3]);
    void upgrade3DFlags(int32_t version, const uint32_t optionBits[3]);
    void upgradeLayoutSet(int32_t version);
    void upgradeNames(int32_t version);

    // ---- legacy layer records ----
    // The layer description that old plans kept at plan level: a display
    // mask and, per position 0..31, colour index, weight and style.
    struct LegacyPlanLayers
    {
        uint32_t displayMask = 0;
        uint8_t colorIndex[32] = {};
        uint8_t weight[32] = {};
        uint8_t style[32] = {};
        bool option4 = false;
        bool option8 = false;
    };
    void convertLegacyPlanLayers(int32_t version, const LegacyPlanLayers* plan);
    void convertRoomAreaLayers();
    void copyLegacyBuiltinAttributes(int32_t version);
    void fillMissingCabinetLayers();
    // Record 231 on the stream. addDefaultLayers is the document's flag
    // (cleared for blocks below id 200); null means there is no document.
    void readLegacyBlock(baseIOStream& stream, bool* addDefaultLayers);
    // The text offsets of the names of record 191, by layer id, found by
    // record 190.
    using LegacyTextOffsets = std::array<uint16_t, 200>;
    // Record 190: the array of old layer descriptions; only while the
    // document's addDefaultLayers flag is set (null: no document).
    void readLegacyDescriptions(baseIOStream& stream, bool isLayout, LegacyTextOffsets& offsets,
                                const bool* addDefaultLayers);
    // Record 191: the names at the offsets found by record 190.
    void readLegacyNames(baseIOStream& stream, const LegacyTextOffsets& offsets, int32_t fileVersion);

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getOriginalName() const { return mOriginalName; }
    const SpecMap& layers() const { return mLayers; }
    size_t size() const { return mLayers.size(); }

    std::string mName;
    std::string mOriginalName;
    SpecMap mLayers;
    int32_t mLegacyBuiltinCount = 0;
    uint8_t mDisplayMode = 0;

private:
    friend class layerSpec;
    struct EmptyTag
    {
    };
    explicit layerSet(EmptyTag);
    layerSpec& at(int32_t id);
    void set3DFrom(int32_t target, int32_t source);
    void copyFrom(int32_t target, int32_t source);
    void defaultNameOf(int32_t id);
    void legacyNameOf(int32_t id, int32_t version);
};

// The process-wide default set, built on first use.
layerSet& getDefaultLayerSet();

// Standard name of a kind of layer set ("" for kinds outside 1..12).
std::string standardLayerSetName(int32_t kind);

// One entry of the built-in layer table.
struct BuiltinLayerInfo
{
    int32_t id;
    rgbColor color;
    uint16_t lineStyle;
    uint8_t flags;
};
// The 117 built-in layers, ids -84 .. 32 ascending (after all version-0
// upgrades).
const std::vector<BuiltinLayerInfo>& builtinLayerTable();

// The names of the sets that new views of kinds 1 .. 10 use.
class layerSetDefaults
{
public:
    static constexpr int kCount = 10;
    explicit layerSetDefaults(bool empty = false);
    // Kinds 1..10: the record's string; 11, 12: the standard name; else "".
    std::string nameForKind(int32_t kind) const;
    void write(baseIOStream& stream) const;
    void read(baseIOStream& stream);
    static int indexOfKind(int32_t kind);

    std::string mNames[kCount];
};

// Makes text unique among upper-cased names (Walls -> Walls2, Layer7 ->
// Layer8).
std::string makeUniqueLayerName(const std::string& name, const std::set<std::string>& usedUpper);
std::string toUpperLayerName(const std::string& text);
