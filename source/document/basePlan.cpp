#include "document/basePlan.h"

#include <algorithm>
#include <cmath>

#include "cabinets/cabinet.h"
#include "cad/CADObject.h"
#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/legacyFloorDefaults.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"
#include "geometry/rgbColor.h"
#include "error/NotBuilt.h"
#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "geometry/transform3.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"
#include "Platform/foundationDefaults.h"
#include "Roof/dormerBox.h"
#include "Wall/ponyWallDefaults.h"
#include "rooms/roomParam.h"
#include "site/Terrain.h"
#include "views/VadreView.h"

namespace
{
// The first version whose plans carry their identity record.
constexpr int32_t firstVersionWithPlanID = 1062;
// A cabinet kind without a default kind code.
constexpr uint32_t traceUnknownCabinetKind = 314007989;
// The option bit of metric documents.
constexpr int32_t metricOption = 32;

// The unit systems, imperial first.
struct UnitSystem
{
    int16_t fractionBase;
    double tolerance;
    double inchEquivalent;
    double footEquivalent;
    int16_t fractionsPerInchEquivalent;
};
constexpr UnitSystem unitSystems[2] = {{16, 0.0625, 1.0, 12.0, 16}, {10, 0.1, 2.5, 30.0, 25}};

const UnitSystem& unitSystemOf(const basePlan& owner)
{
    return unitSystems[owner.isMetric() ? 1 : 0];
}
} // namespace

basePlan::basePlan() = default;

basePlan::basePlan(managedDocument* document) : managedObject<>(document)
{
}

basePlan::basePlan(const basePlan& other) : lobject(other), managedObject<>(other)
{
}

basePlan::~basePlan()
{
    // No view may keep showing a plan that is gone.
    for (VadreView& view : viewTable()) {
        if (view.getBasePlanPtr() == this)
            view.setPlan(nullptr);
    }
}

baseIOStream& basePlan::read(baseIOStream& stream)
{
    // An old file fills the record while it is read.
    getLegacyDefaults();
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
    Document* document = getDocPtr();
    return document != nullptr ? document->getGenInfo() : nullptr;
}

void basePlan::markModified()
{
    if (Document* document = getDocPtr())
        document->markModified();
}

bool basePlan::isLayout() const
{
    const Document* document = getDocPtr();
    if (document == nullptr) {
        QV_ASSERT(getDocPtr() != NULL);
        return false;
    }
    return document->isLayout();
}

void basePlan::redrawObject(lobject* object, int32_t mode, bool erase)
{
    if (Document* document = getDocPtr())
        document->redrawObject(this, object, mode, erase);
}

void basePlan::registerTransferredObject(MaterialTransferRecord&, lobject*, int32_t)
{
    QV_NOT_BUILT("basePlan::registerTransferredObject");
}

int32_t basePlan::getLayer() const
{
    if (const LayerObject* holder = layerObjectIfAny())
        return holder->getLayer();
    return lobject::getLayer();
}

void basePlan::setLayer(int32_t layerId)
{
    if (LayerObject* holder = layerObjectIfAny())
        holder->setLayer(layerId);
    else
        lobject::setLayer(layerId);
}

picture* basePlan::getCadPtr() const
{
    return nullptr;
}

int32_t basePlan::drawPlan(drawingContext&, const DoubleRect&)
{
    QV_NOT_BUILT("plan::drawPlan");
}

VadreView* basePlan::createViewWindow(VadreView*, Document*, const Segment2D&, int32_t, int32_t, bool, bool, cadPlan*,
                                      lobject*)
{
    QV_NOT_BUILT("basePlan::createViewWindow");
}

void basePlan::draw(drawingContext& ctx, int32_t, const DoubleRect& deviceRect)
{
    drawPlan(ctx, deviceRect);
}

bool basePlan::computeViewExtent(drawingContext&, DoubleRect&, const TwoThreeTrans&)
{
    return false;
}

void basePlan::getTransformTo(transform3& out) const
{
    out.setIdentity();
}

