#include "platform/NumberFormat.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace
{
NumberFormatInfo& current()
{
    static NumberFormatInfo info;
    return info;
}

unsigned& generation()
{
    static unsigned value = 0;
    return value;
}
}

std::string localeTextToCp1252(const char* text, const char* codeset)
{
    if (text == nullptr)
        return std::string();
    const bool utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p));
            ++p;
            continue;
        }
        if (!utf8) {
            // A single-byte code page of its own: only Latin-1 compatible
            // bytes are taken over as they are.
            if (codeset != nullptr && (std::strcmp(codeset, "ISO-8859-1") == 0 || std::strcmp(codeset, "ISO-8859-15") == 0 ||
                                       std::strcmp(codeset, "CP1252") == 0)) {
                out.push_back(static_cast<char>(*p));
                ++p;
                continue;
            }
            return std::string();
        }
        // UTF-8 sequences of the characters locales use here.
        struct Mapping
        {
            const char* utf8;
            unsigned char cp1252;
        };
        static const Mapping mappings[] = {
            {"\xE2\x82\xAC", 0x80}, // euro sign
            {"\xC2\xA0", 0xA0},     // no-break space
            {"\xE2\x80\xAF", 0xA0}, // narrow no-break space
            {"\xE2\x80\x99", 0x92}, // right single quotation mark
            {"\xC2\xA3", 0xA3},     // pound sign
            {"\xC2\xA5", 0xA5},     // yen sign
            {"\xC2\xB7", 0xB7},     // middle dot
        };
        bool mapped = false;
        for (const Mapping& m : mappings) {
            const size_t n = std::strlen(m.utf8);
            if (std::strncmp(reinterpret_cast<const char*>(p), m.utf8, n) == 0) {
                out.push_back(static_cast<char>(m.cp1252));
                p += n;
                mapped = true;
                break;
            }
        }
        if (!mapped)
            return std::string();
    }
    return out;
}

NumberFormatInfo NumberFormatInfo::fromLocaleName(const std::string& name)
{
    NumberFormatInfo info;
    locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return info;
    const char* codeset = nl_langinfo_l(CODESET, locale);

    const std::string decimal = localeTextToCp1252(nl_langinfo_l(RADIXCHAR, locale), codeset);
    if (!decimal.empty())
        info.decimalSeparator = decimal;
    const std::string grouping = localeTextToCp1252(nl_langinfo_l(THOUSEP, locale), codeset);
    if (!grouping.empty())
        info.groupingSeparator = grouping;
    // CRNCYSTR starts with the position of the symbol ('-' before, '+'
    // after, '.' in place of the radix character).
    const char* currency = nl_langinfo_l(CRNCYSTR, locale);
    if (currency != nullptr && (*currency == '-' || *currency == '+' || *currency == '.'))
        ++currency;
    const std::string symbol = localeTextToCp1252(currency, codeset);
    if (!symbol.empty())
        info.currencySymbol = symbol;
#ifdef _NL_MEASUREMENT_MEASUREMENT
    // glibc: 1 metric, 2 US customary.
    const char* measurement = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale);
    if (measurement != nullptr)
        info.metricMeasurement = measurement[0] == 1;
#endif
    freelocale(locale);
    return info;
}

NumberFormatInfo NumberFormatInfo::fromUserLocale()
{
    return fromLocaleName("");
}

const NumberFormatInfo& getNumberFormatInfo()
{
    return current();
}

void setNumberFormatInfo(const NumberFormatInfo& info)
{
    current() = info;
    ++generation();
}

unsigned numberFormatGeneration()
{
    return generation();
}

NumberFormatScope::NumberFormatScope(const NumberFormatInfo& info) : mPrevious(getNumberFormatInfo())
{
    setNumberFormatInfo(info);
}

NumberFormatScope::~NumberFormatScope()
{
    setNumberFormatInfo(mPrevious);
}
