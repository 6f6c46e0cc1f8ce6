// DimensionDefaults: the record of dimension defaults that each floor plan
// (inside its plan-wide defaults), each CAD detail and each CAD sheet holds:
// a Dimension part with values of its own (it never follows another record),
// the extension-line settings, the offset of new dimension lines and the
// dimension font.
//
// It has no object-factory type: it is stored inside its owner's record.
// Record (little-endian): the Dimension part, the extension gap, overshoot
// and length (8 bytes each), extend-to-object (1), the line offset (8),
// hold-line-offset (1), then the font record. Older forms are read as their
// versions give them (see read).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "dimensions/Dimension.h"
#include "objectmodel/lobject.h"

class baseIOStream;
class fontObj;

class DimensionDefaults : public lobject, public Dimension
{
public:
    // The four lengths and two flag bytes, by index in declaration order:
    // values 0 extension gap, 1 extension overshoot, 2 extension length,
    // 3 line offset; flags 0 extend to object, 1 hold line offset.
    static constexpr int32_t valueCount = 4;
    static constexpr int32_t flagCount = 2;

    // Stream versions at which the record changed.
    static constexpr int32_t versionStyleInRecord = 1436;
    static constexpr int32_t versionTextPosition = 1452;
    static constexpr int32_t versionExtensions = 1456;
    static constexpr int32_t versionSigns = 1468;

    // Mark style 0, mark size 5 drafting subunits per inch, nothing follows
    // the plan; the extension values of the unit system, the application's
    // default font, and the number formats of the unit system in force.
    DimensionDefaults();
    DimensionDefaults(const DimensionDefaults& other);
    // Copies the Dimension part, the four values, the two flags and the font.
    DimensionDefaults& operator=(const DimensionDefaults& other);
    ~DimensionDefaults() override;

    // ---- lobject ---------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    bool hasFont() const override { return true; }
    void setFont(const fontObj& font) override;
    const fontObj& getFont() const { return *mFont; }

    // ---- LayerObject: the Dimension part's layer id ---------------------------------
    int32_t getDefaultLayer() const override { return -1; }
    int32_t getStoredLayer() const override { return mLayerId; }
    void setStoredLayer(int32_t layerId) override { mLayerId = layerId; }

    // ---- Dimension: its own values, never the plan's ---------------------------------
    bool showsArrowPanel() const override { return false; }
    uint8_t getDefaultMarkStyle(const basePlan*) const override { return mMarkStyle; }
    const colorInfo& getDefaultColor(const basePlan*) const override { return mColor; }
    int16_t getDefaultMarkSize(const basePlan*) const override { return mMarkSize; }
    bool isDefaultMarkStyle(const basePlan*, uint8_t) const override { return false; }
    bool isDefaultMarkSize(const basePlan*, int16_t) const override { return false; }
    bool isDefaultColor(const basePlan*, const colorInfo&) const override { return false; }

    // The dimension style as plans hand it around: mark style, mark size and
    // colour, stored unchanged.
    uint8_t getStyleByte() const { return mMarkStyle; }
    void setStyleByte(uint8_t value) { setMarkStyle(nullptr, value); }
    int16_t getStyleValue() const { return mMarkSize; }
    void setStyleValue(int16_t value) { setMarkSize(nullptr, value); }
    const rgbColor& getStyleColor() const { return mColor.color; }
    // The colour with its default flag taken from the value (isDefault).
    void setStyleColor(const rgbColor& colour) { setColor(nullptr, colorInfo(colour, colour.isDefault())); }

    // Value i (0 to 3); 0 for any other i, which the setter ignores.
    double getValue(int32_t i) const;
    void setValue(int32_t i, double value);
    // Flag byte i (0 or 1); 0 for any other i, which the setter ignores.
    uint8_t getFlag(int32_t i) const;
    void setFlag(int32_t i, uint8_t value);

    double getExtensionGap() const { return mExtensionGap; }
    double getExtensionOvershoot() const { return mExtensionOvershoot; }
    double getExtensionLength() const { return mExtensionLength; }
    double getLineOffset() const { return mLineOffset; }
    bool getExtendToObject() const { return mExtendToObject != 0; }
    bool getHoldLineOffset() const { return mHoldLineOffset != 0; }

    // Both number formats by the unit system in force: imperial gives feet
    // and inches in sixteenths as the main format and millimetres as the
    // second; metric gives millimetres for both.
    void setUnitDefaults();
    // The main format of the unit system in force (feet and inches, or
    // millimetres) and the millimetre format.
    static LengthFormat imperialMainFormat();
    static LengthFormat millimetreFormat();

    // The values of the two 32-bit dimension option words that plans and
    // CAD details stored before the dimension style had a record of its own.
    void setFromLegacyFlags(uint32_t word0, uint32_t word1);
    // The same from a plan's 128 option bits (word i holds bits 32i to
    // 32i + 31): words 0 and 1 are the dimension option words.
    void updateFromOptionBits(const std::array<uint32_t, 4>& optionWords);

private:
    double mExtensionGap;
    double mExtensionOvershoot;
    double mExtensionLength;
    double mLineOffset;
    uint8_t mExtendToObject = 1;
    uint8_t mHoldLineOffset = 0;
    std::unique_ptr<fontObj> mFont;
};
