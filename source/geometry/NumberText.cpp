#include "geometry/NumberText.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <numbers>
#include <algorithm>

#include "app/ResourceStrings.h"
#include "geometry/DraftUnits.h"
#include "geometry/LengthFormat.h"
#include "geometry/LengthParse.h"
#include "geometry/unitConv.h"
#include "platform/NumberFormat.h"

namespace
{
// Appends to a caller's buffer at a position, never past its end, keeping it
// NUL-terminated.
class BufferWriter
{
public:
    BufferWriter(std::span<char> buffer, int position) : mBuffer(buffer)
    {
        if (position < 0)
            position = 0;
        mPosition = mBuffer.empty() ? 0 : std::min<size_t>(static_cast<size_t>(position), mBuffer.size() - 1);
        terminate();
    }
    void put(char c)
    {
        if (mBuffer.empty() || mPosition + 1 >= mBuffer.size())
            return;
        mBuffer[mPosition++] = c;
        terminate();
    }
    void put(const std::string& text)
    {
        for (char c : text)
            put(c);
    }
    size_t position() const { return mPosition; }

private:
    void terminate()
    {
        if (!mBuffer.empty())
            mBuffer[mPosition] = '\0';
    }
    std::span<char> mBuffer;
    size_t mPosition = 0;
};

std::string unitName(size_t index)
{
    return unitConv::instance().getUnitName(index);
}

// Rounds to the nearest integer, halves to the even neighbour.
double roundHalfEven(double x)
{
    return std::nearbyint(x);
}

bool fitsInt(double x)
{
    return std::isfinite(x) && x >= static_cast<double>(INT_MIN) && x <= static_cast<double>(INT_MAX);
}

std::string inchesSixteenthsText(int32_t value, bool feet, int divisions, bool unitMark)
{
    if (divisions == 0)
        divisions = draftDivisions;
    if (divisions != 16) {
        std::string text = std::to_string(value);
        if (unitMark)
            text += " " + unitName(1);
        return text;
    }
    const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    int64_t v = value;
    std::string text;
    if (feet && magnitude >= 192) {
        text += std::to_string(v / 192) + "'";
        v = std::llabs(v % 192);
    }
    const int64_t whole = v / 16;
    int64_t fraction = magnitude % 16;
    bool wroteWhole = false;
    if (whole != 0 || fraction == 0) {
        text += std::to_string(whole);
        wroteWhole = true;
    } else if (v < 0) {
        fraction = -fraction;
    }
    if (fraction != 0) {
        if (wroteWhole)
            text += ' ';
        int64_t denominator = 16;
        while (fraction % 2 == 0) {
            fraction /= 2;
            denominator /= 2;
        }
        text += std::to_string(fraction) + "/" + std::to_string(denominator);
    }
    if (unitMark)
        text += (magnitude == 0 && feet) ? "'" : "\"";
    return text;
}
}

void appendInt(int32_t value, std::span<char> buffer, int16_t& position)
{
    BufferWriter writer(buffer, position);
    writer.put(std::to_string(value));
    position = static_cast<int16_t>(std::min<size_t>(writer.position(), INT16_MAX));
}

void appendIntShort(int32_t value, std::span<char> buffer, int& position)
{
    BufferWriter writer(buffer, position);
    writer.put(std::to_string(value));
    position = static_cast<int>(writer.position());
}

std::string intToString(int32_t value)
{
    return std::to_string(value);
}

void formatInchesSixteenths(int32_t value, std::span<char> buffer, int16_t& position, bool feet, int divisions,
                            bool unitMark)
{
    BufferWriter writer(buffer, position);
    writer.put(inchesSixteenthsText(value, feet, divisions, unitMark));
    position = static_cast<int16_t>(std::min<size_t>(writer.position(), INT16_MAX));
}

std::string formatInchesString(int32_t value, bool feet, bool unitMark)
{
    return inchesSixteenthsText(value, feet, draftDivisions, unitMark);
}

const char* rotatingNumberText(int32_t value)
{
    static std::array<std::array<char, 64>, 4> buffers{};
    static int index = 0;
    index = (index + 1) % 4;
    std::string text = inchesSixteenthsText(value, false, draftDivisions, false);
    if (metricUnits != 0 && text.size() > 3)
        text.insert(text.size() - 3, 1, ' ');
    std::array<char, 64>& buffer = buffers[static_cast<size_t>(index)];
    BufferWriter writer(buffer, 0);
    writer.put(text);
    return buffer.data();
}

