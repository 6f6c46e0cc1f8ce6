#include "geometry/LengthParse.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>
#include <vector>

#include "dimensions/DimensionHelpers.h"
#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"
#include "geometry/DrawingHelpers.h"
#include "geometry/LengthFormat.h"
#include "geometry/unitConv.h"
#include "platform/NumberFormat.h"

namespace
{
uint8_t gLengthDisplayKind = 0;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isWhite(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

void skipSpaces(const char*& p)
{
    while (*p == ' ')
        ++p;
}

bool isFeetMark(char c)
{
    return c == '\'' || c == 'F' || c == 'f';
}

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Rounds to the nearest integer, halves to the even neighbour.
double roundHalfEven(double x)
{
    return std::nearbyint(x);
}

// The token converted through the no-grouping locale; 0 when it does not
// read as a number.
double tokenValue(const std::string& token)
{
    std::istringstream in(token);
    imbueNoGrouping(in);
    double value = 0.0;
    in >> value;
    return in.fail() ? 0.0 : value;
}
}

uint8_t getLengthDisplayKind()
{
    return gLengthDisplayKind;
}

void setLengthDisplayKind(uint8_t kind)
{
    gLengthDisplayKind = kind;
}

// ---- primitives ---------------------------------------------------------------

int parseUnsigned(const char*& position)
{
    skipSpaces(position);
    int value = 0;
    while (isDigit(*position)) {
        const int digit = *position - '0';
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
        ++position;
    }
    return value;
}

double parseDecimal(const char* text)
{
    if (text == nullptr)
        return 0.0;
    const char* p = text;
    skipSpaces(p);
    double sign = 1.0;
    if (*p == '-') {
        sign = -1.0;
        ++p;
        skipSpaces(p);
    }
    double value = parseUnsigned(p);
    if (*p == '.') {
        ++p;
        double place = 0.1;
        while (isDigit(*p) || *p == ' ') {
            if (*p != ' ')
                value += (*p - '0') * place;
            place *= 0.1;
            ++p;
        }
    }
    return value * sign;
}

void removeChar(std::string& text, char c)
{
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

// ---- lengths -------------------------------------------------------------------

int parseFeetInches(const char*& position, int& error)
{
    skipSpaces(position);
    if (!isDigit(*position)) {
        if (*position == '\0')
            return 0;
        error = 1;
        return -1;
    }
    const char* start = position;
    const int feet = parseUnsigned(position);
    skipSpaces(position);
    if (isFeetMark(*position)) {
        ++position;
        while (isWhite(*position) || *position == '-')
            ++position;
        const char* inchesStart = position;
        const int inches = parseUnsigned(position);
        skipSpaces(position);
        const long long whole = static_cast<long long>(feet) * 12;
        if (*position == '/') {
            // The number after the mark was the numerator of a fraction.
            position = inchesStart;
            return static_cast<int>(std::min<long long>(whole, INT_MAX));
        }
        return static_cast<int>(std::min<long long>(whole + inches, INT_MAX));
    }
    if (*position == '/') {
        position = start;
        return 0;
    }
    return feet;
}

int parseSixteenths(const char*& position, int& error, int divisions)
{
    if (divisions == 0)
        divisions = draftDivisions;
    if (divisions != 16)
        return parseFeetInches(position, error);

    while (*position != '\0' && !isDigit(*position) && !isWhite(*position) && *position != '-' && *position != '.')
        ++position;
    long long whole = static_cast<long long>(parseFeetInches(position, error)) * 16;
    if (whole < 0)
        whole = 0;

    long long fraction = 0;
    if (*position == '.') {
        ++position;
        // The digits as an integer over a power of ten, so that fractions
        // such as .03125 are exact and their halves round to even.
        double digits = 0.0;
        double scale = 1.0;
        while (isDigit(*position)) {
            if (scale < 1e17) {
                digits = digits * 10.0 + (*position - '0');
                scale *= 10.0;
            }
            ++position;
        }
        fraction = static_cast<long long>(roundHalfEven(digits / scale * 16.0));
    } else {
        fraction = parseUnsigned(position);
        if (fraction >= 1 && *position != '\0') {
            const char next = *position++;
            if (next == '/') {
                const int denominator = parseUnsigned(position);
                switch (denominator) {
                case 2: fraction *= 8; break;
                case 4: fraction *= 4; break;
                case 8: fraction *= 2; break;
                case 16: break;
                default: return -1;
                }
            }
        }
    }
    const long long result = whole + (fraction > 0 ? fraction : 0);
    return static_cast<int>(std::min<long long>(result, INT_MAX));
}

double parseLength(const char* text, int& notation, int& error, int mode)
{
    notation = lengthInches;
    error = 0;
    if (text == nullptr)
        return 0.0;

    std::string buffer(text);
    if (mode == 1)
        removeChar(buffer, ' ');
    const char* p = buffer.c_str();
    skipSpaces(p);
    double sign = 1.0;
    if (*p == '-') {
        sign = -1.0;
        ++p;
    }

    double value = 0.0;
    if (metricUnits != 0) {
        std::string lowered(p);
        std::transform(lowered.begin(), lowered.end(), lowered.begin(), lower);
        enum { noUnit, millimetres, centimetres, metres } unit = noUnit;
        if (lowered.find("mm") != std::string::npos)
            unit = millimetres;
        else if (lowered.find("cm") != std::string::npos)
            unit = centimetres;
        else if (lowered.find('m') != std::string::npos)
            unit = metres;
        if (std::strchr(p, '.') == nullptr)
            value = parseSixteenths(p, error, draftDivisions);
        else
            value = parseDecimal(p);
        if (unit == metres) {
            notation = lengthDecimalFeet;
            value *= 100.0;
        } else if (unit == millimetres || (unit == noUnit && (mode == 0 || mode == 1))) {
            value *= 0.1;
        }
    } else {
        bool feetMark = false;
        bool dotBeforeFeet = false;
        bool dotSeen = false;
        for (const char* s = p; *s != '\0'; ++s) {
            if (isFeetMark(*s)) {
                feetMark = true;
            } else if (*s == '.') {
                dotSeen = true;
                if (!feetMark)
                    dotBeforeFeet = true;
            } else if (!(*s == ' ' || *s == ',' || isDigit(*s))) {
                break;
            }
        }
        if (dotBeforeFeet && (feetMark || mode == 4)) {
            value = parseDecimal(p) * 12.0;
            notation = lengthDecimalFeet;
        } else {
            if (dotSeen && *p == '.')
                value = 0.0;
            else
                value = parseFeetInches(p, error);
            if (dotSeen) {
                value += parseDecimal(p);
                notation = lengthDecimalInches;
            } else {
                bool ended = *p == '"' || *p == ';' || *p == 'I' || *p == 'i';
                if (!ended && *p != '\0' && (p[1] == 'n' || p[1] == 'N'))
                    ended = true;
                if (!ended) {
                    const int fraction = parseSixteenths(p, error, 16);
                    if (fraction < 0)
                        error = 1;
                    else
                        value += fraction * draftGrid;
                }
                notation = lengthInches;
            }
            if (feetMark || mode == 4)
                notation = lengthFeetInches;
        }
    }

    skipSpaces(p);
    if (*p == '%')
        notation = lengthPercent;
    return value * sign;
}

double parseLengthString(const std::string& text, int& notation, int& error, int mode)
{
    return parseLength(text.c_str(), notation, error, mode);
}

double parseLocaleNumber(const std::string& text)
{
    if (text.empty())
        return 0.0;
    const NumberFormatInfo& info = getNumberFormatInfo();
    std::string cleaned = text;
    if (!info.currencySymbol.empty())
        removeChar(cleaned, info.currencySymbol.front());
    if (!info.groupingSeparator.empty())
        removeChar(cleaned, info.groupingSeparator.front());
    return parseDecimal(cleaned.c_str());
}

namespace
{
// readNumber, or failing that readSignedInteger.
bool readAnyNumber(std::string_view& text, std::string& token)
{
    return readNumber(text, token) || readSignedInteger(text, token);
}
}

double parseFractionNumber(const std::string& text, std::string& rest)
{
    std::string_view view(text);
    std::string token;
    double whole = 0.0;
    bool haveFirst = false;
    double first = 0.0;
    std::string_view afterFirst;
    {
        std::string_view probe = view;
        if (readAnyNumber(probe, token)) {
            haveFirst = true;
            first = tokenValue(token);
            afterFirst = probe;
            if (!probe.empty() && isWhite(probe.front())) {
                whole = first;
                view = probe;
                skipLeadingSpace(view);
            }
        }
    }

    double fraction = 0.0;
    std::string_view probe = view;
    std::string numerator;
    std::string denominator;
    bool haveFraction = false;
    if (readAnyNumber(probe, numerator)) {
        while (!probe.empty() && probe.front() == ' ')
            probe.remove_prefix(1);
        if (stripSlash(probe)) {
            while (!probe.empty() && probe.front() == ' ')
                probe.remove_prefix(1);
            if (readAnyNumber(probe, denominator))
                haveFraction = true;
        }
    }
    if (haveFraction) {
        const double d = tokenValue(denominator);
        fraction = d == 0.0 ? 0.0 : tokenValue(numerator) / d;
        rest = std::string(probe);
    } else if (haveFirst) {
        whole = first;
        rest = std::string(afterFirst);
    } else {
        rest = text;
    }
    return whole >= 0.0 ? whole + fraction : whole - fraction;
}

namespace
{
// The number at the front of text converted into the drafting unit; text
// is left after the number and its unit name.
bool readLengthWithUnit(std::string_view& text, double& value)
{
    std::string rest;
    const double number = parseFractionNumber(std::string(text), rest);
    std::string_view restView(rest);
    std::string unitName;
    splitAtNumberTrimmed(restView, unitName);
    unitConv& table = unitConv::instance();
    if (unitName.empty())
        unitName = defaultLengthUnitName(getLengthDisplayKind());
    const std::string internal = table.getUnitName(metricUnits != 0 ? 2 : 0);
    value = number;
    const bool ok = table.convert(unitName, internal, number, value);
    // Keep what follows in the caller's text.
    text = text.substr(text.size() - restView.size());
    return ok;
}
}

bool parseLengthWithUnits(const std::string& text, double& value)
{
    std::string_view view(text);
    double first = 0.0;
    bool ok = readLengthWithUnit(view, first);
    double second = 0.0;
    skipLeadingSpace(view);
    if (!view.empty())
        ok = readLengthWithUnit(view, second) && ok;
    value = first >= 0.0 ? first + second : first - second;
    return ok;
}

// ---- angles --------------------------------------------------------------------

namespace
{
// The degree sign: CP-1252 0xB0, or its UTF-8 form when the text came from
// outside in that encoding. Answers the number of bytes, 0 when none.
int degreeSignLength(const char* p)
{
    if (static_cast<unsigned char>(p[0]) == 0xB0)
        return 1;
    if (static_cast<unsigned char>(p[0]) == 0xC2 && static_cast<unsigned char>(p[1]) == 0xB0)
        return 2;
    return 0;
}

bool startsWithNoCase(const char* p, const char* prefix)
{
    for (; *prefix != '\0'; ++p, ++prefix) {
        if (*p == '\0' || lower(*p) != lower(*prefix))
            return false;
    }
    return true;
}
}

double parseAngle(const char* text, int& notation, int& error, double declination)
{
    notation = angleDegreesMinutesSeconds;
    error = 0;
    if (text == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "buffer != NULL");
        return 0.0;
    }
    const char* p = text;
    skipSpaces(p);
    double sign = 1.0;
    enum { noBearing, fromNorth, fromSouth } bearing = noBearing;
    if (*p == '-') {
        sign = -1.0;
        ++p;
    } else if (*p == 'N' || *p == 'n') {
        bearing = fromNorth;
        ++p;
    } else if (*p == 'S' || *p == 's') {
        bearing = fromSouth;
        ++p;
    }

    // A slope "rise in run".
    for (const char* s = p; *s != '\0'; ++s) {
        if ((*s == 'I' || *s == 'i') && (s[1] == 'n' || s[1] == 'N')) {
            int lengthNotation = 0;
            int lengthError = 0;
            const double rise = parseLength(p, lengthNotation, lengthError, 0);
            double run = parseLength(s + 2, lengthNotation, lengthError, 0);
            if (run == 0.0)
                run = 1.0;
            notation = angleSlope;
            error = 0;
            return std::atan(rise / run) * 180.0 / std::numbers::pi * sign;
        }
    }

    double angle = 0.0;
    if (std::strchr(p, '.') != nullptr) {
        angle = parseDecimal(p) * sign;
        notation = angleDecimalDegrees;
    } else {
        int parts[3] = {0, 0, 0};
        int count = 0;
        while (count < 3) {
            skipSpaces(p);
            if (!isDigit(*p))
                break;
            parts[count] = parseUnsigned(p);
            skipSpaces(p);
            if (count == 0) {
                if (*p == 'd' || *p == 'D')
                    ++p;
                else
                    p += degreeSignLength(p);
            } else if (count == 1 && *p == '\'') {
                ++p;
            } else if (count == 2 && *p == '"') {
                ++p;
            }
            ++count;
            skipSpaces(p);
            if (startsWithNoCase(p, "(D)"))
                break;
        }
        if (parts[1] >= 60 || parts[2] >= 60) {
            error = 1;
            return 0.0;
        }
        angle = (parts[0] * 3600.0 + parts[1] * 60.0 + parts[2]) * sign / 3600.0;
        notation = angleDegreesMinutesSeconds;
    }

    if (bearing != noBearing) {
        // The closing letter is the last character of the text (trailing
        // blanks do not count).
        size_t length = std::strlen(text);
        while (length > 0 && isWhite(text[length - 1]))
            --length;
        const char last = length > 0 ? lower(text[length - 1]) : '\0';
        if (last != 'e' && last != 'w')
            return 0.0;
        if (bearing == fromNorth)
            angle = last == 'e' ? -angle : angle;
        else
            angle = last == 'e' ? angle - 180.0 : 180.0 - angle;
        notation = angleBearing;
        angle += declination / 3600.0;
    }
    return normalizeAngleDegrees(angle);
}

double parseAngleString(const std::string& text, int& notation, int& error, double declination)
{
    return parseAngle(text.c_str(), notation, error, declination);
}

// ---- number tokens ---------------------------------------------------------------

bool splitLeadingDigits(std::string_view& text, std::string& token)
{
    size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    if (n == 0)
        return false;
    token = std::string(text.substr(0, n));
    text.remove_prefix(n);
    return true;
}

bool splitSign(std::string_view& text, std::string& token)
{
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        token = std::string(1, text.front());
        text.remove_prefix(1);
        return true;
    }
    token.clear();
    return false;
}

