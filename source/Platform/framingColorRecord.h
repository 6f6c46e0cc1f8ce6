// The framing colour record of the plan-wide defaults: the colour framing
// members are shown in, four flags and a map from an index to a byte.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "geometry/rgbColor.h"

class baseIOStream;

class framingColorRecord
{
public:
    // Counts above this in a stored map are damage.
    static constexpr uint32_t maxMapEntries = 1u << 16;
    static constexpr uint16_t formVersion = 1;

    // The default framing colour, no flags, an empty map.
    framingColorRecord();

    // Copies red, green and blue only; the other fields stay.
    void setColor(rgbColor colour);
    const rgbColor& getColor() const { return mColor; }

    bool getFlag(size_t index) const { return index < mFlags.size() && mFlags[index] != 0; }
    void setFlag(size_t index, bool value);

    // The byte of an index (0 when the map has none).
    uint8_t getValue(int32_t index) const;
    void setValue(int32_t index, uint8_t value) { mValues[index] = value; }
    const std::map<int32_t, uint8_t>& values() const { return mValues; }

    // The record's body. The layout is this program's own: a 16-bit form
    // version, the red, green and blue bytes, the four flag bytes, a 32-bit
    // entry count and per entry a 32-bit index and its byte. A later form
    // version or a damaged count throws baseIOStream::badData.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    bool operator==(const framingColorRecord& other) const;
    bool operator!=(const framingColorRecord& other) const { return !(*this == other); }

    // The process-wide default framing colour (the colour of plans older
    // than version 168 and of new records).
    static rgbColor& defaultFramingColor();

private:
    rgbColor mColor;
    std::array<uint8_t, 4> mFlags{};
    std::map<int32_t, uint8_t> mValues;
};
