// The floor list of a document: putting floors in place, removing them.
#include <algorithm>
#include <exception>
#include <vector>

#include "Platform/foundationBuilder.h"
#include "Wall/Wall.h"
#include "cabinets/cabinet.h"
#include "cad/CADObject.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "dialogs/FoundationDialog.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "rooms/roomParam.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"

namespace
{
constexpr int32_t codeFloorRemovalFailed = 272032110;

constexpr int16_t roleFoundation = 2;
// The plan-wide defaults' slot of the foundation defaults.
constexpr int32_t foundationDefaultsSlot = 26;
// Room-parameter flag bits a floor built from another takes over.
constexpr uint32_t roomFlagFromSource = 1u;
constexpr uint32_t roomFlagsOfSource = 6u;

// Sets gSuppressPlatformWarning for a scope.
struct PlatformWarningSuppressor
{
    PlatformWarningSuppressor() { gSuppressPlatformWarning = true; }
    ~PlatformWarningSuppressor() { gSuppressPlatformWarning = false; }
    PlatformWarningSuppressor(const PlatformWarningSuppressor&) = delete;
    PlatformWarningSuppressor& operator=(const PlatformWarningSuppressor&) = delete;
};
}

int16_t Document::setFloorPlan(int16_t index, plan* floor)
{
    if (index < 0) {
        QV_ASSERT(index >= 0);
        delete floor;
        return getFloorCount();
    }
    if (static_cast<size_t>(index) >= mFloors.size())
        mFloors.resize(static_cast<size_t>(index) + 1);
    std::shared_ptr<plan>& entry = mFloors[static_cast<size_t>(index)];
    if (floor == nullptr) {
        entry.reset();
    } else if (entry.get() != floor) {
        idManager& table = getIDManager();
        floor->setManager(*this);
        std::shared_ptr<plan> shared = std::dynamic_pointer_cast<plan>(table.findRaw(floor->getID()));
        if (!shared) {
            // The table did not take the floor: the entry owns it alone.
            shared = std::shared_ptr<plan>(floor);
        }
        // A floor that was there stays registered until it is removed.
        entry = std::move(shared);
    }
    renumberFloors();
    return getFloorCount();
}

void Document::removeFloor(int16_t index)
{
    try {
        if (index < 0 || index >= getFloorCount())
            return;
        if (!mFloors[static_cast<size_t>(index)])
            return;
        // No view of any document may keep showing the floor.
        if (ViewTable* table = getViewTable()) {
            const void* shown = mFloors[static_cast<size_t>(index)].get();
            for (int slot = 0; slot < ViewTable::kSlotCount; ++slot) {
                if (table->planOf(slot) == shown)
                    table->detachPlan(slot);
            }
        }
        std::shared_ptr<plan> floor = std::move(mFloors[static_cast<size_t>(index)]);
        mFloors[static_cast<size_t>(index)].reset();
        const simpleID id = floor->getID();
        floor.reset();
        if (!id.isNull())
            getIDManager().erase(id);
        if (static_cast<size_t>(index) + 1 == mFloors.size())
            mFloors.pop_back();
        renumberFloors();
    } catch (const NotBuiltError&) {
        throw;
    } catch (...) {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, codeFloorRemovalFailed);
        renumberFloors();
    }
}

void Document::deleteAllFloors()
{
    for (int16_t i = 0; i < getFloorCount(); ++i)
        removeFloor(i);
    mFloors.clear();
}

int16_t Document::indexOfFloor(const plan* floor) const
{
    if (floor == nullptr)
        return -1;
    for (int16_t i = 0; i < getFloorCount(); ++i) {
        if (getFloorPlan(i) == floor)
            return i;
    }
    return -1;
}

// ---- making and moving floors --------------------------------------------------------

void Document::newEmptyFloor(int16_t index)
{
    if (index < 0) {
        QV_ASSERT(index >= 0);
        return;
    }
    plan* nearest = findNearestFloor(index);
    auto* floor = new plan(this);
    setFloorPlan(index, floor);
    if (nearest != nullptr)
        floor->copyFloorSettings(nearest);
    if (index == 0) {
        floor->setFloorFlags(static_cast<int16_t>(floor->getFloorFlags() | roleFoundation));
        floor->resetRoomParams();
        floor->getRoomParams().thirdHeight = foundationRoomHeight(*this);
    }
}

