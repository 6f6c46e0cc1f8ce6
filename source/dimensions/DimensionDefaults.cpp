#include "dimensions/DimensionDefaults.h"
#include "dimensions/ViewDimensionDefaults.h"

#include "Text/fontObj.h"
#include "app/applicationManager.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "geometry/unitConv.h"
#include "layers/LayerObject.h"
#include "objectmodel/baseIOStream.h"

namespace
{
// The drafting size unit (subunits per nominal inch) and length factor
// (drafting units per nominal inch) of the unit system in force.
int16_t sizeUnit()
{
    return subunitsPerDraftInch;
}

double lengthFactor()
{
    return draftInch;
}

const fontObj& applicationDefaultFont()
{
    if (gApp != nullptr)
        return gApp->getDefaultFont();
    return *defaultFontObject();
}

bool bit(uint32_t word, int32_t index)
{
    return ((word >> index) & 1u) != 0;
}

// A default format with the fields shared by every preset of this record.
LengthFormat presetBase()
{
    LengthFormat format;
    format.showLeadingZero = false;
    format.showTrailingZeros = false;
    format.reduceFractions = true;
    format.unitMarkAtEnd = true;
    format.fixedDenominator = true;
    format.dashBetweenUnits = false;
    return format;
}
} // namespace

DimensionDefaults::DimensionDefaults()
    : lobject(), Dimension(0, static_cast<int16_t>(5 * sizeUnit()), 0), mExtensionGap(3.0 * lengthFactor()),
      mExtensionOvershoot(3.0 * lengthFactor()), mExtensionLength(3.0 * lengthFactor()),
      mLineOffset(12.0 * lengthFactor()), mFont(std::make_unique<fontObj>(applicationDefaultFont()))
{
    setUnitDefaults();
}

DimensionDefaults::DimensionDefaults(const DimensionDefaults& other)
    : lobject(other), Dimension(other), mExtensionGap(other.mExtensionGap),
      mExtensionOvershoot(other.mExtensionOvershoot), mExtensionLength(other.mExtensionLength),
      mLineOffset(other.mLineOffset), mExtendToObject(other.mExtendToObject), mHoldLineOffset(other.mHoldLineOffset),
      mFont(std::make_unique<fontObj>(*other.mFont))
{
}

DimensionDefaults& DimensionDefaults::operator=(const DimensionDefaults& other)
{
    if (this == &other)
        return *this;
    lobject::operator=(other);
    Dimension::operator=(other);
    mExtensionGap = other.mExtensionGap;
    mExtensionOvershoot = other.mExtensionOvershoot;
    mExtensionLength = other.mExtensionLength;
    mLineOffset = other.mLineOffset;
    mExtendToObject = other.mExtendToObject;
    mHoldLineOffset = other.mHoldLineOffset;
    *mFont = *other.mFont;
    return *this;
}

DimensionDefaults::~DimensionDefaults() = default;

void DimensionDefaults::setFont(const fontObj& font)
{
    *mFont = font;
}

double DimensionDefaults::getValue(int32_t i) const
{
    switch (i) {
    case 0:
        return mExtensionGap;
    case 1:
        return mExtensionOvershoot;
    case 2:
        return mExtensionLength;
    case 3:
        return mLineOffset;
    default:
        return 0.0;
    }
}

void DimensionDefaults::setValue(int32_t i, double value)
{
    switch (i) {
    case 0:
        mExtensionGap = value;
        break;
    case 1:
        mExtensionOvershoot = value;
        break;
    case 2:
        mExtensionLength = value;
        break;
    case 3:
        mLineOffset = value;
        break;
    default:
        break;
    }
}

uint8_t DimensionDefaults::getFlag(int32_t i) const
{
    switch (i) {
    case 0:
        return mExtendToObject;
    case 1:
        return mHoldLineOffset;
    default:
        return 0;
    }
}

void DimensionDefaults::setFlag(int32_t i, uint8_t value)
{
    if (i == 0)
        mExtendToObject = value;
    else if (i == 1)
        mHoldLineOffset = value;
}

LengthFormat DimensionDefaults::imperialMainFormat()
{
    LengthFormat format = presetBase();
    format.precision = 4;
    format.denominator = 16;
    format.primaryUnit = "'";
    format.secondaryUnit = "\"";
    format.showFractions = true;
    format.twoUnits = true;
    format.fractionsOnly = true;
    format.fixedDecimals = false;
    format.showUnitMark = true;
    format.groupThousands = false;
    // The group separator stays the application's, as a default format has it.
    return format;
}

LengthFormat DimensionDefaults::millimetreFormat()
{
    LengthFormat format = presetBase();
    format.precision = 0;
    format.denominator = 10;
    format.primaryUnit = "mm";
    format.secondaryUnit.clear();
    format.showFractions = false;
    format.twoUnits = false;
    format.fractionsOnly = false;
    format.fixedDecimals = true;
    format.showUnitMark = false;
    format.groupThousands = true;
    format.groupSeparator = " ";
    return format;
}

