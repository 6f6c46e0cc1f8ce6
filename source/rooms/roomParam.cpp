#include "rooms/roomParam.h"

#include <cstdlib>

#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/ArtUtil.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "rooms/moldingObject.h"

namespace
{
constexpr int32_t firstVersionWithWideHeights = 900;
constexpr int32_t lastVersionWithoutThicknesses = 406;
constexpr int32_t firstVersionWithFramingThickness = 1299;
constexpr int32_t lastVersionWithSignedStemWall = 320;
constexpr int32_t firstVersionWithCurrentLayout = 300;
constexpr int32_t firstVersionWithInsulation = 616;
constexpr int32_t firstVersionWithDeck = 1337;
constexpr int32_t lastVersionWithoutMoldings = 652;
constexpr int32_t firstVersionWithMoldingList = 1094;
constexpr int32_t firstVersionWithJoistDirection = 1338;
constexpr int32_t firstVersionWithMemberTypes = 1513;
// Floor records before this version carry the old room record.
constexpr int32_t firstVersionWithoutOldRoomRecord = 192;
constexpr int32_t firstVersionWithStoredStemWall = 165;
constexpr int32_t firstVersionWithRoomDefaultValues = 234;
constexpr uint32_t traceUnusedRoomDefaults = 314009786;
constexpr size_t legacyRecordSize = 28;

// Stored units per inch of the unit system in force.
int32_t unitsPerInch()
{
    return subunitsPerDraftInch;
}

int32_t readHeight(baseIOStream& stream, int32_t version)
{
    if (version >= firstVersionWithWideHeights) {
        int32_t value = 0;
        stream.read4(value);
        return value;
    }
    int16_t value = 0;
    stream.read2(value);
    return value == roomParam::unsetLength ? roomParam::unsetHeight : value;
}

int16_t read16(baseIOStream& stream)
{
    int16_t value = 0;
    stream.read2(value);
    return value;
}

int16_t legacy16(const uint8_t* record, size_t offset)
{
    return static_cast<int16_t>(static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8)));
}

int32_t legacyHeight(const uint8_t* record, size_t offset)
{
    const int16_t value = legacy16(record, offset);
    return value == roomParam::unsetLength ? roomParam::unsetHeight : value;
}

int16_t legacyMaterial(uint8_t value)
{
    return value == 255 ? roomParam::unsetMaterial : static_cast<int16_t>(value);
}

bool validCategory(int32_t category)
{
    if (category >= 0 && category < roomParam::numMATCATEGORY)
        return true;
    QV_ASSERT(category < roomParam::numMATCATEGORY);
    return false;
}
} // namespace

// ---- deckParam ---------------------------------------------------------------------------

void deckParam::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    for (int32_t* value : {&plankOverhang, &plankWidth, &plankGap, &borderPlankCount, &framingDepth, &joistWidth,
                           &joistSpacing})
        stream.read4(*value);
    if (v >= firstVersionWithJoistDirection) {
        stream.read8(joistDirection);
        stream.read1(joistDirectionIsDefault);
    }
    for (int32_t* value : {&beamDepth, &beamWidth, &beamSpacing})
        stream.read4(*value);
    stream.read8(plankDirection);
    stream.read1(plankDirectionIsDefault);
    if (v >= firstVersionWithMemberTypes) {
        stream.read2(joistMemberType);
        stream.read2(beamMemberType);
    } else {
        stream.skip(40);
    }
}

void deckParam::write(baseIOStream& stream) const
{
    for (int32_t value : {plankOverhang, plankWidth, plankGap, borderPlankCount, framingDepth, joistWidth, joistSpacing})
        stream.write4(value);
    stream.write8(joistDirection);
    stream.write1(joistDirectionIsDefault);
    for (int32_t value : {beamDepth, beamWidth, beamSpacing})
        stream.write4(value);
    stream.write8(plankDirection);
    stream.write1(plankDirectionIsDefault);
    stream.write2(joistMemberType);
    stream.write2(beamMemberType);
}

// ---- roomParam ---------------------------------------------------------------------------

