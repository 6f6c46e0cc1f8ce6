// dormerBox: a dormer of a roof. Only the class and its identity are here
// so far; its state, record and behaviour come with the roofs.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;

class dormerBox : public lobject
{
public:
    static constexpr int16_t typeId = 64;

    int16_t which() const override { return typeId; }

    // The dormer's update after its document was read from a file of the
    // version.
    void afterReadUpdate(Document& document, int32_t version);
};