void DimensionDefaults::setUnitDefaults()
{
    if (metricUnits != 0) {
        mPrimaryFormat = millimetreFormat();
        mSecondaryFormat = mPrimaryFormat;
    } else {
        mPrimaryFormat = imperialMainFormat();
        mSecondaryFormat = millimetreFormat();
    }
}

void DimensionDefaults::setFromLegacyFlags(uint32_t word0, uint32_t word1)
{
    mShowRoundingSign = bit(word1, 16) ? 1 : 0;
    mShowApproxSign = bit(word1, 17) ? 1 : 0;
    mTextPosition = bit(word0, 1) ? 1 : 0;
    mShowSecondary = bit(word0, 2) && bit(word0, 3) ? 1 : 0;
    const bool metric = bit(word1, 0);

    LengthFormat format;
    format.fractionsOnly = false;
    format.twoUnits = false;
    format.fixedDecimals = false;
    format.secondaryUnit.clear();
    format.groupThousands = false;
    format.showLeadingZero = bit(word0, 18);
    format.showTrailingZeros = format.showLeadingZero;
    format.reduceFractions = true;
    format.unitMarkAtEnd = true;
    format.fixedDenominator = true;
    format.dashBetweenUnits = false;

    if (metric) {
        const unitConv& units = unitConv::instance();
        format.showFractions = false;
        format.groupThousands = true;
        format.groupSeparator = " ";
        format.fixedDecimals = true;
        format.showUnitMark = false;
        format.denominator = 10;
        if (bit(word1, 13)) {
            format.primaryUnit = units.getUnitName(4);
            format.precision = 3;
        } else if (bit(word1, 11)) {
            format.primaryUnit = units.getUnitName(2);
            format.precision = 0;
        } else if (bit(word1, 12)) {
            format.primaryUnit = units.getUnitName(2);
            format.precision = 3;
        } else {
            format.primaryUnit = units.getUnitName(1);
            format.precision = 0;
        }
    } else {
        format.fractionsOnly = true;
        format.showFractions = true;
        if (bit(word0, 0)) {
            format.denominator = 8;
            format.reduceFractions = false;
            format.unitMarkAtEnd = false;
        } else if (bit(word0, 16)) {
            format.denominator = 16;
        } else {
            format.denominator = 1;
        }
        if (bit(word1, 7) || bit(word1, 8)) {
            format.fixedDecimals = true;
            format.precision = 4;
            format.showFractions = false;
            format.fractionsOnly = false;
        }
        format.primaryUnit = "'";
        if (bit(word1, 7)) {
            format.showTrailingZeros = false;
        } else {
            format.secondaryUnit = "\"";
            format.twoUnits = true;
        }
        if (getShowSecondary(nullptr))
            mTextPosition = 0;
    }
    mPrimaryFormat = format;
    mSecondaryFormat = millimetreFormat();
}

void DimensionDefaults::updateFromOptionBits(const std::array<uint32_t, 4>& optionWords)
{
    setFromLegacyFlags(optionWords[0], optionWords[1]);
}

baseIOStream& DimensionDefaults::write(baseIOStream& stream) const
{
    Dimension::write(stream);
    stream.write8(mExtensionGap);
    stream.write8(mExtensionOvershoot);
    stream.write8(mExtensionLength);
    stream.write1(mExtendToObject);
    stream.write8(mLineOffset);
    stream.write1(mHoldLineOffset);
    mFont->write(stream);
    return stream;
}

baseIOStream& DimensionDefaults::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < versionFirstRecord) {
        mLayerId = -1;
        return stream;
    }
    Dimension::read(stream);
    if (version < versionLayerInBase)
        mLayerId = readLayerId(stream);
    if (version >= versionStyleInRecord && version < versionFormatsInBase) {
        mPrimaryFormat.read(stream);
        mSecondaryFormat.read(stream);
        stream.read1(mShowSecondary);
    }
    if (version >= versionTextPosition && version < versionFormatsInBase)
        stream.read4(mTextPosition);
    if (version >= versionExtensions) {
        stream.read8(mExtensionGap);
        stream.read8(mExtensionOvershoot);
        stream.read8(mExtensionLength);
        stream.read1(mExtendToObject);
        stream.read8(mLineOffset);
        stream.read1(mHoldLineOffset);
        mFont->read(stream);
    }
    if (version >= versionSigns && version < versionFormatsInBase) {
        stream.read1(mShowRoundingSign);
        stream.read1(mShowApproxSign);
    }
    return stream;
}

void getViewDimensionDefaults(drawingContext&, DimensionDefaults&)
{
    QV_NOT_BUILT("getViewDimensionDefaults");
}
