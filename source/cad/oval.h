// oval: the four-centre oval ("CAD Oval", record type 34): four circular
// arcs inscribed in its box, two round the ends of the axis and two along
// the long sides. Its record, drawing and editing come with the oval.
#pragma once

#include <cstdint>

#include "cad/BoxInterface.h"

class oval : public BoxInterface
{
public:
    static constexpr int16_t typeId = 34;

    // The radius of the arcs round the two ends of the axis.
    double getEndRadius() const;
    // The radius of the two arcs along the long sides.
    double getSideRadius() const;
};
