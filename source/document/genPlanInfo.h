// genPlanInfo: everything that holds for a whole plan rather than for one
// floor or one object: the plan-wide option bits, the grids, the default
// objects and default materials, the wall types used by the wall tools and
// a set of numeric drafting values. Every document owns exactly one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/DefaultObjectRegistry.h"
#include "objectmodel/lobject.h"

class Document;
class baseIOStream;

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
    bool operator==(const genPlanInfoGrid&) const = default;
};

// The 128 plan-wide option bits, stored as 16 bytes: byte k holds bits 8k
// to 8k+7, bit 8k in its least significant place.
class genPlanInfoOptionBits
{
public:
    static constexpr int32_t count = 128;

    // n outside 0..127 throws std::out_of_range.
    bool test(int32_t n) const;
    void set(int32_t n, bool value = true);
    void clear(int32_t n) { set(n, false); }

    const std::array<uint8_t, 16>& bytes() const { return mBytes; }
    std::array<uint8_t, 16>& bytes() { return mBytes; }
    // The four 32-bit words, word i holding bits 32i to 32i+31.
    std::array<uint32_t, 4> words() const;
    void setWords(const std::array<uint32_t, 4>& words);

    bool operator==(const genPlanInfoOptionBits&) const = default;

private:
    std::array<uint8_t, 16> mBytes{};
};

class genPlanInfo : public lobject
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

    // ---- default objects --------------------------------------------------
    // The prototype of a slot (null while its class is not in the program).
    lobject* getDefaultObject(int32_t index) const;
    // Replaces a slot's prototype (the old one is deleted); the table owns
    // the new one.
    void setDefaultObject(int32_t index, lobject* object);
    // Brings the table to 38 slots and creates every missing prototype whose
    // factory is registered; nothing is deleted.
    void ensureDefaultObjects();
    // Field 25 of the record: the u32 count, then per slot a presence byte
    // and the object record. Prototypes of classes not in the program yet are
    // kept as their raw records.
    void writeDefaultObjects(baseIOStream& stream) const;
    // Replaces the table by the list read; fixes up the lists of versions
    // 938 to 1061 and ensures the defaults.
    void readDefaultObjects(baseIOStream& stream);

    // ---- framing defaults -------------------------------------------------
    // Framing specifications are not in the program yet: both report not
    // built.
    bool ensureWallFraming();
    bool ensureTrussFraming();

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
    static void deleteAll(std::vector<lobject*>& objects);
    void deleteDefaultObjects();

    Document* mDocument;
    bool mLayout;
    std::vector<lobject*> gpiDefaultObjects;
};

// The process-wide default length that a new genPlanInfo sets (inches).
extern double genPlanInfoDefaultLength;