std::string formatFixedString(double x, int decimals, int keep)
{
    decimals = std::clamp(decimals, 0, 60);
    // Big enough for the fixed form of the largest double with 60 decimals.
    std::array<char, 400> digits{};
    auto result = std::to_chars(digits.data(), digits.data() + digits.size(), x, std::chars_format::fixed, decimals);
    std::string text = result.ec == std::errc() ? std::string(digits.data(), result.ptr) : std::string();
    if (result.ec != std::errc() || text.size() > 39) {
        result = std::to_chars(digits.data(), digits.data() + digits.size(), x, std::chars_format::general, 6);
        text.assign(digits.data(), result.ptr);
    }
    const size_t point = text.find('.');
    if (point != std::string::npos && text.find_first_of("eE", point) == std::string::npos) {
        while (text.size() - point - 1 > static_cast<size_t>(std::max(keep, 0)) && text.back() == '0')
            text.pop_back();
    }
    return text;
}

void formatFixedTrim(double x, std::span<char> buffer, int decimals, int keep)
{
    BufferWriter writer(buffer, 0);
    writer.put(formatFixedString(x, decimals, keep));
}

std::string formatNumberByKindString(double x, int kind, bool unitMark)
{
    std::string text;
    if (x < 0.0) {
        text += '-';
        x = -x;
    }
    const bool metric = metricUnits != 0;
    if (kind < 0 || kind > 4)
        kind = 3;
    if ((kind == 0 || kind == 1) && !fitsInt(x * (metric ? 10.0 : 16.0)))
        kind = kind == 0 ? 3 : 2;
    if (kind == 4) {
        text += formatFixedString(x, 6, 1);
        if (unitMark)
            text += '%';
        return text;
    }
    if (!metric) {
        switch (kind) {
        case 2:
            text += formatFixedString(x / 12.0, 6, 1);
            if (unitMark)
                text += '\'';
            break;
        case 3:
            text += formatFixedString(x, 6, 1);
            if (unitMark)
                text += '"';
            break;
        default:
            text += inchesSixteenthsText(static_cast<int32_t>(roundHalfEven(x * 16.0)), kind == 1, draftDivisions,
                                         unitMark);
            break;
        }
        return text;
    }
    const double magnitude = std::fabs(x);
    int decimals = 6;
    if (magnitude < 1e-9)
        decimals = 6;
    else if (magnitude < 0.00001)
        decimals = 8;
    else if (magnitude < 0.0001)
        decimals = 7;
    switch (kind) {
    case 2:
        text += formatFixedString(x / 100.0, decimals + 2, 1);
        if (unitMark)
            text += " " + unitName(4);
        break;
    case 3:
        text += formatFixedString(x * 10.0, decimals - 1, 1);
        if (unitMark)
            text += " " + unitName(1);
        break;
    default:
        text += std::to_string(static_cast<int32_t>(roundHalfEven(x * 10.0)));
        if (unitMark)
            text += " " + unitName(1);
        break;
    }
    return text;
}

void formatNumberByKind(int kind, std::span<char> buffer, double x, bool unitMark)
{
    BufferWriter writer(buffer, 0);
    writer.put(formatNumberByKindString(x, kind, unitMark));
}

