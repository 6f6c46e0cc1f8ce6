// The floor commands of a document: inserting and deleting a floor,
// building the foundation level, the house wizard, and the rebuild steps
// they all end with.
#include <memory>
#include <string>
#include <vector>

#include "DialogWidgets/showMessageId.h"
#include "Platform/foundation.h"
#include "Platform/foundationBuilder.h"
#include "Platform/foundationDefaults.h"
#include "Platform/foundationLevel.h"
#include "Roof/Roof.h"
#include "Roof/RoofIterator.h"
#include "Wall/Wall.h"
#include "app/PrefMgr.h"
#include "dialogs/FoundationDialog.h"
#include "dialogs/NewFloorDialog.h"
#include "dialogs/houseWizard.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "layers/LayerSet.h"
#include "openings/opening.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "site/Terrain.h"

namespace
{
constexpr int32_t codeNoSuchFloor = 272028905;
constexpr int kStringFoundationExists = 2777;
constexpr int kStringBuildFoundation = 2778;
constexpr int32_t foundationDefaultsSlot = 26;
constexpr int16_t slabFoundation = 2;
constexpr uint32_t slabBits = 0x300;
// Height segments of this kind follow the wall below.
constexpr int32_t lowerWallSegmentKind = 5;
constexpr int16_t doorTypeId = 9;
// The foundation's layers shown once it is built.
constexpr int32_t foundationLayers[] = {-28, -33};
// Preferences the house wizard may change and that are put back after it.
constexpr int kPrefMetric = 6;
constexpr int kPrefDefaultPlanTemplate = 125;
constexpr int kPrefMetricTemplate = 128;
// The plan window's command that fits the plan into the window.
constexpr int32_t kCommandFillWindow = 404;
constexpr int32_t kViewKindPlan = 1;

// Sets gSuppressPlatformWarning for a scope.
struct QuietPlatformBuilder
{
    QuietPlatformBuilder() { gSuppressPlatformWarning = true; }
    ~QuietPlatformBuilder() { gSuppressPlatformWarning = false; }
    QuietPlatformBuilder(const QuietPlatformBuilder&) = delete;
    QuietPlatformBuilder& operator=(const QuietPlatformBuilder&) = delete;
};

// The roofs count as valid (rebuild-state bit 1) while a floor is made.
struct RoofsHeldValid
{
    explicit RoofsHeldValid(genPlanInfo* info) : mInfo(info)
    {
        if (mInfo != nullptr) {
            mSaved = mInfo->rebuildState;
            mInfo->rebuildState = static_cast<uint8_t>(mInfo->rebuildState | 2u);
        }
    }
    ~RoofsHeldValid()
    {
        if (mInfo != nullptr)
            mInfo->rebuildState = static_cast<uint8_t>((mInfo->rebuildState & ~2u) | (mSaved & 2u));
    }
    RoofsHeldValid(const RoofsHeldValid&) = delete;
    RoofsHeldValid& operator=(const RoofsHeldValid&) = delete;

private:
    genPlanInfo* mInfo;
    uint8_t mSaved = 0;
};

// Preferences 6, 125 and 128 as they were, put back at the end of a scope.
class WizardPreferences
{
public:
    WizardPreferences()
        : mMetric(PrefMgr::getBoolPref(kPrefMetric)), mPlanTemplate(text(kPrefDefaultPlanTemplate)),
          mMetricTemplate(text(kPrefMetricTemplate))
    {
    }
    ~WizardPreferences()
    {
        PrefMgr::setBoolPref(kPrefMetric, mMetric != 0);
        PrefMgr::instance().setText(kPrefDefaultPlanTemplate, mPlanTemplate);
        PrefMgr::instance().setText(kPrefMetricTemplate, mMetricTemplate);
    }
    WizardPreferences(const WizardPreferences&) = delete;
    WizardPreferences& operator=(const WizardPreferences&) = delete;

private:
    static std::string text(int index)
    {
        const char* value = PrefMgr::instance().text(index);
        return value != nullptr ? std::string(value) : std::string();
    }
    uint8_t mMetric;
    std::string mPlanTemplate;
    std::string mMetricTemplate;
};

// Keeps the document's views that show a plan; when it ends, asks the
// window of every one whose plan has gone meanwhile to close.
class ClosesViewsLeftWithoutPlan
{
public:
    explicit ClosesViewsLeftWithoutPlan(Document& document)
    {
        Document::ViewTable* table = Document::getViewTable();
        if (table == nullptr)
            return;
        for (int slot = 0; slot < Document::ViewTable::kSlotCount; ++slot) {
            if (table->isWindowValid(slot) && table->documentOf(slot) == &document && table->planOf(slot) != nullptr)
                mSlots.push_back(slot);
        }
    }
    ~ClosesViewsLeftWithoutPlan()
    {
        Document::ViewTable* table = Document::getViewTable();
        if (table == nullptr)
            return;
        for (int slot : mSlots) {
            if (table->planOf(slot) == nullptr && table->hasWindow(slot))
                table->requestClose(slot);
        }
    }
    ClosesViewsLeftWithoutPlan(const ClosesViewsLeftWithoutPlan&) = delete;
    ClosesViewsLeftWithoutPlan& operator=(const ClosesViewsLeftWithoutPlan&) = delete;

private:
    std::vector<int> mSlots;
};

int slotOf(Document::ViewTable* table, VadreView* view)
{
    if (table == nullptr || view == nullptr)
        return -1;
    for (int slot = 0; slot < Document::ViewTable::kSlotCount; ++slot) {
        if (table->view(slot) == view)
            return slot;
    }
    return -1;
}

int16_t shownFloor(VadreView* view)
{
    Document::ViewTable* table = Document::getViewTable();
    const int slot = slotOf(table, view);
    return slot < 0 ? int16_t{-1} : table->planNumber(slot);
}

int16_t previousFloorOf(VadreView* view)
{
    Document::ViewTable* table = Document::getViewTable();
    const int slot = slotOf(table, view);
    return slot < 0 ? int16_t{-1} : table->previousFloor(slot);
}

void setPreviousFloorOf(VadreView* view, int16_t floor)
{
    Document::ViewTable* table = Document::getViewTable();
    const int slot = slotOf(table, view);
    if (slot >= 0)
        table->setPreviousFloor(slot, floor);
}

// The planes of every floor, collected before any of them moves.
std::vector<Roof*> collectRoofPlanes(Document& document, int16_t lowestLevel)
{
    std::vector<Roof*> planes;
    RoofIterator roofs(&document, -1, 0);
    while (Roof* plane = roofs.next()) {
        if (plane->getFloorLevel() >= lowestLevel)
            planes.push_back(plane);
    }
    return planes;
}
} // namespace

