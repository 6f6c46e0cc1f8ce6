#include "geometry/LengthFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "geometry/DraftUnits.h"
#include "geometry/LengthParse.h"
#include "geometry/NumericHelpers.h"
#include "geometry/unitConv.h"
#include "objectmodel/baseIOStream.h"
#include "platform/NumberFormat.h"

// ---- no-grouping locale ---------------------------------------------------------

NoNumberGroupings::NoNumberGroupings(char decimalPoint, std::size_t refs)
    : std::numpunct<char>(refs), mDecimalPoint(decimalPoint)
{
}

NoNumberGroupings::~NoNumberGroupings() = default;

char NoNumberGroupings::do_decimal_point() const
{
    return mDecimalPoint;
}

std::string NoNumberGroupings::do_grouping() const
{
    return std::string();
}

const std::locale& noGroupingLocale()
{
    static std::unique_ptr<std::locale> locale;
    static unsigned builtFor = 0;
    if (!locale || builtFor != numberFormatGeneration()) {
        locale = std::make_unique<std::locale>(std::locale::classic(),
                                               new NoNumberGroupings(getNumberFormatInfo().decimalChar()));
        builtFor = numberFormatGeneration();
    }
    return *locale;
}

void imbueNoGrouping(std::ios_base& stream)
{
    stream.imbue(noGroupingLocale());
}

// ---- helpers --------------------------------------------------------------------

