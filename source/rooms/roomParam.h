// roomParam: the settings of a room, and of a floor as the room defaults
// of its rooms: heights, structure thicknesses, the sizes of the three
// moldings, the materials of floor, ceiling, walls and moldings, the
// moldings themselves and, for decks, the deck settings. An unset value of
// a room means: take the floor's.
//
// Lengths are whole stored units (sixteenths of an inch, or millimetres in
// metric plans). U below is the stored units per inch: 16 or 25.
//
// Record (type id 59), after the common object part, little-endian:
//   flags (32 bits); ceiling height, floor height, lowered ceiling height,
//   spare height, stem wall height (32 bits each); subfloor, floor
//   platform, ceiling platform and lowered ceiling framing thicknesses
//   (16 bits each); base molding height and offset, chair rail height and
//   offset, crown molding height and offset (16 bits each); 4 ceiling
//   materials; 24 floor materials (category-major); 4 wall coverings;
//   4 molding materials; 2 insulation bytes; a deck presence byte and the
//   deck record; the moldings (slot count, per slot a presence byte and the
//   molding's record).
// Files before 900 store the heights in 16 bits; older files carry fewer
// thicknesses and materials (see read).
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <set>

#include "cad/SparsePtrArray.h"
#include "objectmodel/lobject.h"

class Document;
class basePlan;
class moldingObject;
class plan;

// The planking and framing settings of a deck.
class deckParam
{
public:
    static constexpr int16_t kindCode = 71;
    static constexpr int32_t unset = INT_MAX;
    static constexpr int16_t unsetType = 32766;

    deckParam() = default;
    deckParam(const deckParam&) = default;
    deckParam& operator=(const deckParam&) = default;
    virtual ~deckParam() = default;

    // The joist direction and its byte are stored from version 1338; the
    // two member types from 1513 (ten unused 32-bit values stand in their
    // place before).
    virtual void read(baseIOStream& stream);
    virtual void write(baseIOStream& stream) const;
    virtual int16_t getKindCode() const { return kindCode; }

    int32_t plankOverhang = unset;
    int32_t plankWidth = unset;
    int32_t plankGap = unset;
    int32_t borderPlankCount = unset;
    int32_t framingDepth = unset;
    int32_t joistWidth = unset;
    int32_t joistSpacing = unset;
    int16_t joistMemberType = unsetType;
    double joistDirection = 0.0;
    uint8_t joistDirectionIsDefault = 1;
    int32_t beamDepth = unset;
    int32_t beamWidth = unset;
    int32_t beamSpacing = unset;
    int16_t beamMemberType = unsetType;
    double plankDirection = 0.0;
    uint8_t plankDirectionIsDefault = 1;
};

class roomParam : public lobject
{
public:
    static constexpr int16_t typeId = 59;
    static constexpr int32_t numMATCATEGORY = 4;
    static constexpr int32_t numFLOORTYPE = 6;
    // Of the per-floor-type row, the first five are materials; the sixth is
    // the floor structure type.
    static constexpr int32_t usedFloorTypes = 5;
    static constexpr int32_t moldingCount = 3;

    // Unset values.
    static constexpr int32_t unsetHeight = INT_MAX;
    static constexpr int16_t unsetLength = 32766;
    static constexpr int16_t unsetMaterial = -32768;
    // A floor or ceiling layer of the same material as the layer below.
    static constexpr int16_t useDefaultMaterial = -32767;

    // Flag bits.
    static constexpr uint32_t flagFloorFromBelow = 0x21;
    static constexpr uint32_t flagNoCeiling = 0x2;
    static constexpr uint32_t flagNoRoof = 0x4;
    static constexpr uint32_t flagMonolithicSlab = 0x200;
    static constexpr uint32_t flagFramedLoweredCeiling = 0x400;
    static constexpr uint32_t flagSoffitCeiling = 0x800;
    static constexpr uint32_t flagNoBorderAgainstWalls = 0x20000;
    static constexpr uint32_t flagHerringbone = 0x40000;