int32_t Document::floorStoreyHeight(const plan& floor)
{
    const roomParam& params = floor.getRoomParams();
    auto thickness = [](int16_t value) { return value == roomParam::unsetLength ? 0 : int32_t{value}; };
    return params.ceilingHeight + thickness(params.floorPlatformThickness) +
           thickness(params.ceilingPlatformThickness);
}

// ---- insert ----------------------------------------------------------------------------------

void Document::insertFloor(VadreView* view, int32_t mode, bool switchView, uint16_t position)
{
    const bool explicitPosition = position != nextFreeFloor;
    const int16_t noted = shownFloor(view);

    int16_t g = 0;
    if (explicitPosition) {
        if (position > 0x7FFE) {
            MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "position < 0x7FFF");
            return;
        }
        g = static_cast<int16_t>(position);
    } else if (getFloorCount() < 2) {
        g = getFloorCount();
    } else {
        g = getFloorCount();
        for (int16_t i = 1; i < getFloorCount(); ++i) {
            plan* floor = getFloorPlan(i);
            if (floor == nullptr || isAtticFloor(*floor)) {
                g = i;
                break;
            }
        }
    }

    if (g - 1 < 0 || getFloorPlan(static_cast<int16_t>(g - 1)) == nullptr)
        mode = 2;
    bool moveAlong = false;
    if (mode == 0) {
        mode = runNewFloorDialog(view, g, moveAlong);
        if (mode != 1 && mode != 2)
            return;
    }

    // Every floor from the top down to g moves up by one.
    for (int16_t i = static_cast<int16_t>(getFloorCount() - 1); i >= g; --i) {
        if (getFloorPlan(i) != nullptr)
            moveFloor(view, i, static_cast<int16_t>(i + 1));
    }
    {
        RoofsHeldValid roofsValid(mGenInfo);
        if (mode == 1)
            buildFloorFromNearest(view, g, nullptr);
        else
            newEmptyFloor(g);
    }

    if (plan* made = getFloorPlan(g)) {
        const int32_t h = floorStoreyHeight(*made);
        const double rise = h * draftGrid;
        const int16_t lowest = static_cast<int16_t>(mode == 1 ? g - 1 : g);
        const std::vector<Roof*> planes = collectRoofPlanes(*this, lowest);
        plan* below = getFloorPlan(static_cast<int16_t>(g - 1));
        for (Roof* plane : planes) {
            if (mode == 1 && moveAlong && below != nullptr && plane->getFloorLevel() == g - 1 &&
                !plane->hasAttachedObject())
                plane->moveToFloor(*below, *made);
            if (plane->getFloorLevel() >= g) {
                plane->raiseBy(rise);
                plane->setFloorLevel(static_cast<int16_t>(plane->getFloorLevel() + 1));
            }
        }
        if (mode == 1 && moveAlong && below != nullptr)
            moveDormersToFloor(*below, *made);
        shiftWallHeightsFrom(static_cast<int16_t>(g + 1), rise);
    }
    invalidateRoofs();

    if (switchView && view != nullptr) {
        const int16_t previous = static_cast<int16_t>(explicitPosition ? noted + 1 : noted);
        setViewFloor(g, previous, view, false);
    }
    finishFloorOperation(view);

    if (explicitPosition && position == 1) {
        plan* first = getFloorPlan(1);
        plan* second = getFloorPlan(2);
        if (first != nullptr && second != nullptr)
            second->copyFloorSettings(first);
    }
}

