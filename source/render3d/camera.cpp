#include "render3d/camera.h"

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

void camera::forEachOfFloor(Document&, plan&, const std::function<void(lobject&)>&)
{
    QV_NOT_BUILT("camera::forEachOfFloor");
}

std::string camera::getName() const
{
    QV_NOT_BUILT("camera::getName");
}
