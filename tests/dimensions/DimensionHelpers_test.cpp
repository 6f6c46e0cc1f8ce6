#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dimensions/DimensionHelpers.h"

namespace {

TEST(DimensionHelpersTest, NormalizeAngleDegreesBringsAnglesIntoOneTurn)
{
    struct Case
    {
        double in, out;
    };
    const Case cases[] = {
        {-30, 330}, {360, 0}, {725, 5}, {0, 0}, {359.5, 359.5}, {-360, 0}, {-720.25, 359.75}, {1e6, 280},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(normalizeAngleDegrees(c.in), c.out) << c.in;
    EXPECT_FALSE(std::signbit(normalizeAngleDegrees(-360)));
    // A tiny negative angle rounds up to a full turn, which is then taken off.
    EXPECT_EQ(normalizeAngleDegrees(-1e-20), 0.0);
}

TEST(DimensionHelpersTest, NormalizeAngleDegreesEndsForHugeAndNonFiniteAngles)
{
    const double r = normalizeAngleDegrees(1e300);
    EXPECT_TRUE(r >= 0.0 && r < 360.0) << r;
    EXPECT_TRUE(std::isnan(normalizeAngleDegrees(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(normalizeAngleDegrees(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(normalizeAngleDegrees(std::numeric_limits<double>::quiet_NaN())));
}

TEST(DimensionHelpersTest, NaturalLessComparesDigitRunsByValueAndTextWithoutCase)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"mm2", "mm10", true},  {"mm10", "mm2", false}, {"MM2", "mm2", false}, {"mm2", "MM2", false},
        {"a007", "a7", false},  {"a7", "a007", false},  {"5", "ft", true},     {"ft", "5", false},
        {"ft", "ft2", true},    {"ft2", "ft", false},   {"", "a", true},       {"a", "", false},
        {"x9y", "x10y", true},  {"ab", "Ac", true},     {"sq ft", "sq m", true},
        // Digit runs longer than any integer type compare without overflow.
        {"n99999999999999999999999", "n100000000000000000000000", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(naturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(DimensionHelpersTest, NaturalLessSortsUnitNames)
{
    std::vector<std::string> names{"mm10", "cm", "mm2", "M", "ft2", "ft", "in", "mm"};
    std::sort(names.begin(), names.end(), naturalLess);
    const std::vector<std::string> expected{"cm", "ft", "ft2", "in", "M", "mm", "mm2", "mm10"};
    EXPECT_EQ(names, expected);
}

} // namespace
