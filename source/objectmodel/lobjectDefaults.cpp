// The base behaviours of lobject that involve plans, documents, drawing
// contexts, identities and materials: the change chain, plan membership
// and floors, copies into a plan, extents and area tests, drawing into
// previews, moves in views, material operations, schedule column texts,
// reports about an object, pair predicates and the child-symbol walks.
#include "objectmodel/lobject.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "document/basePlan.h"
#include "document/plan.h"
#include "drawing/drawingContext.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/TwoThreeTrans.h"
#include "geometry/devTrans.h"
#include "geometry/genTrans.h"
#include "geometry/transform.h"
#include "objectmodel/idManager.h"
#include "objectmodel/managedObject.h"
#include "views/VadreView.h"

namespace
{
// The material slot counts of two objects differ.
constexpr int32_t codeSlotCountsDiffer = 314004717;
// A room number was asked for an object without a floor plan.
constexpr int32_t codeNoFloorForRoom = 314007785;
// Angles below this (radians) are no rotation.
constexpr double minimumRotation = 1.0e-4;

managedObject<>* asManaged(lobject* object)
{
    return dynamic_cast<managedObject<>*>(object);
}

// The plan that owns a registered object, when it is a floor plan.
plan* registeredFloorPlan(const lobject& object)
{
    if (!object.isRegistered())
        return nullptr;
    return object.getBasePlanPtrAs<plan>();
}

// Even-odd test of a point against a closed outline.
bool pointInArea(const std::vector<Location>& area, double x, double y)
{
    bool inside = false;
    const size_t count = area.size();
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const Location& a = area[i];
        const Location& b = area[j];
        if ((a.y > y) != (b.y > y)) {
            const double crossing = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x < crossing)
                inside = !inside;
        }
    }
    return inside;
}