bool readSignedInteger(std::string_view& text, std::string& token)
{
    std::string_view probe = text;
    std::string sign;
    std::string digits;
    splitSign(probe, sign);
    if (!splitLeadingDigits(probe, digits))
        return false;
    token = sign + digits;
    text = probe;
    return true;
}

bool readDecimalPart(std::string_view& text, std::string& token)
{
    const std::string& separator = getNumberFormatInfo().decimalSeparator;
    const std::string mark = separator.empty() ? std::string(".") : separator;
    if (text.substr(0, mark.size()) != mark)
        return false;
    std::string_view probe = text.substr(mark.size());
    std::string digits;
    if (!splitLeadingDigits(probe, digits))
        return false;
    token = mark + digits;
    text = probe;
    return true;
}

bool readNumberBody(std::string_view& text, std::string& token)
{
    std::string_view probe = text;
    std::string integer;
    std::string decimals;
    const bool haveInteger = readSignedInteger(probe, integer);
    if (!haveInteger) {
        // A sign may still lead a number without integer digits ("-.5").
        std::string sign;
        if (splitSign(probe, sign))
            integer = sign;
    }
    const bool haveDecimals = readDecimalPart(probe, decimals);
    if (!haveInteger && !haveDecimals)
        return false;
    token = integer + decimals;
    text = probe;
    return true;
}

