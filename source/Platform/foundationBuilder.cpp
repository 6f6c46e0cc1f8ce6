#include "Platform/foundationBuilder.h"

#include "error/NotBuilt.h"

bool gSuppressPlatformWarning = false;

void buildFloorFromSource(Document&, plan&, int16_t, VadreView*, lobject*)
{
    QV_NOT_BUILT("foundation::buildFloor");
}

int32_t foundationRoomHeight(const Document&)
{
    QV_NOT_BUILT("foundation::getRoomHeight");
}
