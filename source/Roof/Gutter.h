// Gutter: a gutter run along level eave edges of the roofs, a plan object
// of its own. Only what the document's repairs after reading call is
// declared here; the gutter comes with the roofs.
#pragma once

#include <cstdint>

#include "polygons/polyLine.h"

class Gutter : public polyLine
{
public:
    static constexpr int16_t typeId = 269;

    Gutter();
    ~Gutter() override;

    // Every material entry of the gutter becomes the material.
    void setAllMaterials(uint16_t material);
};