double cross(const Location& o, const Location& a, const Location& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool onSegment(const Location& a, const Location& b, const Location& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether two closed segments share a point.
bool segmentsTouch(const Location& a, const Location& b, const Location& c, const Location& d)
{
    const double d1 = cross(c, d, a);
    const double d2 = cross(c, d, b);
    const double d3 = cross(a, b, c);
    const double d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}

// Whether the plan rectangle of a box and a closed outline touch.
bool boxTouchesArea(const BoundingBox3D& box, const std::vector<Location>& area)
{
    const Location corners[4] = {{box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}};
    for (const Location& corner : corners) {
        if (pointInArea(area, corner.x, corner.y))
            return true;
    }
    for (const Location& point : area) {
        if (point.x >= box.minX && point.x <= box.maxX && point.y >= box.minY && point.y <= box.maxY)
            return true;
    }
    const size_t count = area.size();
    for (size_t i = 0; i < count; ++i) {
        const Location& a = area[i];
        const Location& b = area[(i + 1) % count];
        for (int k = 0; k < 4; ++k) {
            if (segmentsTouch(a, b, corners[k], corners[(k + 1) % 4]))
                return true;
        }
    }
    return false;
}

// Whether the two objects have the same number of material slots; the
// difference is reported by the first.
bool sameSlotCount(const lobject& object, const lobject& other)
{
    if (object.getMaterialSlotCount() == other.getMaterialSlotCount())
        return true;
    object.reportError(codeSlotCountsDiffer);
    return false;
}
} // namespace

// ---- Change chain --------------------------------------------------------------

void lobject::notifyChanged(EditBehavior* edit, bool quiet)
{
    if (quiet)
        return;
    if (const managedObject<>* managed = asManaged(this); managed != nullptr && managed->hasManager()) {
        // The document keeps the change in the edit's change list.
        QV_NOT_BUILT("Document::recordChange");
    }
    changed(2);
    if (isGroupMember()) {
        if (lobject* parent = getParentPolyline(); parent != nullptr && parent != this)
            parent->notifyChanged(edit, false);
    }
}

int32_t lobject::changed(int32_t)
{
    rebuild3DWithDependents();
    return 0;
}

void lobject::rebuild3DWithDependents()
{
    if (!is3DFrozen()) {
        update3D(false);
        std::vector<lobject*> dependents;
        collectDependents(dependents);
        for (lobject* dependent : dependents) {
            if (dependent != nullptr && dependent != this)
                dependent->update3D(false);
        }
    }
    clearMaterialListCache();
    if (hasMaterialRecord())
        QV_NOT_BUILT("matRecord::markStale");
}

void lobject::update3D(bool built)
{
    if (built)
        return;
    std::vector<lobject*> parts;
    collect3DParts(parts);
    for (lobject* part : parts) {
        if (part != nullptr && part != this)
            part->update3D(false);
    }
}

bool lobject::is3DFrozen() const
{
    const lobject* parent = getParentPolyline();
    return parent != nullptr && parent != this && parent->is3DFrozen();
}

void lobject::deleteFromPlan()
{
    rebuild3DWithDependents();
    if (getBasePlanPtr() != nullptr)
        QV_NOT_BUILT("dimenLine::updateAttached");
    removeFromPlan();
    delete this;
}

// ---- Identity and plan membership ----------------------------------------------

void lobject::reregister(basePlan* target)
{
    registerWithPlan(target);
    if (target == nullptr || !target->hasManager())
        return;
    if (managedObject<>* managed = asManaged(this))
        managed->setManager(target->getManager());
}

void lobject::moveToManager(managedDocument* destination)
{
    setIDManager(destination);
}

void lobject::setIDManager(managedDocument* destination)
{
    managedObject<>* managed = asManaged(this);
    if (managed == nullptr || destination == nullptr || !managed->hasManager())
        return;
    if (&managed->getManager() != destination)
        managed->setManager(*destination);
}

void lobject::attachToPlan(basePlan* target, basePlan* previous)
{
    moveToPlan(target, previous);
    if (isRegistered())
        reregister(target);
    if (target != nullptr && target->getDocPtr() != nullptr) {
        // When the document asks for it, the object takes the current
        // shared setting: applySharedSetting(getCurrentSettingValue(), 0).
        QV_NOT_BUILT("Document::appliesCurrentSetting");
    }
}

void lobject::reparent(lobject* newParent, basePlan* explicitPlan, basePlan* newPlan, drawingContext* ctx)
{
    if (!canReparent())
        return;
    basePlan* previousPlan = explicitPlan != nullptr ? explicitPlan : registeredFloorPlan(*this);
    if (newParent == getParentPolyline() && (newPlan == nullptr || newPlan == previousPlan))
        return;
    setParentPolyline(newParent);
    if (getParentPolyline() == nullptr && newPlan != nullptr) {
        (void)ctx;
        QV_NOT_BUILT("plan::addTopLevelObject");
    }
    if (newPlan != nullptr && newPlan != previousPlan && previousPlan != nullptr)
        QV_NOT_BUILT("plan::updateObjectLists");
}

void lobject::reparent(lobject* newParent, basePlan* newPlan)
{
    reparent(newParent, nullptr, newPlan, nullptr);
}

bool lobject::moveToFloor(int32_t)
{
    plan* floor = getBasePlanPtrAs<plan>();
    if (floor == nullptr || floor->getDocPtr() == nullptr)
        return false;
    // The document's floor with the index (null when there is none).
    QV_NOT_BUILT("Document::getFloorPlan");
}

lobject* lobject::placeCopyAt(drawingContext&, const Location&, bool)
{
    // The plan of the context (the floor behind a 3D view's scene).
    QV_NOT_BUILT("drawingContext::getPlan");
}

lobject* lobject::copyIntoPlan(basePlan* target, const Location& point, bool move) const
{
    lobject* copy = copyForPlan(target);
    if (copy == nullptr)
        return nullptr;
    try {
        if (move) {
            const Location position = copy->getPosition();
            copy->moveBy(Location3(point.x - position.x, point.y - position.y, 0.0));
        }
        if (target != nullptr) {
            // The copy's layer is made known to the target plan's layer set.
            QV_NOT_BUILT("layerSet::containsLayer");
        }
        copy->attachToPlan(target, getBasePlanPtr());
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}

lobject* lobject::copyForPlanAttached(basePlan* target) const
{
    // The same as a copy into the plan that stays where it is.
    return copyIntoPlan(target, Location(), false);
}

// ---- Extents, snapping, area tests ---------------------------------------------

void lobject::addExtentTo(drawingContext* ctx, BoundingBox3D& box) const
{
    BoundingBox3D own;
    own.setEmpty(box.mode, box.flag2, box.flag3);
    getExtent(ctx, own);
    box.addBox(own);
}

void lobject::getViewExtent(drawingContext& ctx, BoundingBox3D& box, const TwoThreeTrans& viewTransform) const
{
    const genTrans* mapping = viewTransform.defTrans;
    const bool spatial = (mapping != nullptr && !mapping->is2D()) || is3DOnly();
    BoundingBox3D own;
    own.setEmpty(spatial ? BoundingBox3D::spatialMode : BoundingBox3D::planMode);
    getExtent(&ctx, own);
    if (!own.isValid())
        return;
    Location3 corners[8];
    if (!spatial) {
        own.minZ = 0.0;
        own.maxZ = 0.0;
    }
    own.getCorners(corners);
    const int cornerCount = spatial ? 8 : 4;
    for (int i = 0; i < cornerCount; ++i)
        box.addPoint(mapping != nullptr ? mapping->pointToDevice(corners[i]) : corners[i]);
}

IntRect lobject::getDeviceRect(drawingContext&, const TwoThreeTrans&) const
{
    // Unless the context asks for tight extents the view extent is widened
    // by the draw margin.
    QV_NOT_BUILT("drawingContext::wantsTightExtents");
}

double lobject::getDrawMargin(drawingContext&, VadreView&, int32_t) const
{
    QV_NOT_BUILT("VadreView::getGenInfo");
}

void lobject::getExtentSnapPoints(drawingContext&, SnapPointRecord&, bool) const
{
    QV_NOT_BUILT("SnapPointRecord::addPoint");
}

bool lobject::isInArea(drawingContext& ctx, const std::vector<Location>& area, int32_t kind) const
{
    if (area.size() < 3)
        return false;
    if (kind == 2) {
        const Location position = getPosition();
        return pointInArea(area, position.x, position.y);
    }
    BoundingBox3D box;
    box.setEmpty(BoundingBox3D::planMode);
    getExtent(&ctx, box);
    if (!box.isValid())
        return false;
    if (kind == 1) {
        return pointInArea(area, box.minX, box.minY) && pointInArea(area, box.maxX, box.minY) &&
               pointInArea(area, box.maxX, box.maxY) && pointInArea(area, box.minX, box.maxY);
    }
    return boxTouchesArea(box, area);
}

bool lobject::isVisibleIn(drawingContext& ctx) const
{
    if (isForcedShown())
        return true;
    if (isForcedHidden())
        return false;
    return isLayerDisplayed(ctx);
}

bool lobject::isInContextPlan(drawingContext&) const
{
    if (is3DOnly())
        QV_NOT_BUILT("drawingContext::is3DContext");
    QV_NOT_BUILT("drawingContext::getPlan");
}

// ---- Drawing -------------------------------------------------------------------

void lobject::drawPlain(drawingContext& ctx)
{
    ctx.setLayerSelectCache(nullptr);
    draw(ctx);
}

void lobject::drawInContext(drawingContext& ctx, VadreView* view)
{
    if (view != nullptr && view->is3DView()) {
        // 3D views draw the object through its placement in the scene.
        QV_NOT_BUILT("PlacementScope::PlacementScope");
    }
    drawPlain(ctx);
}

void lobject::drawInRect(wxDC&, const IntRect&)
{
    QV_NOT_BUILT("drawingContext::transformScope");
}

void lobject::drawPreview(wxWindow&, wxWindow*, bool)
{
    QV_NOT_BUILT("dialogContext::dialogContext");
}

// ---- Moving --------------------------------------------------------------------

void lobject::moveTo(const Location3& point, VadreView* view)
{
    const Location position = getPosition();
    const Location3 vector(point.x - position.x, point.y - position.y, point.z);
    if (view != nullptr)
        moveByInContext(*view, vector);
    else
        moveBy(vector);
}

void lobject::moveByInContext(VadreView&, const Location3&)
{
    QV_NOT_BUILT("VadreView::getType");
}

void lobject::rotateBy(double angle)
{
    if (std::fabs(angle) < minimumRotation)
        return;
    transform rotation;
    rotation.setRotation(getPosition(), std::cos(angle), std::sin(angle));
    transformBy(rotation);
}

// ---- Materials -----------------------------------------------------------------

void lobject::transferMaterials(MaterialTransferRecord&, basePlan*)
{
    if (asMaterialObject() != nullptr)
        QV_NOT_BUILT("MaterialObject::transferMaterials");
    if (basePlan* owner = getBasePlanPtr()) {
        if (owner->getGenInfo() == nullptr)
            MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "genInfo != NULL");
        QV_NOT_BUILT("genPlanInfo::getDefaultMaterial");
    }
}

void lobject::copyMaterialsFrom(const genPlanInfo* defaults, const lobject& other)
{
    if (!sameSlotCount(*this, other))
        return;
    const int32_t slots = getMaterialSlotCount();
    for (int32_t slot = 0; slot < slots; ++slot) {
        const int16_t id = other.getMaterialSlotId(defaults, slot);
        if (id != mixedMaterialSlot)
            setMaterialSlotId(slot, id);
        const std::string name = other.getMaterialSlotName(slot);
        if (!name.empty())
            setMaterialSlotName(slot, name);
    }
    const int32_t children = std::min(getMaterialChildCount(), other.getMaterialChildCount());
    for (int32_t i = 0; i < children; ++i) {
        lobject* child = getMaterialChild(i);
        const lobject* otherChild = other.getMaterialChildConst(i);
        if (child != nullptr && otherChild != nullptr && child != this)
            child->copyMaterialsFrom(defaults, *otherChild);
    }
}

void lobject::mergeMaterialsWith(const genPlanInfo* defaults, const lobject& other)
{
    if (!sameSlotCount(*this, other))
        return;
    const int32_t slots = getMaterialSlotCount();
    for (int32_t slot = 0; slot < slots; ++slot) {
        const int16_t id = getMaterialSlotId(defaults, slot);
        if (id != mixedMaterialSlot && id != other.getMaterialSlotId(defaults, slot))
            setMaterialSlotId(slot, mixedMaterialSlot);
    }
    const int32_t children = std::min(getMaterialChildCount(), other.getMaterialChildCount());
    for (int32_t i = 0; i < children; ++i) {
        lobject* child = getMaterialChild(i);
        const lobject* otherChild = other.getMaterialChildConst(i);
        if (child != nullptr && otherChild != nullptr && child != this)
            child->mergeMaterialsWith(defaults, *otherChild);
    }
}

void lobject::collectAllMaterialIds(const genPlanInfo* defaults, std::set<int16_t>& ids) const
{
    collectUsedMaterialIds(defaults, ids);
    const int32_t children = getMaterialChildCount();
    for (int32_t i = 0; i < children; ++i) {
        const lobject* child = getMaterialChildConst(i);
        if (child != nullptr && child != this)
            child->collectAllMaterialIds(defaults, ids);
    }
}

void lobject::getMaterialIdList(const genPlanInfo* defaults, std::vector<int16_t>& ids) const
{
    const int32_t slots = getMaterialSlotCount();
    for (int32_t slot = 0; slot < slots; ++slot)
        ids.push_back(getMaterialSlotId(defaults, slot));
}

void lobject::setMaterialIdList(const std::vector<int16_t>& ids)
{
    const int32_t slots = getMaterialSlotCount();
    if (static_cast<int64_t>(ids.size()) != slots)
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "sz == numMaterials");
    const int32_t count = std::min<int32_t>(slots, static_cast<int32_t>(std::min<size_t>(ids.size(), INT32_MAX)));
    for (int32_t slot = 0; slot < count; ++slot)
        setMaterialSlotId(slot, ids[static_cast<size_t>(slot)]);
}

