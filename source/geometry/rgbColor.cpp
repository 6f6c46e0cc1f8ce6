#include "geometry/rgbColor.h"

#include <array>
#include <cmath>

#include <wx/colour.h>

#include "error/MessagingSystem.h"
#include "geometry/ArtUtil.h"
#include "objectmodel/baseIOStream.h"

namespace
{
// The first stream version without the pad byte after a colour.
constexpr int32_t kVersionWithoutPad = 1028;

// A float times 255, truncated towards zero, low 8 bits.
uint8_t unitFloatToByte(float value)
{
    const double scaled = static_cast<double>(value) * 255.0;
    if (!std::isfinite(scaled))
        return 0;
    const double truncated = std::trunc(scaled);
    // Values far outside 0..1 are reduced first so that the conversion to an
    // integer is always defined; the low 8 bits are what is kept.
    const double reduced = std::fmod(truncated, 65536.0);
    return static_cast<uint8_t>(static_cast<int32_t>(reduced) & 0xFF);
}

float clampUnit(float value)
{
    if (value < 0.0f)
        return 0.0f;
    if (1.0f < value)
        return 1.0f;
    return value;
}

const std::array<rgbColor, standardPaletteSize> kStandardPalette = {{
    {255, 255, 255},
    {192, 192, 192},
    {128, 128, 128},
    {0, 0, 0},
    {255, 0, 0},
    {128, 0, 0},
    {255, 255, 0},
    {128, 128, 0},
    {0, 255, 0},
    {0, 128, 0},
    {0, 255, 255},
    {0, 128, 128},
    {0, 0, 255},
    {0, 0, 128},
    {255, 0, 255},
    {128, 0, 128},
}};
} // namespace

rgbColor rgbColor::fromWxColour(const wxColour& colour)
{
    return rgbColor(colour.Red(), colour.Green(), colour.Blue());
}

rgbColor rgbColor::fromUnitFloats(float x, float y, float z)
{
    return rgbColor(unitFloatToByte(x), unitFloatToByte(y), unitFloatToByte(z));
}

bool rgbColor::differsNoticeably(const rgbColor& other) const
{
    const double dr = static_cast<int>(red) - static_cast<int>(other.red);
    const double dg = static_cast<int>(green) - static_cast<int>(other.green);
    const double db = static_cast<int>(blue) - static_cast<int>(other.blue);
    return std::sqrt(dr * dr + dg * dg + db * db) > 20.0;
}

double rgbColor::luminance() const
{
    return 0.299 * red + 0.587 * green + 0.114 * blue;
}

void rgbColor::makeGray()
{
    const uint8_t gray = ArtUtil::roundToByte(luminance());
    red = gray;
    green = gray;
    blue = gray;
}

void rgbColor::toBlackOrWhite()
{
    const uint8_t value = luminance() > 128.0 ? 255 : 0;
    red = value;
    green = value;
    blue = value;
}

void rgbColor::toBlackUnlessWhite()
{
    if (red == 255 && green == 255 && blue == 255)
        return;
    red = 0;
    green = 0;
    blue = 0;
}

baseIOStream& rgbColor::readRGB(baseIOStream& stream)
{
    stream.read1(red);
    stream.read1(green);
    stream.read1(blue);
    if (stream.getVersion() < kVersionWithoutPad) {
        uint8_t pad = 0;
        stream.read1(pad);
    }
    return stream;
}

baseIOStream& rgbColor::writeRGB(baseIOStream& stream) const
{
    stream.write1(red);
    stream.write1(green);
    stream.write1(blue);
    return stream;
}

void colorInfo::setFromIndex(int32_t index, bool report)
{
    if (index == 255) {
        color = rgbColor();
        useDefault = true;
        return;
    }
    color = getStandardPaletteColor(index, report);
    useDefault = false;
}

void colorInfo::read(baseIOStream& stream)
{
    uint8_t flags = 0;
    stream.read1(flags);
    useDefault = (flags & 1) != 0;
    color.readRGB(stream);
}

void colorInfo::write(baseIOStream& stream) const
{
    stream.write1(useDefault ? 1 : 0);
    color.writeRGB(stream);
}

void floatColor::read(baseIOStream& stream)
{
    stream.read4(red);
    stream.read4(green);
    stream.read4(blue);
}

void floatColor::write(baseIOStream& stream) const
{
    stream.write4(red);
    stream.write4(green);
    stream.write4(blue);
}

void floatColor::clampToUnit()
{
    red = clampUnit(red);
    green = clampUnit(green);
    blue = clampUnit(blue);
}

rgbDefaultColor getStandardPaletteColor(int32_t index, bool report)
{
    if (index < 0 || index >= standardPaletteSize) {
        if (report)
            MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, codeBadPaletteIndex);
        index = index < 0 ? 0 : standardPaletteSize - 1;
    }
    return rgbDefaultColor(kStandardPalette[static_cast<size_t>(index)]);
}