int16_t basePlan::getLayoutPageOf(const lobject& object)
{
    if (const auto* drafting = dynamic_cast<const CADObject*>(&object))
        return drafting->getLayoutPage();
    return currentLayoutPage;
}

bool basePlan::isOnCurrentPage(const lobject& object) const
{
    const Document* document = getDocPtr();
    if (document == nullptr || !document->isLayout())
        return true;
    return getLayoutPageOf(object) == currentLayoutPage;
}

bool basePlan::isOnCurrentPageOrShared(const lobject& object) const
{
    const Document* document = getDocPtr();
    if (document == nullptr || !document->isLayout())
        return true;
    const int16_t page = getLayoutPageOf(object);
    return page == currentLayoutPage || page == 0;
}

bool basePlan::acceptsObject(const lobject& object, bool acceptShared) const
{
    return acceptShared ? isOnCurrentPageOrShared(object) : isOnCurrentPage(object);
}

void basePlan::refresh()
{
    resetCache();
    redrawObject(nullptr, 2, true);
}

// ---- unit system -----------------------------------------------------------------------

bool basePlan::isMetric() const
{
    const genPlanInfo* mGenInfo = getGenInfo();
    if (mGenInfo == nullptr) {
        QV_ASSERT(mGenInfo != NULL);
        return false;
    }
    return mGenInfo->testFlag(metricOption);
}

int16_t basePlan::getFractionBase() const
{
    return unitSystemOf(*this).fractionBase;
}

double basePlan::getTolerance() const
{
    return unitSystemOf(*this).tolerance;
}

double basePlan::getInchEquivalent() const
{
    return unitSystemOf(*this).inchEquivalent;
}

double basePlan::getFootEquivalent() const
{
    return unitSystemOf(*this).footEquivalent;
}

int16_t basePlan::getFractionsPerInchEquivalent() const
{
    return unitSystemOf(*this).fractionsPerInchEquivalent;
}

// ---- default objects ---------------------------------------------------------------------

lobject* basePlan::getDefaultObject(int16_t code) const
{
    genPlanInfo* gp = getGenInfo();
    if (gp == nullptr) {
        QV_ASSERT(gp != NULL);
        return nullptr;
    }
    return gp->getDefaultObject(code);
}

lobject* basePlan::getDefaultDormer() const
{
    lobject* prototype = getDefaultObject(31);
    return dynamic_cast<dormerBox*>(prototype) != nullptr ? prototype : nullptr;
}

int16_t basePlan::cabinetDefaultKind(int16_t cabinetKind)
{
    switch (cabinetKind) {
    case 0:
        return 5;
    case 1:
        return 6;
    case 2:
        return 7;
    case 3:
        return 8;
    case 4:
        return 37;
    case 5:
        return 9;
    default:
        return 0;
    }
}

cabinet* basePlan::getDefaultCabinet(int16_t cabinetKind) const
{
    const int16_t code = cabinetDefaultKind(cabinetKind);
    if (code == 0) {
        if (cabinetKind != 6 && cabinetKind != 10)
            QV_DEBUG_TRACE(traceUnknownCabinetKind);
        return nullptr;
    }
    return dynamic_cast<cabinet*>(getDefaultObject(code));
}

// ---- wall proximity ----------------------------------------------------------------------

double basePlan::getWallProximity() const
{
    const genPlanInfo* gInfo = getGenInfo();
    return gInfo != nullptr ? gInfo->wallProximity : 0.0;
}

void basePlan::setWallProximity(double distance)
{
    genPlanInfo* gInfo = getGenInfo();
    if (gInfo == nullptr)
        return;
    gInfo->wallProximity = distance;
    legacyDefaultWallProximity = distance;
}

double basePlan::getPonyWallDefaultLength() const
{
    return ponyWallDefaults::getFirstLength(getDefaultObject(16)) * draftGrid;
}

double basePlan::getBaseDepth() const
{
    double depth = -12.0 * draftInch;
    const int16_t structure = roomParam::getPlanHeightOfKind(*this, 2);
    if (structure > 0)
        depth = -(structure * draftGrid);
    if (genPlanInfo* gInfo = getGenInfo()) {
        if (foundationDefaults::getKind(gInfo->peekDefaultObject(26)) == 2)
            return -8.0 * draftInch;
    }
    const Document* document = getDocPtr();
    if (document != nullptr && document->getFloorPlan(0) != nullptr)
        return depth - 6.0 * draftInch;
    return depth;
}