void Document::buildFloorFromNearest(VadreView* view, int16_t index, lobject* foundationDefaults)
{
    std::unique_ptr<lobject> defaults(foundationDefaults);
    if (index < 0) {
        QV_ASSERT(index >= 0);
        return;
    }
    plan* source = findNearestFloor(index);
    if (source == nullptr) {
        setFloorPlan(index, new plan(this));
        return;
    }
    source->findRoomsOnFloor(true, currentVersion);
    {
        PlatformWarningSuppressor quiet;
        buildFloorFromSource(*this, *source, index, view, defaults.get());
        if (plan* built = getFloorPlan(index))
            built->updateWallJoins();
    }
    plan* built = getFloorPlan(index);
    if (built == nullptr)
        return;
    built->copyFloorSettings(source);
    roomParam& params = built->getRoomParams();
    params.flags &= ~roomFlagsOfSource;
    if ((source->getRoomParams().flags & roomFlagsOfSource) != 0)
        params.flags |= roomFlagFromSource;
    if (defaults) {
        if (plan* foundationLevel = getFloorPlan(0))
            foundationLevel->resetRoomParams();
    }
    built->markModified();
}

void Document::moveFloor(VadreView* view, int16_t from, int16_t to)
{
    if (from == to || to < 0)
        return;
    plan* moving = getFloorPlan(from);
    if (moving == nullptr)
        return;
    if (getFloorPlan(to) != nullptr) {
        // The floor there would be lost.
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "getFloorPlan(to) == NULL");
        return;
    }
    // The entry keeps the floor alive while it changes places.
    std::shared_ptr<plan> keep = mFloors[static_cast<size_t>(from)];
    setFloorPlan(to, moving);
    setFloorPlan(from, nullptr);
    plan* floor = getFloorPlan(to);
    if (floor == nullptr)
        return;
    floor->markModified();
    if (to != 0) {
        floor->setFloorFlags(static_cast<int16_t>(floor->getFloorFlags() & ~roleFoundation));
        return;
    }
    floor->setFloorFlags(static_cast<int16_t>(floor->getFloorFlags() | roleFoundation));
    floor->resetRoomParams();
    if (view != nullptr && mGenInfo != nullptr)
        runFoundationDialog(view, mGenInfo->getDefaultObject(foundationDefaultsSlot));
    floor->getRoomParams().thirdHeight = foundationRoomHeight(*this);
}

// ---- redrawing every floor ------------------------------------------------------------

void Document::forEachFloorRedraw(int32_t mode, const std::function<void(plan&, const RedrawFunction&)>& visitor)
{
    for (int16_t i = 0; i < getFloorCount(); ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr)
            continue;
        const RedrawFunction redraw = [floor](lobject& object) { floor->redrawObject(&object, -1, true); };
        visitor(*floor, redraw);
        if (mode == 2)
            floor->redrawObject(nullptr, 2, true);
    }
}

void Document::redrawAllWalls(int32_t mode)
{
    forEachFloorRedraw(mode, [](plan& floor, const RedrawFunction& redraw) {
        SparsePtrArray<Wall*>& walls = floor.getWalls();
        for (int32_t i = 0; i < walls.count(); ++i) {
            if (Wall* wall = walls.at(i))
                redraw(*wall);
        }
    });
}

void Document::redrawAllRoofs(int32_t mode)
{
    // Roof planes are the floor's CAD objects of type 50.
    constexpr int16_t roofPlaneType = 50;
    forEachFloorRedraw(mode, [](plan& floor, const RedrawFunction& redraw) {
        picture* drawing = floor.getCadPtr();
        if (drawing == nullptr)
            return;
        SparsePtrArray<CADObject*>& objects = drawing->getCADList();
        for (int32_t i = 0; i < objects.count(); ++i) {
            CADObject* object = objects.at(i);
            if (object != nullptr && object->which() == roofPlaneType)
                redraw(*object);
        }
    });
}

void Document::redrawAllCabinets(int32_t mode)
{
    forEachFloorRedraw(mode, [](plan& floor, const RedrawFunction& redraw) {
        SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
        for (int32_t i = 0; i < cabinets.count(); ++i) {
            if (cabinet* unit = cabinets.at(i))
                redraw(*unit);
        }
    });
}

// Floor elevations and room heights belong to the floor platforms
// (Platform/DocumentFloorStacking.cpp).

// ---- CAD details of the floors ----------------------------------------------------------

void Document::gatherCadDetailsOnFloor1()
{
    if (getFloorCount() < 2)
        return;
    plan* first = getFloorPlan(1);
    if (first == nullptr)
        return;
    for (int16_t i = 0; i < getFloorCount(); ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr || floor == first)
            continue;
        // Collected first: the array changes while the details move.
        std::vector<cadDetail*> moving;
        for (cadDetail* detail : floor->getCadDetails().getPtrVector()) {
            if (detail != nullptr && detail->getKind() >= 2 && detail->getKind() <= 4)
                moving.push_back(detail);
        }
        for (cadDetail* detail : moving) {
            floor->removeCadDetail(detail);
            first->addCadDetail(detail);
        }
    }
}
