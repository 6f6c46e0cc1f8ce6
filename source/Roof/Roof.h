// Roof: one roof plane of a floor's picture. The plane itself comes with
// the roofs; the floor operations use the members below.
#pragma once

#include <cstdint>

class plan;

class Roof
{
public:
    // The floor level the plane is stored on.
    int16_t getFloorLevel() const;
    void setFloorLevel(int16_t level);
    // The plane is attached to another object (its attached-object link is
    // set).
    bool hasAttachedObject() const;
    // Moves the plane up by dz (down for a negative dz).
    void raiseBy(double dz);
    // Takes the plane out of the picture of from and puts it into that of
    // to.
    void moveToFloor(plan& from, plan& to);
};

// Every dormer of from is taken out of its picture, put into that of to,
// marked changed and redrawn.
void moveDormersToFloor(plan& from, plan& to);

class roofParms;

// The attic height of the per-floor entry of the roof parameters
// (sixteenths of an inch); 0 when the parameters hold no such entry.
int32_t roofEntryAtticHeight(roofParms& parameters, int16_t floor);
// The per-floor entry leaves the roof parameters.
void dropRoofEntry(roofParms& parameters, int16_t floor);
