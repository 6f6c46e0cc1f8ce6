// DimensionDefaults: the dimension settings of a page-like document: a
// dimension style (style byte, style value, style colour), four lengths,
// two flag bytes and the dimension font.
//
// Only the values the plan model moves around are here so far; the record
// and the font belong to the dimension subsystem and come with it.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/rgbColor.h"

class baseIOStream;
class fontObj;

class DimensionDefaults
{
public:
    static constexpr int32_t valueCount = 4;
    static constexpr int32_t flagCount = 2;

    DimensionDefaults() = default;
    DimensionDefaults(const DimensionDefaults&) = default;
    // Copies the style, the four values, the two flags and the font.
    DimensionDefaults& operator=(const DimensionDefaults&) = default;
    virtual ~DimensionDefaults();

    uint8_t getStyleByte() const { return mStyleByte; }
    void setStyleByte(uint8_t value) { mStyleByte = value; }
    int16_t getStyleValue() const { return mStyleValue; }
    void setStyleValue(int16_t value) { mStyleValue = value; }
    const rgbColor& getStyleColor() const { return mStyleColor; }
    void setStyleColor(const rgbColor& colour) { mStyleColor = colour; }

    // Value i (0 to 3); 0 for any other i, which the setter ignores.
    double getValue(int32_t i) const;
    void setValue(int32_t i, double value);
    // Flag byte i (0 or 1); 0 for any other i, which the setter ignores.
    uint8_t getFlag(int32_t i) const;
    void setFlag(int32_t i, uint8_t value);

    // The dimension font.
    const fontObj& getFont() const;
    void setFont(const fontObj& font);

    // The defaults updated from a plan's 128 option bits (word i holds
    // bits 32i to 32i + 31), as plan-wide defaults of old files need.
    void updateFromOptionBits(const std::array<uint32_t, 4>& optionWords);

    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream) const;

private:
    uint8_t mStyleByte = 0;
    int16_t mStyleValue = 0;
    rgbColor mStyleColor;
    std::array<double, valueCount> mValues{};
    std::array<uint8_t, flagCount> mFlags{};
};
