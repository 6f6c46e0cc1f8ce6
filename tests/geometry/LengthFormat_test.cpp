#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/LengthFormat.h"
#include "geometry/NumberText.h"
#include "objectmodel/baseIOStream.h"
#include "LengthTextFixture.h"

namespace
{
class LengthFormatTest : public LengthTextFixture
{
protected:
    // A format of inches with fixed sixteenths and no unit mark.
    static LengthFormat sixteenths()
    {
        LengthFormat format;
        format.primaryUnit = "in";
        format.showFractions = true;
        format.fixedDenominator = true;
        format.denominator = 16;
        format.showUnitMark = false;
        return format;
    }

    static std::string valueText(const LengthFormat& format, double value)
    {
        std::ostringstream stream;
        imbueNoGrouping(stream);
        format.formatValue(stream, value);
        return stream.str();
    }

    // Every field different from the defaults.
    static LengthFormat allChanged()
    {
        LengthFormat format;
        format.precision = 3;
        format.denominator = 32;
        format.primaryUnit = "m";
        format.secondaryUnit = "cm";
        format.showFractions = true;
        format.twoUnits = true;
        format.fractionsOnly = true;
        format.fixedDecimals = true;
        format.showLeadingZero = false;
        format.showTrailingZeros = false;
        format.showUnitMark = false;
        format.groupThousands = true;
        format.groupSeparator = ".";
        format.reduceFractions = false;
        format.unitMarkAtEnd = false;
        format.fixedDenominator = false;
        format.dashBetweenUnits = true;
        return format;
    }
};
}

TEST_F(LengthFormatTest, DefaultsOfTheConstructor)
{
    const LengthFormat format;
    EXPECT_EQ(format.precision, 6);
    EXPECT_EQ(format.denominator, 128);
    EXPECT_EQ(format.primaryUnit, "ft");
    EXPECT_EQ(format.secondaryUnit, "in");
    EXPECT_FALSE(format.showFractions);
    EXPECT_FALSE(format.twoUnits);
    EXPECT_FALSE(format.fractionsOnly);
    EXPECT_FALSE(format.fixedDecimals);
    EXPECT_TRUE(format.showLeadingZero);
    EXPECT_TRUE(format.showTrailingZeros);
    EXPECT_TRUE(format.showUnitMark);
    EXPECT_FALSE(format.groupThousands);
    EXPECT_EQ(format.groupSeparator, ",");
    EXPECT_TRUE(format.reduceFractions);
    EXPECT_TRUE(format.unitMarkAtEnd);
    EXPECT_TRUE(format.fixedDenominator);
    EXPECT_FALSE(format.dashBetweenUnits);
}

TEST_F(LengthFormatTest, DefaultFormatWritesSixSignificantDigitsAndTheUnitName)
{
    EXPECT_EQ(LengthFormat().format(66.5), "5.54167 ft");
    EXPECT_EQ(LengthFormat().format(-24.0), "-2 ft");
}

TEST_F(LengthFormatTest, DecimalSeparatorComesFromTheNumberFormatRecord)
{
    NumberFormatInfo info;
    info.decimalSeparator = ",";
    info.groupingSeparator = ".";
    useNumberFormat(info);
    EXPECT_EQ(LengthFormat().format(66.5), "5,54167 ft");
    // The fraction check reads the text back with the same separator.
    LengthFormat format = sixteenths();
    EXPECT_EQ(valueText(format, 5.53125), "5,53125");
    EXPECT_EQ(valueText(format, 5.5625), "5 9/16");
}

TEST_F(LengthFormatTest, FractionsOnlyWhenTheyRepresentTheValue)
{
    LengthFormat format = sixteenths();
    EXPECT_EQ(valueText(format, 5.5625), "5 9/16");
    EXPECT_EQ(valueText(format, 5.53125), "5.53125");
    EXPECT_EQ(valueText(format, 5.1), "5.1");  // 5 1/8 is too far off
    EXPECT_EQ(valueText(format, 0.75), "0 3/4");
    EXPECT_EQ(format.format(5.53125), "5.53125");
    // With fractionsOnly the value is first rounded to sixteenths, half away
    // from zero (88.5 sixteenths become 89).
    format.fractionsOnly = true;
    EXPECT_EQ(format.format(5.53125), "5 9/16");
    EXPECT_EQ(format.format(-5.53125), "-5 9/16");
}

