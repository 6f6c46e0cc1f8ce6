// The views of a document: the document finds them by scanning the
// process-wide table of ten view slots, refreshes them after a change, keeps
// them consistent when floors come and go, and gives them back what they
// showed after the document was read again for undo or redo.
#include "app/PrefMgr.h"
#include "document/Document.h"
#include "objectmodel/lobject.h"
#include "error/MessagingSystem.h"

namespace
{
constexpr int kPrefUseSpacePartitioning = 220;
constexpr int kFloorPlanView = 1;

Document::ViewTable* gViewTable = nullptr;

template <class Operation>
void forEachSlotInUse(Operation operation)
{
    Document::ViewTable* table = gViewTable;
    if (table == nullptr)
        return;
    for (int slot = 0; slot < Document::ViewTable::kSlotCount; ++slot)
        if (table->isWindowValid(slot))
            operation(*table, slot);
}

// The slot of a view, -1 when the table does not hold it.
int slotOfView(Document::ViewTable& table, const VadreView* view)
{
    if (view == nullptr)
        return -1;
    for (int slot = 0; slot < Document::ViewTable::kSlotCount; ++slot)
        if (table.view(slot) == view)
            return slot;
    return -1;
}
} // namespace

Document::ViewTable* Document::setViewTable(ViewTable* table)
{
    ViewTable* previous = gViewTable;
    gViewTable = table;
    return previous;
}

Document::ViewTable* Document::getViewTable()
{
    return gViewTable;
}

void Document::collectOpenViews(std::vector<VadreView*>& views)
{
    views.clear();
    forEachSlotInUse([&](ViewTable& table, int slot) {
        if (table.documentOf(slot) == this)
            views.push_back(table.view(slot));
    });
}

void Document::collectOpenViewsOfPlan(const void* shownPlan, std::vector<VadreView*>& views)
{
    views.clear();
    forEachSlotInUse([&](ViewTable& table, int slot) {
        if (table.documentOf(slot) == this && table.planOf(slot) == shownPlan)
            views.push_back(table.view(slot));
    });
}

void Document::invalidateAllViews()
{
    forEachSlotInUse([&](ViewTable& table, int slot) {
        if (table.documentOf(slot) == this)
            table.invalidate(slot);
    });
}

void Document::refreshOtherViews(VadreView* except)
{
    forEachSlotInUse([&](ViewTable& table, int slot) {
        if (table.documentOf(slot) != this || table.view(slot) == except)
            return;
        if (!table.hasWindow(slot)) {
            MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "wA[i].getWindow() != NULL");
            table.refreshActivePlanWindow();
        } else if (table.isPlanWindow(slot)) {
            table.refreshPlanWindow(slot);
        }
    });
}

void Document::refreshAllViews()
{
    refreshOtherViews(nullptr);
}

void Document::refreshViews()
{
    if (mRedrawHold > 0)
        return;
    if (needsFloorsCeilings() || needsRoofs())
        BuildRoofFloorsCeilings(getRebuildFlags(), true);
    invalidateAllViews();
}

VadreView* Document::findPlanView()
{
    VadreView* found = nullptr;
    forEachSlotInUse([&](ViewTable& table, int slot) {
        if (found == nullptr && table.documentOf(slot) == this && table.planOf(slot) != nullptr &&
            table.viewType(slot) == kFloorPlanView)
            found = table.view(slot);
    });
    return found;
}

int Document::viewPresence(int exceptSlot)
{
    bool anyInUse = false;
    bool shownHere = false;
    bool floorPlanHere = false;
    forEachSlotInUse([&](ViewTable& table, int slot) {
        if (slot == exceptSlot)
            return;
        anyInUse = true;
        if (table.documentOf(slot) != this)
            return;
        shownHere = true;
        if (table.viewType(slot) == kFloorPlanView)
            floorPlanHere = true;
    });
    if (!anyInUse)
        return -1;
    if (floorPlanHere)
        return 3;
    return shownHere ? 2 : 0;
}

void Document::resetPlanWindows()
{
    const bool clearSpatialIndex = PrefMgr::getBoolPref(kPrefUseSpacePartitioning) != 0;
    forEachSlotInUse([&](ViewTable& table, int slot) {
        if (table.documentOf(slot) == this && table.isPlanWindow(slot))
            table.resetAfterRebuild(slot, clearSpatialIndex);
    });
}

Edit* Document::findOpenEdit()
{
    Edit* found = nullptr;
    forEachSlotInUse([&](ViewTable& table, int slot) {
        if (found != nullptr || !table.isPlanWindow(slot))
            return;
        found = table.currentEdit(slot);
        if (found == nullptr)
            found = table.moveEdit(slot);
    });
    return found;
}

bool Document::closeOtherViews(VadreView* closing)
{
    ViewTable* table = gViewTable;
    if (table == nullptr)
        return true;
    std::vector<int> others;
    for (int slot = 0; slot < ViewTable::kSlotCount; ++slot) {
        if (!table->isWindowValid(slot) || table->documentOf(slot) != this || table->view(slot) == closing)
            continue;
        if (table->viewType(slot) == kFloorPlanView)
            return true;
        others.push_back(slot);
    }
    for (int slot : others)
        if (table->isWindowValid(slot) && !table->requestClose(slot))
            return false;
    return true;
}

