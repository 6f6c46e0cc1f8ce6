// Conversions between the program's outline classes and the engine's
// region values. The outline classes polyLineS / polyLineS2 are not part of
// the program yet, so these conversions are not available.
#pragma once

#include <memory>
#include <vector>

#include "polygons/PolyRegion.h"

class polyLineS;

// The region of an outline with its hole chain; a segment's tag is its
// index in the outline (holes continue the count).
PolyRegion regionFromPolyLine(const polyLineS& outline);
// A new outline with its hole chain, taking its segment properties from the
// template's segments by tag.
std::shared_ptr<polyLineS> polyLineFromRegion(const PolyRegion& region, const polyLineS& propertiesFrom);
