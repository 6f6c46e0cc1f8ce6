#include <gtest/gtest.h>

#include "dimensions/DimensionExportStyle.h"
#include "geometry/LengthTextFixture.h"

namespace
{
class DimensionExportStyleTest : public LengthTextFixture
{
protected:
    // Feet and fractional inches to sixteenths, marks shown.
    static LengthFormat feetInches()
    {
        LengthFormat format;
        format.primaryUnit = "'";
        format.secondaryUnit = "\"";
        format.twoUnits = true;
        format.showFractions = true;
        format.fractionsOnly = true;
        format.denominator = 16;
        format.showUnitMark = true;
        return format;
    }

    static LengthFormat millimetres()
    {
        LengthFormat format;
        format.primaryUnit = "mm";
        format.showFractions = false;
        format.precision = 1;
        format.showUnitMark = true;
        return format;
    }

    static DimensionExportStyle metricStyle()
    {
        DimensionExportStyle style;
        style.metric = true;
        style.nominalInch = 2.5;
        style.subunitLength = 0.1;
        return style;
    }
};
}

TEST_F(DimensionExportStyleTest, DefaultRecord)
{
    const DimensionExportStyle style;
    EXPECT_FALSE(style.getDimtih());
    EXPECT_FALSE(style.getDimtoh());
    EXPECT_FALSE(style.getDimfxlon());
    EXPECT_EQ(style.getDimtad(), 0);
    EXPECT_DOUBLE_EQ(style.getDimtxt(), 6.0);
    EXPECT_DOUBLE_EQ(style.getDimasz(), 5.0);
    EXPECT_DOUBLE_EQ(style.getDimgap(), 0.5);
    EXPECT_DOUBLE_EQ(style.getDimexe(), 3.0);
    EXPECT_DOUBLE_EQ(style.getDimexo(), 3.0);
    EXPECT_DOUBLE_EQ(style.getDimfxl(), 3.0);
    EXPECT_EQ(style.getDimfrac(), 2);
    // A default LengthFormat: decimal feet, precision 6.
    EXPECT_EQ(style.getDimlunit(), 2);
    EXPECT_EQ(style.getDimpost(), "ft");
    EXPECT_EQ(style.getDimdec(), 6);
    EXPECT_NEAR(style.getDimlfac(), 1.0 / 12.0, 1e-12);
    EXPECT_EQ(style.getDimzin(), 0);
    // The fields the export does not read.
    EXPECT_DOUBLE_EQ(style.attachTolerance, 24.0);
    EXPECT_DOUBLE_EQ(style.lineOffset, 12.0);
    EXPECT_EQ(style.showApproxSign, 0);
    EXPECT_EQ(style.showRoundingSign, 0);
    EXPECT_EQ(style.holdLineOffset, 0);
}

TEST_F(DimensionExportStyleTest, WithoutAlternateFormat)
{
    const DimensionExportStyle style;
    EXPECT_FALSE(style.getDimalt());
    EXPECT_EQ(style.getDimaltu(), 2);
    EXPECT_EQ(style.getDimaltz(), 12);
    EXPECT_EQ(style.getDimaltd(), 0);
    EXPECT_DOUBLE_EQ(style.getDimaltf(), 1.0);
    EXPECT_EQ(style.getDimapost(), "");
    EXPECT_TRUE(style.isAlternateFractional());
}

TEST_F(DimensionExportStyleTest, FeetAndFractionalInches)
{
    DimensionExportStyle style;
    style.primaryFormat = feetInches();
    style.primaryFormat.showLeadingZero = true;
    style.primaryFormat.showTrailingZeros = false;
    EXPECT_EQ(style.getDimlunit(), 4);
    EXPECT_EQ(style.getDimpost(), "");
    EXPECT_DOUBLE_EQ(style.getDimlfac(), 1.0);
    EXPECT_EQ(style.getDimdec(), 4);
    EXPECT_EQ(style.getDimzin(), 2);

    // Fractions that may fall back to decimals count as engineering units.
    style.primaryFormat.fractionsOnly = false;
    style.primaryFormat.precision = 10;
    EXPECT_EQ(style.getDimlunit(), 3);
    EXPECT_EQ(style.getDimdec(), 8);
    style.primaryFormat.showTrailingZeros = true;
    EXPECT_EQ(style.getDimzin(), 0);
}

TEST_F(DimensionExportStyleTest, ZeroSuppressionCodes)
{
    struct Case
    {
        bool leading;
        bool trailing;
        int architectural;
        int otherwise;
    } cases[] = {{true, true, 1, 0}, {true, false, 2, 8}, {false, true, 3, 4}, {false, false, 0, 12}};
    for (const Case& c : cases) {
        DimensionExportStyle style;
        style.primaryFormat = feetInches();
        style.primaryFormat.showLeadingZero = c.leading;
        style.primaryFormat.showTrailingZeros = c.trailing;
        style.alternateFormat = millimetres();
        style.alternateFormat->showLeadingZero = c.leading;
        style.alternateFormat->showTrailingZeros = c.trailing;
        EXPECT_EQ(style.getDimzin(), c.architectural) << c.leading << c.trailing;
        EXPECT_EQ(style.getDimaltz(), c.otherwise) << c.leading << c.trailing;
    }
}

