#include "toolbars/ToolbarMgr.h"

#include "error/NotBuilt.h"

ToolbarMgr& getToolbarMgr()
{
    static ToolbarMgr manager;
    return manager;
}

void ToolbarMgr::initialize() { QV_NOT_BUILT("ToolbarMgr::initialize"); }

bool ToolbarMgr::isButtonDown(int) const { QV_NOT_BUILT("ToolbarMgr::isButtonDown"); }

void ToolbarMgr::setActiveTool(int) { QV_NOT_BUILT("ToolbarMgr::setActiveTool"); }

void ToolbarMgr::toggleToolbar() { QV_NOT_BUILT("ToolbarMgr::toggleToolbar"); }
