// genPlanInfo: everything that holds for a whole plan rather than for one
// floor or one object: the plan-wide option bits, the grids, the default
// objects and default materials, the wall types used by the wall tools and
// a set of numeric drafting values. Every document owns exactly one.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/framingColorRecord.h"
#include "Wall/WallType.h"
#include "document/BitField.h"
#include "document/DefaultObjectRegistry.h"
#include "document/subDocInfo.h"
#include "document/userInfo.h"
#include "editing/EditDimensionOptions.h"
#include "geometry/Timers.h"
#include "geometry/LengthFormat.h"
#include "images/Backdrop.h"
#include "layers/LayerSet.h"
#include "layers/patterns/FilePattern.h"
#include "materials/materialTable.h"
#include "materials/materialsListFileRecord.h"
#include "objectmodel/LineStyleTable.h"
#include "objectmodel/lobject.h"
#include "objectmodel/managedObject.h"
#include "symbols/sym3DDxf.h"

class Document;
class plan;
class LegacyColourTable;
class MainLayerGroup;
class baseIOStream;
class matDesc;
class trussFrameSpec;

// One of the plan's two grids: spacing in drafting subunits (sixteenths of
// an inch or millimetres), colour and three flags.
struct genPlanInfoGrid
{
    double spacing = 0.0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t displayed = 0;
    uint8_t snapping = 0;
    uint8_t thirdFlag = 0;

    // Stores the spacing only when it is larger than the single-precision
    // epsilon.
    void setSpacing(double value);
    // Spacing (double), the colour record (flag byte, red, green, blue),
    // then the three flags.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    bool operator==(const genPlanInfoGrid&) const = default;
};

// The 128 plan-wide option bits, stored as 16 bytes: byte k holds bits 8k
// to 8k+7, bit 8k in its least significant place.
class genPlanInfoOptionBits : public BitField<128>
{
public:
    static constexpr int32_t count = 128;

    // n outside 0..127 throws std::out_of_range.
    bool test(int32_t n) const;
    void set(int32_t n, bool value = true);
    void clear(int32_t n) { set(n, false); }

    // The four 32-bit words, word i holding bits 32i to 32i+31.
    std::array<uint32_t, 4> words() const;
    void setWords(const std::array<uint32_t, 4>& words);

    bool operator==(const genPlanInfoOptionBits&) const = default;
};

// The identity part registers the defaults with their document's identity
// manager; the record begins with the identity.
class genPlanInfo : public lobject, public managedObject<>
{
public:
    static constexpr int16_t typeId = 210;
    static constexpr int32_t defaultMaterialCount = 43;
    static constexpr int16_t noMaterial = -32768;

    // Builds the defaults for the drafting units now in force; layout tells
    // whether the owning document is a layout (its grids differ).
    explicit genPlanInfo(Document* document = nullptr, bool layout = false);
    genPlanInfo(const genPlanInfo&) = delete;
    genPlanInfo& operator=(const genPlanInfo&) = delete;
    ~genPlanInfo() override;

    int16_t which() const override { return typeId; }
    // The record (type id 210). The bodies owned by other subsystems go
    // through genPlanInfoBodies; objects held as object records (lights,
    // categories, blocks, framing and roof defaults) of classes not in the
    // program yet are kept as their raw records. Reading takes every older
    // version from 152 on.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    Document* getDocument() const { return mDocument; }
    bool isLayout() const { return mLayout; }
    // The backdrop, then every fill pattern, then the base.
    void transferMaterials(MaterialTransferRecord& record, basePlan* target) override;

    // ---- backdrop, framing colours, materials-list files -------------------
    Backdrop& getBackdrop() { return backdrop; }
    const Backdrop& getBackdrop() const { return backdrop; }
    // The backdrop's picture file as a path of this system; "" without one.
    std::string backdropFileName() const;
    // A layout takes no backdrop: a name is refused (88765) and the picture
    // cleared. Otherwise the backdrop takes the name.
    void setBackdropFileName(const std::string& name);
    framingColorRecord& getFramingColors() { return framingColours; }
    materialsListFileRecord& getMaterialsListFiles() { return materialsListFile; }

    Backdrop backdrop;
    framingColorRecord framingColours;
    materialsListFileRecord materialsListFile;

