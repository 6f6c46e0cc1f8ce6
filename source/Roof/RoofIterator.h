// RoofIterator: the roof planes of one floor, or of every floor (floor -1).
#pragma once

#include <cstdint>

class Document;
class Roof;

class RoofIterator
{
public:
    // Mode 0 yields the planes that are not holes.
    RoofIterator(Document* document, int16_t floor, int32_t mode);
    // The next plane; null at the end.
    Roof* next();
};
