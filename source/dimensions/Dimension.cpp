#include "dimensions/Dimension.h"

#include "document/basePlan.h"
#include "layers/LayerObject.h"
#include "objectmodel/RelativeReference.h"
#include "objectmodel/baseIOStream.h"

namespace
{
const RelativeReference& emptyEndReference()
{
    static const RelativeReference reference;
    return reference;
}

// The plan's dimension style (mark style, mark size, colour).
struct PlanStyle
{
    uint8_t markStyle = 0;
    int16_t markSize = 0;
    rgbColor colour;
};

PlanStyle planStyleOf(const basePlan& context)
{
    PlanStyle style;
    context.getDimensionStyle(style.markStyle, style.markSize, style.colour);
    return style;
}
} // namespace

Dimension::Dimension() = default;

Dimension::Dimension(uint8_t markStyle, int16_t markSize, uint8_t follow)
    : mMarkStyle(markStyle), mMarkSize(markSize), mColor(rgbColor(), false), mPrimaryFollowsPlan(follow),
      mSecondaryFollowsPlan(follow), mSignsFollowPlan(follow)
{
}

Dimension::~Dimension() = default;

void Dimension::setArrowKind(basePlan* owner, int16_t kind)
{
    setMarkStyle(owner, static_cast<uint8_t>(kind));
}

const RelativeReference& Dimension::getEndReference() const
{
    return emptyEndReference();
}

Location Dimension::getHeadPoint() const
{
    return Location(0.0, 0.0);
}

const RelativeReference& Dimension::getStartReference() const
{
    return emptyEndReference();
}

Location Dimension::getTailPoint() const
{
    return Location(0.0, 0.0);
}

uint8_t Dimension::getMarkStyle(const basePlan* context) const
{
    if (mMarkStyle == followPlanStyle && context != nullptr)
        return getDefaultMarkStyle(context);
    return mMarkStyle;
}

void Dimension::setMarkStyle(const basePlan* context, uint8_t style)
{
    mMarkStyle = isDefaultMarkStyle(context, style) ? followPlanStyle : style;
}

uint8_t Dimension::getDefaultMarkStyle(const basePlan* context) const
{
    return context != nullptr ? planStyleOf(*context).markStyle : 0;
}

colorInfo Dimension::getColor(const basePlan* context) const
{
    if (mColor.useDefault && context != nullptr)
        return getDefaultColor(context);
    return mColor;
}

void Dimension::setColor(const basePlan* context, const colorInfo& colour)
{
    mColor = colour;
    if (context != nullptr)
        mColor.useDefault = isDefaultColor(context, colour);
}

const colorInfo& Dimension::getDefaultColor(const basePlan* context) const
{
    // One value for every dimension, as callers keep the reference.
    static colorInfo shared(rgbColor(), true);
    if (context != nullptr)
        shared.color = planStyleOf(*context).colour;
    return shared;
}

int16_t Dimension::getMarkSize(const basePlan* context) const
{
    if (mMarkSize == followPlanSize && context != nullptr)
        return getDefaultMarkSize(context);
    return mMarkSize;
}

void Dimension::setMarkSize(const basePlan* context, int16_t size)
{
    mMarkSize = isDefaultMarkSize(context, size) ? followPlanSize : size;
}

int16_t Dimension::getDefaultMarkSize(const basePlan* context) const
{
    return context != nullptr ? planStyleOf(*context).markSize : 0;
}

bool Dimension::getShowSecondary(const basePlan*) const
{
    return mShowSecondary != 0;
}

LengthFormat Dimension::getPrimaryFormat(const basePlan*) const
{
    return mPrimaryFormat;
}

LengthFormat Dimension::getSecondaryFormat(const basePlan*) const
{
    return mSecondaryFormat;
}

int32_t Dimension::getTextPosition(const basePlan*) const
{
    return mTextPosition;
}

bool Dimension::getShowRoundingSign(const basePlan*) const
{
    return mShowRoundingSign != 0;
}

bool Dimension::getShowApproxSign(const basePlan*) const
{
    return mShowApproxSign != 0;
}

bool Dimension::isDefaultMarkStyle(const basePlan* context, uint8_t style) const
{
    return style == getDefaultMarkStyle(context);
}

bool Dimension::isDefaultMarkSize(const basePlan* context, int16_t size) const
{
    return size == getDefaultMarkSize(context);
}

bool Dimension::isDefaultColor(const basePlan* context, const colorInfo& colour) const
{
    return !colour.color.rgbDiffers(getDefaultColor(context).color);
}

baseIOStream& Dimension::write(baseIOStream& stream) const
{
    writeLayerId(mLayerId, stream);
    stream.write1(mMarkStyle);
    stream.write2(mMarkSize);
    mColor.write(stream);
    mPrimaryFormat.write(stream);
    mSecondaryFormat.write(stream);
    stream.write1(mShowSecondary);
    stream.write4(mTextPosition);
    stream.write1(mShowRoundingSign);
    stream.write1(mShowApproxSign);
    stream.write1(mPrimaryFollowsPlan);
    stream.write1(mSecondaryFollowsPlan);
    stream.write1(mSignsFollowPlan);
    return stream;
}

baseIOStream& Dimension::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < versionFirstRecord)
        return stream;
    if (version >= versionLayerInBase)
        mLayerId = readLayerId(stream);
    stream.read1(mMarkStyle);
    stream.read2(mMarkSize);
    mColor.read(stream);
    if (version >= versionFormatsInBase) {
        mPrimaryFormat.read(stream);
        mSecondaryFormat.read(stream);
        stream.read1(mShowSecondary);
        stream.read4(mTextPosition);
        stream.read1(mShowRoundingSign);
        stream.read1(mShowApproxSign);
        stream.read1(mPrimaryFollowsPlan);
        stream.read1(mSecondaryFollowsPlan);
    }
    if (version >= versionSignsFollow) {
        if (version < versionWithoutSpareBytes)
            stream.skip(6);
        stream.read1(mSignsFollowPlan);
    }
    return stream;
}