bool readExponent(std::string_view& text, std::string& token)
{
    if (text.empty() || (text.front() != 'e' && text.front() != 'E'))
        return false;
    std::string_view probe = text.substr(1);
    std::string integer;
    if (!readSignedInteger(probe, integer))
        return false;
    token = "e" + integer;
    text = probe;
    return true;
}

bool readNumber(std::string_view& text, std::string& token)
{
    std::string_view probe = text;
    std::string body;
    if (!readNumberBody(probe, body))
        return false;
    std::string exponent;
    readExponent(probe, exponent);
    token = body + exponent;
    text = probe;
    return true;
}

bool splitAtNumber(std::string_view& text, std::string& prefix)
{
    size_t at = 0;
    for (; at < text.size(); ++at) {
        std::string_view probe = text.substr(at);
        std::string token;
        if (readNumber(probe, token) || readSignedInteger(probe, token))
            break;
    }
    if (at == 0)
        return false;
    prefix = std::string(text.substr(0, at));
    text.remove_prefix(at);
    return true;
}

bool splitAtNumberTrimmed(std::string_view& text, std::string& prefix)
{
    if (!splitAtNumber(text, prefix))
        return false;
    size_t begin = 0;
    while (begin < prefix.size() && isWhite(prefix[begin]))
        ++begin;
    size_t end = prefix.size();
    while (end > begin && isWhite(prefix[end - 1]))
        --end;
    prefix = prefix.substr(begin, end - begin);
    return true;
}

bool skipLeadingSpace(std::string_view& text)
{
    size_t n = 0;
    while (n < text.size() && isWhite(text[n]))
        ++n;
    text.remove_prefix(n);
    return n > 0;
}

bool stripSlash(std::string_view& text)
{
    if (text.empty() || text.front() != '/')
        return false;
    text.remove_prefix(1);
    return true;
}
