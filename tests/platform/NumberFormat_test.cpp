#include <gtest/gtest.h>

#include <sstream>

#include "geometry/LengthFormat.h"
#include "platform/NumberFormat.h"

TEST(NumberFormatTest, DefaultsAndTheCLocale)
{
    const NumberFormatInfo defaults;
    EXPECT_EQ(defaults.currencySymbol, "$");
    EXPECT_EQ(defaults.decimalSeparator, ".");
    EXPECT_EQ(defaults.groupingSeparator, ",");
    // The C locale has no grouping separator or currency sign: the defaults stay.
    const NumberFormatInfo c = NumberFormatInfo::fromLocaleName("C");
    EXPECT_EQ(c.decimalSeparator, ".");
    EXPECT_EQ(c.groupingSeparator, ",");
    EXPECT_EQ(c.currencySymbol, "$");
    // A locale that does not exist gives the defaults.
    EXPECT_EQ(NumberFormatInfo::fromLocaleName("xx_NOWHERE.NOPE"), defaults);
}

TEST(NumberFormatTest, ScopeReplacesAndRestoresTheRecord)
{
    const NumberFormatInfo before = getNumberFormatInfo();
    const unsigned generation = numberFormatGeneration();
    {
        NumberFormatInfo german;
        german.decimalSeparator = ",";
        german.groupingSeparator = ".";
        german.currencySymbol = "\x80";
        NumberFormatScope scope(german);
        EXPECT_EQ(getNumberFormatInfo(), german);
        EXPECT_NE(numberFormatGeneration(), generation);
        // The no-grouping locale follows the record.
        std::ostringstream out;
        imbueNoGrouping(out);
        out << 1234567.5;
        EXPECT_EQ(out.str(), "1,23457e+06");
        std::ostringstream fixed;
        imbueNoGrouping(fixed);
        fixed.setf(std::ios_base::fixed, std::ios_base::floatfield);
        fixed.precision(1);
        fixed << 1234567.5;
        EXPECT_EQ(fixed.str(), "1234567,5");
    }
    EXPECT_EQ(getNumberFormatInfo(), before);
}

TEST(NumberFormatTest, UserLocaleGivesUsableTexts)
{
    // Whatever the machine's locale, every text is set and single-byte safe.
    const NumberFormatInfo info = NumberFormatInfo::fromUserLocale();
    EXPECT_FALSE(info.decimalSeparator.empty());
    EXPECT_FALSE(info.groupingSeparator.empty());
    EXPECT_FALSE(info.currencySymbol.empty());
}

TEST(NumberFormatTest, LocaleTextsBecomeSingleByteTexts)
{
    EXPECT_EQ(localeTextToCp1252("\xE2\x82\xAC", "UTF-8"), "\x80");
    EXPECT_EQ(localeTextToCp1252("\xE2\x80\xAF", "UTF-8"), "\xA0");
    EXPECT_EQ(localeTextToCp1252("\xC2\xA0", "UTF-8"), "\xA0");
    EXPECT_EQ(localeTextToCp1252("Fr.", "UTF-8"), "Fr.");
    EXPECT_EQ(localeTextToCp1252("\xA3", "ISO-8859-1"), "\xA3");
    // Text that has no single-byte form gives "" (the default stays).
    EXPECT_EQ(localeTextToCp1252("\xE2\x82\xB9", "UTF-8"), "");
    EXPECT_EQ(localeTextToCp1252("\xA4", "KOI8-R"), "");
    EXPECT_EQ(localeTextToCp1252(nullptr, "UTF-8"), "");
}
