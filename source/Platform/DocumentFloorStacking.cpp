// The document operations of the floor platforms that keep floors and rooms
// stacked: floor elevations from the floors below, room heights moved with
// a floor's change.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "document/Document.h"
#include "Roof/roofParms.h"
#include "document/plan.h"
#include "geometry/ArtUtil.h"
#include "geometry/DraftUnits.h"
#include "error/NotBuilt.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

// The structure under a floor, in fine units: the floor's entry of the
// roof parameters when the document has them, else 12 drafting units.
static int32_t floorStructureThickness(Document& document, int16_t index)
{
    if (document.getGenInfo() != nullptr) {
        if (roofParms* parameters = document.getRoofParms()) {
            if (const roofParmsA* entry = parameters->getItem(index))
                return entry->getStructureThickness();
        }
    }
    return ArtUtil::roundToInt(12.0 * draftInch * draftDivisions);
}

void Document::restackFloorElevations()
{
    // The stack ends at the first floor that is missing or has no heights.
    plan* first = getFloorPlan(1);
    roomParam* below = first != nullptr ? first->getRoomParamsIfAny() : nullptr;
    if (below == nullptr)
        return;
    below->floorElevation = 0;
    for (int16_t index = 2; index < getFloorCount(); ++index) {
        plan* floor = getFloorPlan(index);
        roomParam* heights = floor != nullptr ? floor->getRoomParamsIfAny() : nullptr;
        if (heights == nullptr)
            break;
        const int64_t elevation =
            int64_t{below->floorElevation} + below->ceilingHeight + floorStructureThickness(*this, index);
        heights->floorElevation = static_cast<int32_t>(std::clamp<int64_t>(
            elevation, std::numeric_limits<int32_t>::min() + 1, std::numeric_limits<int32_t>::max() - 1));
        below = heights;
    }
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
