#include "render3d/viewScene.h"

#include "dimensions/DimensionDefaults.h"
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

cadPlan* viewScene::getSheet() const
{
    QV_NOT_BUILT("viewScene::getSheet");
}

void viewScene::setSheet(cadPlan*)
{
    QV_NOT_BUILT("viewScene::setSheet");
}

const genPlanInfoOptionBits* viewScene::getOptionBits() const
{
    QV_NOT_BUILT("viewScene::getOptionBits");
}

const layerGroup* viewScene::getLayerGroup() const
{
    QV_NOT_BUILT("viewScene::getLayerGroup");
}

DimensionDefaults viewScene::getDimensionDefaults() const
{
    QV_NOT_BUILT("viewScene::getDimensionDefaults");
}

int16_t viewScene::getFloorIndex() const
{
    QV_NOT_BUILT("viewScene::getFloorIndex");
}

basePlan* viewScene::getPlan() const
{
    QV_NOT_BUILT("viewScene::getPlan");
}

void viewScene::setExtent(const DoubleRect&)
{
    QV_NOT_BUILT("viewScene::setExtent");
}

int32_t viewScene::getViewKind() const
{
    QV_NOT_BUILT("viewScene::getViewKind");
}