bool lobject::sameMaterialsAs(const lobject& other) const
{
    std::vector<std::string> own;
    std::vector<std::string> others;
    collectMaterialTexts(own);
    other.collectMaterialTexts(others);
    if (own != others)
        return false;
    const int32_t children = getMaterialChildCount();
    if (children != other.getMaterialChildCount())
        return false;
    for (int32_t i = 0; i < children; ++i) {
        const lobject* child = getMaterialChildConst(i);
        const lobject* otherChild = other.getMaterialChildConst(i);
        if ((child == nullptr) != (otherChild == nullptr))
            return false;
        if (child != nullptr && child != this && !child->sameMaterialsAs(*otherChild))
            return false;
    }
    return true;
}

void lobject::getMaterialTexts(std::vector<std::string>&) const
{
    // The materials are gathered by a collecting transfer record.
    QV_NOT_BUILT("MaterialTransferRecord::MaterialTransferRecord");
}

// ---- Schedule columns, names and messages --------------------------------------

std::string lobject::getScheduleColumnText(const schedule&, int32_t) const
{
    QV_NOT_BUILT("schedule::getColumnKind");
}

std::string lobject::getScheduleColumnTextOfKind(int32_t kind)
{
    switch (kind) {
    case 0:
        return "!!1 ";
    case 1:
        return "!!2 ";
    case 9:
        return getDescriptionText(5);
    case 12:
        return getDescriptionText(16);
    case 13:
        return getDescriptionText(18);
    case 14:
        return getDescriptionText(17);
    case 15:
    case 16:
    case 17:
        QV_NOT_BUILT("LengthText::format");
    case 26:
        cachePrimaryRow();
        return getDescription();
    default:
        if (kind > 99)
            QV_NOT_BUILT("schedule::getColumnName");
        return {};
    }
}