TEST_F(LengthFormatTest, FormatFractionCases)
{
    struct Case
    {
        double value;
        int32_t denominator;
        bool reduce;
        const char* text;
    } cases[] = {
        {0.999, 16, true, "1"},     {-0.75, 4, true, "-3/4"},   {2.0, 16, true, "2"},
        {5.5625, 16, true, "5 9/16"}, {5.5, 16, true, "5 1/2"}, {5.5, 16, false, "5 8/16"},
        {-5.5, 16, true, "-5 1/2"}, {1.5, 0, true, "1"},        {-1.999, 16, true, "-2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFraction(c.value, c.denominator, c.reduce), c.text) << c.value << " / " << c.denominator;
}

TEST_F(LengthFormatTest, FormatFractionAutoFindsTheSmallestDenominator)
{
    EXPECT_EQ(formatFractionAuto(6.5, 128, true), "6 1/2");
    EXPECT_EQ(formatFractionAuto(1.0 / 3.0, 128, true), "1/3");
    EXPECT_EQ(formatFractionAuto(2.0 + 5.0 / 64.0, 128, true), "2 5/64");
    EXPECT_EQ(formatFractionAuto(0.3, 128, false), "38/128");
    // A damaged denominator does not make the search run for billions of
    // steps; beyond its bound the largest denominator is used.
    EXPECT_EQ(formatFractionAuto(0.5, 2000000000, true), "1/2");
    EXPECT_EQ(formatFractionAuto(std::numbers::pi, 2000000000, true).substr(0, 2), "3 ");
}

TEST_F(LengthFormatTest, RoundHalfAwayAndGcd)
{
    EXPECT_DOUBLE_EQ(roundHalfAway(2.5), 3.0);
    EXPECT_DOUBLE_EQ(roundHalfAway(-2.5), -3.0);
    EXPECT_DOUBLE_EQ(roundHalfAway(2.4), 2.0);
    EXPECT_EQ(gcd(12, 16), 4);
    EXPECT_EQ(gcd(-12, 16), 4);
    EXPECT_EQ(gcd(0, 5), 5);
}

TEST_F(LengthFormatTest, TwoUnitFeetAndInches)
{
    const LengthFormat format = displayLengthFormat(1);
    EXPECT_EQ(format.format(66.5), "5' 6 1/2\"");
    EXPECT_EQ(format.format(71.999), "6'");   // the remainder rounds up to a foot
    EXPECT_EQ(format.format(60.0), "5'");     // a zero remainder disappears
    EXPECT_EQ(format.format(6.5), "6 1/2\""); // no zero feet
    EXPECT_EQ(format.format(-66.5), "-5' 6 1/2\"");
    EXPECT_EQ(format.format(0.0), "0'");      // no digit left: "0" and the mark
    LengthFormat dashed = format;
    dashed.dashBetweenUnits = true;
    EXPECT_EQ(dashed.format(66.5), "5'-6 1/2\"");
    LengthFormat leading = format;
    leading.showLeadingZero = true;
    EXPECT_EQ(leading.format(6.5), "0' 6 1/2\"");
}

TEST_F(LengthFormatTest, TwoUnitMetresAndCentimetres)
{
    setMetricUnits(true);
    LengthFormat format;
    format.primaryUnit = "m";
    format.secondaryUnit = "cm";
    format.twoUnits = true;
    format.precision = 1;
    format.fixedDecimals = true;
    format.showTrailingZeros = false;
    EXPECT_EQ(format.format(253.5), "2 m 53.5 cm");
    EXPECT_EQ(format.format(300.0), "3 m");
}

TEST_F(LengthFormatTest, UnknownUnitWritesTheInternalValue)
{
    LengthFormat format;
    format.primaryUnit = "nothing-such";
    EXPECT_EQ(format.format(66.5), "66.5 in");
    setMetricUnits(true);
    EXPECT_EQ(format.format(12.25), "12.25 cm");
}

TEST_F(LengthFormatTest, RoundToPrecisionAndHalfResolution)
{
    LengthFormat format;
    format.precision = 2;
    EXPECT_NEAR(format.roundToPrecision(66.5), 5.54 * 12.0, 1e-9);
    EXPECT_NEAR(format.halfResolution(), 0.005, 1e-15);
    format.primaryUnit = "nothing";
    EXPECT_DOUBLE_EQ(format.roundToPrecision(66.5), 66.5);
    format.primaryUnit = "in";
    EXPECT_DOUBLE_EQ(format.roundToPrecision(1e12), 1e12);  // beyond the int range
    format.precision = -1;                                   // tens
    EXPECT_NEAR(format.roundToPrecision(66.5), 70.0, 1e-9);

    LengthFormat feetInches = displayLengthFormat(1);
    EXPECT_NEAR(feetInches.roundToPrecision(66.51), 66.5078125, 1e-12);
    EXPECT_NEAR(feetInches.halfResolution(), 0.5 / 128.0 / 12.0, 1e-15);
}

TEST_F(LengthFormatTest, TrimsAndUnitMarks)
{
    EXPECT_EQ(trimTrailingZeros("5.500"), "5.5");
    EXPECT_EQ(trimTrailingZeros("5.000 "), "5");
    EXPECT_EQ(trimTrailingZeros("500"), "500");
    EXPECT_EQ(trimLeadingZeros(" 007.5"), "7.5");

    LengthFormat format;
    std::ostringstream stream;
    stream << "5 9";
    format.appendUnitMarkBeforeFraction(stream, "\"");
    EXPECT_EQ(stream.str(), "5\" 9");
    std::ostringstream named;
    named << "5 9";
    format.appendUnitMarkBeforeFraction(named, "in");
    EXPECT_EQ(named.str(), "5 in 9");
    std::ostringstream decimal;
    decimal << "5.5";
    format.appendUnitMarkBeforeFraction(decimal, "in");
    EXPECT_EQ(decimal.str(), "5.5 in");

    std::string text = "5 9/16";
    format.stripFraction(text);
    EXPECT_EQ(text, "5 9");
    text = "5";
    format.stripFraction(text);
    EXPECT_EQ(text, "5 0");

    // The mark goes before the numerator that is left of the fraction.
    LengthFormat beforeFraction = sixteenths();
    beforeFraction.showUnitMark = true;
    beforeFraction.primaryUnit = "\"";
    beforeFraction.unitMarkAtEnd = false;
    EXPECT_EQ(beforeFraction.format(5.5625), "5\" 9");
}

TEST_F(LengthFormatTest, ApplyGroupingGroupsTheIntegerPart)
{
    LengthFormat format;
    format.groupThousands = true;
    format.groupSeparator = ",";
    const std::pair<const char*, const char*> cases[] = {
        {"1234567.5", "1,234,567.5"}, {"-123456", "-123,456"}, {"123", "123"},
        {"1234 ft", "1,234 ft"},      {"1.5e+06", "1.5e+06"},
    };
    for (const auto& [in, out] : cases) {
        std::ostringstream stream;
        stream << in;
        EXPECT_EQ(format.applyGrouping(stream), out) << in;
    }
    format.groupThousands = false;
    std::ostringstream stream;
    stream << "1234567";
    EXPECT_EQ(format.applyGrouping(stream), "1234567");

    LengthFormat inches;
    inches.primaryUnit = "in";
    inches.fixedDecimals = true;
    inches.precision = 1;
    inches.groupThousands = true;
    EXPECT_EQ(inches.format(1234567.5), "1,234,567.5 in");
}

TEST_F(LengthFormatTest, DamagedFieldsStayBounded)
{
    LengthFormat format;
    format.precision = 2000000000;
    format.fixedDecimals = true;
    format.primaryUnit = "in";
    EXPECT_FALSE(format.format(1.25).empty());
    format.precision = -2000000000;
    EXPECT_FALSE(format.format(1.25).empty());
    LengthFormat fractions = sixteenths();
    fractions.fixedDenominator = false;
    fractions.denominator = -5;
    EXPECT_FALSE(fractions.format(1.3).empty());
    fractions.denominator = INT32_MIN;
    fractions.fixedDenominator = true;
    EXPECT_FALSE(fractions.format(1.3).empty());
}

// ---- stream form ---------------------------------------------------------------------------------

TEST_F(LengthFormatTest, StreamRoundTripAtEveryVersionThreshold)
{
    const LengthFormat written = allChanged();
    const LengthFormat defaults;
    const int32_t versions[] = {1449, 1450, 1451, 1452, 1453, 1454, 1458, 1459, 1478, 1479, 1534, 1535, 1537};
    for (int32_t version : versions) {
        memoryBufferIOStream stream(version);
        written.write(stream);
        stream.write4(int32_t{0x5A5A5A5A});  // what follows the record
        stream.seek(0);
        LengthFormat read;
        read.read(stream);
        int32_t after = 0;
        stream.read4(after);
        EXPECT_EQ(after, 0x5A5A5A5A) << version;

        LengthFormat expected = defaults;
        expected.precision = written.precision;
        expected.denominator = written.denominator;
        expected.primaryUnit = written.primaryUnit;
        expected.secondaryUnit = written.secondaryUnit;
        expected.showFractions = written.showFractions;
        expected.twoUnits = written.twoUnits;
        expected.fractionsOnly = written.fractionsOnly;
        if (version >= 1450) {
            expected.fixedDecimals = written.fixedDecimals;
            expected.showLeadingZero = written.showLeadingZero;
            expected.showTrailingZeros = written.showTrailingZeros;
            expected.showUnitMark = written.showUnitMark;
        }
        if (version >= 1452)
            expected.groupThousands = written.groupThousands;
        if (version >= 1454)
            expected.groupSeparator = written.groupSeparator;
        if (version >= 1459) {
            expected.reduceFractions = written.reduceFractions;
            expected.unitMarkAtEnd = written.unitMarkAtEnd;
        }
        if (version >= 1479)
            expected.fixedDenominator = written.fixedDenominator;
        if (version >= 1535)
            expected.dashBetweenUnits = written.dashBetweenUnits;
        EXPECT_EQ(read, expected) << version;
    }
}

TEST_F(LengthFormatTest, StreamLayoutOfTheCurrentVersion)
{
    LengthFormat format;
    format.precision = 0x01020304;
    memoryBufferIOStream stream(baseIOStream::currentVersion);
    format.write(stream);
    const std::vector<unsigned char>& data = stream.getData();
    // 2 ints, "ft" and "in" (4 + 3 bytes each), 12 flags and "," (4 + 2).
    ASSERT_EQ(data.size(), 8u + 7u + 7u + 12u + 6u);
    EXPECT_EQ(data[0], 0x04);
    EXPECT_EQ(data[3], 0x01);
    EXPECT_EQ(data[8], 2);  // length of "ft"
    EXPECT_EQ(data[12], 'f');
    EXPECT_EQ(data[14], 0);  // its terminating zero
}

TEST_F(LengthFormatTest, DamagedStreamThrowsAStreamException)
{
    memoryBufferIOStream stream(baseIOStream::currentVersion);
    stream.write4(int32_t{6});
    stream.write4(int32_t{16});
    stream.write4(int32_t{-7});  // a negative string length
    stream.seek(0);
    LengthFormat format;
    EXPECT_THROW(format.read(stream), baseIOStream::exception);

    memoryBufferIOStream shortStream(baseIOStream::currentVersion);
    shortStream.write4(int32_t{6});
    shortStream.write4(int32_t{16});
    shortStream.write4(int32_t{1000000});  // longer than the stream
    shortStream.seek(0);
    EXPECT_THROW(format.read(shortStream), baseIOStream::exception);
}
