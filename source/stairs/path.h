// path: a walkway outline of the stairs: a centre line with two side
// outlines. Its fields, record and behaviour belong to the stairs.
#pragma once

#include <cstdint>

#include "polygons/polyLine.h"

class path : public polyLine
{
public:
    // The sequence number of the first (which 0) or second (which 1) side
    // outline in the picture.
    int32_t getOutlineIndex(int32_t which) const;
    double getWidth() const;
    // The sideways offset of side 0 or 1, with an extra length.
    double getEdgeOffset(int32_t side, double extra) const;
};
