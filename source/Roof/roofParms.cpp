#include "Roof/roofParms.h"

#include "error/NotBuilt.h"

int16_t roofParmsA::getValue(int32_t) const
{
    QV_NOT_BUILT("roofParmsA::getValue");
}

roofParmsA* roofParms::getItem(int32_t) const
{
    QV_NOT_BUILT("roofParms::getItem");
}

uint32_t roofParms::getFlags() const
{
    QV_NOT_BUILT("roofParms::getFlags");
}

uint8_t roofParms::getLineOption() const
{
    QV_NOT_BUILT("roofParms::getLineOption");
}

uint16_t roofParms::getSlotMaterial(int32_t) const
{
    QV_NOT_BUILT("roofParms::getSlotMaterial");
}

roofParms* roofParms::getDocumentParms(const genPlanInfo&)
{
    QV_NOT_BUILT("roofParms::getDocumentParms");
}

roofMaster* roofParms::getRoofMaster() const
{
    QV_NOT_BUILT("roofParms::getRoofMaster");
}

void roofParms::removeSurfaceMaterials()
{
    QV_NOT_BUILT("roofParms::removeSurfaceMaterials");
}

void discardRoofSection(roofSec*)
{
    QV_NOT_BUILT("discardRoofSection");
}

int32_t roofParmsA::getStructureThickness() const
{
    QV_NOT_BUILT("roofParmsA::getStructureThickness");
}