// ---- terrain ------------------------------------------------------------------------------

lobject* basePlan::getTerrain() const
{
    const genPlanInfo* gInfo = getGenInfo();
    return gInfo != nullptr ? gInfo->terrain : nullptr;
}

lobject* basePlan::getOwnTerrain() const
{
    lobject* terrain = getTerrain();
    if (terrain == nullptr)
        return nullptr;
    const basePlan* owner = terrain->getBasePlanPtr();
    return owner != nullptr && owner == this ? terrain : nullptr;
}

int16_t basePlan::getTerrainFloor() const
{
    const lobject* terrain = getTerrain();
    if (terrain == nullptr)
        return 1;
    basePlan* owner = terrain->getBasePlanPtr();
    const plan* floor = owner != nullptr ? owner->getPlan() : nullptr;
    return floor != nullptr ? floor->getFloorNumber() : int16_t(1);
}

double basePlan::getTerrainElevation(const Location& point, bool* found) const
{
    if (found != nullptr)
        *found = true;
    const auto* terrain = dynamic_cast<const TerrainSpace::Terrain*>(getTerrain());
    if (terrain == nullptr) {
        if (found != nullptr)
            *found = false;
        return 0.0;
    }
    return terrain->getElevation(point);
}

// ---- roof parameters ----------------------------------------------------------------------

lobject* basePlan::getRoofParms()
{
    if (getDocPtr() == nullptr)
        return nullptr;
    plan* floor = getPlan();
    genPlanInfo* gInfo = getGenInfo();
    if (gInfo == nullptr)
        return floor != nullptr ? floor->getPendingRoofParms() : nullptr;
    if (floor != nullptr)
        floor->handOverPendingRoofParms(*gInfo);
    return gInfo->roofDefaults;
}

void basePlan::setRoofParms(lobject* parms)
{
    std::unique_ptr<lobject> taken(parms);
    const Document* docPtr = getDocPtr();
    if (docPtr == nullptr) {
        QV_ASSERT(docPtr != NULL);
        return;
    }
    if (genPlanInfo* gInfo = getGenInfo()) {
        gInfo->setRoofDefaults(taken.release());
        return;
    }
    if (plan* floor = getPlan())
        floor->setPendingRoofParms(std::move(taken));
}

// ---- legacy per-floor defaults -------------------------------------------------------------

legacyFloorDefaults& basePlan::getLegacyDefaults()
{
    if (!mLegacyDefaults)
        mLegacyDefaults = std::make_unique<legacyFloorDefaults>();
    return *mLegacyDefaults;
}

rgbColor basePlan::getLegacyColor(int32_t index) const
{
    const auto number = static_cast<uint16_t>(index);
    if (number < legacyFloorDefaults::kNumLegacyColors && mLegacyDefaults)
        return mLegacyDefaults->getColor(number);
    return rgbColor(255, 255, 0);
}

rgbColor basePlan::getPaletteColor(int32_t index) const
{
    return getLegacyColor(index);
}

uint8_t basePlan::getLegacyScaleByte() const
{
    if (mLegacyDefaults)
        return mLegacyDefaults->scaleByte;
    return static_cast<uint8_t>(std::nearbyint(3.5 * subunitsPerDraftInch));
}

void basePlan::setLegacyScaleByte(uint8_t value)
{
    getLegacyDefaults().scaleByte = value;
}

// ---- page and dimension settings -------------------------------------------------------------

DimensionDefaults basePlan::getDimensionDefaults() const
{
    return DimensionDefaults();
}

void basePlan::getDimensionStyle(uint8_t&, int16_t&, rgbColor&) const
{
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

void basePlan::mapPoint2D(Location& out, const Location& point) const
{
    out = point;
}

void basePlan::mapPoint(Location3& out, const Location& point) const
{
    out = Location3(point.x, point.y, 0.0);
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