double roundHalfAway(double x)
{
    return x >= 0.0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

int64_t gcd(int64_t a, int64_t b)
{
    while (b != 0) {
        const int64_t r = a % b;
        a = b;
        b = r;
    }
    return a < 0 ? -a : a;
}

namespace
{
const std::string kInchMark = "\"";
const std::string kFootMark = "'";

std::string internalUnitName()
{
    return unitConv::instance().getUnitName(metricUnits != 0 ? 2 : 0);
}

bool convertUnits(const std::string& from, const std::string& to, double value, double& result)
{
    return unitConv::instance().convert(from, to, value, result);
}

// A whole part as a plain stream writes a double (six significant digits).
std::string wholeText(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

bool isDecimalSeparatorChar(char c)
{
    const std::string& separator = getNumberFormatInfo().decimalSeparator;
    return separator.empty() ? c == '.' : separator.find(c) != std::string::npos;
}

int writtenPrecision(int32_t precision)
{
    return std::clamp<int32_t>(precision, 0, LengthFormat::maxWrittenPrecision);
}

void replaceText(std::ostringstream& stream, const std::string& text)
{
    stream.str(text);
    stream.seekp(0, std::ios_base::end);
}
}

std::string formatFraction(double value, int32_t denominator, bool reduce)
{
    const double sign = value >= 0.0 ? 1.0 : -1.0;
    const double magnitude = std::fabs(value);
    const double whole = std::trunc(magnitude);
    const double scaled = roundHalfAway((magnitude - whole) * denominator);
    if (scaled != 0.0 && denominator != 0 && std::isfinite(scaled)) {
        int64_t n = static_cast<int64_t>(scaled);
        int64_t d = denominator;
        if (reduce) {
            const int64_t g = gcd(n, d);
            if (g > 1) {
                n /= g;
                d /= g;
            }
        }
        if (n == d)
            return wholeText((whole + 1.0) * sign);
        std::string text;
        if (whole == 0.0)
            text = (sign < 0.0 ? "-" : "") + std::to_string(n);
        else
            text = wholeText(whole * sign) + " " + std::to_string(n);
        return text + "/" + std::to_string(d);
    }
    return wholeText(whole * sign);
}

std::string formatFractionAuto(double value, int32_t maxDenominator, bool reduce)
{
    int32_t denominator = maxDenominator;
    if (reduce) {
        const double fraction = value - std::trunc(value);
        // A damaged record may ask for a huge denominator: the search stops
        // at a bound and the largest denominator is used beyond it.
        const int32_t last = std::min<int32_t>(maxDenominator - 1, LengthFormat::maxDenominatorSearch);
        for (int32_t b = 2; b <= last; ++b) {
            if (nearlyEqual(roundHalfAway(b * fraction) / b, fraction, 10000)) {
                denominator = b;
                break;
            }
        }
    }
    return formatFraction(value, denominator, reduce);
}

std::string trimTrailingZeros(const std::string& text)
{
    if (std::none_of(text.begin(), text.end(), isDecimalSeparatorChar))
        return text;
    std::string out = text;
    while (!out.empty() && (out.back() == ' ' || out.back() == '0'))
        out.pop_back();
    if (!out.empty() && isDecimalSeparatorChar(out.back()))
        out.pop_back();
    return out;
}

std::string trimLeadingZeros(const std::string& text)
{
    size_t n = 0;
    while (n < text.size() && (std::isspace(static_cast<unsigned char>(text[n])) != 0 || text[n] == '0'))
        ++n;
    return text.substr(n);
}

// ---- LengthFormat -------------------------------------------------------------------

LengthFormat::LengthFormat()
    : primaryUnit(unitConv::instance().getUnitName(3)),
      secondaryUnit(unitConv::instance().getUnitName(0)),
      groupSeparator(getNumberFormatInfo().groupingSeparator)
{
}

double LengthFormat::roundToPrecision(double value) const
{
    const double decimalStep = std::pow(10.0, precision);
    double p = decimalStep;
    if (showFractions) {
        p = denominator;
        if (decimalStep > p && !fractionsOnly)
            p = decimalStep;
    }
    const std::string& displayUnit = twoUnits ? secondaryUnit : primaryUnit;
    const std::string internal = internalUnitName();
    double converted = 0.0;
    if (!convertUnits(internal, displayUnit, value, converted))
        return value;
    const double scaled = converted * p;
    if (!(std::fabs(scaled) <= static_cast<double>(INT_MAX)) || p == 0.0)
        return value;
    const double rounded = roundHalfAway(scaled) / p;
    double back = value;
    if (!convertUnits(displayUnit, internal, rounded, back))
        return value;
    return back;
}

double LengthFormat::halfResolution() const
{
    double steps = 0.0;
    if (showFractions && fractionsOnly)
        steps = denominator <= 0 ? 1.0 : static_cast<double>(denominator);
    else
        steps = std::pow(10.0, precision);
    double half = 0.5 / steps;
    if (twoUnits && !secondaryUnit.empty()) {
        double converted = 0.0;
        if (convertUnits(secondaryUnit, primaryUnit, half, converted))
            half = converted;
    }
    return half;
}

void LengthFormat::formatValue(std::ostringstream& stream, double value) const
{
    auto writeDecimal = [&] {
        if (fixedDecimals)
            stream.setf(std::ios_base::fixed, std::ios_base::floatfield);
        else
            stream.unsetf(std::ios_base::floatfield);
        stream.precision(writtenPrecision(precision));
        stream << value;
    };
    if (!showFractions) {
        writeDecimal();
        return;
    }
    std::string text = fixedDenominator ? formatFraction(value, denominator, reduceFractions)
                                        : formatFractionAuto(value, denominator, reduceFractions);
    std::string rest;
    const double written = parseFractionNumber(text, rest);
    if (!fractionsOnly && !nearlyEqual(written, value, 1000)) {
        writeDecimal();
        return;
    }
    if (written > 0.0 && written < 1.0)
        stream << "0 ";
    if (!unitMarkAtEnd)
        stripFraction(text);
    stream << text;
}

void LengthFormat::formatTwoUnits(double value, double valueInPrimary, std::ostringstream& stream) const
{
    const double sign = value >= 0.0 ? 1.0 : -1.0;
    const double magnitude = std::fabs(valueInPrimary);
    double whole = std::trunc(magnitude);
    double fraction = magnitude - whole;
    if (halfResolution() > std::fabs(fraction - 1.0)) {
        whole += 1.0;
        fraction = 0.0;
    }
    double inSecondary = fraction;
    const bool converted = convertUnits(primaryUnit, secondaryUnit, fraction, inSecondary);
    if (converted)
        fraction = inSecondary;

    if (whole != 0.0 || showLeadingZero) {
        stream.unsetf(std::ios_base::floatfield);
        stream.precision(6);
        stream << whole * sign;
        if (converted)
            appendUnitMark(stream, primaryUnit);
    } else {
        fraction *= sign;
    }

    std::ostringstream second;
    imbueNoGrouping(second);
    formatValue(second, fraction);
    if (whole == 0.0 && !showLeadingZero) {
        applyTrims(second);
    } else if (!showTrailingZeros) {
        const std::string text = second.str();
        if (text.find_first_not_of(" 0.") == std::string::npos)
            replaceText(second, std::string());
        else
            replaceText(second, trimTrailingZeros(text));
    }
    if (second.str().empty())
        return;
    if (!converted)
        appendUnitMark(second, primaryUnit);
    else if (unitMarkAtEnd)
        appendUnitMark(second, secondaryUnit);
    else
        appendUnitMarkBeforeFraction(second, secondaryUnit);
    if (!stream.str().empty())
        stream << (dashBetweenUnits ? "-" : " ");
    stream << second.str();
}

void LengthFormat::applyTrims(std::ostringstream& stream) const
{
    std::string text = stream.str();
    if (!showLeadingZero)
        text = trimLeadingZeros(text);
    if (!showTrailingZeros)
        text = trimTrailingZeros(text);
    replaceText(stream, text);
}

void LengthFormat::appendUnitMark(std::ostringstream& stream, const std::string& unit) const
{
    if (!showUnitMark)
        return;
    if (unit != kFootMark && unit != kInchMark)
        stream << ' ';
    stream << unit;
}

void LengthFormat::appendUnitMarkBeforeFraction(std::ostringstream& stream, const std::string& unit) const
{
    if (!showUnitMark)
        return;
    const std::string text = stream.str();
    const bool hasSeparator = std::any_of(text.begin(), text.end(), isDecimalSeparatorChar);
    const size_t blank = text.rfind(' ');
    if (hasSeparator || blank == std::string::npos) {
        appendUnitMark(stream, unit);
        return;
    }
    std::ostringstream mark;
    appendUnitMark(mark, unit);
    replaceText(stream, text.substr(0, blank) + mark.str() + text.substr(blank));
}

void LengthFormat::stripFraction(std::string& text) const
{
    const size_t slash = text.find('/');
    if (slash != std::string::npos)
        text.erase(slash);
    else if (showTrailingZeros)
        text += " 0";
}

std::string LengthFormat::applyGrouping(const std::ostringstream& stream) const
{
    const std::string text = stream.str();
    if (!groupThousands)
        return text;
    size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
    size_t end = start;
    while (end < text.size() && text[end] != ' ' && primaryUnit.find(text[end]) == std::string::npos &&
           !isDecimalSeparatorChar(text[end]))
        ++end;
    const std::string digits = text.substr(start, end - start);
    // Only a run of plain digits is grouped (never an exponent form).
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return text;
    std::string grouped;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += groupSeparator;
        grouped += digits[i];
    }
    return text.substr(0, start) + grouped + text.substr(end);
}

std::string LengthFormat::format(double value) const
{
    const double rounded = roundToPrecision(value);
    const std::string internal = internalUnitName();
    double inPrimary = rounded;
    const bool converted = convertUnits(internal, primaryUnit, rounded, inPrimary);

    std::ostringstream stream;
    imbueNoGrouping(stream);
    if (!converted) {
        stream.precision(writtenPrecision(precision));
        stream << value;
        applyTrims(stream);
        appendUnitMark(stream, internal);
    } else if (twoUnits) {
        formatTwoUnits(value, inPrimary, stream);
    } else {
        formatValue(stream, inPrimary);
        applyTrims(stream);
        if (unitMarkAtEnd)
            appendUnitMark(stream, primaryUnit);
        else
            appendUnitMarkBeforeFraction(stream, primaryUnit);
    }

    std::string text = applyGrouping(stream);
    if (text.find_first_of("0123456789") == std::string::npos) {
        std::ostringstream zero;
        zero << '0';
        appendUnitMark(zero, primaryUnit);
        text = zero.str();
    }
    return text;
}

// ---- stream form -------------------------------------------------------------------

namespace
{
bool readFlag(baseIOStream& stream)
{
    uint8_t value = 0;
    stream.read1(value);
    return value != 0;
}
}

void LengthFormat::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    stream.read4(precision);
    stream.read4(denominator);
    stream.readString(primaryUnit);
    stream.readString(secondaryUnit);
    showFractions = readFlag(stream);
    twoUnits = readFlag(stream);
    fractionsOnly = readFlag(stream);
    if (version >= versionZeroFlags) {
        fixedDecimals = readFlag(stream);
        showLeadingZero = readFlag(stream);
        showTrailingZeros = readFlag(stream);
        showUnitMark = readFlag(stream);
    }
    if (version >= versionGrouping)
        groupThousands = readFlag(stream);
    if (version >= versionGroupSeparator)
        stream.readString(groupSeparator);
    if (version >= versionFractionOptions) {
        reduceFractions = readFlag(stream);
        unitMarkAtEnd = readFlag(stream);
    }
    if (version >= versionFixedDenominator)
        fixedDenominator = readFlag(stream);
    if (version >= versionDash)
        dashBetweenUnits = readFlag(stream);
}

