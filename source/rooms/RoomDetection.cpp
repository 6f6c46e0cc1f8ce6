// Finding the rooms of a floor from its walls.
#include "Wall/Wall.h"
#include "document/plan.h"
#include "error/NotBuilt.h"

void plan::findRoomsOnFloor(bool, int32_t)
{
    // Rooms are bounded by walls: a floor without walls has none to find.
    for (const Wall* wall : getWalls().getPtrVector()) {
        if (wall != nullptr)
            QV_NOT_BUILT("plan::findRoomsOnFloor");
    }
}

room* plan::findRoomAtPoint(const Location&) const
{
    QV_NOT_BUILT("plan::findRoomAtPoint");
}
