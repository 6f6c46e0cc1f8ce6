// The document operations of the floor platforms that keep floors and rooms
// stacked: floor elevations from the floors below, room heights moved with
// a floor's change.
#include <algorithm>

#include "document/Document.h"
#include "document/plan.h"
#include "error/NotBuilt.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

void Document::restackFloorElevations()
{
    // Needs each floor's structure thickness from the roof parameters and
    // the platforms' own rule without them.
    QV_NOT_BUILT("Document::restackFloorElevations");
}

int16_t Document::shiftRoomHeights(int16_t fromFloor, int32_t baseChange, int32_t topChange)
{
    if (fromFloor < 0)
        return 0;
    // From the foundation only the foundation is handled.
    const int16_t last = fromFloor == 0 ? 0 : static_cast<int16_t>(getFloorCount() - 1);
    int16_t changed = 0;
    bool firstHandled = true;
    for (int16_t index = fromFloor; index <= last; ++index) {
        plan* floor = getFloorPlan(index);
        if (floor == nullptr)
            continue;
        const int32_t change = firstHandled ? baseChange : baseChange + topChange;
        firstHandled = false;
        for (room* each : room::roomsOf(*floor)) {
            roomParam& heights = each->getOwnRoomParams();
            if (heights.floorElevation != roomParam::unsetHeight) {
                heights.floorElevation -= change;
                changed = 1;
            }
            if (heights.ceilingHeight != roomParam::unsetHeight) {
                heights.ceilingHeight -= change;
                changed = 1;
            }
        }
    }
    return changed;
}