    // ---- parts held for the whole plan -------------------------------------
    // The page, text and dimension settings the floors of the plan share.
    subDocInfo& getSubDocInfo() { return *mSubDocInfo; }
    const subDocInfo& getSubDocInfo() const { return *mSubDocInfo; }
    // The plan's named layer sets; every layer group of the plan finds its
    // set here.
    MainLayerGroup& getMainLayerGroup() { return *mMainLayerGroup; }
    const MainLayerGroup& getMainLayerGroup() const { return *mMainLayerGroup; }
    // The names of the layer sets the views of each kind use.
    layerSetDefaults& getViewLayerSets() { return viewLayerSets; }
    const layerSetDefaults& getViewLayerSets() const { return viewLayerSets; }
    EditDimensionOptions& getDimensionSettings() { return dimensionSettings; }
    const EditDimensionOptions& getDimensionSettings() const { return dimensionSettings; }
    LengthFormat& getLengthFormat() { return lengthFormat; }
    const LengthFormat& getLengthFormat() const { return lengthFormat; }
    LineStyleTable& getLineStyleTable() { return lineTypes; }
    const LineStyleTable& getLineStyleTable() const { return lineTypes; }
    userInfo& getDesignerInfo() { return designerInfo; }
    userInfo& getClientInfo() { return clientInfo; }
    // After the line-type table was read or filled: the table holds the
    // centre line style.
    void lineTypesChanged();

    layerSetDefaults viewLayerSets;
    userInfo designerInfo;
    userInfo clientInfo;
    LineStyleTable lineTypes;
    LengthFormat lengthFormat;
    EditDimensionOptions dimensionSettings;
    // The editing sessions of the plan.
    std::vector<activitySession> activityLog;

    // ---- option bits ----------------------------------------------------
    bool testFlag(int32_t n) const { return optionBits.test(n); }
    void setFlag(int32_t n, bool value) { optionBits.set(n, value); }
    const genPlanInfoOptionBits& getOptionBits() const { return optionBits; }
    void setOptionBits(const genPlanInfoOptionBits& bits) { optionBits.setWords(bits.words()); }
    bool isMetric() const { return testFlag(32); }

    // Brings the option bits of a record just read into the form this
    // program uses (version = the stream's version), then switches the
    // process-wide drafting units by bit 32.
    void normaliseOptions(int32_t version);

    // ---- rebuild state --------------------------------------------------
    void invalidateFloorsCeilings() { rebuildState = static_cast<uint8_t>(rebuildState & ~1u); }
    void invalidateRoofs() { rebuildState = static_cast<uint8_t>(rebuildState & ~2u); }
    bool autoFramingAllowed() const { return (rebuildState & 4u) == 0; }
    // Takes the stored rebuild byte: bits 1 and 2 from the file, bit 0 never.
    void takeStoredRebuildState(uint8_t stored)
    {
        rebuildState = static_cast<uint8_t>((rebuildState & 0xF8u) | (stored & 6u));
    }

    // ---- wall types of the wall tools -------------------------------------
    uint16_t getWallTypeForTool(int32_t command) const;
    void setWallTypeForTool(int32_t command, uint16_t number);

    // ---- grids ------------------------------------------------------------
    genPlanInfoGrid& getSnapGrid() { return snapGrid; }
    genPlanInfoGrid& getReferenceGrid() { return referenceGrid; }
    // Sets both grids up as a new plan or layout gets them.
    void setUpGrids(bool layout);

    // ---- default materials ----------------------------------------------
    int16_t getDefaultValue(int32_t index) const;
    void setDefaultValue(int32_t index, int16_t value);
    bool defaultMaterialsReady = false;
    // The material at a material index of the plan's table, or null.
    matDesc* getDefaultMaterial(int32_t index) const;
    // Sets the 43 default materials up once (nothing when they are ready).
    // With the colour table of a plan of the oldest formats, 40 colour
    // materials are made from it, the old colour numbers are mapped to them
    // and the legacy default colours become the first defaults.
    void setUpDefaultMaterials(const LegacyColourTable* olderPlan);
    // Entries 29, 30 and 33 serve no category: they become -1.
    void clearUnusedDefaults();
    // The defaults of a new plan, or of one converted from the oldest
    // formats (its colour table given): wall-layer materials, framing,
    // categories, default materials, wall types.
    void setUpNewPlanDefaults(const LegacyColourTable* olderPlan);

