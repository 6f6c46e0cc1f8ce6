// legacyFloorDefaults: the defaults that plan files of older versions kept
// with each floor (layer tables, colours, electrical, cabinet and
// foundation defaults, drafting values, page and dimension settings).
// The reader of an old file fills a floor's record; after the floors are
// read, floor 1 hands the contents over to the plan-wide defaults.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "document/subDocInfo.h"
#include "geometry/rgbColor.h"

class baseIOStream;
class lobject;

class legacyFloorDefaults
{
public:
    static constexpr int32_t kNumLegacyLayers = 32;
    static constexpr int32_t kNumLegacyDefaultColors = 32;
    static constexpr int32_t kNumLegacyColors = 40;
    // Type id of the electrical defaults.
    static constexpr int16_t electricalDefaultsType = 267;

    // The defaults for the drafting units now in force. Also sets the
    // process-wide default wall proximity distance (5.5 drafting units).
    legacyFloorDefaults();
    legacyFloorDefaults(const legacyFloorDefaults&) = delete;
    legacyFloorDefaults& operator=(const legacyFloorDefaults&) = delete;
    ~legacyFloorDefaults();

    // ---- layer and colour tables ---------------------------------------------------------
    // Layers and indexes outside their table are reported; the setter then
    // stores nothing and the getters answer entry 0.
    void setLayerByteA(int32_t layer, uint8_t value);
    uint8_t getLayerByteA(int32_t layer) const;
    uint8_t getLayerByteB(int32_t layer) const;
    uint8_t getLayerByteC(int32_t layer) const;
    uint8_t getDefaultColorByte(int32_t index) const;
    rgbColor getColor(int32_t index) const;
    void setColor(int32_t index, const rgbColor& colour);

    // 32 single bytes each.
    void readLayerTableA(baseIOStream& stream);
    void readLayerTableB(baseIOStream& stream);
    void readLayerTableC(baseIOStream& stream);
    void readLayerTableD(baseIOStream& stream);
    // 40 colours, three bytes each (red, green, blue).
    void readColourTable(baseIOStream& stream);

    // ---- owned defaults --------------------------------------------------------------------
    // Hands the electrical defaults to the caller, who owns them now. A
    // record without them reports "lpiServiceMap != NULL" and answers null.
    std::unique_ptr<lobject> takeElectricalDefaults();
    lobject* getElectricalDefaults() const { return mElectricalDefaults.get(); }
    void setElectricalDefaults(std::unique_ptr<lobject> defaults) { mElectricalDefaults = std::move(defaults); }
    // Reads the electrical defaults' own record, from version 347 only.
    void readServiceMap(baseIOStream& stream);
    std::unique_ptr<lobject> takeFoundationDefaults() { return std::move(mFoundationDefaults); }
    lobject* getFoundationDefaults() const { return mFoundationDefaults.get(); }
    void setFoundationDefaults(std::unique_ptr<lobject> defaults) { mFoundationDefaults = std::move(defaults); }
    std::unique_ptr<lobject> takeCabinetDefaults() { return std::move(mCabinetDefaults); }
    lobject* getCabinetDefaults() const { return mCabinetDefaults.get(); }
    void setCabinetDefaults(std::unique_ptr<lobject> defaults) { mCabinetDefaults = std::move(defaults); }

    // ---- the settings bundle ---------------------------------------------------------------
    subDocInfo& getSubDocInfo() { return mSubDocInfo; }
    const subDocInfo& getSubDocInfo() const { return mSubDocInfo; }
    void assignSubDocInfo(const subDocInfo& other) { mSubDocInfo.assign(other); }

    // ---- plain values ----------------------------------------------------------------------
    uint8_t formatByte = 7;
    uint8_t scaleByte = 0;
    int32_t legacyWord = 0;
    uint8_t legacyFlag = 0;
    std::array<float, 4> legacyFloats{};
    std::array<int16_t, 3> legacyShorts{0, 0, 1};
    double legacyLength = 0.0;
    int16_t legacyCount = 10;
    // Lengths in the document's unit (not in fractions).
    std::array<int16_t, 7> lengths{};
    int16_t doubledUnit = 0;
    uint8_t legacyByte = 16;
    int16_t legacyShort = 0;
    uint8_t legacyByte2 = 0;
    double wallProximity = 0.0;
    uint8_t dimensionFlag = 0;
    int16_t dimensionValue = 0;
    int16_t dimensionLength = 0;
    rgbColor dimensionColour;
    int32_t legacyId = 0;
    uint8_t legacyByte3 = 0;

private:
    std::array<uint8_t, kNumLegacyLayers> mLayerTableA{};
    std::array<uint8_t, kNumLegacyLayers> mLayerTableB{};
    std::array<uint8_t, kNumLegacyLayers> mLayerTableC{};
    std::array<uint8_t, kNumLegacyDefaultColors> mLayerTableD{};
    std::array<rgbColor, kNumLegacyColors> mColours;
    std::unique_ptr<lobject> mElectricalDefaults;
    std::unique_ptr<lobject> mFoundationDefaults;
    std::unique_ptr<lobject> mCabinetDefaults;
    subDocInfo mSubDocInfo;
};

// The process-wide default wall proximity distance that point
// classification starts from (drafting units).
extern double legacyDefaultWallProximity;
// The process-wide default of the record's legacy id.
extern int32_t legacyDefaultId;