void LengthFormat::write(baseIOStream& stream) const
{
    // A stream of an older version gets the fields that its readers expect,
    // so that what follows the record stays in place.
    const int32_t version = stream.getVersion();
    stream.write4(precision);
    stream.write4(denominator);
    stream.writeString(primaryUnit);
    stream.writeString(secondaryUnit);
    stream.write1(showFractions ? 1 : 0);
    stream.write1(twoUnits ? 1 : 0);
    stream.write1(fractionsOnly ? 1 : 0);
    if (version >= versionZeroFlags) {
        stream.write1(fixedDecimals ? 1 : 0);
        stream.write1(showLeadingZero ? 1 : 0);
        stream.write1(showTrailingZeros ? 1 : 0);
        stream.write1(showUnitMark ? 1 : 0);
    }
    if (version >= versionGrouping)
        stream.write1(groupThousands ? 1 : 0);
    if (version >= versionGroupSeparator)
        stream.writeString(groupSeparator);
    if (version >= versionFractionOptions) {
        stream.write1(reduceFractions ? 1 : 0);
        stream.write1(unitMarkAtEnd ? 1 : 0);
    }
    if (version >= versionFixedDenominator)
        stream.write1(fixedDenominator ? 1 : 0);
    if (version >= versionDash)
        stream.write1(dashBetweenUnits ? 1 : 0);
}
