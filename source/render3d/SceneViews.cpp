#include "render3d/SceneViews.h"

#include "error/NotBuilt.h"

bool SceneViews::showsAllFloors(VadreView&)
{
    QV_NOT_BUILT("viewScene::showsAllFloors");
}

int16_t SceneViews::attachFloors(VadreView&)
{
    QV_NOT_BUILT("viewScene::attachFloors");
}

void SceneViews::moveToFloor(VadreView&, int16_t)
{
    QV_NOT_BUILT("viewScene::moveToFloor");
}

bool SceneViews::saveState(VadreView&, Document::ViewState&)
{
    QV_NOT_BUILT("viewScene::saveViewState");
}

void SceneViews::rebind(VadreView&, Document&, const Document::ViewState&)
{
    QV_NOT_BUILT("viewScene::rebindView");
}
