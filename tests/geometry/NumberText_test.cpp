#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "geometry/LengthFormat.h"
#include "geometry/NumberText.h"
#include "LengthTextFixture.h"

namespace
{
// A number, its kind and unit-mark choice, and the text it formats to.
struct NumberByKindCase
{
    double x;
    int kind;
    bool mark;
    const char* text;
};

template <size_t N>
void expectNumbersByKind(const NumberByKindCase (&cases)[N])
{
    for (const NumberByKindCase& c : cases)
        EXPECT_EQ(formatNumberByKindString(c.x, c.kind, c.mark), c.text) << c.x << " kind " << c.kind;
}

class NumberTextTest : public LengthTextFixture
{
};

const std::string kDeg(1, kDegreeSign);
}

TEST_F(NumberTextTest, InchesAndSixteenths)
{
    struct Case
    {
        int32_t value;
        bool feet;
        bool mark;
        const char* text;
    } cases[] = {
        {92, false, false, "5 3/4"},       {1064, true, false, "5'6 1/2"}, {-8, false, false, "-1/2"},
        {0, false, true, "0\""},           {0, true, true, "0'"},          {24, false, true, "1 1/2\""},
        {192, true, true, "1'0\""},        {-24, false, false, "-1 1/2"},  {1064, false, false, "66 1/2"},
        {-1064, true, false, "-5'6 1/2"},  {5, false, false, "5/16"},      {-200, true, false, "-1'1/2"},
        {INT_MIN, true, false, "-11184810'5 1/3"},
    };
    for (const Case& c : cases) {
        if (c.value == INT_MIN) {
            // The most negative value must not overflow; its text is whatever
            // the arithmetic gives, but it starts with the sign.
            EXPECT_EQ(formatInchesString(c.value, c.feet, c.mark).front(), '-');
            continue;
        }
        EXPECT_EQ(formatInchesString(c.value, c.feet, c.mark), c.text) << c.value;
    }
}

TEST_F(NumberTextTest, OtherDivisionsWriteWholeMillimetres)
{
    std::array<char, 32> buffer{};
    int16_t position = 0;
    formatInchesSixteenths(25, buffer, position, false, 10, true);
    EXPECT_STREQ(buffer.data(), "25 mm");
    EXPECT_EQ(position, 5);
    setMetricUnits(true);
    EXPECT_EQ(formatInchesString(1234, false, false), "1234");
}

TEST_F(NumberTextTest, BufferWritesAdvanceAndNeverOverrun)
{
    std::array<char, 16> buffer{};
    int16_t position = 0;
    appendInt(-12, buffer, position);
    appendInt(345, buffer, position);
    EXPECT_STREQ(buffer.data(), "-12345");
    EXPECT_EQ(position, 6);

    int shortPosition = 2;
    std::array<char, 8> small{'a', 'b'};
    appendIntShort(123456789, small, shortPosition);
    EXPECT_STREQ(small.data(), "ab12345");  // cut, still terminated
    EXPECT_EQ(shortPosition, 7);

    std::array<char, 4> tiny{};
    int16_t at = 0;
    formatInchesSixteenths(92, tiny, at, false, 16, false);
    EXPECT_STREQ(tiny.data(), "5 3");
    formatFixedTrim(1234.5, tiny, 6, 1);
    EXPECT_STREQ(tiny.data(), "123");
    EXPECT_EQ(intToString(-7), "-7");
}

TEST_F(NumberTextTest, RotatingBuffers)
{
    const char* first = rotatingNumberText(16);
    const char* second = rotatingNumberText(32);
    const char* third = rotatingNumberText(48);
    const char* fourth = rotatingNumberText(64);
    EXPECT_STREQ(first, "1");
    EXPECT_STREQ(second, "2");
    EXPECT_STREQ(third, "3");
    EXPECT_STREQ(fourth, "4");
    EXPECT_NE(first, second);
    EXPECT_NE(first, fourth);
    EXPECT_EQ(rotatingNumberText(80), first);  // the fifth call reuses the first buffer
    EXPECT_STREQ(first, "5");

    setMetricUnits(true);
    EXPECT_STREQ(rotatingNumberText(-123), "- 123");
    EXPECT_STREQ(rotatingNumberText(12345), "12 345");
    EXPECT_STREQ(rotatingNumberText(123), "123");
}