    // ---- default objects --------------------------------------------------
    // The prototype of a slot, made when it is missing (null while its class
    // is not in the program, and for slot 0).
    lobject* getDefaultObject(int32_t index);
    // The prototype of a slot as it is, without making it.
    lobject* peekDefaultObject(int32_t index) const;
    bool hasDefaultObject(int32_t index) const;
    // Replaces a slot's prototype (the old one is deleted); the table owns
    // the new one. A null object, or the one already held, changes nothing.
    void setDefaultObject(int32_t index, lobject* object);
    // Brings the table to 38 slots (deleting every prototype first when
    // deleteFirst is set) and creates every missing prototype whose factory
    // is registered, in the order the plan has always made them.
    void ensureDefaultObjects(bool deleteFirst = false);
    // The name of a slot ("Exterior Door", ...).
    static std::string defaultObjectName(int32_t index);
    // The slot a defaults command edits (0 for other commands), and the
    // command of a slot (-1 for slots without one).
    static int32_t defaultIndexForCommand(int32_t command);
    static int32_t commandForDefaultIndex(int32_t index);
    // Field 25 of the record: the u32 count, then per slot a presence byte
    // and the object record. Prototypes of classes not in the program yet are
    // kept as their raw records.
    void writeDefaultObjects(baseIOStream& stream) const;
    // Replaces the table by the list read; fixes up the lists of versions
    // 938 to 1061 and ensures the defaults.
    void readDefaultObjects(baseIOStream& stream);

    // ---- materials ------------------------------------------------------------
    // Adds a material: with reuse the first free entry from 43 on, else at
    // the end. False only for an empty pointer or a full table.
    bool addMaterial(const std::shared_ptr<matDesc>& material, bool reuse);
    void setMaterial(int16_t index, const std::shared_ptr<matDesc>& material);
    // Empty for a free, negative or out-of-range index.
    std::shared_ptr<matDesc> getMaterialEntry(int32_t index) const;
    void assignMaterials(const materialTable& other) { planMaterials.assign(other); }
    int32_t materialCount() const { return static_cast<int32_t>(planMaterials.size()); }
    // The index of an equal material; a copy is added when there is none.
    // -32768 only when the table is full.
    int16_t findMaterialIndex(const matDesc& material);
    // A material index of source becomes the index of the same material in
    // this plan (added when missing); -32768 when source has none there.
    void remapMaterialIndex(int16_t& reference, const genPlanInfo& source);
    // Materials of types past the last known one without a pattern of their
    // own become area materials.
    void normaliseMaterialTypes();
    // Gives the later of two equal materials a name of its own, and tells
    // the user.
    void makeMaterialNamesUnique();
    // The 65 materials wall layers use by default, appended to the table;
    // the colours come from the colour table of an older plan when given.
    // The names and DXF codes come from the materials strings file.
    void makeWallLayerMaterials(const LegacyColourTable* olderPlan);
    void makeWallLayerMaterials(const std::vector<std::string>& names, const std::vector<std::string>& dxfCodes,
                                const LegacyColourTable* olderPlan);
    // The materials a document uses: the default materials, those of the
    // wall types, the roof defaults and the default objects, then those the
    // objects and floors of the document report (when one is given).
    void collectUsedMaterials(const Document* document, std::set<int16_t>& indices) const;

    materialTable planMaterials;

    // ---- material categories ---------------------------------------------------
    // Stores a category in the first free slot; false for null.
    bool addCategory(lobject* category);
    // The slot of the first category named so (letter case ignored); -1
    // when there is none or name is null.
    int32_t findCategory(const char* name) const;
    // Makes the 23 standard categories and files the default wall-layer
    // materials under them; false when the plan has categories already.
    bool makeStandardCategories();

    // ---- fill patterns --------------------------------------------------------
    // Entry i, or null after message 314007943 for an index out of range.
    filePattern* getFilePattern(int32_t index);
    int16_t getFilePatternCount() const { return static_cast<int16_t>(filePatterns.size()); }
    // Appends an entry that takes the pattern's value, name, scale, legacy
    // flag and pattern (moved out of the argument); answers its index.
    int32_t addFilePattern(filePattern& source);
    // A pattern number of source (20 and up: its file patterns) becomes the
    // number of an equal pattern of target, which gets a copy when it has
    // none.
    static void remapPatternNumber(int16_t& reference, genPlanInfo& source, genPlanInfo& target);

    std::vector<filePattern> filePatterns;

    // ---- wall types -------------------------------------------------------------
    // Entry |n| (negative numbers name the same entry); the default wall
    // type for numbers out of range. An empty list is first ensured.
    const WallType& getWallType(int32_t n);
    bool isValidWallType(int32_t n) const;
    // Loads the default wall-layer file when the list is short (fewer than
    // 1 entry for versions past 938 and -1, else fewer than 6), guarantees
    // entry 0 and brings it up to date for the version.
    void ensureWallTypes(int32_t version);
    // Loads a wall-layer file (the default one for an empty path) and
    // merges its wall types; with replace, types of the same name take the
    // loaded build-up.
    void loadWallTypes(const std::string& path, bool replace);
    // Merges loaded wall types: a type named like an existing one (blanks
    // normalised, case ignored) replaces it only with replace; the others
    // are appended.
    void mergeWallTypes(std::vector<WallType> loaded, bool replace);
    // The number of an equal wall type of this plan, or of a copy added
    // with a unique name and this plan's materials.
    int32_t findOrAddWallType(genPlanInfo& other, const WallType& type);