TEST_F(DimensionExportStyleTest, DecimalMillimetres)
{
    DimensionExportStyle style;
    style.primaryFormat = millimetres();
    EXPECT_EQ(style.getDimlunit(), 2);
    EXPECT_EQ(style.getDimpost(), "mm");
    EXPECT_EQ(style.getDimdec(), 1);
    EXPECT_NEAR(style.getDimlfac(), 25.4, 1e-9);
    DimensionExportStyle metric = metricStyle();
    metric.primaryFormat = millimetres();
    EXPECT_DOUBLE_EQ(metric.getDimlfac(), 1.0);
    style.primaryFormat.showUnitMark = false;
    EXPECT_EQ(style.getDimpost(), "");
    EXPECT_EQ(style.getDimlunit(), 2);
}

TEST_F(DimensionExportStyleTest, UnitFormatCodes)
{
    EXPECT_EQ(DimensionExportStyle::unitFormatCode(true, "in"), 5);
    EXPECT_EQ(DimensionExportStyle::unitFormatCode(true, ""), 4);
    EXPECT_EQ(DimensionExportStyle::unitFormatCode(false, "mm"), 2);
    EXPECT_EQ(DimensionExportStyle::unitFormatCode(false, ""), 3);
}

TEST_F(DimensionExportStyleTest, DecimalPlacesOfFractions)
{
    const std::pair<int32_t, int32_t> cases[] = {{16, 4}, {3, 2}, {10, 4}, {2, 1}, {256, 8}, {1000, 8}, {1, 0},
                                                 {0, 0}, {-4, 0}};
    for (const auto& [denominator, places] : cases) {
        DimensionExportStyle style;
        style.primaryFormat = feetInches();
        style.primaryFormat.denominator = denominator;
        style.alternateFormat = style.primaryFormat;
        EXPECT_EQ(style.getDimdec(), places) << denominator;
        EXPECT_EQ(style.getDimaltd(), places) << denominator;
    }
}

TEST_F(DimensionExportStyleTest, ArrowSizeAndGap)
{
    DimensionExportStyle imperial;
    EXPECT_DOUBLE_EQ(imperial.getDimasz(), 5.0);
    EXPECT_DOUBLE_EQ(imperial.getDimgap(), 0.5);
    const DimensionExportStyle metric = metricStyle();
    EXPECT_DOUBLE_EQ(metric.getDimasz(), 80.0);
    EXPECT_DOUBLE_EQ(metric.getDimgap(), 1.25);
    imperial.textAboveLine = true;
    imperial.extendToObject = false;
    EXPECT_EQ(imperial.getDimtad(), 1);
    EXPECT_TRUE(imperial.getDimfxlon());
}

TEST_F(DimensionExportStyleTest, AlternateUnits)
{
    DimensionExportStyle style;
    style.primaryFormat = feetInches();
    style.alternateFormat = millimetres();
    EXPECT_TRUE(style.getDimalt());
    EXPECT_EQ(style.getDimaltu(), 2);
    EXPECT_EQ(style.getDimapost(), "mm");
    EXPECT_EQ(style.getDimaltd(), 1);
    // From inches (the empty text of a two-unit format) into millimetres.
    EXPECT_NEAR(style.getDimaltf(), 25.4, 1e-9);

    style.primaryFormat = millimetres();
    style.alternateFormat = feetInches();
    EXPECT_EQ(style.getDimaltu(), 4);
    EXPECT_EQ(style.getDimapost(), "");
    EXPECT_NEAR(style.getDimaltf(), 1.0 / 25.4, 1e-12);

    style.alternateFormat->twoUnits = false;
    style.alternateFormat->primaryUnit = "'";
    EXPECT_EQ(style.getDimaltu(), 5);
    EXPECT_EQ(style.getDimapost(), "'");
    style.alternateFormat->showUnitMark = false;
    EXPECT_EQ(style.getDimapost(), "");

    // A unit the table does not know, or that is no length, scales by 1.
    style.alternateFormat->primaryUnit = "sq m";
    EXPECT_DOUBLE_EQ(style.getDimaltf(), 1.0);
    style.primaryFormat.primaryUnit = "bogus";
    EXPECT_DOUBLE_EQ(style.getDimlfac(), 1.0);
    EXPECT_NEAR(DimensionExportStyle().scaleToUnit("'"), 1.0 / 12.0, 1e-12);
}

TEST_F(DimensionExportStyleTest, CopiesCarryTheAlternateFormatAndItsAbsence)
{
    DimensionExportStyle source = metricStyle();
    source.primaryFormat = feetInches();
    source.alternateFormat = millimetres();
    source.textHeight = 9.5;
    source.arrowSize = 40;
    source.lineOffset = 7.0;
    DimensionExportStyle copy(source);
    ASSERT_TRUE(copy.hasAlternateFormat());
    EXPECT_EQ(*copy.alternateFormat, *source.alternateFormat);
    EXPECT_EQ(copy.primaryFormat, source.primaryFormat);
    EXPECT_DOUBLE_EQ(copy.textHeight, 9.5);
    EXPECT_EQ(copy.arrowSize, 40);
    EXPECT_DOUBLE_EQ(copy.lineOffset, 7.0);
    EXPECT_TRUE(copy.metric);

    DimensionExportStyle without;
    copy = without;
    EXPECT_FALSE(copy.hasAlternateFormat());
    EXPECT_FALSE(copy.metric);
    // The copy owns its formats.
    source.alternateFormat->precision = 5;
    DimensionExportStyle other(source);
    source.alternateFormat->precision = 2;
    EXPECT_EQ(other.alternateFormat->precision, 5);
}
