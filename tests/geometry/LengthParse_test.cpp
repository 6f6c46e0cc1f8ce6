#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <string_view>

#include "geometry/LengthParse.h"
#include "LengthTextFixture.h"

namespace
{
class LengthParseTest : public LengthTextFixture
{
};

struct LengthCase
{
    const char* text;
    int mode;
    double value;
    int notation;
    int error;
};

void expectLength(const LengthCase& c)
{
    int notation = -1;
    int error = -1;
    const double value = parseLength(c.text, notation, error, c.mode);
    EXPECT_NEAR(value, c.value, 1e-9) << '"' << c.text << "\" mode " << c.mode;
    EXPECT_EQ(notation, c.notation) << '"' << c.text << "\" mode " << c.mode;
    EXPECT_EQ(error, c.error) << '"' << c.text << "\" mode " << c.mode;
}
}

// ---- primitives ------------------------------------------------------------------------------

TEST_F(LengthParseTest, ParseUnsignedSkipsSpacesAndStopsAtTheFirstNonDigit)
{
    const char* text = "  123x";
    EXPECT_EQ(parseUnsigned(text), 123);
    EXPECT_STREQ(text, "x");
    const char* none = "x1";
    EXPECT_EQ(parseUnsigned(none), 0);
    EXPECT_STREQ(none, "x1");
    // Far too many digits stay at the largest int instead of overflowing.
    const char* huge = "99999999999999999999 ";
    EXPECT_EQ(parseUnsigned(huge), INT_MAX);
    EXPECT_STREQ(huge, " ");
}

TEST_F(LengthParseTest, ParseDecimalReadsSignDigitsAndFraction)
{
    EXPECT_DOUBLE_EQ(parseDecimal(" 66.5"), 66.5);
    EXPECT_DOUBLE_EQ(parseDecimal("- 2.25"), -2.25);
    EXPECT_DOUBLE_EQ(parseDecimal(".75'"), 0.75);
    EXPECT_DOUBLE_EQ(parseDecimal("3x.5"), 3.0);
    // A blank inside the fraction uses up one decimal place.
    EXPECT_NEAR(parseDecimal("1.2 5"), 1.205, 1e-12);
    EXPECT_DOUBLE_EQ(parseDecimal(""), 0.0);
    EXPECT_DOUBLE_EQ(parseDecimal(nullptr), 0.0);
}

TEST_F(LengthParseTest, RemoveCharRemovesEveryOccurrence)
{
    std::string text = "1,234,567";
    removeChar(text, ',');
    EXPECT_EQ(text, "1234567");
}

