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

void Edit::hideFeedback() { QV_NOT_BUILT("Edit::hideFeedback"); }

bool Edit::mustNotInterrupt() const { QV_NOT_BUILT("Edit::mustNotInterrupt"); }

bool Edit::isPressing() const { QV_NOT_BUILT("Edit::isPressing"); }

void Edit::armForPress() { QV_NOT_BUILT("Edit::armForPress"); }

void Edit::setHoverPoint(int32_t, int32_t) { QV_NOT_BUILT("Edit::setHoverPoint"); }

int32_t Edit::getToolId() const { QV_NOT_BUILT("Edit::getToolId"); }

int32_t Edit::getReturnTool() const { QV_NOT_BUILT("Edit::getReturnTool"); }

void Edit::setReturnTool(int32_t) { QV_NOT_BUILT("Edit::setReturnTool"); }

bool Edit::isDragging() const { QV_NOT_BUILT("Edit::isDragging"); }

bool Edit::isFinished() const { QV_NOT_BUILT("Edit::isFinished"); }

void Edit::setTransient(bool) { QV_NOT_BUILT("Edit::setTransient"); }

void Edit::dispose(Edit*&) { QV_NOT_BUILT("Edit::dispose"); }

void Edit::hideHandles() { QV_NOT_BUILT("Edit::hideHandles"); }

void Edit::showHandles() { QV_NOT_BUILT("Edit::showHandles"); }

void Edit::captureMouse() { QV_NOT_BUILT("Edit::captureMouse"); }
