#include "render3d/camera.h"

#include "document/plan.h"
#include "error/NotBuilt.h"

camera* camera::create(Document*)
{
    QV_NOT_BUILT("camera::camera(Document*)");
}

baseIOStream& camera::read(baseIOStream&)
{
    QV_NOT_BUILT("camera::read");
}

baseIOStream& camera::write(baseIOStream&) const
{
    QV_NOT_BUILT("camera::write");
}

void camera::leavePlan()
{
    QV_NOT_BUILT("camera::leavePlan");
}

lobject* camera::getObject()
{
    QV_NOT_BUILT("camera::getObject");
}

void camera::forEachOfFloor(Document&, plan& floor, const std::function<void(lobject&)>& operation)
{
    floor.forEachViewObject(operation);
}

std::string camera::getName() const
{
    QV_NOT_BUILT("camera::getName");
}

camera* camera::createForSheet(Document*, const Segment2D&, bool, int32_t, int32_t)
{
    QV_NOT_BUILT("camera::createForSheet");
}

void camera::linkSheet(cadPlan*)
{
    QV_NOT_BUILT("camera::linkSheet");
}

void camera::releaseSheet(cadPlan*)
{
    QV_NOT_BUILT("camera::releaseSheet");
}

bool camera::hasClipDistance() const
{
    QV_NOT_BUILT("camera::hasClipDistance");
}

double camera::getClipDistance() const
{
    QV_NOT_BUILT("camera::getClipDistance");
}

void camera::setClipDistance(double)
{
    QV_NOT_BUILT("camera::setClipDistance");
}

int32_t camera::getRenderTechnique() const
{
    QV_NOT_BUILT("camera::getRenderTechnique");
}

uint8_t camera::getUseBspSorting() const
{
    QV_NOT_BUILT("camera::getUseBspSorting");
}

uint8_t camera::getUseBspPanels() const
{
    QV_NOT_BUILT("camera::getUseBspPanels");
}

void camera::setBspSettings(uint8_t, uint8_t)
{
    QV_NOT_BUILT("camera::setBspSettings");
}

void camera::mirrorCamera(const Segment2D&)
{
    QV_NOT_BUILT("camera::mirrorCamera");
}

bool camera::hasOpenWindow() const
{
    QV_NOT_BUILT("camera::hasOpenWindow");
}

void camera::activateWindow()
{
    QV_NOT_BUILT("camera::activateWindow");
}
