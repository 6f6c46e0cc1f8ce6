// circle: the drafting circle ("CAD Circle", record type 35), a box whose
// axis and width frame the circle.
#pragma once

#include "cad/BoxInterface.h"

class circle : public BoxInterface
{
public:
    static constexpr int16_t typeId = 35;

    Location getCenter() const;
    double getRadius() const override;
};
