// Slab: a slab or footing outline (type 263), a special outline with its
// own slab kind and outline mode. Its record, faces and editing belong to
// the extrusions module, which is not written yet: the class is declared
// here so that outlines can recognise one.
#pragma once

#include <cstdint>

#include "polygons/polyLineS2.h"

class Slab : public polyLineS2
{
public:
    static constexpr int16_t typeId = 263;

    Slab();
    Slab(const Slab&) = delete;
    Slab& operator=(const Slab&) = delete;
    ~Slab() override = default;
};
