// LineProperties: the fill record of objects with a fillable outline.
//
// spacing is a count of the drafting base unit between pattern lines,
// angle whole degrees, fillStyle 0 none, 1 plain, from 20 a file pattern of
// the plan defaults (0xffff: mixed, in the fill panel), extraValue a value
// the fill panel shows. Flag bit 0 transparent fill; bit 1 fill in the
// alternate (window highlight) colour instead of color.
//
// Stream form: spacing, angle, fillStyle (16 bits each), the colour, one
// flag byte, extraValue (16 bits). Streams before version 1103 carry only
// flag bit 0 and no extraValue.
#pragma once

#include <cstdint>

#include "geometry/rgbColor.h"

class baseIOStream;

class LineProperties
{
public:
    static constexpr int32_t firstVersionWithExtraValue = 1103;

    // spacing twice the drafting size count, everything else cleared,
    // extraValue 1, the default colour.
    LineProperties();
    LineProperties(const LineProperties& other);
    // Copies the values and stores the source's effective colour.
    LineProperties& operator=(const LineProperties& other);
    bool operator==(const LineProperties& other) const;
    bool operator!=(const LineProperties& other) const { return !(*this == other); }

    // The effective colour: the alternate colour with flag bit 1, else the
    // stored colour.
    colorInfo getColor() const;
    // true: no fill; false: a plain fill in the alternate colour.
    void setNoFillOrSolid(bool noFill);
    // The colour source shown by the fill panel: 1 the colour's default
    // flag, 2 the alternate colour, 0 the stored colour.
    int32_t getColorSource() const;

    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    int16_t spacing;
    int16_t angle = 0;
    uint16_t fillStyle = 0;
    int16_t extraValue = 1;
    colorInfo color;
    uint8_t flags = 0;
};
