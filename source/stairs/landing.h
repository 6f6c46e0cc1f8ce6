// landing: the flat part of a stair between sections, a closed outline
// whose edges carry landEdge records. Only what the document's repairs
// after reading call is declared here; the landing comes with the stairs.
#pragma once

#include <cstdint>

#include "polygons/polyLineS2.h"

class landing : public polyLineS2
{
public:
    static constexpr int16_t typeId = 47;

    landing();
    ~landing() override;
};