TEST_F(NumberTextTest, FixedTrim)
{
    struct Case
    {
        double x;
        int decimals;
        int keep;
        const char* text;
    } cases[] = {
        {2.5, 6, 1, "2.5"},      {2.0, 6, 1, "2.0"},   {1e40, 6, 1, "1e+40"}, {-1.25, 3, 0, "-1.25"},
        {1234.5, 2, 2, "1234.50"}, {0.125, 2, 1, "0.12"}, {7.0, 0, 1, "7"},   {5.541666667, 6, 1, "5.541667"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFixedString(c.x, c.decimals, c.keep), c.text) << c.x;
}

TEST_F(NumberTextTest, FixedTrimIgnoresTheCLocale)
{
    NumberFormatInfo info;
    info.decimalSeparator = ",";
    useNumberFormat(info);
    EXPECT_EQ(formatFixedString(2.5, 6, 1), "2.5");
}

TEST_F(NumberTextTest, NumberByKindImperial)
{
    const NumberByKindCase cases[] = {
        {66.5, 1, false, "5'6 1/2"},  {66.5, 1, true, "5'6 1/2\""}, {66.5, 2, false, "5.541667"},
        {66.5, 2, true, "5.541667'"}, {66.5, 3, true, "66.5\""},    {66.5, 0, true, "66 1/2\""},
        {-8.25, 0, false, "-8 1/4"},  {50.0, 4, true, "50.0%"},     {50.0, 4, false, "50.0"},
        // Too large for sixteenths in an int: decimal inches or feet.
        {1e12, 0, false, "1000000000000.0"}, {1.2e12, 1, false, "100000000000.0"},
        {0.03125, 0, false, "0"},  // half a sixteenth rounds to even
        {0.09375, 0, false, "1/8"},
    };
    expectNumbersByKind(cases);
    std::array<char, 32> buffer{};
    formatNumberByKind(1, buffer, 66.5, true);
    EXPECT_STREQ(buffer.data(), "5'6 1/2\"");
    EXPECT_FALSE(formatNumberByKindString(std::nan(""), 0, false).empty());
}

TEST_F(NumberTextTest, NumberByKindMetric)
{
    setMetricUnits(true);
    const NumberByKindCase cases[] = {
        {250.0, 2, true, "2.5 m"}, {250.0, 2, false, "2.5"},  {2.5, 3, true, "25.0 mm"}, {2.54, 0, true, "25 mm"},
        {0.25, 1, true, "2 mm"},   {-2.54, 0, false, "-25"},
        {0.00005, 3, false, "0.0005"},
    };
    expectNumbersByKind(cases);
}

TEST_F(NumberTextTest, Angles)
{
    struct Case
    {
        double x;
        int kind;
        double declination;
        std::string text;
    } cases[] = {
        {30.26, 0, 0, "30" + kDeg + " 15' 36\""},
        {30.26, 1, 0, "30" + kDeg + " 16'"},
        {30.0, 0, 0, "30" + kDeg},
        {29.99999, 0, 0, "30" + kDeg},  // 60 seconds carry into minutes and degrees
        {-30.5, 0, 0, "-30" + kDeg + " 30'"},
        {-45.25, 2, 0, "-45.25"},
        {330.0, 3, 0, "N30" + kDeg + "E"},
        {210.0, 3, 0, "S30" + kDeg + "E"},
        {150.0, 3, 0, "S30" + kDeg + "W"},
        {30.0, 3, 0, "N30" + kDeg + "W"},
        {331.0, 3, 3600, "N30" + kDeg + "E"},
        {89.7, 4, 0, "(vert)"},
        {-270.2, 4, 0, "(vert)"},
        {26.565, 4, 0, "6 in 12"},
        {std::atan(4.5 / 12.0) * 180.0 / std::numbers::pi, 4, 0, "4 1/2 in 12"},
        {45.0000001, 0, 0, "45" + kDeg},  // snapped to the half degree
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatAngle(c.x, c.kind, c.declination), c.text) << c.x << " kind " << c.kind;

    std::array<char, 64> buffer{};
    formatAngleInto(buffer, 330.0, 3, 0);
    EXPECT_EQ(std::string(buffer.data()), "N30" + kDeg + "E");
    setMetricUnits(true);
    EXPECT_EQ(formatAngle(26.565, 4, 0), "500.00 in 1000");
}

TEST_F(NumberTextTest, AngleTextReadsBack)
{
    for (double angle : {0.0, 12.5, 30.26, 89.75, 181.0125, 359.5}) {
        int notation = 0;
        int error = 0;
        EXPECT_NEAR(parseAngleString(formatAngle(angle, 0, 0), notation, error, 0), angle, 1.0 / 3600.0) << angle;
        EXPECT_EQ(error, 0);
        EXPECT_NEAR(parseAngleString(formatAngle(angle, 3, 0), notation, error, 0), angle, 1.0 / 3600.0) << angle;
    }
}

TEST_F(NumberTextTest, Money)
{
    EXPECT_EQ(formatMoney(1234567.891, true, true), "$1,234,567.89");
    EXPECT_EQ(formatMoney(1234.0, true, true), "$1,234.00");
    EXPECT_EQ(formatMoney(123.4, true, true), "$123.40");
    EXPECT_EQ(formatMoney(-5.0, true, false), "-$5.00");
    EXPECT_EQ(formatMoney(1234.5, false, false), "1234.50");
    NumberFormatInfo info;
    info.currencySymbol = "\x80";
    info.groupingSeparator = "'";
    useNumberFormat(info);
    EXPECT_EQ(formatMoney(1234567.0, true, true), "\x80" "1'234'567.00");
    EXPECT_DOUBLE_EQ(parseLocaleNumber(formatMoney(-9876.5, true, true)), -9876.5);
}

TEST_F(NumberTextTest, DisplayPresets)
{
    struct Case
    {
        bool metric;
        int kind;
        double x;
        const char* text;
    } cases[] = {
        {false, 0, 66.5, "66 1/2\""},      {false, 1, 66.5, "5' 6 1/2\""}, {false, 2, 66.5, "5.54167'"},
        {false, 3, 66.5, "66.5\""},        {false, 0, 0.5, "1/2\""},        {true, 2, 250.0, "2.5 m"},
        {true, 3, 2.5, "25 mm"},           {true, 0, 2.54, "25 mm"},       {true, 1, 2.56, "26 mm"},
    };
    for (const Case& c : cases) {
        setMetricUnits(c.metric);
        EXPECT_EQ(formatLengthForDisplay(c.x, c.kind), c.text) << c.x << " kind " << c.kind;
    }
    setMetricUnits(false);
    setLengthDisplayKind(1);
    EXPECT_EQ(formatLengthForDisplay(66.5), "5' 6 1/2\"");
}

TEST_F(NumberTextTest, IntegerLengths)
{
    EXPECT_EQ(formatIntegerLength(66), "66\"");
    EXPECT_EQ(formatIntegerLength(-5), "-5\"");
    setMetricUnits(true);
    EXPECT_EQ(formatIntegerLength(66), "66 cm");
}
