// What the document does for its objects as a whole: relative references
// follow their targets, the schedule registry answers its schedules, 3D
// forms are rebuilt and objects on changed layers are redrawn.
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "cad/cadPlan.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "objectmodel/RelativeReference.h"
#include "objectmodel/SmartID.h"
#include "objectmodel/lobject.h"
#include "objectmodel/managedObject.h"
#include "schedule/schedule.h"

namespace
{
constexpr int32_t redrawPlain = -1;
constexpr int32_t redrawWhole = 2;
}

void Document::collectSchedules(std::vector<schedule*>& schedules) const
{
    schedules.clear();
    for (const SmartID& entry : mSchedules) {
        const managedObjectHandle target = entry.lockTarget();
        if (!target)
            continue;
        if (auto* found = dynamic_cast<schedule*>(target.get()))
            schedules.push_back(found);
    }
}

void Document::upgradeScheduleColumns()
{
    constexpr uint32_t oldAllColumns = 0x1;
    constexpr uint32_t columnsOfTheOldBit = 0x3FFFC0;
    std::vector<schedule*> schedules;
    collectSchedules(schedules);
    for (schedule* table : schedules) {
        if (table->getKindWord() != 1)
            continue;
        const uint32_t flags = table->getColumnFlags();
        if ((flags & oldAllColumns) != 0)
            table->setColumnFlags((flags & ~oldAllColumns) | columnsOfTheOldBit);
    }
}

void Document::updateRelativeReferences(std::set<lobject*>& handled, lobject& changedObject)
{
    basePlan* shownPlan = changedObject.getBasePlanPtr();
    if (shownPlan == nullptr)
        return;
    const auto* managed = dynamic_cast<const managedObject<>*>(&changedObject);
    if (managed == nullptr)
        return;
    // One change passes each object once.
    handled.insert(&changedObject);
    const std::vector<simpleID> referrers = getReferenceMap().getOwners(managed->getID());
    for (simpleID id : referrers) {
        const managedObjectHandle handle = getIDManager().find(id);
        auto* owner = dynamic_cast<RelativeReferenceOwner*>(handle.get());
        if (owner == nullptr)
            continue;
        auto* ownerObject = dynamic_cast<lobject*>(owner);
        if (ownerObject != nullptr && handled.count(ownerObject) != 0)
            continue;
        if (!owner->isAttachedTo(changedObject))
            continue;
        if (!owner->canBeRelativeReferenceOwner()) {
            MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "obj->canBeRelativeReferenceOwner()");
            continue;
        }
        if (ownerObject == nullptr)
            ::throwArtException(__FILE__, __LINE__, "lObject");
        handled.insert(ownerObject);
        redrawObject(shownPlan, ownerObject, redrawPlain, true);
        if (owner->followTarget(changedObject)) {
            redrawObject(shownPlan, ownerObject, redrawWhole, true);
            owner->markChanged();
        } else {
            refreshViews();
        }
    }
}

// ---- 3D forms ------------------------------------------------------------------------

void Document::refreshAll3D()
{
    forEachObject([](lobject& object) { object.update3D(false); }, WalkForm::member);
}

void Document::rebuildAll3D()
{
    ViewTable* table = getViewTable();
    std::vector<int> shown3D;
    if (table != nullptr) {
        for (int slot = 0; slot < ViewTable::kSlotCount; ++slot) {
            if (table->isWindowValid(slot) && table->documentOf(slot) == this && table->is3DView(slot)) {
                table->invalidate(slot);
                shown3D.push_back(slot);
            }
        }
    }
    refreshAll3D();
    for (int slot : shown3D) {
        if (table->isWindowValid(slot))
            table->invalidate(slot);
    }
}

// ---- redrawing the objects of some layers -----------------------------------------------

void Document::redrawObjectsOnLayers(VadreView* view, const std::set<int32_t>& layers)
{
    if (layers.empty())
        return;
    forEachObject(
        [&](lobject& object) {
            std::set<int32_t> used;
            object.addUsedLayer(used);
            const bool onLayer =
                std::any_of(used.begin(), used.end(), [&](int32_t id) { return layers.count(id) != 0; });
            if (!onLayer)
                return;
            if (basePlan* owner = object.getBasePlanPtr())
                redrawObject(owner, &object, redrawPlain, true);
        },
        WalkForm::redraw);
    // The plan the view shows is redrawn as a whole.
    ViewTable* table = getViewTable();
    if (table == nullptr || view == nullptr)
        return;
    for (int slot = 0; slot < ViewTable::kSlotCount; ++slot) {
        if (table->view(slot) == view && table->isWindowValid(slot)) {
            table->redrawObject(slot, nullptr, redrawWhole);
            break;
        }
    }
}

// ---- sheets and CAD details --------------------------------------------------------------

void Document::forEachCadPlanMember(const std::function<void(cadPlan&)>& operation) const
{
    for (cadPlan* sheet : std::vector<cadPlan*>(mCadPlans)) {
        if (sheet != nullptr)
            operation(*sheet);
    }
}