TEST_F(LengthParseTest, ParseFeetInchesForms)
{
    struct Case
    {
        const char* text;
        int value;
        const char* rest;
        int error;
    } cases[] = {
        {"5", 5, "", 0},
        {"5'", 60, "", 0},
        {"5'6", 66, "", 0},
        {"5' 6", 66, "", 0},
        {"5'-6", 66, "", 0},
        {"5f6\"", 66, "\"", 0},
        {"5' 3/4", 60, "3/4", 0},  // the number after the mark is a numerator
        {"3/4", 0, "3/4", 0},      // so is a lone number before '/'
        {"5 3/4", 5, "3/4", 0},
        {"", 0, "", 0},
        {"   ", 0, "", 0},
        {"x5", -1, "x5", 1},
    };
    for (const Case& c : cases) {
        const char* position = c.text;
        int error = 0;
        EXPECT_EQ(parseFeetInches(position, error), c.value) << c.text;
        EXPECT_STREQ(position, c.rest) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST_F(LengthParseTest, ParseSixteenthsWholeFractionAndDecimal)
{
    struct Case
    {
        const char* text;
        int value;
    } cases[] = {
        {"1/2", 8},  {"3/4", 12},   {"5 3/4", 92},  {"1/16", 1},     {"15/16", 15}, {"5'6 1/2", 1064},
        {"5.5", 88}, {"x1/8", 2},   {"3/5", -1},    {"1/32", -1},
        // A decimal fraction of an inch rounds to sixteenths, halves to even.
        {"0.03125", 0}, {"0.09375", 2}, {"2", 32},
    };
    for (const Case& c : cases) {
        const char* position = c.text;
        int error = 0;
        EXPECT_EQ(parseSixteenths(position, error, 16), c.value) << c.text;
    }
    // Other divisions read whole numbers only.
    const char* metric = "25 3/4";
    int error = 0;
    EXPECT_EQ(parseSixteenths(metric, error, 10), 25);
}

// ---- lengths -----------------------------------------------------------------------------------

TEST_F(LengthParseTest, ImperialLengths)
{
    const LengthCase cases[] = {
        {"5'6 1/2", 0, 66.5, lengthFeetInches, 0},
        {"66.5", 0, 66.5, lengthDecimalInches, 0},
        {"5.5'", 0, 66.0, lengthDecimalFeet, 0},
        {"3/4", 0, 0.75, lengthInches, 0},
        {"5 3/4", 0, 5.75, lengthInches, 0},
        {"-2'", 0, -24.0, lengthFeetInches, 0},
        {"12 in", 0, 12.0, lengthInches, 0},
        {"12\"", 0, 12.0, lengthInches, 0},
        {"12;", 0, 12.0, lengthInches, 0},
        {"5'-6", 0, 66.0, lengthFeetInches, 0},
        {"5' 6\"", 0, 66.0, lengthFeetInches, 0},
        {"5'6.25", 0, 66.25, lengthFeetInches, 0},
        {".5", 0, 0.5, lengthDecimalInches, 0},
        {"-5 1/4", 0, -5.25, lengthInches, 0},
        // The fraction step passes over the percent sign of a plain number.
        {"50%", 0, 50.0, lengthInches, 0},
        {"5'6 1/2 %", 0, 66.5, lengthPercent, 0},
        // Only halves, quarters, eighths and sixteenths are fractions.
        {"5 3/5", 0, 5.0, lengthInches, 1},
        {"1/3", 0, 0.0, lengthInches, 1},
        {"", 0, 0.0, lengthInches, 0},
        // Mode 1 removes blanks; mode 4 takes a bare decimal as feet.
        {"5 ' 6", 1, 66.0, lengthFeetInches, 0},
        {"1.5", 4, 18.0, lengthDecimalFeet, 0},
        {"1.5", 0, 1.5, lengthDecimalInches, 0},
    };
    for (const LengthCase& c : cases)
        expectLength(c);
}

TEST_F(LengthParseTest, TextThatIsNoLengthSetsTheError)
{
    int notation = 0;
    int error = 0;
    parseLength("abc", notation, error, 0);
    EXPECT_EQ(error, 1);
    EXPECT_DOUBLE_EQ(parseLength(nullptr, notation, error, 0), 0.0);
    EXPECT_EQ(error, 0);
}

TEST_F(LengthParseTest, MetricLengths)
{
    setMetricUnits(true);
    const LengthCase cases[] = {
        {"25", 0, 2.5, lengthInches, 0},  // millimetres
        {"2.5 m", 0, 250.0, lengthDecimalFeet, 0},
        {"12 cm", 0, 12.0, lengthInches, 0},
        {"25 mm", 0, 2.5, lengthInches, 0},
        {"25 MM", 0, 2.5, lengthInches, 0},
        {"1.5", 0, 0.15, lengthInches, 0},
        {"-2.5 m", 0, -250.0, lengthDecimalFeet, 0},
        {"50%", 0, 5.0, lengthPercent, 0},
        {"25", 2, 25.0, lengthInches, 0},  // centimetres in modes 2 and 3
        {"25", 3, 25.0, lengthInches, 0},
        {"2 5", 1, 2.5, lengthInches, 0},
    };
    for (const LengthCase& c : cases)
        expectLength(c);
}

TEST_F(LengthParseTest, ParseLengthStringMatchesTheBufferForm)
{
    int notation = 0;
    int error = 0;
    EXPECT_DOUBLE_EQ(parseLengthString(std::string("5'6 1/2"), notation, error, 0), 66.5);
    EXPECT_EQ(notation, lengthFeetInches);
}

// ---- numbers -------------------------------------------------------------------------------------

TEST_F(LengthParseTest, ParseLocaleNumberDropsCurrencyAndGrouping)
{
    EXPECT_DOUBLE_EQ(parseLocaleNumber("$1,234.50"), 1234.5);
    EXPECT_DOUBLE_EQ(parseLocaleNumber(""), 0.0);
    EXPECT_DOUBLE_EQ(parseLocaleNumber("-$12"), -12.0);
    NumberFormatInfo info;
    info.currencySymbol = "\x80";  // euro sign
    info.groupingSeparator = "'";
    useNumberFormat(info);
    EXPECT_DOUBLE_EQ(parseLocaleNumber("\x80" "1'234.5"), 1234.5);
}

TEST_F(LengthParseTest, ParseFractionNumberForms)
{
    struct Case
    {
        const char* text;
        double value;
        const char* rest;
    } cases[] = {
        {"1 1/2 ft", 1.5, " ft"}, {"-1 1/2", -1.5, ""}, {"3/4", 0.75, ""},    {"2.5e1", 25.0, ""},
        {"1/0", 0.0, ""},         {"7", 7.0, ""},       {"7 ft", 7.0, " ft"},
        {"-.5", -0.5, ""},        {"3 1 / 4in", 3.25, "in"}, {"abc", 0.0, "abc"},  {"", 0.0, ""},
    };
    for (const Case& c : cases) {
        std::string rest = "unchanged";
        EXPECT_DOUBLE_EQ(parseFractionNumber(c.text, rest), c.value) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST_F(LengthParseTest, ParseFractionNumberUsesTheDecimalSeparatorOfTheRecord)
{
    NumberFormatInfo info;
    info.decimalSeparator = ",";
    info.groupingSeparator = ".";
    useNumberFormat(info);
    std::string rest;
    EXPECT_DOUBLE_EQ(parseFractionNumber("2,5 m", rest), 2.5);
    EXPECT_EQ(rest, " m");
}

TEST_F(LengthParseTest, ParseLengthWithUnitsImperial)
{
    struct Case
    {
        const char* text;
        double inches;
    } cases[] = {
        {"5' 6\"", 66.0}, {"1 1/2 ft", 18.0}, {"12", 12.0}, {"5 m 30 cm", 530.0 / 2.54},
        {"-5 ft 6 in", -66.0}, {"25.4 mm", 1.0},
    };
    for (const Case& c : cases) {
        double value = 0.0;
        EXPECT_TRUE(parseLengthWithUnits(c.text, value)) << c.text;
        EXPECT_NEAR(value, c.inches, 1e-9) << c.text;
    }
    // A bare number is in feet for display kind 2.
    setLengthDisplayKind(2);
    double value = 0.0;
    EXPECT_TRUE(parseLengthWithUnits("3", value));
    EXPECT_NEAR(value, 36.0, 1e-9);
}

TEST_F(LengthParseTest, ParseLengthWithUnitsMetricAndFailures)
{
    setMetricUnits(true);
    double value = 0.0;
    EXPECT_TRUE(parseLengthWithUnits("5 m 30 cm", value));
    EXPECT_NEAR(value, 530.0, 1e-9);
    EXPECT_TRUE(parseLengthWithUnits("25", value));  // millimetres
    EXPECT_NEAR(value, 2.5, 1e-9);
    EXPECT_FALSE(parseLengthWithUnits("5 furlongs", value));
    EXPECT_FALSE(parseLengthWithUnits("5 m 2 sq m", value));  // an area is no length
}

// ---- angles ----------------------------------------------------------------------------------------

TEST_F(LengthParseTest, Angles)
{
    struct Case
    {
        const char* text;
        double declination;
        double value;
        int notation;
        int error;
    } cases[] = {
        {"30d 15' 36", 0, 30.26, angleDegreesMinutesSeconds, 0},
        {"30D 15' 36\"", 0, 30.26, angleDegreesMinutesSeconds, 0},
        {"30\xB0 15'", 0, 30.25, angleDegreesMinutesSeconds, 0},
        {"30\xC2\xB0 30'", 0, 30.5, angleDegreesMinutesSeconds, 0},
        {"45.5", 0, 45.5, angleDecimalDegrees, 0},
        {"N 30d E", 0, 330.0, angleBearing, 0},
        {"S 30d E", 0, 210.0, angleBearing, 0},
        {"S 30d W", 0, 150.0, angleBearing, 0},
        {"N 30d W", 0, 30.0, angleBearing, 0},
        {"n30d15'e ", 0, 329.75, angleBearing, 0},
        {"N 30d E", 3600, 331.0, angleBearing, 0},
        {"6 in 12", 0, 26.565051177077990, angleSlope, 0},
        {"-6 in 12", 0, -26.565051177077990, angleSlope, 0},
        {"6 in 0", 0, 80.537677791974382, angleSlope, 0},  // a zero run counts as 1
        {"-90", 0, 270.0, angleDegreesMinutesSeconds, 0},
        {"370", 0, 10.0, angleDegreesMinutesSeconds, 0},
        {"30(d) 15", 0, 30.0, angleDegreesMinutesSeconds, 0},
        {"30d 75'", 0, 0.0, angleDegreesMinutesSeconds, 1},
        {"30d 15' 60", 0, 0.0, angleDegreesMinutesSeconds, 1},
        {"N 30d", 0, 0.0, angleDegreesMinutesSeconds, 0},  // a bearing needs its closing letter
    };
    for (const auto& c : cases) {
        int notation = -1;
        int error = -1;
        EXPECT_NEAR(parseAngle(c.text, notation, error, c.declination), c.value, 1e-9) << c.text;
        EXPECT_EQ(notation, c.notation) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST_F(LengthParseTest, MetricSlopeKeepsTheRatio)
{
    setMetricUnits(true);
    int notation = 0;
    int error = 0;
    EXPECT_NEAR(parseAngleString("6 in 12", notation, error, 0), 26.565051177077990, 1e-9);
    EXPECT_EQ(notation, angleSlope);
}

TEST_F(LengthParseTest, NullAngleTextIsReported)
{
    int notation = 0;
    int error = 0;
    EXPECT_DOUBLE_EQ(parseAngle(nullptr, notation, error, 0), 0.0);
    EXPECT_TRUE(reported("buffer != NULL"));
}

// ---- tokens ------------------------------------------------------------------------------------------

TEST_F(LengthParseTest, NumberTokens)
{
    std::string token;
    std::string_view text = "-12.5e-3x";
    ASSERT_TRUE(readNumber(text, token));
    EXPECT_EQ(token, "-12.5e-3");
    EXPECT_EQ(text, "x");

    text = "abc";
    token = "kept";
    EXPECT_FALSE(readNumber(text, token));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(token, "kept");

    text = "e+";
    EXPECT_FALSE(readExponent(text, token));
    EXPECT_EQ(text, "e+");
    text = "E7";
    ASSERT_TRUE(readExponent(text, token));
    EXPECT_EQ(token, "e7");

    text = ".x";
    EXPECT_FALSE(readDecimalPart(text, token));
    EXPECT_EQ(text, ".x");

    text = "+4/";
    ASSERT_TRUE(readSignedInteger(text, token));
    EXPECT_EQ(token, "+4");
    EXPECT_EQ(text, "/");
    ASSERT_TRUE(stripSlash(text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(stripSlash(text));

    text = "x";
    token = "old";
    EXPECT_FALSE(splitSign(text, token));
    EXPECT_EQ(token, "");

    text = "  ft 12";
    std::string prefix;
    ASSERT_TRUE(splitAtNumber(text, prefix));
    EXPECT_EQ(prefix, "  ft ");
    EXPECT_EQ(text, "12");
    EXPECT_FALSE(splitAtNumber(text, prefix));

    text = " ft 12";
    ASSERT_TRUE(splitAtNumberTrimmed(text, prefix));
    EXPECT_EQ(prefix, "ft");

    text = "  x";
    EXPECT_TRUE(skipLeadingSpace(text));
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(skipLeadingSpace(text));

    text = "123abc";
    ASSERT_TRUE(splitLeadingDigits(text, token));
    EXPECT_EQ(token, "123");
    EXPECT_FALSE(splitLeadingDigits(text, token));
}

// Any text, however damaged, gives a finite result or an error, never a
// crash or undefined behaviour (the sanitizer build checks the latter).
TEST_F(LengthParseTest, ArbitraryTextIsHandled)
{
    const std::string alphabet = "0123456789 '\"-./%;dDeEfFiInNmMsSwW(+)\xB0\xC2\t,";
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 3000; ++round) {
        setMetricUnits(round % 2 == 1);
        std::string text;
        const size_t length = next() % 24;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[next() % alphabet.size()];
        int notation = 0;
        int error = 0;
        const double length1 = parseLengthString(text, notation, error, static_cast<int>(next() % 5));
        EXPECT_FALSE(std::isnan(length1)) << text;
        const double angle = parseAngleString(text, notation, error, 0);
        EXPECT_FALSE(std::isnan(angle)) << text;
        std::string rest;
        parseFractionNumber(text, rest);
        EXPECT_LE(rest.size(), text.size());
        double value = 0.0;
        parseLengthWithUnits(text, value);
    }
}