    // With defaults (nonzero: the record of a floor, and the factory's) the
    // built-in room defaults; without, every value unset so that a room
    // follows its floor. The three default moldings are made either way.
    explicit roomParam(int32_t withDefaults);
    // A copy of every value, the moldings and the deck.
    roomParam(const roomParam& other);
    roomParam& operator=(const roomParam&) = delete;
    ~roomParam() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    lobject* copy() const override;
    // The room defaults that floor records before version 300 carry: below
    // 192 the old room record (28 bytes) with the stem wall height taken
    // from the stored height (from 165) or 24 U, less 12 U; from 192 30
    // bytes, from 234 4 bytes and thirteen 16-bit values are passed over.
    void readOldRoomDefaults(baseIOStream& stream);
    // The fixed room record of the oldest files (28 bytes); forDefaults
    // for a floor's record.
    void takeLegacyRecord(const uint8_t* record, bool forDefaults);

    // ---- heights, in stored units ----------------------------------------------------------
    uint32_t flags = 0;
    int32_t ceilingHeight = 0;
    // The floor height (of a floor's record: the floor's base level).
    int32_t floorElevation = 0;
    int32_t loweredCeilingHeight = unsetHeight;
    int32_t spareHeight = unsetHeight;
    // The stem wall height, which moves with floors 0 and 1.
    int32_t thirdHeight = 0;
    // Clears the lowered ceiling, spare and stem wall heights (a new floor
    // at index 0 starts without them).
    void clearFurtherHeights();

    // ---- thicknesses and moldings ------------------------------------------------------------
    int16_t subfloorThickness = 0;
    int16_t floorPlatformThickness = unsetLength;
    int16_t ceilingPlatformThickness = unsetLength;
    int16_t loweredCeilingFramingThickness = unsetLength;
    // Per molding kind (0 base, 1 chair rail, 2 crown): its height and its
    // offset above the floor.
    std::array<int16_t, moldingCount> moldingHeights{};
    std::array<int16_t, moldingCount> moldingOffsets{};
    // Kinds other than 0 to 2 answer 0 and are ignored by the setter.
    int16_t getMoldingHeight(int32_t kind) const;
    int16_t getMoldingOffset(int32_t kind) const;
    void setMoldingHeight(int32_t kind, int16_t value);

    // ---- material indexes ----------------------------------------------------------------
    // Ceiling covering, underlayments 1 and 2, and the ceiling structure
    // type.
    std::array<int16_t, 4> ceilingMaterials{};
    // Per category: the wall covering and the molding material.
    std::array<std::array<int16_t, 2>, numMATCATEGORY> categoryMaterials{};
    // Per category: floor covering, underlayments 1 to 3, subfloor material
    // and the floor structure type.
    std::array<std::array<int16_t, numFLOORTYPE>, numMATCATEGORY> floorTypeMaterials{};
    uint8_t insulationAboveCeiling = 0;
    uint8_t insulationUnderFloor = 0;
    // Categories outside 0..3 are reported ("index < numMATCATEGORY") and
    // store nothing.
    void setWallCovering(int32_t category, int16_t value);
    void setMoldingMaterial(int32_t category, int16_t value);
    // Inserts every material index into the set: the three ceiling
    // materials, then per category the wall covering, floor type 0, the
    // molding material and floor types 1 to 4.
    void collectMaterials(std::set<int16_t>& materials) const;
    // The floor-type material of a category; indexes out of range are
    // reported and answer entry (0, 0).
    int16_t getFloorTypeMaterial(int32_t index1, int32_t index2) const;

    // ---- moldings -----------------------------------------------------------------------------
    // The molding of a slot (0 base, 1 chair rail, 2 crown), or null.
    moldingObject* getMolding(int32_t slot) const;
    // Stores a copy of the molding (a new default molding for null) in the
    // slot, deleting the one held there; answers the slot (-1 for a
    // negative slot).
    int32_t setMolding(int32_t slot, const moldingObject* molding);
    // Every missing molding of slots 0 to 2 becomes a default one whose kind
    // is its slot.
    void ensureDefaultMoldings();
    // Deletes every molding, then makes the defaults.
    void resetMoldings();
    const SparsePtrArray<moldingObject*>& getMoldings() const { return *mMoldings; }

    // The room-parameter height of a kind for a plan (kind 2: the floor
    // structure), in stored units.
    static int16_t getPlanHeightOfKind(const basePlan& owner, int32_t kind);

    // ---- deck ------------------------------------------------------------------------------------
    deckParam* getDeck() const { return mDeck.get(); }
    // Creates the deck settings when there are none.
    deckParam& ensureDeck();

private:
    std::unique_ptr<SparsePtrArray<moldingObject*>> mMoldings;
    std::unique_ptr<deckParam> mDeck;
};

// Registers the room parameters and the moldings with the object factory.
void registerRoomParamTypes();
