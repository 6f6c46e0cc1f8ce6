#include "document/Document.h"

#include "error/NotBuilt.h"

Document::~Document() = default;

plan* Document::getFloorPlan(int16_t) const
{
    QV_NOT_BUILT("Document::getFloorPlan");
}

genPlanInfo* Document::getGenInfo() const
{
    QV_NOT_BUILT("Document::getGenInfo");
}
