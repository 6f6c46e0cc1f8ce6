#include "cad/LineProperties.h"

#include "drawing/WindUtil.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/baseIOStream.h"

namespace
{
// The alternate fill colour: the background colour of the drawing settings,
// as the window utilities hand it out.
colorInfo alternateColor()
{
    return colorInfo(WindUtil::toRGBColor(), false);
}
} // namespace

LineProperties::LineProperties() : spacing(static_cast<int16_t>(2 * subunitsPerDraftInch)) {}

LineProperties::LineProperties(const LineProperties& other)
    : spacing(other.spacing), angle(other.angle), fillStyle(other.fillStyle), extraValue(other.extraValue),
      color(other.color), flags(static_cast<uint8_t>(other.flags & 0x03))
{
}

LineProperties& LineProperties::operator=(const LineProperties& other)
{
    if (this == &other)
        return *this;
    spacing = other.spacing;
    angle = other.angle;
    fillStyle = other.fillStyle;
    extraValue = other.extraValue;
    flags = static_cast<uint8_t>(other.flags & 0x03);
    color = other.getColor();
    return *this;
}

bool LineProperties::operator==(const LineProperties& other) const
{
    return angle == other.angle && spacing == other.spacing && (flags & 1) == (other.flags & 1) &&
           fillStyle == other.fillStyle && getColor() == other.getColor() && (flags & 2) == (other.flags & 2) &&
           extraValue == other.extraValue;
}

colorInfo LineProperties::getColor() const
{
    if ((flags & 2) != 0)
        return alternateColor();
    return color;
}

void LineProperties::setNoFillOrSolid(bool noFill)
{
    if (noFill) {
        fillStyle = 0;
    } else {
        flags |= 2;
        fillStyle = 1;
    }
}

int32_t LineProperties::getColorSource() const
{
    if (color.useDefault)
        return 1;
    return (flags & 2) != 0 ? 2 : 0;
}

void LineProperties::write(baseIOStream& stream) const
{
    stream.write2(spacing);
    stream.write2(angle);
    stream.write2(static_cast<int16_t>(fillStyle));
    color.color.writeRGB(stream);
    stream.write1(static_cast<uint8_t>(flags & 0x03));
    stream.write2(extraValue);
}

void LineProperties::read(baseIOStream& stream)
{
    stream.read2(spacing);
    stream.read2(angle);
    stream.read2(fillStyle);
    color.color.readRGB(stream);
    uint8_t byte = 0;
    stream.read1(byte);
    if (stream.getVersion() >= firstVersionWithExtraValue) {
        flags = static_cast<uint8_t>(byte & 0x03);
        stream.read2(extraValue);
    } else {
        flags = static_cast<uint8_t>(byte & 0x01);
        extraValue = 1;
    }
}