    std::vector<WallType> lineHead;

    // ---- symbol table --------------------------------------------------------
    // The 3D meshes of the plan's symbols by symbol id (0 upward); the id
    // kept in each record equals its key.
    std::map<int32_t, std::unique_ptr<sym3DDxf>> symbolTable;
    // Key text (symbol file path, ":" and symbol name) to symbol id, filled
    // while meshes are loaded. Not stored.
    std::map<std::string, int32_t> symbolCache;
    // The record of an id, or null.
    sym3DDxf* getSymbolMesh(int32_t id) const;
    // The id of the first record equal to the mesh, or -1.
    int32_t findSymbolMesh(const sym3DDxf& mesh) const;
    // The id of an equal record; otherwise a copy goes in under the smallest
    // free id, which it takes.
    int32_t addSymbolMesh(const sym3DDxf& mesh);
    // A copy goes in under the id when it is free; an id in use is reported
    // (314002358) and nothing changes. False then, and for a negative id.
    bool addSymbolMeshWithId(const sym3DDxf& mesh, int32_t id);
    // The mesh of a symbol of a library file, loaded once per path and name
    // and kept in the table. A missing file is reported (272011635) and
    // answers null; a mesh without faces is reported (272011636) and kept.
    sym3DDxf* loadSymbolMesh(const std::string& path, const std::string& name);
    // Empties the table and the cache.
    void clearSymbolTable();
    // After a document is read: keeps the records of the ids that objects
    // of the document refer to and of those the symbol cache holds (ids 0
    // and up); every other record is dropped. Ids keep their numbers, so
    // the records kept are written as they were read. Answers the number of
    // records dropped.
    size_t pruneSymbolTable(const std::set<int32_t>& referencedIds);

    // ---- records of the oldest plan files ------------------------------------
    // The wall-type record: a count (32-bit from version 300, else 16-bit
    // and 2 skipped bytes; below 1 reported) and that many wall types,
    // appended. A stream failure other than abortRead is reported
    // (272030113) and ends the record; the types read before it stay.
    void readLegacyWallTypeRecord(baseIOStream& stream);
    // The label record of the oldest plan files, read like the wall-type
    // record: label "D" goes to the door schedule (default object 17),
    // label "W" to the window schedule (18); other labels are dropped.
    void readLegacyLabelRecord(baseIOStream& stream);
    // The plan-defaults record read for a floor: new defaults for the
    // floor's document are read from it and become the document's, unless
    // the document has defaults already and the floor is not its floor 1
    // (then they are dropped). A floor without a document is reported and
    // reads nothing; false then.
    static bool readLegacyPlanDefaultsRecord(baseIOStream& stream, plan* floor);

    // ---- small accessors ------------------------------------------------------
    double getFirstDraftLength() const { return draftLengths[0]; }
    void setFirstDraftLength(double length) { draftLengths[0] = length; }
    std::vector<lobject*>& getLights() { return lights; }
    const std::vector<lobject*>& getLights() const { return lights; }
    // Set while a floor of the plan holds billboards.
    void setBillboardFlag(bool value) { billboardFlag = value; }
    bool getBillboardFlag() const { return billboardFlag; }
    bool billboardFlag = false;
    // One of the six blocks of plan-wide defaults that floor records older
    // than version 963 carry (block 1 to 6, in the order of the floor
    // record). Their form is not read by this program: the file is refused
    // with message 272011608 ("too old to be opened") and the read ends
    // with contentUnreadable, so the document is not opened.
    static constexpr int32_t codeLegacyBlockTooOld = 272011608;
    void readLegacyBlock(baseIOStream& stream, int32_t block);

    // ---- values of the oldest floors ----------------------------------------
    // Not stored in the record: the migration of floors older than version
    // 962 fills them and the plans read them.
    uint8_t legacyFormatByte = 7;
    uint8_t legacyScaleByte = 0;
    std::array<int16_t, 3> oldDraftShorts{0, 0, 1};
    std::array<float, 4> oldDraftFloats{};
    // Drafting units (5.5 drafting inches).
    double wallProximity = 5.5;
    int16_t dimensionLength = 0;
    int32_t legacyId = 0;
    uint8_t legacyByte = 0;
    // The plan's terrain, set when the terrain is placed (not owned).
    lobject* terrain = nullptr;
    // The fix-up of the drafting values after they were copied from a floor
    // of a file before 962: the count is at least 1, the byte of files
    // before 1308 is halved.
    void fixUpOldDraftingValues(int32_t version);
    // Files before 1484: the wall framing defaults' opening framing values
    // go to default objects 1, 2 and 3.
    void upgradeLegacyDefaults(int32_t version);

