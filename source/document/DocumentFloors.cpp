// The floor list of a document: putting floors in place, removing them.
#include <algorithm>
#include <exception>

#include "document/Document.h"
#include "document/plan.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"

namespace
{
constexpr int32_t codeFloorRemovalFailed = 272032110;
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
        std::shared_ptr<plan> floor = std::move(mFloors[static_cast<size_t>(index)]);
        mFloors[static_cast<size_t>(index)].reset();
        if (!floor)
            return;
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
