#include "Roof/Roof.h"

#include "error/NotBuilt.h"

int16_t Roof::getFloorLevel() const
{
    QV_NOT_BUILT("Roof::getFloorLevel");
}

void Roof::setFloorLevel(int16_t)
{
    QV_NOT_BUILT("Roof::setFloorLevel");
}

bool Roof::hasAttachedObject() const
{
    QV_NOT_BUILT("Roof::hasAttachedObject");
}

void Roof::raiseBy(double)
{
    QV_NOT_BUILT("Roof::raiseBy");
}

void Roof::moveToFloor(plan&, plan&)
{
    QV_NOT_BUILT("Roof::moveToFloor");
}

void moveDormersToFloor(plan&, plan&)
{
    QV_NOT_BUILT("dormerBox::moveToFloor");
}

int32_t roofEntryAtticHeight(roofParms&, int16_t)
{
    QV_NOT_BUILT("roofParms::getItem");
}

void dropRoofEntry(roofParms&, int16_t)
{
    QV_NOT_BUILT("roofParms::dropItem");
}
