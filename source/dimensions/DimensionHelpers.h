// Small helpers of the dimension code that other modules share.
#pragma once

#include <cstdint>
#include <string>

class drawingContext;
class Location;

// Natural ordering of names: both are cut into runs of digits and of other
// characters, and compared run by run (digit runs by their value).
bool naturalLess(const std::string& a, const std::string& b);

// The angle brought into [0, 360) by adding or subtracting whole turns.
double normalizeAngleDegrees(double degrees);

// Tick marks at a point; one mark is a centre mark.
void drawDimensionTickMarks(drawingContext& ctx, const Location& point, int32_t count);
