// Small numeric helpers shared by the value types and most object code: a
// relative floating-point equality, a clamp that reports crossed bounds and
// the two side-index flips of segment ends and box sides.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

// True when a and b differ by at most k units in the last place of the
// larger of the two (k * DBL_EPSILON relative), or when both are smaller
// than k * DBL_EPSILON.
inline bool nearlyEqual(double a, double b, double k)
{
    const double m = std::max(std::fabs(a), std::fabs(b));
    const double tolerance = k * DBL_EPSILON;
    if (tolerance > m)
        return true;
    return std::fabs(a - b) <= m * tolerance;
}

// Reports the failed assertion "vmin <= vmax" of qv::clamp.
void reportClampBoundsReversed();

namespace qv
{
// vmin when value < vmin, vmax when vmax < value, else value. Reversed
// bounds are reported first and then tested in that same order. (In a
// namespace of its own so that it never meets std::clamp.)
template <typename T>
T clamp(T value, T vmin, T vmax)
{
    if (vmax < vmin)
        reportClampBoundsReversed();
    if (value < vmin)
        return vmin;
    if (vmax < value)
        return vmax;
    return value;
}
}

// 0 <-> 1; any other v gives 1 - v (as a 16-bit value).
inline int16_t otherSide(int16_t side)
{
    return static_cast<int16_t>(1 - side);
}

// For the five sides of a box: 0 <-> 1, 2 <-> 3, 4 stays; other values are
// returned unchanged.
inline int16_t oppositeSide(int16_t side)
{
    switch (side) {
    case 0:
        return 1;
    case 1:
        return 0;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return side;
    }
}
