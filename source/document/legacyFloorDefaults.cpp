#include "document/legacyFloorDefaults.h"

#include <cmath>

#include "document/genPlanInfoTables.h"
#include "error/MessagingSystem.h"
#include "geometry/ArtUtil.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/lobject.h"

double legacyDefaultWallProximity = 5.5;
int32_t legacyDefaultId = 0;

namespace
{
// The first version whose floors carry the electrical defaults' record.
constexpr int32_t firstVersionWithServiceMap = 347;

void readTable(baseIOStream& stream, uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        stream.read1(bytes[i]);
}
} // namespace

legacyFloorDefaults::legacyFloorDefaults()
{
    const double unit = draftDivisions;
    scaleByte = static_cast<uint8_t>(std::nearbyint(3.5 * unit));
    legacyLength = 7.5 * draftInch;
    lengths = {ArtUtil::roundToShort(12 * draftInch),  ArtUtil::roundToShort(18 * draftInch),
               draftDivisions,                           ArtUtil::roundToShort(24 * draftInch),
               ArtUtil::roundToShort(192 * draftInch), ArtUtil::roundToShort(38 * draftInch),
               ArtUtil::roundToShort(18 * draftInch)};
    doubledUnit = static_cast<int16_t>(2 * draftDivisions);
    legacyShort = static_cast<int16_t>(ArtUtil::roundToInt(2.0 * unit));
    wallProximity = 5.5 * draftInch;
    dimensionValue = static_cast<int16_t>(5 * draftDivisions);
    dimensionLength = ArtUtil::roundToShort(5 * draftInch * draftDivisions);
    legacyId = legacyDefaultId;
    legacyDefaultWallProximity = 5.5 * draftInch;

    const LegacyColourTable builtIn;
    for (int32_t i = 0; i < kNumLegacyColors; ++i)
        mColours[static_cast<size_t>(i)] = builtIn.colour(i);

    // The electrical defaults, when their class is part of the program.
    if (ObjectFactory::isRegistered(electricalDefaultsType))
        mElectricalDefaults.reset(createObjectByType(electricalDefaultsType, nullptr));
}

legacyFloorDefaults::~legacyFloorDefaults()
{
    mElectricalDefaults.reset();
    mCabinetDefaults.reset();
    mFoundationDefaults.reset();
}

void legacyFloorDefaults::setLayerByteA(int32_t layer, uint8_t value)
{
    if (!(layer >= 0 && layer < kNumLegacyLayers)) {
        QV_ASSERT(layer >= 0 && layer < kNumLegacyLayers);
        return;
    }
    mLayerTableA[static_cast<size_t>(layer)] = value;
}

namespace
{
template <size_t N>
uint8_t layerByte(const std::array<uint8_t, N>& table, int32_t layer)
{
    constexpr int32_t kNumLegacyLayers = legacyFloorDefaults::kNumLegacyLayers;
    if (!(layer >= 0 && layer < kNumLegacyLayers)) {
        QV_ASSERT(layer >= 0 && layer < kNumLegacyLayers);
        return table[0];
    }
    return table[static_cast<size_t>(layer)];
}
} // namespace

uint8_t legacyFloorDefaults::getLayerByteA(int32_t layer) const
{
    return layerByte(mLayerTableA, layer);
}

uint8_t legacyFloorDefaults::getLayerByteB(int32_t layer) const
{
    return layerByte(mLayerTableB, layer);
}

uint8_t legacyFloorDefaults::getLayerByteC(int32_t layer) const
{
    return layerByte(mLayerTableC, layer);
}

uint8_t legacyFloorDefaults::getDefaultColorByte(int32_t index) const
{
    if (!(index >= 0 && index < kNumLegacyDefaultColors)) {
        QV_ASSERT(index >= 0 && index < kNumLegacyDefaultColors);
        return mLayerTableD[0];
    }
    return mLayerTableD[static_cast<size_t>(index)];
}

rgbColor legacyFloorDefaults::getColor(int32_t index) const
{
    if (!(index >= 0 && index < kNumLegacyColors)) {
        QV_ASSERT(index >= 0 && index < kNumLegacyColors);
        return mColours[0];
    }
    return mColours[static_cast<size_t>(index)];
}

void legacyFloorDefaults::setColor(int32_t index, const rgbColor& colour)
{
    if (!(index >= 0 && index < kNumLegacyColors)) {
        QV_ASSERT(index >= 0 && index < kNumLegacyColors);
        return;
    }
    mColours[static_cast<size_t>(index)] = colour;
}

void legacyFloorDefaults::readLayerTableA(baseIOStream& stream)
{
    readTable(stream, mLayerTableA.data(), mLayerTableA.size());
}

void legacyFloorDefaults::readLayerTableB(baseIOStream& stream)
{
    readTable(stream, mLayerTableB.data(), mLayerTableB.size());
}

void legacyFloorDefaults::readLayerTableC(baseIOStream& stream)
{
    readTable(stream, mLayerTableC.data(), mLayerTableC.size());
}

void legacyFloorDefaults::readLayerTableD(baseIOStream& stream)
{
    readTable(stream, mLayerTableD.data(), mLayerTableD.size());
}

void legacyFloorDefaults::readColourTable(baseIOStream& stream)
{
    for (rgbColor& colour : mColours) {
        uint8_t rgb[3] = {0, 0, 0};
        readTable(stream, rgb, 3);
        colour = rgbColor(rgb[0], rgb[1], rgb[2]);
    }
}

std::unique_ptr<lobject> legacyFloorDefaults::takeElectricalDefaults()
{
    const lobject* lpiServiceMap = mElectricalDefaults.get();
    if (lpiServiceMap == nullptr) {
        QV_ASSERT(lpiServiceMap != NULL);
        return nullptr;
    }
    return std::move(mElectricalDefaults);
}

void legacyFloorDefaults::readServiceMap(baseIOStream& stream)
{
    if (stream.getVersion() < firstVersionWithServiceMap)
        return;
    if (mElectricalDefaults == nullptr) {
        // Without the class the record cannot be taken apart.
        QV_ASSERT(mElectricalDefaults != nullptr);
        throw baseIOStream::badData;
    }
    mElectricalDefaults->read(stream);
}