void lobject::reportError(int32_t code, const std::string* argument) const
{
    MessagingSystem& messages = MessagingSystem::instance();
    if (argument != nullptr)
        messages.postWithArgument(__FILE__, __LINE__, errorKind, code, getMessageLocation(), {}, *argument);
    else
        messages.reportCode(__FILE__, __LINE__, errorKind, code, getMessageLocation());
}

int32_t lobject::getRoomNumber(plan* floor, const Location&) const
{
    if (floor == nullptr)
        floor = registeredFloorPlan(*this);
    if (floor == nullptr) {
        reportError(codeNoFloorForRoom);
        return -1;
    }
    QV_NOT_BUILT("plan::findRoomAtPoint");
}

bool lobject::isEquivalentTo(const lobject& other) const
{
    return which() == other.which() && typeid(*this) == typeid(other);
}

// ---- Pair predicates -----------------------------------------------------------

bool lobject::canConnectWith(const lobject& other) const
{
    if (isRegistered() && other.isRegistered() && getBasePlanPtr() != other.getBasePlanPtr())
        return false;
    return acceptsPartner(other) && other.acceptsPartner(*this);
}

bool lobject::canEditWith(const lobject& other) const
{
    return isEditable() && acceptsEditPartner(other) && !isCadManaged();
}

// ---- Child symbols -------------------------------------------------------------

void lobject::collectSymbolData(SymbolPool&, bool)
{
    const int32_t children = getChildCount();
    for (int32_t i = 0; i < children; ++i) {
        if (getChildAt(i) != nullptr)
            QV_NOT_BUILT("libElement::getSymbolModel");
    }
}

bool lobject::anyChildSymbolFlag() const
{
    const int32_t children = getChildCount();
    for (int32_t i = 0; i < children; ++i) {
        const lobject* child = getChildAt(i);
        if (child != nullptr && child != this && child->anyChildSymbolFlag())
            return true;
    }
    return false;
}

void lobject::setChildSymbolFlag(libElement* element)
{
    const int32_t children = getChildCount();
    for (int32_t i = 0; i < children; ++i) {
        lobject* child = getChildAt(i);
        if (child != nullptr && child != this)
            child->setChildSymbolFlag(element);
    }
}

void lobject::applyToChildSymbols(const std::function<void(lobject&)>& operation)
{
    const int32_t children = getChildCount();
    for (int32_t i = 0; i < children; ++i) {
        if (lobject* child = getChildAt(i))
            operation(*child);
    }
}
