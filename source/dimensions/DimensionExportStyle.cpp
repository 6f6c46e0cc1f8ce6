#include "dimensions/DimensionExportStyle.h"

#include "geometry/unitConv.h"

namespace
{
const std::string kInchMark = "\"";

bool isFractional(const LengthFormat& format)
{
    return format.showFractions && format.fractionsOnly;
}

std::string unitText(const LengthFormat& format)
{
    return format.twoUnits ? std::string() : format.primaryUnit;
}

int32_t decimalPlaces(const LengthFormat& format)
{
    if (isFractional(format)) {
        if (format.denominator <= 1)
            return 0;
        int32_t n = 0;
        int64_t b = 1;
        while (b < format.denominator && n < 8) {
            b *= 2;
            ++n;
        }
        return n;
    }
    return format.precision > 8 ? 8 : format.precision;
}

uint8_t zeroSuppression(bool leading, bool trailing, bool architectural)
{
    if (architectural) {
        if (leading)
            return trailing ? 1 : 2;
        return trailing ? 3 : 0;
    }
    if (leading)
        return trailing ? 0 : 8;
    return trailing ? 4 : 12;
}

double convertOrOne(const std::string& from, const std::string& to)
{
    double result = 1.0;
    if (!unitConv::instance().convert(from.empty() ? kInchMark : from, to.empty() ? kInchMark : to, 1.0, result))
        return 1.0;
    return result;
}
}

DimensionExportStyle::DimensionExportStyle() = default;

DimensionExportStyle::DimensionExportStyle(const DimensionExportStyle& other)
{
    copyMembers(other);
}

DimensionExportStyle& DimensionExportStyle::operator=(const DimensionExportStyle& other)
{
    if (this != &other)
        copyMembers(other);
    return *this;
}

void DimensionExportStyle::copyMembers(const DimensionExportStyle& source)
{
    nominalInch = source.nominalInch;
    subunitLength = source.subunitLength;
    metric = source.metric;
    primaryFormat = source.primaryFormat;
    alternateFormat = source.alternateFormat;
    textAboveLine = source.textAboveLine;
    showApproxSign = source.showApproxSign;
    showRoundingSign = source.showRoundingSign;
    textHeight = source.textHeight;
    attachTolerance = source.attachTolerance;
    extensionOffset = source.extensionOffset;
    extensionBeyondLine = source.extensionBeyondLine;
    fixedExtensionLength = source.fixedExtensionLength;
    lineOffset = source.lineOffset;
    extendToObject = source.extendToObject;
    holdLineOffset = source.holdLineOffset;
    arrowSize = source.arrowSize;
}

bool DimensionExportStyle::isPrimaryFractional() const
{
    return isFractional(primaryFormat);
}

bool DimensionExportStyle::isAlternateFractional() const
{
    return !alternateFormat || isFractional(*alternateFormat);
}

std::string DimensionExportStyle::getPrimaryUnitText() const
{
    return unitText(primaryFormat);
}

std::string DimensionExportStyle::getAlternateUnitText() const
{
    return alternateFormat ? unitText(*alternateFormat) : std::string();
}

int32_t DimensionExportStyle::getPrimaryDecimalPlaces() const
{
    return decimalPlaces(primaryFormat);
}

int32_t DimensionExportStyle::getAlternateDecimalPlaces() const
{
    return alternateFormat ? decimalPlaces(*alternateFormat) : 0;
}

double DimensionExportStyle::scaleToUnit(const std::string& unit) const
{
    const std::string base = unitConv::instance().getUnitName(metric ? 1 : 0);
    return convertOrOne(base, unit);
}

double DimensionExportStyle::getPrimaryScale() const
{
    return scaleToUnit(getPrimaryUnitText());
}

double DimensionExportStyle::getAlternateScale() const
{
    if (!alternateFormat)
        return 1.0;
    return convertOrOne(getPrimaryUnitText(), getAlternateUnitText());
}

bool DimensionExportStyle::getAlternateShowLeadingZero() const
{
    return alternateFormat && alternateFormat->showLeadingZero;
}

bool DimensionExportStyle::getAlternateShowTrailingZeros() const
{
    return alternateFormat && alternateFormat->showTrailingZeros;
}

bool DimensionExportStyle::getAlternateShowUnitMark() const
{
    return alternateFormat && alternateFormat->showUnitMark;
}

int16_t DimensionExportStyle::unitFormatCode(bool fractional, const std::string& unit)
{
    if (fractional)
        return unit.empty() ? 4 : 5;
    return unit.empty() ? 3 : 2;
}

double DimensionExportStyle::getDimasz() const
{
    return metric ? static_cast<double>(arrowSize) : arrowSize * subunitLength;
}

int16_t DimensionExportStyle::getDimlunit() const
{
    return unitFormatCode(isPrimaryFractional(), getPrimaryUnitText());
}

uint8_t DimensionExportStyle::getDimzin() const
{
    return zeroSuppression(getPrimaryShowLeadingZero(), getPrimaryShowTrailingZeros(), getDimlunit() == 4);
}

std::string DimensionExportStyle::getDimpost() const
{
    return primaryFormat.showUnitMark ? getPrimaryUnitText() : std::string();
}

int16_t DimensionExportStyle::getDimaltu() const
{
    if (!alternateFormat)
        return 2;
    return unitFormatCode(isAlternateFractional(), getAlternateUnitText());
}

uint8_t DimensionExportStyle::getDimaltz() const
{
    return zeroSuppression(getAlternateShowLeadingZero(), getAlternateShowTrailingZeros(), getDimaltu() == 4);
}

std::string DimensionExportStyle::getDimapost() const
{
    return getAlternateShowUnitMark() ? getAlternateUnitText() : std::string();
}
