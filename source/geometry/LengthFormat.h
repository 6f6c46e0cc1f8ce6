// How a length is shown as text: decimal or fractional, one unit or two
// (feet and inches, metres and centimetres), precision, trimming of zeros,
// unit marks and digit grouping. Dimensions, their defaults, pictures and
// the plan-wide defaults keep one in their records; dialogs and labels make
// temporary ones.
//
// Numbers are written through string streams that use the decimal
// separator of the number-format record (platform/NumberFormat.h) but never
// the locale's digit grouping; grouping is added by the format itself when
// asked.
#pragma once

#include <cstdint>
#include <ios>
#include <locale>
#include <sstream>
#include <string>

class baseIOStream;

// The numeric punctuation of the no-grouping locale: the decimal separator
// of the number-format record and no digit grouping.
class NoNumberGroupings : public std::numpunct<char>
{
public:
    explicit NoNumberGroupings(char decimalPoint, std::size_t refs = 0);
    ~NoNumberGroupings() override;

protected:
    char do_decimal_point() const override;
    std::string do_grouping() const override;

private:
    char mDecimalPoint;
};

// The process-wide no-grouping locale, rebuilt when the number-format record
// changes. UI thread only.
const std::locale& noGroupingLocale();
void imbueNoGrouping(std::ios_base& stream);

// floor(x + 0.5) for x >= 0, ceil(x - 0.5) otherwise.
double roundHalfAway(double x);
// Euclid's algorithm; the result is not negative.
int64_t gcd(int64_t a, int64_t b);

// "W n/d", "-n/d" or "W" for v with the given denominator; with reduce the
// fraction is brought to lowest terms.
std::string formatFraction(double value, int32_t denominator, bool reduce);
// formatFraction with the smallest denominator below maxDenominator that
// represents the fractional part (with reduce), else maxDenominator.
std::string formatFractionAuto(double value, int32_t maxDenominator, bool reduce);
// Trailing blanks and zeros of a text with a decimal separator, and the
// separator itself when it ends up last.
std::string trimTrailingZeros(const std::string& text);
// Leading white space and zeros.
std::string trimLeadingZeros(const std::string& text);

class LengthFormat
{
public:
    // The largest precision and fraction denominator search that formatting
    // works with; larger values (from a damaged record) are used up to here.
    static constexpr int32_t maxWrittenPrecision = 30;
    static constexpr int32_t maxDenominatorSearch = 65536;

    // Stream versions at which fields were added.
    static constexpr int32_t versionZeroFlags = 1450;
    static constexpr int32_t versionGrouping = 1452;
    static constexpr int32_t versionGroupSeparator = 1454;
    static constexpr int32_t versionFractionOptions = 1459;
    static constexpr int32_t versionFixedDenominator = 1479;
    static constexpr int32_t versionDash = 1535;

    LengthFormat();

    int32_t precision = 6;
    int32_t denominator = 128;
    std::string primaryUnit;
    std::string secondaryUnit;
    bool showFractions = false;
    bool twoUnits = false;
    bool fractionsOnly = false;
    bool fixedDecimals = false;
    bool showLeadingZero = true;
    bool showTrailingZeros = true;
    bool showUnitMark = true;
    bool groupThousands = false;
    std::string groupSeparator;
    bool reduceFractions = true;
    bool unitMarkAtEnd = true;
    bool fixedDenominator = true;
    bool dashBetweenUnits = false;

    // The text of a length in drafting units.
    std::string format(double value) const;
    // The value rounded to the step that the format shows (drafting units).
    double roundToPrecision(double value) const;
    // Half the smallest shown step, in primary units.
    double halfResolution() const;

    // Writes one number as a decimal or a fraction.
    void formatValue(std::ostringstream& stream, double value) const;
    // The two-unit form; value is the length in drafting units (for its
    // sign), valueInPrimary the same in primary units.
    void formatTwoUnits(double value, double valueInPrimary, std::ostringstream& stream) const;
    void applyTrims(std::ostringstream& stream) const;
    void appendUnitMark(std::ostringstream& stream, const std::string& unit) const;
    void appendUnitMarkBeforeFraction(std::ostringstream& stream, const std::string& unit) const;
    void stripFraction(std::string& text) const;
    std::string applyGrouping(const std::ostringstream& stream) const;

    // Little-endian record through the stream layer; fields that the
    // stream's version does not have keep their values.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    bool operator==(const LengthFormat&) const = default;
};