// ---- delete ----------------------------------------------------------------------------------

void Document::deleteFloor(VadreView* view, int16_t i)
{
    ClosesViewsLeftWithoutPlan closeList(*this);
    plan* floor = getFloorPlan(i);
    if (floor == nullptr) {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, informationKind, codeNoSuchFloor);
        return;
    }

    if (i > 0) {
        plan* above = getFloorPlan(static_cast<int16_t>(i + 1));
        int32_t h = floor->getRoomParams().ceilingHeight;
        if (above != nullptr) {
            above->takeCadDetailsFrom(*floor);
            if (isAtticFloor(*above)) {
                if (roofParms* parameters = getRoofParms())
                    h += roofEntryAtticHeight(*parameters, i);
            }
            else
                h += floorStoreyHeight(*above) - above->getRoomParams().ceilingHeight;
        }
        if (i == 1 && above != nullptr)
            h = above->getRoomParams().floorElevation;
        const double drop = h * draftGrid;
        RoofIterator roofs(this, -1, 0);
        while (Roof* plane = roofs.next()) {
            if (plane->getFloorLevel() > i) {
                plane->setFloorLevel(static_cast<int16_t>(plane->getFloorLevel() - 1));
                plane->raiseBy(-drop);
            }
        }
        shiftWallHeightsFrom(static_cast<int16_t>(i + 1), -drop);
    }

    invalidateRoofs();
    const bool wasLast = i == getFloorCount() - 1;
    removeFloor(i);

    if (i == 0) {
        setViewFloor(1, previousFloorOf(view), view, false);
        if (previousFloorOf(view) < 0)
            setPreviousFloorOf(view, -1);
        if (plan* first = getFloorPlan(1))
            first->clearFoundationMarks();
        TerrainSpace::foundationChanged(*this);
    } else {
        for (int16_t k = static_cast<int16_t>(i + 1); k < getFloorCount(); ++k) {
            if (getFloorPlan(k) != nullptr)
                moveFloor(view, k, static_cast<int16_t>(k - 1));
        }
        for (int16_t k = i; k >= 1; --k) {
            if (getFloorPlan(k) != nullptr) {
                setViewFloor(k, shownFloor(view), view, false);
                break;
            }
        }
        if (roofParms* parameters = getRoofParms())
            dropRoofEntry(*parameters, i);
        if (!wasLast && !mFloors.empty())
            mFloors.pop_back();
        renumberFloors();
    }

    if (getFloorPlan(1) == nullptr) {
        newEmptyFloor(1);
        if (shownFloor(view) < 0)
            setViewFloor(1, -1, view, false);
    }
    finishFloorOperation(view);
}

// ---- foundation ----------------------------------------------------------------------------------