roomParam::roomParam(int32_t withDefaults) : mMoldings(std::make_unique<SparsePtrArray<moldingObject*>>())
{
    ensureDefaultMoldings();
    const int32_t u = unitsPerInch();
    const int16_t layerDefault = withDefaults != 0 ? useDefaultMaterial : unsetMaterial;
    if (withDefaults != 0) {
        flags = 0;
        ceilingHeight = ArtUtil::roundToInt(u * 97.125);
        floorElevation = 0;
        thirdHeight = u * 24;
        subfloorThickness = 0;
        moldingHeights = {ArtUtil::roundToShort(u * 5.5), 0, 0};
        moldingOffsets = {0, static_cast<int16_t>(u * 36), static_cast<int16_t>(u * 96)};
    } else {
        ceilingHeight = unsetHeight;
        floorElevation = unsetHeight;
        thirdHeight = unsetHeight;
        subfloorThickness = unsetLength;
        moldingHeights.fill(unsetLength);
        moldingOffsets.fill(unsetLength);
    }
    ceilingMaterials = {unsetMaterial, layerDefault, layerDefault, unsetMaterial};
    for (auto& row : floorTypeMaterials)
        row = {unsetMaterial, layerDefault, layerDefault, layerDefault, layerDefault, unsetLength};
    for (auto& pair : categoryMaterials)
        pair = {unsetMaterial, unsetMaterial};
}

roomParam::roomParam(const roomParam& other)
    : lobject(other), flags(other.flags), ceilingHeight(other.ceilingHeight), floorElevation(other.floorElevation),
      loweredCeilingHeight(other.loweredCeilingHeight), spareHeight(other.spareHeight),
      thirdHeight(other.thirdHeight), subfloorThickness(other.subfloorThickness),
      floorPlatformThickness(other.floorPlatformThickness), ceilingPlatformThickness(other.ceilingPlatformThickness),
      loweredCeilingFramingThickness(other.loweredCeilingFramingThickness), moldingHeights(other.moldingHeights),
      moldingOffsets(other.moldingOffsets), ceilingMaterials(other.ceilingMaterials),
      categoryMaterials(other.categoryMaterials), floorTypeMaterials(other.floorTypeMaterials),
      insulationAboveCeiling(other.insulationAboveCeiling), insulationUnderFloor(other.insulationUnderFloor),
      mMoldings(other.mMoldings->clone()),
      mDeck(other.mDeck != nullptr ? std::make_unique<deckParam>(*other.mDeck) : nullptr)
{
    ensureDefaultMoldings();
}

roomParam::~roomParam()
{
    if (mMoldings)
        mMoldings->deleteAll();
}

int16_t roomParam::which() const
{
    return typeId;
}

lobject* roomParam::copy() const
{
    return new roomParam(*this);
}

void roomParam::clearFurtherHeights()
{
    loweredCeilingHeight = 0;
    spareHeight = 0;
    thirdHeight = 0;
}

int16_t roomParam::getMoldingHeight(int32_t kind) const
{
    return kind >= 0 && kind < moldingCount ? moldingHeights[static_cast<size_t>(kind)] : int16_t(0);
}

int16_t roomParam::getMoldingOffset(int32_t kind) const
{
    return kind >= 0 && kind < moldingCount ? moldingOffsets[static_cast<size_t>(kind)] : int16_t(0);
}

void roomParam::setMoldingHeight(int32_t kind, int16_t value)
{
    if (kind >= 0 && kind < moldingCount)
        moldingHeights[static_cast<size_t>(kind)] = value;
}

void roomParam::setWallCovering(int32_t category, int16_t value)
{
    if (validCategory(category))
        categoryMaterials[static_cast<size_t>(category)][0] = value;
}

void roomParam::setMoldingMaterial(int32_t category, int16_t value)
{
    if (validCategory(category))
        categoryMaterials[static_cast<size_t>(category)][1] = value;
}

int16_t roomParam::getFloorTypeMaterial(int32_t index1, int32_t index2) const
{
    if (!(index1 >= 0 && index1 < numMATCATEGORY && index2 >= 0 && index2 < numFLOORTYPE)) {
        QV_ASSERT(index1 < numMATCATEGORY && index2 < numFLOORTYPE);
        return floorTypeMaterials[0][0];
    }
    return floorTypeMaterials[static_cast<size_t>(index1)][static_cast<size_t>(index2)];
}

void roomParam::collectMaterials(std::set<int16_t>& materials) const
{
    for (size_t index = 0; index < 3; ++index)
        materials.insert(ceilingMaterials[index]);
    for (int32_t category = 0; category < numMATCATEGORY; ++category) {
        const auto& pair = categoryMaterials[static_cast<size_t>(category)];
        materials.insert(pair[0]);
        materials.insert(getFloorTypeMaterial(category, 0));
        materials.insert(pair[1]);
        for (int32_t type = 1; type < usedFloorTypes; ++type)
            materials.insert(getFloorTypeMaterial(category, type));
    }
}

