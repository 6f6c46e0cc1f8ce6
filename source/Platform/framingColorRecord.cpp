#include "Platform/framingColorRecord.h"

#include "objectmodel/baseIOStream.h"

namespace
{
// Bytes of one stored map entry.
constexpr int64_t entryBytes = 5;
} // namespace

framingColorRecord::framingColorRecord() : mColor(defaultFramingColor()) {}

rgbColor& framingColorRecord::defaultFramingColor()
{
    // Grey of the standard palette.
    static rgbColor colour = getStandardPaletteColor(2, false);
    return colour;
}

void framingColorRecord::setColor(rgbColor colour)
{
    mColor.red = colour.red;
    mColor.green = colour.green;
    mColor.blue = colour.blue;
}

void framingColorRecord::setFlag(size_t index, bool value)
{
    if (index < mFlags.size())
        mFlags[index] = value ? 1 : 0;
}

uint8_t framingColorRecord::getValue(int32_t index) const
{
    const auto found = mValues.find(index);
    return found != mValues.end() ? found->second : 0;
}

void framingColorRecord::read(baseIOStream& stream)
{
    uint16_t version = 0;
    stream.read2(version);
    if (version == 0 || version > formVersion)
        throw baseIOStream::badData;
    rgbColor colour;
    stream.read1(colour.red);
    stream.read1(colour.green);
    stream.read1(colour.blue);
    std::array<uint8_t, 4> flags{};
    for (uint8_t& flag : flags)
        stream.read1(flag);
    uint32_t count = 0;
    stream.read4(count);
    if (count > maxMapEntries)
        throw baseIOStream::badData;
    const size_t n = stream.checkCount(static_cast<int64_t>(count), entryBytes);
    std::map<int32_t, uint8_t> values;
    for (size_t i = 0; i < n; ++i) {
        int32_t index = 0;
        uint8_t value = 0;
        stream.read4(index);
        stream.read1(value);
        values[index] = value;
    }
    mColor = colour;
    for (size_t i = 0; i < flags.size(); ++i)
        mFlags[i] = flags[i] != 0 ? 1 : 0;
    mValues = std::move(values);
}

void framingColorRecord::write(baseIOStream& stream) const
{
    stream.writeValue(formVersion);
    stream.write1(mColor.red);
    stream.write1(mColor.green);
    stream.write1(mColor.blue);
    for (uint8_t flag : mFlags)
        stream.write1(flag);
    stream.write4(static_cast<uint32_t>(mValues.size()));
    for (const auto& [index, value] : mValues) {
        stream.write4(index);
        stream.write1(value);
    }
}

bool framingColorRecord::operator==(const framingColorRecord& other) const
{
    return !mColor.rgbDiffers(other.mColor) && mFlags == other.mFlags && mValues == other.mValues;
}
