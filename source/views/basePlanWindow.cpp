#include "views/basePlanWindow.h"

#include "app/frameWindow.h"
#include "editing/Edit.h"
#include "editing/EditInfo.h"
#include "error/NotBuilt.h"
#include "toolbars/ToolbarMgr.h"
#include "views/VadreView.h"

namespace
{
constexpr int32_t kStickyPanTool = 23456;
constexpr int32_t kPanWindowTool = 20043;
constexpr int32_t kCopyRegionTool = 20220;
constexpr int32_t kZoomTool = 401;
constexpr int32_t kCalculateFromRoomTool = 565;
// Repaint, Undo Zoom and Fill Window never become the tool to return to.
bool isViewCommand(int32_t id) { return id == 400 || id == 402 || id == 404; }
} // namespace

basePlanWindow::basePlanWindow(basePlan* planObject, std::shared_ptr<Document> document, const genTrans* transform,
                               int kindFlags)
    : mdiWindow(planObject, std::move(document), transform, kindFlags), mEditInfo(std::make_unique<EditInfo>())
{
}

basePlanWindow::~basePlanWindow() = default;

bool basePlanWindow::isTemporaryTool(int32_t toolId)
{
    return toolId == kPanWindowTool || toolId == kStickyPanTool || toolId == kCopyRegionTool || toolId == kZoomTool;
}

bool basePlanWindow::isNoEndTool(int32_t toolId) { return toolId == kZoomTool || toolId == kCalculateFromRoomTool; }

int32_t basePlanWindow::getEditMode() const { return mEditInfo->getTopMode(); }

void basePlanWindow::setEditMode(int32_t mode) { mEditInfo->setTopMode(mode); }

bool basePlanWindow::hasEditInProgress() const { return mEditInfo->getCurrentEdit() != nullptr; }

void basePlanWindow::takeDownFeedback()
{
    if (Edit* edit = mEditInfo->getCurrentEdit())
        edit->hideFeedback();
}

Edit* basePlanWindow::getMoveEdit() const { return mEditInfo->getEMove(); }

void basePlanWindow::endPanEdits()
{
    // Each pop ends the sticky pan of one level and selects the tool the
    // level recorded; stop when another tool runs or the pop fails.
    for (Edit* active = mEditInfo->getActiveEdit(); active != nullptr && active->getToolId() == kStickyPanTool;
         active = mEditInfo->getActiveEdit()) {
        active->setTransient(true);
        if (!mEditInfo->popTransientEdit(*this))
            break;
    }
}

void basePlanWindow::endEdit()
{
    endPanEdits();
    Edit* active = mEditInfo->getActiveEdit();
    if (active == nullptr)
        return;
    if (active->mustNotInterrupt())
        return;
    Edit* current = mEditInfo->getCurrentEdit();
    if (current != nullptr) {
        if (current->isPressing())
            return;
        current->armForPress();
        // No handle stays highlighted.
        current->setHoverPoint(-1000, -1000);
    }
    finishActiveEdit();
    // The status bar's coordinate fields are cleared by the status bar
    // itself once it shows them.
}

void basePlanWindow::finishActiveEdit()
{
    Edit* active = mEditInfo->getActiveEdit();
    if (active == nullptr)
        return;
    const int32_t toolId = active->getToolId();
    if (toolId != 0 && gFrameWindow != nullptr && gFrameWindow->getActiveChild() == this)
        getToolbarMgr().setActiveTool(toolId);
    const int32_t returnTool = active->getReturnTool();
    const bool wasCurrent = mEditInfo->getCurrentEdit() == active;
    Edit::dispose(active);
    // The level forgets the edit that is gone.
    if (wasCurrent)
        mEditInfo->clearCurrentEdit();
    else
        mEditInfo->setEMove(nullptr, false);
    if (gFrameWindow != nullptr) {
        if (mdiWindow* child = gFrameWindow->getActiveChild())
            child->updateMenus();
    }
    if (returnTool != 0 && returnTool != getEditMode())
        selectTool(returnTool, true);
    mContextPoint[0] = -1;
    mContextPoint[1] = -1;
}

bool basePlanWindow::selectTool(int32_t toolId, bool endFirst)
{
    endPanEdits();
    if (Edit* moving = mEditInfo->getEMove(); moving != nullptr && moving->isDragging()) {
        // The tool takes over when the drag ends.
        moving->setReturnTool(toolId);
        return true;
    }
    if (Edit* current = mEditInfo->getCurrentEdit(); current != nullptr && current->isFinished())
        mEditInfo->endFinishedEdit(*this);
    if (endFirst && !isTemporaryTool(toolId) && !isNoEndTool(toolId))
        endEdit();
    const int32_t previous = mEditInfo->getTopMode();
    if (toolId != previous && previous >= 0) {
        if (getActivePlanView() == &getView())
            getToolbarMgr().setActiveTool(toolId);
        else
            mEditInfo->setTopMode(toolId);
        if (!isViewCommand(previous) && !isTemporaryTool(previous)) {
            getView().mCommand = previous;
            if (Edit* current = mEditInfo->getCurrentEdit())
                current->setReturnTool(previous);
        }
    }
    if (mEditInfo->getCurrentEdit() != nullptr && !isTemporaryTool(toolId))
        return true;
    return mEditInfo->startTool(*this, toolId, isTemporaryTool(toolId) ? previous : toolId);
}

void basePlanWindow::afterOpen() { QV_NOT_BUILT("basePlanWindow::afterOpen"); }

void basePlanWindow::updateFrameTerrainMenus(bool, bool) { QV_NOT_BUILT("basePlanWindow::updateFrameTerrainMenus"); }

void endEditOf(mdiWindow* window)
{
    if (window == nullptr) {
        if (VadreView* view = getActivePlanView())
            window = view->getWindow();
    }
    if (basePlanWindow* planWindow = window != nullptr ? window->asBasePlanWindow() : nullptr)
        planWindow->endEdit();
}
