// Cabinet outlines at a height: the plan outlines of the cabinets of one
// kind that stand at a given height, with the stretches where two cabinets
// stand back to back or side by side removed, joined into closed outlines
// (room outlines take them in when the plan asks for it).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Connect.h"
#include "geometry/Location.h"
#include "objectmodel/ListScan.h"

class lobject;
class polyLineS2;

// What the outline collection asks of a cabinet.
class CabinetOutlineSource
{
public:
    virtual ~CabinetOutlineSource();
    // The cabinet kind byte.
    virtual uint8_t getOutlineKind() const = 0;
    // The elevation of the cabinet's floor, in drafting units.
    virtual double getOutlineFloorElevation() const = 0;
    // The bottom and top offsets above the floor, in subunits.
    virtual double getOutlineBottomOffset() const = 0;
    virtual double getOutlineTopOffset() const = 0;
    // The cabinet's identifier.
    virtual int32_t getOutlineIdentifier() const = 0;
    // Writes the end points of the outline edges at the height (subunits)
    // in pairs, at most room points; answers the number written.
    virtual int32_t getOutlineAtHeight(double height, Location* points, int32_t room) const = 0;
};

// The object seen as a cabinet outline source; null for objects that are
// not cabinets.
const CabinetOutlineSource* cabinetOutlineSourceOf(const lobject* object);

// The work records of the edges that remain: the edges of the cabinets of
// the kind whose vertical range holds the height, cut where two edges
// coincide and face each other over more than half a nominal inch.
// listCount is the count of the scanned list (it bounds the points taken).
std::vector<ConnectRecord> cabinetOutlineRecords(const std::vector<const CabinetOutlineSource*>& cabinets,
                                                 int32_t listCount, double height, uint8_t kind);

// The remaining edges joined into closed outlines (Connect::joinSegments).
int16_t collectCabinetOutlines(const std::vector<const CabinetOutlineSource*>& cabinets, int32_t listCount,
                               double height, uint8_t kind, polyLineS2** outlines, int32_t capacity, int32_t options);

// The same over a list of plan objects; only cabinets are looked at.
template <class Container>
int16_t collectCabinetOutlines(const Container& objects, double height, uint8_t kind, polyLineS2** outlines,
                               int32_t capacity, int32_t options)
{
    std::vector<const CabinetOutlineSource*> cabinets;
    int32_t count = 0;
    ListScan<Container> scan(objects);
    while (auto* object = scan.next()) {
        ++count;
        if (const CabinetOutlineSource* cabinet = cabinetOutlineSourceOf(object))
            cabinets.push_back(cabinet);
    }
    return collectCabinetOutlines(cabinets, count, height, kind, outlines, capacity, options);
}
