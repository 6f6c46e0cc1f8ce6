#include "document/basePlan.h"

#include <algorithm>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"

namespace
{
// The first version whose plans carry their identity record.
constexpr int32_t firstVersionWithPlanID = 1062;
} // namespace

basePlan::basePlan() = default;

basePlan::basePlan(managedDocument* document) : managedObject<>(document)
{
}

basePlan::~basePlan() = default;

baseIOStream& basePlan::read(baseIOStream& stream)
{
    if (stream.getVersion() >= firstVersionWithPlanID) {
        managedObject<>::read(stream);
    } else if (stream.getDocument() != nullptr) {
        if (managedDocument* document = stream.getManagedDocument())
            setManager(*document);
    }
    return lobject::read(stream);
}

baseIOStream& basePlan::write(baseIOStream& stream) const
{
    managedObject<>::write(stream);
    return lobject::write(stream);
}

Document* basePlan::getDocPtr() const
{
    return hasManager() ? getManager().asDocument() : nullptr;
}

genPlanInfo* basePlan::getGenInfo() const
{
    QV_NOT_BUILT("basePlan::getGenInfo");
}

void basePlan::redrawObject(lobject*, int32_t, bool)
{
    QV_NOT_BUILT("basePlan::redrawObject");
}

void basePlan::refresh()
{
    QV_NOT_BUILT("basePlan::refresh");
}

// ---- plan flags ------------------------------------------------------------------------

void basePlan::setFlag0(bool value)
{
    mPlanFlags = static_cast<uint8_t>(value ? (mPlanFlags | 0x01) : (mPlanFlags & ~0x01));
}

void basePlan::setFlag1(bool value)
{
    mPlanFlags = static_cast<uint8_t>(value ? (mPlanFlags | 0x02) : (mPlanFlags & ~0x02));
}

// ---- pending actions -------------------------------------------------------------------

void basePlan::addPendingAction(std::function<void()> action)
{
    mPendingActions->push_back(std::move(action));
}

void basePlan::runPendingActions()
{
    // Take the list first: an action may queue further work (which waits
    // for the next run) and must not disturb the list being walked. Every
    // action runs once, even when one of them throws.
    std::vector<std::function<void()>> running;
    running.swap(*mPendingActions);
    for (auto& action : running)
        action();
}

// ---- the plan interface -----------------------------------------------------------------

void basePlan::resetCache()
{
}

void basePlan::clearContents()
{
    QV_NOT_BUILT("basePlan::clearContents");
}

void basePlan::mapPoint2D(Location& out, const Location& point) const
{
    out = point;
}

void basePlan::mapPoint(Location3& out, const Location& point) const
{
    out = Location3(point.x, point.y, 0.0);
}

std::list<lobject*>& basePlan::getOwnedList()
{
    QV_NOT_BUILT("basePlan::getOwnedList");
}

const std::list<lobject*>& basePlan::getOwnedList() const
{
    QV_NOT_BUILT("basePlan::getOwnedList");
}

std::list<lobject*>& basePlan::getLinkedObjectList()
{
    QV_NOT_BUILT("basePlan::getLinkedObjectList");
}

const std::list<lobject*>& basePlan::getLinkedObjectList() const
{
    QV_NOT_BUILT("basePlan::getLinkedObjectList");
}

void basePlan::addOwnedObject(lobject* object, bool atBack)
{
    if (object == nullptr)
        return;
    std::list<lobject*>& owned = getOwnedList();
    if (atBack)
        owned.push_back(object);
    else
        owned.push_front(object);
    object->reregister(this);
}

void basePlan::removeOwnedObject(lobject* object)
{
    std::list<lobject*>& owned = getOwnedList();
    auto found = std::find(owned.begin(), owned.end(), object);
    if (found == owned.end())
        return;
    owned.erase(found);
    if (object != nullptr)
        object->reregister(nullptr);
}

void basePlan::addLinkedObject(lobject* object)
{
    if (object == nullptr)
        return;
    getLinkedObjectList().push_back(object);
    if (object->isRegistered())
        object->reregister(this);
}

void basePlan::removeLinkedObject(lobject* object)
{
    std::list<lobject*>& linked = getLinkedObjectList();
    auto found = std::find(linked.begin(), linked.end(), object);
    if (found == linked.end())
        return;
    linked.erase(found);
    if (object != nullptr)
        object->reregister(nullptr);
}

void basePlan::deleteOwnedObjects()
{
    std::list<lobject*>& owned = getOwnedList();
    // Take the list first so that a destructor that asks the plan to remove
    // its object finds nothing to remove.
    std::list<lobject*> doomed;
    doomed.swap(owned);
    for (lobject* object : doomed) {
        if (object == nullptr)
            continue;
        object->reregister(nullptr);
        delete object;
    }
}

plan* basePlan::getPlan()
{
    return nullptr;
}

int16_t basePlan::getFloorNumber() const
{
    QV_ASSERT(false);
    return -1;
}

plan* basePlan::getFloorAbove() const
{
    Document* document = getDocPtr();
    if (document == nullptr)
        return nullptr;
    return document->getFloorPlan(static_cast<int16_t>(getFloorNumber() + 1));
}

plan* basePlan::getFloorBelow() const
{
    Document* document = getDocPtr();
    if (document == nullptr)
        return nullptr;
    return document->getFloorPlan(static_cast<int16_t>(getFloorNumber() - 1));
}

basePlan* basePlan::getBasePlanPtr() const
{
    return const_cast<basePlan*>(this)->getPlan();
}
