// The document's view table over the program's ten views.
#include "document/DocumentViewTable.h"

#include <wx/aui/aui.h>
#include <wx/aui/tabmdi.h>

#include "app/mdiWindow.h"
#include "document/plan.h"
#include "render3d/SceneViews.h"
#include "views/VadreView.h"
#include "views/basePlanWindow.h"

namespace
{
bool inRange(int slot)
{
    return slot >= 0 && slot < Document::ViewTable::kSlotCount;
}

// The floor a view's plan is, null for any other plan (a sheet, a scene).
plan* floorOf(VadreView& view)
{
    Document* document = view.getDocPtr();
    basePlan* shown = view.getBasePlanPtr();
    if (document == nullptr || shown == nullptr)
        return nullptr;
    for (const std::shared_ptr<plan>& floor : document->getFloors()) {
        if (floor != nullptr && static_cast<basePlan*>(floor.get()) == shown)
            return floor.get();
    }
    return nullptr;
}
} // namespace

VadreViewTable::VadreViewTable() = default;

VadreView* VadreViewTable::view(int slot)
{
    return inRange(slot) ? &getView(slot) : nullptr;
}

bool VadreViewTable::isWindowValid(int slot)
{
    return inRange(slot) && getView(slot).isWindowValid();
}

Document* VadreViewTable::documentOf(int slot)
{
    return inRange(slot) ? getView(slot).getDocPtr() : nullptr;
}

const void* VadreViewTable::planOf(int slot)
{
    return inRange(slot) ? static_cast<const void*>(getView(slot).getBasePlanPtr()) : nullptr;
}

int VadreViewTable::viewType(int slot)
{
    return inRange(slot) ? getView(slot).getType() : 0;
}

bool VadreViewTable::hasWindow(int slot)
{
    return inRange(slot) && getView(slot).getWindow() != nullptr;
}

bool VadreViewTable::isPlanWindow(int slot)
{
    return inRange(slot) && getView(slot).getBasePlanWindow() != nullptr;
}

void VadreViewTable::refreshPlanWindow(int slot)
{
    if (isPlanWindow(slot))
        getView(slot).invalidate(true);
}

void VadreViewTable::refreshActivePlanWindow()
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        mdiWindow* window = getView(slot).getWindow();
        if (window == nullptr || getView(slot).getBasePlanWindow() == nullptr)
            continue;
        wxAuiMDIParentFrame* frame = window->GetMDIParentFrame();
        if (frame != nullptr && frame->GetActiveChild() == window) {
            getView(slot).invalidate(true);
            return;
        }
    }
}

void VadreViewTable::resetAfterRebuild(int slot, bool)
{
    // The window draws again from the rebuilt model; its picture of the
    // plan is stale.
    if (hasWindow(slot))
        getView(slot).invalidate(true);
}

void VadreViewTable::invalidate(int slot)
{
    if (hasWindow(slot))
        getView(slot).invalidate(false);
}

bool VadreViewTable::requestClose(int slot)
{
    if (!hasWindow(slot))
        return true;
    return getView(slot).getWindow()->Close(false);
}

Edit* VadreViewTable::currentEdit(int slot)
{
    // The edit the window's tool runs is its move edit while one is under
    // way.
    return moveEdit(slot);
}

Edit* VadreViewTable::moveEdit(int slot)
{
    if (!inRange(slot))
        return nullptr;
    basePlanWindow* window = getView(slot).getBasePlanWindow();
    return window != nullptr ? window->getMoveEdit() : nullptr;
}

int16_t VadreViewTable::planNumber(int slot)
{
    if (!inRange(slot))
        return -1;
    plan* floor = floorOf(getView(slot));
    return floor != nullptr ? floor->getFloorNumber() : int16_t{-1};
}

void VadreViewTable::setFloor(int slot, int16_t floor)
{
    if (!inRange(slot))
        return;
    VadreView& shown = getView(slot);
    Document* document = shown.getDocPtr();
    if (document == nullptr || document->getFloorPlan(floor) == nullptr)
        return;
    shown.setPlan(document->getFloorPlan(floor));
    shown.invalidate(true);
}

bool VadreViewTable::showsScene(int slot)
{
    return inRange(slot) && getView(slot).is3DView();
}

bool VadreViewTable::sceneShowsAllFloors(int slot)
{
    return showsScene(slot) && SceneViews::showsAllFloors(getView(slot));
}

int16_t VadreViewTable::attachSceneFloors(int slot)
{
    return showsScene(slot) ? SceneViews::attachFloors(getView(slot)) : int16_t{-1};
}

int16_t VadreViewTable::referenceFloor(int slot)
{
    return inRange(slot) ? getView(slot).getReferenceFloor() : int16_t{-1};
}

void VadreViewTable::detachPlan(int slot)
{
    if (inRange(slot))
        getView(slot).setPlan(nullptr);
}

void VadreViewTable::attachFloor(int slot, int16_t floor, int16_t reference)
{
    if (!inRange(slot))
        return;
    VadreView& shown = getView(slot);
    Document* document = shown.getDocPtr();
    if (document == nullptr)
        return;
    shown.setPlan(document->getFloorPlan(floor));
    shown.setReferenceFloor(reference);
    shown.invalidate(true);
}

bool VadreViewTable::saveOtherViewState(int slot, Document::ViewState& state)
{
    return inRange(slot) && SceneViews::saveState(getView(slot), state);
}

void VadreViewTable::rebindOtherView(Document& document, const Document::ViewState& state)
{
    if (inRange(state.slot))
        SceneViews::rebind(getView(state.slot), document, state);
}

int16_t VadreViewTable::previousFloor(int slot)
{
    if (!inRange(slot))
        return -1;
    const PreviousFloor& kept = mPrevious[static_cast<size_t>(slot)];
    return kept.document == getView(slot).getDocPtr() ? kept.floor : int16_t{-1};
}

void VadreViewTable::setPreviousFloor(int slot, int16_t floor)
{
    if (inRange(slot))
        mPrevious[static_cast<size_t>(slot)] = PreviousFloor{getView(slot).getDocPtr(), floor};
}

void VadreViewTable::moveSceneToFloor(int slot, int16_t floor)
{
    if (showsScene(slot))
        SceneViews::moveToFloor(getView(slot), floor);
}

void VadreViewTable::markView(int slot)
{
    if (hasWindow(slot))
        getView(slot).invalidate(true);
}

void VadreViewTable::showFloorChange(int slot)
{
    if (!hasWindow(slot))
        return;
    getView(slot).updateTitle();
    updateWindowCycleCommands();
}

void VadreViewTable::redrawObject(int slot, lobject*, int32_t)
{
    // The window draws its whole picture again, the object with it.
    if (isPlanWindow(slot))
        getView(slot).invalidate(true);
}

bool VadreViewTable::is3DView(int slot)
{
    return inRange(slot) && getView(slot).is3DView();
}

void VadreViewTable::sendCommand(int slot, int32_t command)
{
    if (hasWindow(slot))
        getView(slot).getWindow()->onCommand(command, 0, 0);
}
