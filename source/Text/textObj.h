// textObj: the plain text object of a plan, a layout or a CAD plan (one or
// more lines of text in one font, size and colour in a box). Text objects
// are not part of this version yet: the members here are the ones other
// parts of the program already ask for.
#pragma once

#include <cstdint>
#include <string>

#include "objectmodel/lobject.h"

class textObj : public lobject
{
public:
    static constexpr int16_t typeId = 25;

    // The text, lines separated as stored.
    const std::string& getText() const;
    // The first option byte (bit 0: the text is a room label).
    uint8_t getOptionByte() const;
};
