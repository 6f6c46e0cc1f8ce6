// EditDimensionOptions: the plan's options for the dimensions that objects
// build while they are edited: two switches, two counts, a third switch, a
// distance and a flag word whose bits say which object families build
// dimensions during an edit (bit 1 CAD boxes, lines and polylines, bit 2
// roofs, bit 4 cabinets).
//
// Stored inside the plan-wide defaults record: the two switches, the two
// counts and the third switch; the distance and the flag word are not
// stored.
#pragma once

#include <cstdint>

class baseIOStream;

class EditDimensionOptions
{
public:
    EditDimensionOptions() = default;

    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    bool forCadObjects() const { return (flags & 2u) != 0; }
    bool forRoofs() const { return (flags & 4u) != 0; }
    bool forCabinets() const { return (flags & 16u) != 0; }

    bool operator==(const EditDimensionOptions&) const = default;

    bool firstSwitch = false;
    bool secondSwitch = false;
    int32_t firstCount = 1;
    int32_t secondCount = 2;
    bool thirdSwitch = false;
    double distance = 48.0;
    uint32_t flags = 4u;
};
