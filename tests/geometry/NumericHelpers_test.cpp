#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

#include "geometry/NumericHelpers.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
TEST(NumericHelpers, NearlyEqualWithTheUlpFactor)
{
    const double eps = DBL_EPSILON;
    EXPECT_TRUE(nearlyEqual(1.0, 1.0 + eps, 1));
    EXPECT_FALSE(nearlyEqual(1.0, 1.0 + 2 * eps, 1));
    EXPECT_TRUE(nearlyEqual(1.0, 1.0 + 2 * eps, 2));
    EXPECT_TRUE(nearlyEqual(1.0 + 2 * eps, 1.0, 2)); // symmetric

    // Both tiny compared with the factor: equal.
    EXPECT_TRUE(nearlyEqual(0.0, 1e-17, 1));
    EXPECT_FALSE(nearlyEqual(0.0, 1e-15, 1));
    EXPECT_TRUE(nearlyEqual(0.0, 1e-15, 10));

    // Relative to the larger magnitude.
    EXPECT_TRUE(nearlyEqual(1e10, 1e10 + 1e10 * eps, 1));
    EXPECT_FALSE(nearlyEqual(1e10, 1e10 + 1e-5, 1));
    EXPECT_TRUE(nearlyEqual(1e10, 1e10 + 1e-5, 10000));
    EXPECT_TRUE(nearlyEqual(-1.0, -1.0 - 500 * eps, 1000));
    EXPECT_FALSE(nearlyEqual(-1.0, 1.0, 1000));
    EXPECT_FALSE(nearlyEqual(1.0, 1.0001, 1000));
}

TEST(NumericHelpers, Clamp)
{
    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(qv::clamp(5, 0, 10), 5);
    EXPECT_EQ(qv::clamp(-1, 0, 10), 0);
    EXPECT_EQ(qv::clamp(11, 0, 10), 10);
    EXPECT_EQ(qv::clamp(0.5, 0.0, 1.0), 0.5);
    EXPECT_EQ(qv::clamp(1.5, 0.0, 1.0), 1.0);
    EXPECT_EQ(capture.count(), 0u);

    // Reversed bounds: reported, then the tests in the same order.
    EXPECT_EQ(qv::clamp(5, 10, 0), 10);
    EXPECT_EQ(capture.assertions("vmin <= vmax"), 1u);
    EXPECT_EQ(qv::clamp(20, 10, 0), 0);
    EXPECT_EQ(qv::clamp(-5, 10, 0), 10);
    EXPECT_EQ(capture.assertions("vmin <= vmax"), 3u);
}

TEST(NumericHelpers, Sides)
{
    EXPECT_EQ(otherSide(0), 1);
    EXPECT_EQ(otherSide(1), 0);
    EXPECT_EQ(otherSide(2), -1);
    EXPECT_EQ(otherSide(-1), 2);
    EXPECT_EQ(otherSide(INT16_MIN), -32767); // 32769 as a 16-bit value

    EXPECT_EQ(oppositeSide(0), 1);
    EXPECT_EQ(oppositeSide(1), 0);
    EXPECT_EQ(oppositeSide(2), 3);
    EXPECT_EQ(oppositeSide(3), 2);
    EXPECT_EQ(oppositeSide(4), 4);
    EXPECT_EQ(oppositeSide(7), 7);
    EXPECT_EQ(oppositeSide(-1), -1);
}
}