    // ---- the default callout (slot 28) ------------------------------------
    int32_t getCalloutValue() const;
    void setCalloutValue(int32_t value);
    uint8_t getCalloutFlag() const;
    void setCalloutFlag(uint8_t flag);

    // ---- roof defaults ----------------------------------------------------
    // Takes new roof defaults: null is ignored (answers null); the object
    // already held is answered unchanged; otherwise the old one is deleted
    // and the new one answered.
    lobject* setRoofDefaults(lobject* defaults);
    // Calls the operation on every prototype there is.
    void forEachDefaultObject(const std::function<void(lobject&)>& operation);

    // ---- framing defaults -------------------------------------------------
    // Create the wall framing defaults, or the two truss framing defaults,
    // when missing; true when they were created.
    bool ensureWallFraming();
    bool ensureTrussFraming();
    // Empty, or the two truss framing defaults.
    std::vector<std::unique_ptr<trussFrameSpec>> trussFraming;

    // ---- members stored with the record -----------------------------------
    uint16_t exteriorWallType = 0;
    uint16_t interiorWallType = 0;
    std::array<int16_t, 8> stepValues{32, 64, 96, 128, 50, 100, 150, 200};
    std::array<int16_t, defaultMaterialCount> defaultMaterials{};
    genPlanInfoOptionBits optionBits;
    uint8_t rebuildState = 2;
    std::string writerTitle;
    int16_t writerVersion = 9;
    int16_t writerProduct = 262;
    int16_t draftCount = 1;
    int16_t draftValue = 10;
    double hotkeyScrollDistance = 0.0;
    std::array<double, 5> draftLengths{};
    uint8_t draftByte = 0;
    int16_t openingValue = 0;
    uint8_t openingFlag = 0;
    double defaultLength = 0.0;
    int16_t defaultSixteenths = 0;
    uint32_t wallReference = 1;
    int16_t angleCount = 0;
    std::array<double, 8> extraAngles{};
    std::array<uint8_t, 3> lightLevels{63, 72, 37};
    int32_t legacyValue1 = 0;
    int16_t legacyValue2 = 0;
    int32_t legacyValue3 = 0;
    uint8_t spareFlag = 0;
    genPlanInfoGrid referenceGrid;
    genPlanInfoGrid snapGrid;
    uint8_t gridDivisions = 0;
    uint8_t gridLineWeight = 7;
    uint8_t showOption1 = 1;
    uint8_t showOption2 = 0;
    uint8_t showOption3 = 0;

    // Values of older files handed to the parts that take them.
    int16_t legacyFlagWord = 0;
    std::array<int32_t, 2> legacyBackdropSize{360, 360};
    uint8_t legacyDimensionWeight = 0;
    int16_t legacyDimensionStyle = 0;
    // Pattern value of wall layers in files before 1265.
    int16_t legacyWallPatternValue = 0;

    // Sets up the default materials of older files read at version v.
    void upgradeDefaultMaterials(int32_t version);

    // Held as object records. All owned; null entries are empty slots.
    std::vector<lobject*> lights;
    bool hasMaterialCategories = false;
    std::vector<lobject*> materialCategories;
    std::vector<lobject*> cadBlocks;
    lobject* wallFraming = nullptr;
    lobject* roofDefaults = nullptr;
    lobject* legacyFontTable = nullptr;

    // The title of the program writing a record; empty until the
    // application's string table gives it.
    static std::string& applicationTitle();

private:
    void readHeaderBlock(baseIOStream& stream);
    void readBody(baseIOStream& stream);
    // The block list of files before version 1210; its blocks keep their
    // slots.
    void readLegacyBlockList(baseIOStream& stream);
    static void deleteAll(std::vector<lobject*>& objects);
    // Reports the size assertion when the table does not hold 38 slots.
    bool checkDefaultTableSize() const;
    void deleteDefaultObjects();

    Document* mDocument;
    bool mLayout;
    std::unique_ptr<subDocInfo> mSubDocInfo;
    std::unique_ptr<MainLayerGroup> mMainLayerGroup;
    std::vector<lobject*> gpiDefaultObjects;
};

// The process-wide default length that a new genPlanInfo sets (inches).
extern double genPlanInfoDefaultLength;
