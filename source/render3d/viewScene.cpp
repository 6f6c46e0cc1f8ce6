#include "render3d/viewScene.h"

#include "error/NotBuilt.h"

viewScene::~viewScene() = default;

viewScene* viewScene::sceneOf(basePlan*)
{
    QV_NOT_BUILT("viewScene::sceneOf");
}

const std::vector<Face*>& viewScene::getFaceList() const
{
    QV_NOT_BUILT("viewScene::getFaceList");
}

int32_t viewScene::getSceneKind() const
{
    QV_NOT_BUILT("viewScene::getSceneKind");
}

void viewScene::setConversion(const genTrans&)
{
    QV_NOT_BUILT("viewScene::setConversion");
}

void viewScene::fitToRect(const DoubleRect&)
{
    QV_NOT_BUILT("viewScene::fitToRect");
}

camera* viewScene::getCamera() const
{
    QV_NOT_BUILT("viewScene::getCamera");
}

const devTrans3& viewScene::getSceneTrans() const
{
    QV_NOT_BUILT("viewScene::getSceneTrans");
}

Location viewScene::projectToPlan(const Location3&) const
{
    QV_NOT_BUILT("viewScene::projectToPlan");
}

void viewScene::setCurrentFloor(int16_t)
{
    QV_NOT_BUILT("viewScene::setCurrentFloor");
}

bool viewScene::showsFloorPlan(const basePlan*) const
{
    QV_NOT_BUILT("viewScene::showsFloorPlan");
}
