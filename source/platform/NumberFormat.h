// The application's number-format record: the currency symbol, the decimal
// separator and the digit-grouping separator of the user's locale, read once
// at start-up and used by every text form of numbers, lengths and money.
//
// The texts are single-byte CP-1252, as every stored text. The record in
// force is process-wide and is read and replaced on the UI thread only;
// tests put a record of their own in place with NumberFormatScope.
#pragma once

#include <string>

struct NumberFormatInfo
{
    std::string currencySymbol = "$";
    std::string decimalSeparator = ".";
    std::string groupingSeparator = ",";
    // The locale measures in metric units.
    bool metricMeasurement = false;

    // The record of the user's default locale (the environment's LC_ALL,
    // LC_NUMERIC, LC_MONETARY, LANG); an empty item keeps its default above.
    // The C runtime locale of the process is not touched.
    static NumberFormatInfo fromUserLocale();
    // The record of a named locale ("" is the user's default); the defaults
    // when the locale does not exist.
    static NumberFormatInfo fromLocaleName(const std::string& name);

    // The first byte of the decimal separator ('.' when it is empty).
    char decimalChar() const { return decimalSeparator.empty() ? '.' : decimalSeparator.front(); }

    bool operator==(const NumberFormatInfo&) const = default;
};

// A text of a locale in the locale's code set (nl_langinfo CODESET) in
// CP-1252: ASCII and the Latin-1 code sets are kept, the few UTF-8
// characters that locales use as separators or currency signs (euro, pound,
// yen, no-break spaces, apostrophe, middle dot) are mapped; any other text
// gives "", so that the caller keeps its default.
std::string localeTextToCp1252(const char* text, const char* codeset);

// The record in force (the defaults until setNumberFormatInfo is called).
const NumberFormatInfo& getNumberFormatInfo();
void setNumberFormatInfo(const NumberFormatInfo& info);
// Counts the replacements of the record, so that values derived from it can
// tell when to rebuild.
unsigned numberFormatGeneration();

// Puts a record in force for a scope and restores the previous one after.
class NumberFormatScope
{
public:
    explicit NumberFormatScope(const NumberFormatInfo& info);
    ~NumberFormatScope();
    NumberFormatScope(const NumberFormatScope&) = delete;
    NumberFormatScope& operator=(const NumberFormatScope&) = delete;

private:
    NumberFormatInfo mPrevious;
};
