#include "editing/Edit.h"

#include "error/NotBuilt.h"
#include "geometry/Location.h"

Edit::~Edit() = default;

void Edit::addToSelection(lobject&)
{
    QV_NOT_BUILT("Edit::addToSelection");
}

drawingContext& Edit::getContext() const
{
    QV_NOT_BUILT("Edit::getContext");
}

Location Edit::getEditPoint() const
{
    QV_NOT_BUILT("Edit::getEditPoint");
}

lobject* Edit::getEditedPart() const
{
    QV_NOT_BUILT("Edit::getEditedPart");
}

int32_t Edit::getHandleIndex() const
{
    QV_NOT_BUILT("Edit::getHandleIndex");
}

genPlanInfo* Edit::getGenInfo() const
{
    QV_NOT_BUILT("Edit::getGenInfo");
}

void Edit::addDimension(dimenLine*)
{
    QV_NOT_BUILT("Edit::addDimension");
}
