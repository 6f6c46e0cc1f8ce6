// A 2D point of the plan, in model units.
#pragma once

struct Location
{
    double x = 0.0;
    double y = 0.0;

    Location() = default;
    Location(double xValue, double yValue) : x(xValue), y(yValue) {}
    bool operator==(const Location& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Location& other) const { return !(*this == other); }
};
