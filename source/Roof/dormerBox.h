// dormerBox: a dormer of a roof. Only the class and its identity are here
// so far; its state, record and behaviour come with the roofs.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class dormerBox : public lobject
{
public:
    static constexpr int16_t typeId = 64;

    int16_t which() const override { return typeId; }
};
