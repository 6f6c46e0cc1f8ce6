// room: a room of a floor, found from the walls. Only what other modules
// already ask of a room is declared here so far; its state, record and
// behaviour come with the rooms module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/Location.h"
#include "objectmodel/lobject.h"

class plan;
class roomParam;

class room : public lobject
{
public:
    static constexpr int16_t typeId = 23;

    room();
    ~room() override;

    int16_t which() const override;

    // Detaches the room from the room lines of its walls; done before the
    // room is deleted.
    virtual void unlinkRoomLines();

    // The points of the room's outline.
    std::vector<Location> getOutlinePoints() const;
    // The room's number on its floor.
    int32_t getNumber() const;
    // Whether the room is left out of elevations and area totals.
    bool isExcluded() const;
    // One of the room's 16-bit structure values (2 and 3 are read by joist
    // labels).
    int16_t getRoomParValue(int32_t index) const;
    // The room's kind (0 none, 4 and 7 open below).
    int16_t getRoomKind() const;
    // The room's own room parameters.
    roomParam& getOwnRoomParams();

    // The room's ceiling and floor heights in subunits.
    static int32_t getCeilingHeightFor(const room& r, const void* none, int32_t mode);
    static int32_t getFloorHeightFor(const room& r, const void* none, int32_t mode);
    // The elevation of the room's floor surface (plan units).
    virtual double getFloorElevation() const;

    // The rooms of a floor.
    static std::vector<room*> roomsOf(const plan& floor);

    // The identity of the room's label text object (-1: none).
    int32_t getLabelTextId() const;
    // The name of the room's type ("Unspecified" for type 255).
    std::string getTypeName() const;
    // Whether the room's label shows its type's name.
    void setUsesTypeName(bool on);
    void setName(const std::string& name);
    // Whether the room has its room record.
    bool hasRoomRecord() const;
};