void Document::buildFoundation(VadreView* view)
{
    MessagingSystem& messages = MessagingSystem::instance();
    if (getFloorPlan(0) != nullptr) {
        showMessageId(kStringFoundationExists, kStringBuildFoundation, 0);
        return;
    }
    if (mGenInfo == nullptr) {
        messages.reportAssertion(__FILE__, __LINE__, -1, "gInfo != NULL");
        return;
    }
    if (!mGenInfo->hasDefaultObject(foundationDefaultsSlot))
        mGenInfo->setDefaultObject(foundationDefaultsSlot, new foundation());
    lobject* defaults = mGenInfo->peekDefaultObject(foundationDefaultsSlot);
    resetFoundationSelection(defaults);
    if (!runFoundationDialog(view, defaults))
        return;

    plan* first = getFloorPlan(1);
    if (foundationDefaults::getKind(defaults) == slabFoundation) {
        if (first != nullptr) {
            first->findRoomsOnFloor(true, currentVersion);
            for (room* area : room::roomsOf(*first)) {
                const int16_t kind = area->getRoomKind();
                if (kind != 0 && kind != 4)
                    area->getOwnRoomParams().flags |= slabBits;
            }
        }
        newEmptyFloor(0);
    } else {
        bool moveAlong = false;
        const int32_t answer = runNewFloorDialog(view, 0, moveAlong);
        if (answer == 1)
            buildFloorFromNearest(view, 0, nullptr);
        else if (answer == 2)
            newEmptyFloor(0);
        else
            return;
        if (layerSet* set = getLayerSet()) {
            for (int32_t id : foundationLayers) {
                if (layerSpec* spec = set->getLayerSpec(id))
                    spec->setDisplayed(true);
            }
        }
    }

    if (view != nullptr)
        setViewFloor(0, 1, view, false);
    updateAfterModelChange(view, true);
    if (getFloorPlan(0) == nullptr)
        messages.reportAssertion(__FILE__, __LINE__, -1, "getFloorPlan(0)");
    first = getFloorPlan(1);
    if (first != nullptr)
        updatePlatformsForFoundation(*this, *first);
    TerrainSpace::foundationChanged(*this);
    if (first != nullptr)
        refitDoorsOfFloor(*first);
}

// ---- house wizard --------------------------------------------------------------------------------

bool Document::runHouseWizard(VadreView* view)
{
    Document::ViewTable* table = getViewTable();
    const int slot = slotOf(table, view);
    if (slot < 0 || table->viewType(slot) != kViewKindPlan)
        return false;
    WizardPreferences keep;
    houseWizard wizard(view, 0, 0);
    const bool confirmed = wizard.run();
    if (confirmed) {
        wizard.takeRoomBoxes();
        const int16_t planned = wizard.plannedFloorCount();
        for (int16_t i = 1; i <= planned; ++i) {
            plan* floor = getFloorPlan(i);
            if (floor == nullptr || isAtticFloor(*floor)) {
                insertFloor(view, 2, false, nextFreeFloor);
                floor = getFloorPlan(i);
            }
            if (floor == nullptr) {
                MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "pln != NULL");
                continue;
            }
            wizard.buildRooms(*floor, i);
        }
        if (previousFloorOf(view) < 0 && shownFloor(view) == 1 && getFloorPlan(2) != nullptr)
            setPreviousFloorOf(view, 2);
        table->sendCommand(slot, kCommandFillWindow);
    }
    return confirmed;
}

// ---- walls and doors ------------------------------------------------------------------------------

void Document::shiftWallHeightsFrom(int16_t firstFloor, double delta)
{
    for (int16_t i = std::max<int16_t>(firstFloor, 0); i < getFloorCount(); ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr)
            continue;
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t k = 0; k < walls.count(); ++k) {
            Wall* wall = walls.at(k);
            if (wall != nullptr && wall->hasLowerWall())
                wall->moveHeightSegmentStarts(lowerWallSegmentKind, delta);
        }
    }
}

void Document::refitDoorsOfFloor(plan& floor)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t k = 0; k < walls.count(); ++k) {
        Wall* wall = walls.at(k);
        if (wall == nullptr)
            continue;
        wall->forEachOpening([](lobject& item) {
            if (item.which() == doorTypeId)
                static_cast<opening&>(item).refitToWall();
        });
    }
}

// ---- the closing steps ------------------------------------------------------------------------------

void Document::finishFloorOperation(VadreView* view)
{
    setFloorRoles();
    gatherCadDetailsOnFloor1();
    {
        QuietPlatformBuilder quiet;
        invalidateFloorsCeilings();
        BuildRoofFloorsCeilings(static_cast<int16_t>(getRebuildFlags()), false);
    }
    forEachFloor([](plan& floor) { floor.findRoomsOnFloor(true, currentVersion); });
    updateAutoFraming();
    updateViewsAfterFloorChange();
    Document::ViewTable* table = getViewTable();
    const int slot = slotOf(table, view);
    if (slot >= 0)
        table->showFloorChange(slot);
}
