// Colour values: rgbColor (three bytes and one virtual question),
// rgbDefaultColor (a colour that stands for "use the default colour") and
// colorInfo (a colour plus the flag that the owner's default or layer colour
// applies), with the float colours of the rendering settings and the
// application's 16-colour standard palette.
#pragma once

#include <cstdint>

class baseIOStream;
class wxColour;

class rgbColor
{
public:
    // Black.
    rgbColor() = default;
    rgbColor(uint8_t redValue, uint8_t greenValue, uint8_t blueValue)
        : red(redValue), green(greenValue), blue(blueValue)
    {
    }
    // Copies red, green and blue only: the copy of a default colour is a
    // plain colour.
    rgbColor(const rgbColor& other) = default;
    rgbColor& operator=(const rgbColor& other) = default;
    virtual ~rgbColor() = default;

    // True only for colours that stand for the default colour.
    virtual bool isDefault() const { return false; }

    static rgbColor fromWxColour(const wxColour& colour);
    // Each component times 255.0, truncated towards zero; the low 8 bits of
    // the result are kept.
    static rgbColor fromUnitFloats(float x, float y, float z);

    // True when red, green or blue differ.
    bool rgbDiffers(const rgbColor& other) const
    {
        return red != other.red || green != other.green || blue != other.blue;
    }
    // True when the distance of the two colours in RGB space is above 20.
    bool differsNoticeably(const rgbColor& other) const;

    // The luminance 0.299 r + 0.587 g + 0.114 b, before rounding.
    double luminance() const;
    // All three components become the rounded luminance.
    void makeGray();
    // White when the luminance is above 128, else black.
    void toBlackOrWhite();
    // Pure white stays white; every other colour becomes black.
    void toBlackUnlessWhite();

    // Red, green, blue bytes; streams of version below 1028 carry a pad byte
    // after them, which the reader skips. The writer writes the three bytes.
    baseIOStream& readRGB(baseIOStream& stream);
    baseIOStream& writeRGB(baseIOStream& stream) const;

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// A colour that stands for the default colour: drawing contexts that are
// handed one use their default colour instead of its components.
class rgbDefaultColor : public rgbColor
{
public:
    // Black, standing for the default colour.
    rgbDefaultColor() = default;
    // The components of another colour, standing for the default colour.
    explicit rgbDefaultColor(const rgbColor& other) : rgbColor(other) {}
    rgbDefaultColor(uint8_t redValue, uint8_t greenValue, uint8_t blueValue) : rgbColor(redValue, greenValue, blueValue)
    {
    }

    bool isDefault() const override { return true; }
};

// The default colour for interfaces that take an rgbColor.
inline const rgbDefaultColor theDefaultColor;

// A colour plus the flag that the owner's default (or layer) colour applies.
// Stored as a flag byte followed by the colour.
class colorInfo
{
public:
    // Black with useDefault set.
    colorInfo() = default;
    // The colour with useDefault clear.
    explicit colorInfo(const rgbColor& colour) : color(colour), useDefault(false) {}
    colorInfo(const rgbColor& colour, bool useDefaultFlag) : color(colour), useDefault(useDefaultFlag) {}

    void assign(const rgbColor& colour, bool useDefaultFlag)
    {
        color = colour;
        useDefault = useDefaultFlag;
    }

    bool operator==(const colorInfo& other) const
    {
        return useDefault == other.useDefault && !color.rgbDiffers(other.color);
    }
    bool operator!=(const colorInfo& other) const { return !(*this == other); }

    // Index 255 gives black with useDefault set; any other index the colour
    // of the standard palette (an index outside 0..15 is reported when the
    // report flag is set, and clamped) with useDefault clear. Readers of
    // older records use it where a colour was stored as a palette index.
    void setFromIndex(int32_t index, bool report);

    // Flag byte (bit 0 = useDefault, the other bits ignored), then the colour.
    void read(baseIOStream& stream);
    // Flag byte written as 0 or 1, then the colour.
    void write(baseIOStream& stream) const;

    rgbColor color;
    bool useDefault = true;
};

// A colour as three floats red, green, blue in 0..1 (rendering settings and
// image post-processing).
class floatColor
{
public:
    floatColor() = default;
    floatColor(float redValue, float greenValue, float blueValue) : red(redValue), green(greenValue), blue(blueValue) {}

    // Three 4-byte floats: red, green, blue.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    // Each component brought into [0, 1].
    void clampToUnit();
    rgbColor toRgb() const { return rgbColor::fromUnitFloats(red, green, blue); }

    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};

// The number of colours of the standard palette.
constexpr int32_t standardPaletteSize = 16;
// Message code of an index outside the standard palette.
constexpr int32_t codeBadPaletteIndex = 272032114;

// One of the 16 colours of the application's standard palette: 0 white,
// 1 light grey, 2 grey, 3 black, 4 red, 5 dark red, 6 yellow, 7 olive,
// 8 green, 9 dark green, 10 cyan, 11 teal, 12 blue, 13 navy, 14 magenta,
// 15 purple. An index outside 0..15 is reported (when report is true) and
// clamped into 0..15.
rgbDefaultColor getStandardPaletteColor(int32_t index, bool report);
