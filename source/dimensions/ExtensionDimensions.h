// The temporary dimension lines that an object shows while it is edited:
// one line through a point of the object, across its axis, measuring it
// against what lies around it.
#pragma once

#include <cstdint>
#include <vector>

class DimensionDefaults;
class Location;
class Segment2D;
class dimenLine;
class drawingContext;
class lobject;

// Builds the extension dimensions of the object through the foot point,
// across the axis, and appends them to the list (which owns them). Mode 5
// asks for full dimensions. Answers the number of lines appended.
int32_t buildExtensionDimensions(drawingContext& ctx, const Location& foot, const Segment2D& axis, lobject& object,
                                 std::vector<dimenLine*>& lines, const DimensionDefaults& defaults, int32_t mode,
                                 double offset, int32_t flag);