// ---- moldings ------------------------------------------------------------------------------

moldingObject* roomParam::getMolding(int32_t slot) const
{
    if (slot < 0 || slot >= mMoldings->count())
        return nullptr;
    return mMoldings->at(slot);
}

int32_t roomParam::setMolding(int32_t slot, const moldingObject* molding)
{
    if (slot < 0)
        return -1;
    auto* stored = molding != nullptr ? new moldingObject(*molding) : new moldingObject();
    moldingObject* old = getMolding(slot);
    mMoldings->setAt(slot, stored);
    delete old;
    return slot;
}

void roomParam::ensureDefaultMoldings()
{
    for (int32_t slot = 0; slot < moldingCount; ++slot) {
        if (getMolding(slot) != nullptr)
            continue;
        setMolding(slot, nullptr);
        getMolding(slot)->kind = static_cast<int16_t>(slot);
    }
}

void roomParam::resetMoldings()
{
    mMoldings->deleteAll();
    ensureDefaultMoldings();
}

deckParam& roomParam::ensureDeck()
{
    if (!mDeck)
        mDeck = std::make_unique<deckParam>();
    return *mDeck;
}

// ---- the record ------------------------------------------------------------------------------

baseIOStream& roomParam::write(baseIOStream& stream) const
{
    lobject::write(stream);
    stream.write4(flags);
    for (int32_t height : {ceilingHeight, floorElevation, loweredCeilingHeight, spareHeight, thirdHeight})
        stream.write4(height);
    for (int16_t thickness :
         {subfloorThickness, floorPlatformThickness, ceilingPlatformThickness, loweredCeilingFramingThickness})
        stream.write2(thickness);
    for (size_t kind = 0; kind < moldingCount; ++kind) {
        stream.write2(moldingHeights[kind]);
        stream.write2(moldingOffsets[kind]);
    }
    for (int16_t material : ceilingMaterials)
        stream.write2(material);
    for (const auto& row : floorTypeMaterials) {
        for (int16_t material : row)
            stream.write2(material);
    }
    for (const auto& pair : categoryMaterials)
        stream.write2(pair[0]);
    for (const auto& pair : categoryMaterials)
        stream.write2(pair[1]);
    stream.write1(insulationAboveCeiling);
    stream.write1(insulationUnderFloor);
    stream.write1(mDeck != nullptr ? 1 : 0);
    if (mDeck != nullptr)
        mDeck->write(stream);
    mMoldings->writeObjects(stream);
    return stream;
}

baseIOStream& roomParam::read(baseIOStream& stream)
{
    lobject::read(stream);
    const int32_t v = stream.getVersion();
    stream.read4(flags);
    ceilingHeight = readHeight(stream, v);
    floorElevation = readHeight(stream, v);
    loweredCeilingHeight = readHeight(stream, v);
    spareHeight = readHeight(stream, v);
    thirdHeight = readHeight(stream, v);
    if (v > lastVersionWithoutThicknesses) {
        stream.read2(subfloorThickness);
        stream.read2(floorPlatformThickness);
        stream.read2(ceilingPlatformThickness);
        if (v >= firstVersionWithFramingThickness)
            stream.read2(loweredCeilingFramingThickness);
    }
    if (v <= lastVersionWithSignedStemWall && thirdHeight != unsetHeight)
        thirdHeight = std::abs(thirdHeight) - unitsPerInch() * 12;
    for (size_t kind = 0; kind < moldingCount; ++kind) {
        stream.read2(moldingHeights[kind]);
        stream.read2(moldingOffsets[kind]);
    }
    if (v < firstVersionWithCurrentLayout)
        stream.skip(12);

    const size_t ceilingCount = v <= 408 ? 1 : v <= 410 ? 3 : 4;
    for (size_t index = 0; index < ceilingCount; ++index)
        stream.read2(ceilingMaterials[index]);

    if (v <= 406) {
        stream.read2(floorTypeMaterials[0][0]);
    } else if (v <= 432) {
        const size_t layers = v <= 410 ? 4 : 6;
        for (size_t layer = 0; layer < layers; ++layer)
            stream.read2(floorTypeMaterials[0][layer]);
    } else {
        for (auto& row : floorTypeMaterials) {
            for (int16_t& material : row)
                stream.read2(material);
        }
    }
    if (v <= 432) {
        stream.read2(categoryMaterials[0][0]);
        stream.read2(categoryMaterials[0][1]);
    } else {
        for (auto& pair : categoryMaterials)
            stream.read2(pair[0]);
        for (auto& pair : categoryMaterials)
            stream.read2(pair[1]);
    }
    if (v < firstVersionWithCurrentLayout)
        stream.skip(20);
    if (v >= firstVersionWithInsulation) {
        stream.read1(insulationAboveCeiling);
        stream.read1(insulationUnderFloor);
    } else {
        insulationAboveCeiling = 0;
        insulationUnderFloor = 0;
    }
    if (v >= firstVersionWithDeck) {
        uint8_t hasDeck = 0;
        stream.read1(hasDeck);
        if (hasDeck != 0) {
            mDeck = std::make_unique<deckParam>();
            mDeck->read(stream);
        }
    }
    if (v > lastVersionWithoutMoldings) {
        bool present = true;
        if (v < firstVersionWithMoldingList) {
            uint8_t presence = 0;
            stream.read1(presence);
            present = presence != 0;
        }
        if (present) {
            mMoldings->deleteAll();
            mMoldings->readObjects(stream);
            ensureDefaultMoldings();
        }
    }
    return stream;
}

