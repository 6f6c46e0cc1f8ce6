// A 2D vector kept as a unit direction and a non-negative length; the zero
// vector is the direction (0, 1) with length 0.
#pragma once

struct Direction2D
{
    double x = 0.0;
    double y = 1.0;
    double length = 0.0;
};