void Document::updateViewsAfterFloorChange()
{
    ViewTable* table = gViewTable;
    if (table == nullptr)
        return;
    auto isShownFloor = [this](int16_t floor) {
        return floor >= 0 && floor < getFloorCount() && getFloorPlan(floor) != nullptr;
    };
    std::vector<int> slots;
    for (int slot = 0; slot < ViewTable::kSlotCount; ++slot)
        if (table->isWindowValid(slot) && table->documentOf(slot) == this)
            slots.push_back(slot);

    for (int slot : slots) {
        if (!table->isWindowValid(slot))
            continue;
        const bool scene = table->showsScene(slot);
        if (scene && !isShownFloor(table->attachSceneFloors(slot)))
            table->setFloor(slot, 1);
        if (isShownFloor(table->planNumber(slot)))
            continue;
        if (getFloorPlan(1) == nullptr)
            table->requestClose(slot);
        else if (!scene || table->sceneShowsAllFloors(slot)) {
            if (table->viewType(slot) == kFloorPlanView)
                table->setFloor(slot, 1);
        } else
            table->requestClose(slot);
    }
}

void Document::saveViewStates(std::vector<ViewState>& states)
{
    forEachSlotInUse([&](ViewTable& table, int slot) {
        if (table.documentOf(slot) != this)
            return;
        ViewState state;
        state.view = table.view(slot);
        state.slot = slot;
        state.viewType = table.viewType(slot);
        if (state.viewType == kFloorPlanView && table.planOf(slot) != nullptr) {
            state.floor = table.planNumber(slot);
            state.planNumber = table.planNumber(slot);
            state.referenceFloor = table.referenceFloor(slot);
            table.detachPlan(slot);
        } else if (!table.saveOtherViewState(slot, state)) {
            return;
        }
        states.push_back(state);
    });
}

void Document::rebindViews(const std::vector<ViewState>& states)
{
    ViewTable* table = gViewTable;
    if (table == nullptr)
        return;
    auto present = [this](int16_t floor) { return getFloorPlan(floor) != nullptr; };
    bool anyFloorPlan = false;
    for (const ViewState& state : states) {
        if (state.slot < 0 || state.slot >= ViewTable::kSlotCount || table->view(state.slot) != state.view)
            continue;
        if (state.viewType != kFloorPlanView) {
            table->rebindOtherView(*this, state);
            continue;
        }
        anyFloorPlan = true;
        int16_t floor = state.floor;
        if (!present(floor)) {
            int16_t lower = static_cast<int16_t>(std::min<int>(floor, getFloorCount()) - 1);
            while (lower >= 0 && !present(lower))
                --lower;
            floor = lower;
        }
        if (floor <= 0)
            floor = 1;
        int16_t reference = state.referenceFloor;
        if (!present(reference))
            reference = -1;
        table->attachFloor(state.slot, floor, reference);
    }
    if (anyFloorPlan)
        setFloorRoles();
    updateViewsAfterFloorChange();
}

// ---- the floor a view shows --------------------------------------------------------

void Document::setViewFloor(int16_t floor, int16_t previous, VadreView* view, bool mark)
{
    if (floor < 0 || floor >= getFloorCount())
        return;
    ViewTable* table = gViewTable;
    const int slot = table != nullptr ? slotOfView(*table, view) : -1;
    if (slot < 0)
        return;
    table->setPreviousFloor(slot, previous);
    if (getFloorPlan(floor) == nullptr)
        return;
    table->setFloor(slot, floor);
    table->moveSceneToFloor(slot, floor);
    if (mark)
        table->markView(slot);
    table->showFloorChange(slot);
}

int32_t Document::stepViewFloor(VadreView* view, int16_t step)
{
    ViewTable* table = gViewTable;
    const int slot = table != nullptr ? slotOfView(*table, view) : -1;
    if (slot < 0)
        return 0;
    const int16_t current = table->planNumber(slot);
    if (step != 0) {
        const int target = current + step;
        if (target < 0 || target > 0x7FFF || getFloorPlan(static_cast<int16_t>(target)) == nullptr)
            return 0;
        setViewFloor(static_cast<int16_t>(target), current, view, false);
        return 1;
    }
    const int16_t previous = table->previousFloor(slot);
    if (previous < 0)
        return 0;
    setViewFloor(previous, current, view, false);
    return 1;
}

// ---- redrawing objects --------------------------------------------------------------

void Document::redrawObject(basePlan* shownPlan, lobject* object, int32_t mode, bool rebuild)
{
    if (mRedrawHold > 0 && mode == 2)
        mode = -1;
    if (object != nullptr && !object->isRedrawable())
        return;
    if (object != nullptr && rebuild)
        object->rebuild3DWithDependents();
    forEachSlotInUse([&](ViewTable& table, int slot) {
        if (table.documentOf(slot) != this || !table.isPlanWindow(slot))
            return;
        if (shownPlan != nullptr && table.planOf(slot) != static_cast<const void*>(shownPlan))
            return;
        table.redrawObject(slot, object, mode);
    });
}