void roomParam::takeLegacyRecord(const uint8_t* record, bool forDefaults)
{
    if (record == nullptr) {
        const uint8_t* par = record;
        QV_ASSERT(par != NULL);
        return;
    }
    flags = static_cast<uint32_t>(static_cast<int32_t>(legacy16(record, 18)));
    ceilingHeight = legacyHeight(record, 0);
    floorElevation = legacyHeight(record, 2);
    loweredCeilingHeight = legacyHeight(record, 22);
    spareHeight = legacyHeight(record, 24);
    thirdHeight = legacyHeight(record, 26);
    subfloorThickness = unsetLength;
    floorPlatformThickness = unsetLength;
    ceilingPlatformThickness = unsetLength;
    loweredCeilingFramingThickness = unsetLength;
    moldingOffsets = {forDefaults ? int16_t(0) : unsetLength, legacy16(record, 4), legacy16(record, 6)};
    for (size_t kind = 0; kind < moldingCount; ++kind) {
        const uint8_t value = record[9 + kind];
        moldingHeights[kind] = value == 255 ? unsetLength : static_cast<int16_t>(value);
    }
    const int16_t layerDefault = forDefaults ? useDefaultMaterial : unsetMaterial;
    ceilingMaterials = {legacyMaterial(record[13]), layerDefault, layerDefault, unsetMaterial};
    for (auto& row : floorTypeMaterials)
        row = {unsetMaterial, layerDefault, layerDefault, layerDefault, layerDefault, unsetLength};
    floorTypeMaterials[0][0] = legacyMaterial(record[14]);
    for (auto& pair : categoryMaterials)
        pair = {unsetMaterial, unsetMaterial};
    categoryMaterials[0][0] = forDefaults ? unsetMaterial : legacyMaterial(record[15]);
    categoryMaterials[0][1] = legacyMaterial(record[17]);
    insulationAboveCeiling = 0;
    insulationUnderFloor = 0;
    mDeck.reset();
}

void roomParam::readOldRoomDefaults(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < firstVersionWithoutOldRoomRecord) {
        uint8_t record[legacyRecordSize] = {};
        stream.readBytes(record, static_cast<uint32_t>(legacyRecordSize));
        takeLegacyRecord(record, true);
        const int32_t u = unitsPerInch();
        const int32_t stored = v >= firstVersionWithStoredStemWall ? std::abs(legacy16(record, 26)) : u * 24;
        thirdHeight = stored - u * 12;
        return;
    }
    if (v < firstVersionWithRoomDefaultValues) {
        stream.skip(30);
        return;
    }
    stream.skip(4);
    bool allUnused = true;
    for (int index = 0; index < 13; ++index)
        allUnused = read16(stream) == 2989 && allUnused;
    if (allUnused)
        QV_DEBUG_TRACE(traceUnusedRoomDefaults);
}

void registerRoomParamTypes()
{
    ObjectFactory::registerObjectType(roomParam::typeId, [](Document*) -> lobject* { return new roomParam(1); });
    registerMoldingTypes();
}

int16_t roomParam::getPlanHeightOfKind(const basePlan&, int32_t)
{
    QV_NOT_BUILT("roomParam::getPlanHeightOfKind");
}
