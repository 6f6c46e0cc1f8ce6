// A directed 2D segment: a start point and a Direction2D.
#pragma once

#include "geometry/Direction2D.h"
#include "geometry/Location.h"

struct Segment2D
{
    Location start;
    Direction2D direction;
};