std::string formatAngle(double x, int kind, double declination)
{
    // Snap to the nearest half degree within a millionth.
    const double doubled = std::round(2.0 * x);
    if (std::fabs(2.0 * x - doubled) < 1e-6)
        x = doubled / 2.0;

    if (kind == angleTextRoofSlope) {
        const double magnitude = std::fabs(x);
        if (std::fabs(magnitude - 90.0) <= 0.5 || std::fabs(magnitude - 270.0) <= 0.5)
            return getResString(8090);
        const double t = std::tan(x * std::numbers::pi / 180.0);
        if (metricUnits != 0)
            return formatFixedString(t * 1000.0, 2, 2) + " in 1000";
        char text[128];
        const double sixteenths = roundHalfEven(t * 12.0 * 16.0);
        const int32_t rise = fitsInt(sixteenths) ? static_cast<int32_t>(sixteenths)
                                                 : (sixteenths < 0 ? INT_MIN : INT_MAX);
        std::snprintf(text, sizeof text, "%s in 12", rotatingNumberText(rise));
        return text;
    }

    std::string out;
    char closing = '\0';
    if (kind == angleTextBearing) {
        x -= declination / 3600.0;
        if (x > 180.0)
            x -= 360.0;
        else if (x <= -180.0)
            x += 360.0;
        closing = x > 0.0 ? 'W' : 'E';
        const bool south = std::fabs(x) > 90.0;
        out += south ? 'S' : 'N';
        if (x > 0.0)
            x = south ? 180.0 - x : x;
        else
            x = south ? x + 180.0 : -x;
    } else {
        if (x < 0.0) {
            out += '-';
            x = -x;
        }
        if (kind == angleTextDecimal)
            return out + formatFixedString(x, 6, 1);
    }
    if (!std::isfinite(x) || x >= 1e9)
        return out + formatFixedString(x, 6, 1);

    long long degrees = static_cast<long long>(x);
    double rest = x - static_cast<double>(degrees);
    long long minutes = static_cast<long long>(rest * 60.0);
    rest -= static_cast<double>(minutes) / 60.0;
    long long seconds = static_cast<long long>(roundHalfEven(rest * 3600.0));
    if (seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }
    if (kind == angleTextDegreesMinutes) {
        if (seconds >= 30) {
            ++minutes;
            if (minutes >= 60) {
                minutes -= 60;
                ++degrees;
            }
        }
        seconds = 0;
    }
    out += std::to_string(degrees);
    out += kDegreeSign;
    if (minutes > 0 || seconds > 0)
        out += " " + std::to_string(minutes) + "'";
    if (seconds > 0 && (kind == angleTextDegreesMinutesSeconds || kind == angleTextBearing))
        out += " " + std::to_string(seconds) + "\"";
    if (closing != '\0')
        out += closing;
    return out;
}

void formatAngleInto(std::span<char> buffer, double x, int kind, double declination)
{
    BufferWriter writer(buffer, 0);
    writer.put(formatAngle(x, kind, declination));
}

std::string formatMoney(double x, bool withSymbol, bool grouped)
{
    const NumberFormatInfo& info = getNumberFormatInfo();
    std::string prefix;
    if (x < 0.0) {
        prefix += '-';
        x = -x;
    }
    if (withSymbol && !info.currencySymbol.empty())
        prefix += info.currencySymbol.front();
    std::string amount = formatFixedString(x, 2, 2);
    if (grouped && amount.find_first_of("eE") == std::string::npos) {
        for (long at = static_cast<long>(amount.size()) - 6; at > 0; at -= 3)
            amount.insert(static_cast<size_t>(at), info.groupingSeparator);
    }
    return prefix + amount;
}

LengthFormat displayLengthFormat(int kind)
{
    LengthFormat format;
    format.fixedDecimals = false;
    format.showUnitMark = true;
    format.showTrailingZeros = false;
    format.groupThousands = false;
    format.reduceFractions = true;
    format.unitMarkAtEnd = true;
    format.fixedDenominator = false;
    format.dashBetweenUnits = false;

    auto set = [&](std::string primary, std::string secondary, int32_t precision, int32_t denominator, bool fractions,
                   bool twoUnits, bool fractionsOnly, bool leadingZero) {
        format.primaryUnit = std::move(primary);
        format.secondaryUnit = std::move(secondary);
        format.precision = precision;
        format.denominator = denominator;
        format.showFractions = fractions;
        format.twoUnits = twoUnits;
        format.fractionsOnly = fractionsOnly;
        format.showLeadingZero = leadingZero;
    };
    if (metricUnits != 0) {
        format.fixedDecimals = true;
        if (kind == 2)
            set(unitName(4), "", 10, 10, false, false, false, true);
        else if (kind == 3)
            set(unitName(1), "", 7, 10, false, false, false, true);
        else
            set(unitName(1), "", 0, 10, false, false, false, true);
    } else {
        switch (kind) {
        case 0: set("\"", "", 6, 128, true, false, true, false); break;
        case 1: set("'", "\"", 6, 128, true, true, true, false); break;
        case 2: set("'", "", 6, 10, false, false, false, true); break;
        default: set("\"", "", 6, 10, false, false, false, true); break;
        }
    }
    return format;
}

std::string formatLengthForDisplay(double x, int kind)
{
    return displayLengthFormat(kind).format(x);
}

std::string formatLengthForDisplay(double x)
{
    return formatLengthForDisplay(x, getLengthDisplayKind());
}

std::string formatIntegerLength(int32_t n)
{
    LengthFormat format;
    format.precision = 0;
    // A precision of 0 in the general notation would write 66 as "7e+01":
    // whole lengths are written in fixed notation.
    format.fixedDecimals = true;
    if (metricUnits != 0) {
        format.primaryUnit = unitName(2);
        format.secondaryUnit.clear();
    } else {
        format.primaryUnit = "\"";
    }
    return format.format(static_cast<double>(n));
}
