#include "dimensions/DimensionHelpers.h"

#include "error/NotBuilt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Cuts a text into runs of decimal digits and runs of other characters,
// left to right.
std::vector<std::string_view> tokens(const std::string& text)
{
    std::vector<std::string_view> result;
    size_t i = 0;
    while (i < text.size()) {
        const bool digits = isDigit(text[i]);
        size_t j = i + 1;
        while (j < text.size() && isDigit(text[j]) == digits)
            ++j;
        result.emplace_back(text.data() + i, j - i);
        i = j;
    }
    return result;
}

// Lower-cased lexicographic comparison, character by character as signed
// 8-bit values; a proper prefix is less.
bool caseLess(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<signed char>(std::tolower(static_cast<unsigned char>(a[i])));
        const auto cb = static_cast<signed char>(std::tolower(static_cast<unsigned char>(b[i])));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

// Digit runs compare by value: both are padded with leading zeros to the
// same length first, so no number is ever converted (no overflow).
bool tokenLess(std::string_view a, std::string_view b)
{
    if (!a.empty() && !b.empty() && isDigit(a.front()) && isDigit(b.front())) {
        const size_t n = std::max(a.size(), b.size());
        std::string pa(n - a.size(), '0');
        pa.append(a);
        std::string pb(n - b.size(), '0');
        pb.append(b);
        return caseLess(pa, pb);
    }
    return caseLess(a, b);
}

} // namespace

bool naturalLess(const std::string& a, const std::string& b)
{
    const std::vector<std::string_view> ta = tokens(a);
    const std::vector<std::string_view> tb = tokens(b);
    const size_t n = std::min(ta.size(), tb.size());
    for (size_t i = 0; i < n; ++i) {
        if (tokenLess(ta[i], tb[i]))
            return true;
        if (tokenLess(tb[i], ta[i]))
            return false;
    }
    // Equal so far: the text with fewer runs comes first, which keeps the
    // comparison a strict weak order.
    return ta.size() < tb.size();
}

double normalizeAngleDegrees(double degrees)
{
    // Whole turns are taken off in one step, which gives the same result as
    // adding or subtracting 360 one turn at a time but cannot loop for ever
    // on huge or infinite angles (an infinite angle gives NaN).
    double result = std::fmod(degrees, 360.0);
    if (result < 0.0)
        result += 360.0;
    if (result >= 360.0)
        result -= 360.0;
    if (result == 0.0)
        result = 0.0; // no negative zero
    return result;
}

void drawDimensionTickMarks(drawingContext&, const Location&, int32_t)
{
    QV_NOT_BUILT("drawDimensionTickMarks");
}
