// The house wizard: plans room boxes floor by floor and builds the rooms.
#pragma once

#include <cstdint>
#include <string>

class VadreView;
class plan;

class houseWizard
{
public:
    // The wizard for the view, offering up to floors floors over pages
    // pages.
    houseWizard(VadreView* view, int32_t floors, int32_t pages);
    ~houseWizard();
    houseWizard(const houseWizard&) = delete;
    houseWizard& operator=(const houseWizard&) = delete;

    // Runs modally; true when the user ended it with OK.
    bool run();
    // The number of floors the user planned.
    int16_t plannedFloorCount() const;
    // Takes over the room boxes the user drew.
    void takeRoomBoxes();
    // Builds the planned rooms of floor number floorNumber on the floor.
    void buildRooms(plan& floor, int16_t floorNumber);

    // The plan-search mode: the wizard helps the user find a plan file.
    static constexpr int32_t planSearchMode = 4;
    void setMode(int32_t mode);
    // Runs modally; 3 when the user chose a file.
    int32_t runModal();
    std::string getChosenPath() const;
};
