// Reading lengths, angles and plain numbers that the user typed: builder's
// notation (5'6 1/2, 66.5, 5.5', 3/4), metric lengths (25 mm, 2.5 m), numbers
// with unit names (5 m 30 cm), degrees-minutes-seconds, bearings (N 30d E)
// and slopes (6 in 12).
//
// Lengths come back in the drafting unit of the current system (inches
// imperial, centimetres metric; DraftUnits.h) together with a notation code,
// so that callers can keep the user's notation. The parsers never throw:
// malformed text sets the error out-argument and gives 0 or a partial value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How lengths are shown and which unit a bare number means, process-wide:
// 0 fractional inches, 1 feet and inches, 2 decimal feet (metres in the
// metric system), 3 decimal inches (decimal millimetres), 4 plain decimal.
uint8_t getLengthDisplayKind();
void setLengthDisplayKind(uint8_t kind);

// Notation codes of parseLength.
enum LengthNotation : int
{
    lengthInches = 0,       // inches or a plain number (metric: cm or mm)
    lengthFeetInches = 1,   // feet and inches
    lengthDecimalFeet = 2,  // decimal feet (metric: metres)
    lengthDecimalInches = 3,
    lengthPercent = 4,
};

// Notation codes of parseAngle.
enum AngleNotation : int
{
    angleDegreesMinutesSeconds = 0,
    angleDecimalDegrees = 2,
    angleBearing = 3,
    angleSlope = 4,
};

// ---- primitives ---------------------------------------------------------------

// Skips spaces, then reads decimal digits; 0 when there is none. Values too
// large for an int stay at INT_MAX. The position ends after the digits.
int parseUnsigned(const char*& position);
// Skips spaces; an optional '-' (spaces allowed after it); digits, then after
// a '.' each digit adds its tenth, hundredth, ... A blank inside the fraction
// uses up one decimal place; any other character ends the number.
double parseDecimal(const char* text);
// Removes every occurrence of c.
void removeChar(std::string& text, char c);

// ---- lengths -------------------------------------------------------------------

// Whole inches from F, F', F'I, F' I, F'-I or I. When the number after the
// feet mark (or the only number) is the numerator of a fraction, the position
// is left at it. Text that does not start with a digit sets error to 1 and
// gives -1 (the end of the text gives 0).
int parseFeetInches(const char*& position, int& error);
// A length in sixteenths of an inch: feet and inches, then a fraction (n/2,
// n/4, n/8, n/16) or a decimal fraction of an inch. Any other denominator
// gives -1. With divisions other than 16 (0 means draftDivisions) it is
// parseFeetInches.
int parseSixteenths(const char*& position, int& error, int divisions = 0);
// The main length parser, see LengthNotation. mode 1 removes every blank
// first; mode 4 makes a bare decimal number mean feet; in the metric system
// a number without a unit means millimetres in modes 0 and 1, centimetres
// in modes 2 and 3.
double parseLength(const char* text, int& notation, int& error, int mode = 0);
double parseLengthString(const std::string& text, int& notation, int& error, int mode = 0);

// A number written with the user's currency sign and digit grouping
// ("$1,234.50"); 0 for an empty text.
double parseLocaleNumber(const std::string& text);
// A decimal, an integer, "whole num/den" or "num/den" ("1 1/2", "-1 1/2",
// "3/4", "2.5e1"); a zero denominator counts as no fraction. rest is what
// follows the number.
double parseFractionNumber(const std::string& text, std::string& rest);
// One or two numbers each followed by a unit name ("5 m 30 cm", "5' 6\""),
// added in the drafting unit. A number without a unit name is in the unit of
// the length display kind. False when a unit could not be converted.
bool parseLengthWithUnits(const std::string& text, double& value);

// ---- angles --------------------------------------------------------------------

// Degrees in [0, 360), bearings counted counter-clockwise from north; see
// AngleNotation. declination is in seconds of arc and applies to bearings.
// Slopes ("6 in 12") give the pitch in degrees and keep their sign.
double parseAngle(const char* text, int& notation, int& error, double declination);
double parseAngleString(const std::string& text, int& notation, int& error, double declination);

// ---- number tokens ---------------------------------------------------------------
// Each reads a token from the front of text; on success text is advanced past
// it, on failure text and token are left as they were.

bool splitLeadingDigits(std::string_view& text, std::string& token);
// A leading '-' or '+'; on failure the token becomes empty.
bool splitSign(std::string_view& text, std::string& token);
bool readSignedInteger(std::string_view& text, std::string& token);
// The decimal separator of the number-format record followed by digits.
bool readDecimalPart(std::string_view& text, std::string& token);
bool readNumberBody(std::string_view& text, std::string& token);
// 'e' or 'E' and a signed integer, given back as "e" + the integer.
bool readExponent(std::string_view& text, std::string& token);
bool readNumber(std::string_view& text, std::string& token);
// Everything before the first number goes to the prefix; true when a prefix
// was taken.
bool splitAtNumber(std::string_view& text, std::string& prefix);
bool splitAtNumberTrimmed(std::string_view& text, std::string& prefix);
bool skipLeadingSpace(std::string_view& text);
bool stripSlash(std::string_view& text);
