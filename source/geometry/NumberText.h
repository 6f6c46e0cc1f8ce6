// Fixed text forms of numbers, lengths, angles and money: whole inches and
// sixteenths in builder's notation, lengths by display kind, decimals with
// trimmed zeros, degrees-minutes-seconds, bearings, roof slopes and amounts
// with the user's currency sign.
//
// The buffer forms write into a caller's byte array at a 16-bit write
// position that they advance; they never write past the array and always
// leave it NUL-terminated (text that does not fit is cut).
#pragma once

#include <cstdint>
#include <span>
#include <string>

class LengthFormat;

// Angle kinds of formatAngleInto.
enum AngleTextKind : int
{
    angleTextDegreesMinutesSeconds = 0,
    angleTextDegreesMinutes = 1,
    angleTextDecimal = 2,
    angleTextBearing = 3,
    angleTextRoofSlope = 4,
};

// The degree sign of stored texts (CP-1252).
inline constexpr char kDegreeSign = '\xB0';

// '-' for a negative value, then its digits.
void appendInt(int32_t value, std::span<char> buffer, int16_t& position);
void appendIntShort(int32_t value, std::span<char> buffer, int& position);
std::string intToString(int32_t value);

// A length given in sixteenths of an inch as "5 3/4", with feet "5'6 1/2";
// with divisions other than 16 (0 means draftDivisions) the plain integer
// with " mm" as its mark. unitMark adds the inch mark ("'" for a zero length
// in feet).
void formatInchesSixteenths(int32_t value, std::span<char> buffer, int16_t& position, bool feet, int divisions,
                            bool unitMark);
std::string formatInchesString(int32_t value, bool feet, bool unitMark);

// formatInchesSixteenths without feet or mark into one of four rotating
// buffers (the text stays valid for the next three calls); metric texts of
// more than three characters get a blank before their last three. UI thread
// only.
const char* rotatingNumberText(int32_t value);

// x with the given number of decimals ("%g" when that is longer than 39
// characters), trailing zeros removed while more than keep decimals remain.
// Always written with '.'.
void formatFixedTrim(double x, std::span<char> buffer, int decimals, int keep);
std::string formatFixedString(double x, int decimals, int keep);

// A length in drafting units by display kind: 0 inches and sixteenths, 1
// feet, inches and sixteenths, 2 decimal feet (metres), 3 decimal inches
// (millimetres), 4 plain decimal (percent). Writes at the start of buffer.
void formatNumberByKind(int kind, std::span<char> buffer, double x, bool unitMark);
std::string formatNumberByKindString(double x, int kind, bool unitMark);

// An angle in degrees by AngleTextKind; declination (seconds of arc) applies
// to bearings. Writes at the start of buffer.
void formatAngleInto(std::span<char> buffer, double x, int kind, double declination);
std::string formatAngle(double x, int kind, double declination);

// "-$1,234.50": two decimals, the first character of the currency symbol
// and the grouping separator of the number-format record.
std::string formatMoney(double x, bool withSymbol, bool grouped);

// The LengthFormat that shows lengths for a display kind in the current
// unit system, and a length through it.
LengthFormat displayLengthFormat(int kind);
std::string formatLengthForDisplay(double x, int kind);
// The same with the process-wide length display kind.
std::string formatLengthForDisplay(double x);
// A whole length: centimetres in the metric system, inches with the inch
// mark in the imperial one.
std::string formatIntegerLength(int32_t n);
