// One line of a plot-line drawing: two 3D ends, with the colour and line
// style of the context that produced it when that is asked for.
//
// The plot-line records and their arrays belong to the 3D model; the
// pattern code only makes and collects them.
#pragma once

#include <cstdint>

#include "geometry/Location3.h"
#include "geometry/rgbColor.h"

struct PlotLine
{
    Location3 start;
    Location3 end;
    rgbColor color;
    int32_t lineStyle = 0;
    bool hasStyle = false;
};
