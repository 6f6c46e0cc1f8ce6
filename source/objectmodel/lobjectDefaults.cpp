// The base behaviours of lobject that involve plans, documents, drawing
// contexts, identities and materials: the change chain, plan membership
// and floors, copies into a plan, extents and area tests, drawing into
// previews, moves in views, material operations, schedule column texts,
// reports about an object, pair predicates and the child-symbol walks.
#include "objectmodel/lobject.h"
#include "materials/matList.h"
#include "materials/MaterialObject.h"
#include "dimensions/dimenLine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "document/Document.h"
#include "rooms/room.h"
#include "editing/EditBehavior.h"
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
#include "drawing/windContext.h"
#include "error/Checks.h"
#include "geometry/DraftUnits.h"
#include "geometry/Direction2D.h"
#include "layers/LayerGroup.h"
#include "layers/LayerSet.h"
#include "printing/sheetSetup.h"
#include "render3d/PlacementScope.h"
#include "editing/SnapPointRecord.h"
#include "library/SymbolPool.h"
#include "schedule/schedule.h"
#include "document/genPlanInfo.h"
#include "materials/matDesc.h"
#include "utility/StrUtils.h"

#include <climits>
#include <set>
#include <wx/dc.h>
#include <wx/window.h>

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
// The object's parent is not found on the floor it was moved to.
constexpr int32_t codeNoParentOnFloor = 272001013;

// Copies the layer's definition from the source plan (the default layer
// entry without one) into the target plan's layer set unless the set has
// the layer already.
// Plans keep their layers in the layer sets of their documents.
void makeLayerKnown(basePlan* source, basePlan& target, int32_t layerId)
{
    Document* targetDocument = target.getDocPtr();
    layerSet* targetSet = targetDocument != nullptr ? targetDocument->getLayerSet() : nullptr;
    if (targetSet == nullptr || targetSet->hasLayer(layerId))
        return;
    const Document* sourceDocument = source != nullptr ? source->getDocPtr() : nullptr;
    const layerSet* sourceSet = sourceDocument != nullptr ? sourceDocument->getLayerSet() : nullptr;
    const layerSpec* definition = sourceSet != nullptr ? sourceSet->findLayerSpec(layerId) : nullptr;
    if (definition == nullptr)
        definition = getDefaultLayerSet().findLayerSpec(layerId);
    if (definition == nullptr)
        definition = getDefaultLayerSet().findLayerSpec(0);
    if (definition != nullptr)
        targetSet->addLayerCopy(layerId, *definition);
}
} // namespace

// ---- Change chain --------------------------------------------------------------

void lobject::notifyChanged(EditBehavior* edit, bool quiet)
{
    if (quiet)
        return;
    if (const managedObject<>* managed = asManaged(this); managed != nullptr && managed->hasManager()) {
        // The document keeps the change in the edit's change list.
        Document::recordChange(edit != nullptr ? edit->getChangeList() : nullptr, this);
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
        getMaterialRecord().markStale();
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
        dimenLine::updateAttached(1, this, getBasePlanPtr());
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
    // When the document asks for it, the object takes the current shared
    // setting.
    if (target != nullptr && target->getDocPtr() != nullptr && target->getDocPtr()->appliesCurrentSetting())
        applySharedSetting(getCurrentSettingValue(), 0);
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
        if (plan* floor = dynamic_cast<plan*>(newPlan))
            floor->addTopLevelObject(this, ctx);
    }
    if (newPlan != nullptr && newPlan != previousPlan && previousPlan != nullptr) {
        if (plan* previousFloor = dynamic_cast<plan*>(previousPlan))
            previousFloor->updateObjectLists(this);
    }
}

void lobject::reparent(lobject* newParent, basePlan* newPlan)
{
    reparent(newParent, nullptr, newPlan, nullptr);
}

bool lobject::moveToFloor(int32_t floorIndex)
{
    plan* source = getBasePlanPtrAs<plan>();
    if (source == nullptr || source->getDocPtr() == nullptr)
        return false;
    if (floorIndex < INT16_MIN || floorIndex > INT16_MAX)
        return false;
    plan* target = source->getDocPtr()->getFloorPlan(static_cast<int16_t>(floorIndex));
    if (target == nullptr)
        return false;
    lobject* parent = getParentPolyline();
    const Location position = getPosition();
    removeFromPlan();
    attachToPlan(target, source);
    if (parent == nullptr)
        return true;
    // The object needs a parent at its place on the target floor.
    if (canReparent()) {
        placeAt(position, Direction2D());
        lobject* newParent = getParentPolyline();
        if (newParent != nullptr && newParent != parent) {
            target->registerObjectKind(this, true);
            target->refresh();
            parent->changed(0);
            return true;
        }
    }
    removeFromPlan();
    attachToPlan(source, target);
    placeAt(position, Direction2D());
    source->registerObjectKind(this, true);
    source->refresh();
    target->refresh();
    MessagingSystem::instance().postWithTwoArguments(__FILE__, __LINE__, errorKind, codeNoParentOnFloor,
                                                     getMessageLocation(), {}, getNameText(),
                                                     target->getNameText());
    return false;
}

lobject* lobject::placeCopyAt(drawingContext& ctx, const Location& point, bool switchUnits)
{
    // The plan the context draws (behind a 3D view's scene, its floor).
    basePlan* target = ctx.getBasePlan();
    if (target == nullptr || !canPlaceIn(target))
        return nullptr;
    lobject* copy = copyIntoPlan(target, point, true);
    if (copy == nullptr)
        return nullptr;
    copy->switchUnitsIfNeeded(switchUnits);
    placedIntoPlan(target);
    return copy;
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
        if (target != nullptr)
            makeLayerKnown(getBasePlanPtr(), *target, copy->getLayer());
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

IntRect lobject::getDeviceRect(drawingContext& ctx, const TwoThreeTrans& viewTransform) const
{
    BoundingBox3D box;
    box.setEmpty(BoundingBox3D::planMode);
    getViewExtent(ctx, box, viewTransform);
    if (!box.isValid())
        return IntRect{};
    double margin = 0.0;
    if (!ctx.wantsTightExtents()) {
        if (VadreView* view = ctx.getPlan())
            margin = ctx.lengthToDevice(getDrawMargin(ctx, *view, getLayer()));
    }
    if (!std::isfinite(margin) || margin < 0.0)
        margin = 0.0;
    const double limit = static_cast<double>(INT32_MAX);
    auto toInt = [limit](double value) {
        return static_cast<int32_t>(std::clamp(value, -limit, limit));
    };
    return IntRect{toInt(std::floor(std::min(box.minX, box.maxX) - margin)),
                   toInt(std::floor(std::min(box.minY, box.maxY) - margin)),
                   toInt(std::ceil(std::max(box.minX, box.maxX) + margin)),
                   toInt(std::ceil(std::max(box.minY, box.maxY) + margin))};
}

double lobject::getDrawMargin(drawingContext& ctx, VadreView& view, int32_t layer) const
{
    QV_CHECK_NOT_NULL(view.getGenInfo());
    basePlan* owner = view.getBasePlanPtr();
    if (owner == nullptr)
        return 0.0;
    // Plan length of one line-weight dot.
    const double scale = owner->getSheetSetup().lineWeightToPlan(1.0);
    const layerSpec* spec = ctx.getLayerSpec(layer);
    if (spec == nullptr)
        return 0.0;
    const double halfWeight = 0.5 * spec->mLineWeight * scale;
    const double patternExtent = ctx.getLineStyleAt(spec->mLineStyle).drawMargin(scale, ctx.getLineScale());
    const double margin = std::max(halfWeight, patternExtent);
    return std::isfinite(margin) ? margin : 0.0;
}

void lobject::getExtentSnapPoints(drawingContext& ctx, SnapPointRecord& record, bool withCentre) const
{
    BoundingBox3D box;
    box.setEmpty(BoundingBox3D::spatialMode);
    getExtent(&ctx, box);
    if (!box.isValid())
        return;
    const Location3 centre((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0, (box.minZ + box.maxZ) / 2.0);
    if (withCentre)
        record.addPoint(centre);
    Location3 corners[8];
    box.getCorners(corners);
    for (const Location3& corner : corners)
        record.addPoint(corner);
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

bool lobject::isInContextPlan(drawingContext& ctx) const
{
    if (is3DOnly() && ctx.is3DContext())
        return true;
    const basePlan* contextPlan = ctx.getBasePlan();
    return contextPlan != nullptr && getBasePlanPtr() == contextPlan;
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
        PlacementScope placement(ctx, getPlacementAxes());
        draw(ctx);
        return;
    }
    drawPlain(ctx);
}

namespace
{
// Turns on, in a context, the layers an object uses that are off, and turns
// exactly those off again when it ends.
class UsedLayersShown
{
public:
    UsedLayersShown(drawingContext& ctx, const lobject& object) : mContext(ctx)
    {
        std::set<int32_t> used;
        object.addUsedLayer(used);
        for (int32_t id : used) {
            if (!mContext.isLayerDisplayed(id)) {
                mContext.setLayerDisplayed(id, true);
                mTurnedOn.push_back(id);
            }
        }
    }
    ~UsedLayersShown()
    {
        for (int32_t id : mTurnedOn)
            mContext.setLayerDisplayed(id, false);
    }
    UsedLayersShown(const UsedLayersShown&) = delete;
    UsedLayersShown& operator=(const UsedLayersShown&) = delete;

private:
    drawingContext& mContext;
    std::vector<int32_t> mTurnedOn;
};
} // namespace

void lobject::drawInRect(wxDC& device, const IntRect& rect)
{
    const double width = static_cast<double>(rect.right) - rect.left;
    const double height = static_cast<double>(rect.bottom) - rect.top;
    if (!(width > 0.0) || !(height > 0.0))
        return;
    basePlan* owner = getBasePlanPtr();
    Document* document = owner != nullptr ? owner->getDocPtr() : nullptr;
    // The layers of the object's document, else the program's own.
    windContext ctx(document != nullptr ? document->getLayerGroup() : &getMainLayerGroup(),
                    windContext::makeHolder(&device, false));
    // The object's extent fitted into the rectangle with one scale, centred
    // (y up on the plan, down on the device); ten drafting units from the
    // plan origin at the rectangle's corner for an object without an extent.
    BoundingBox3D box;
    box.setEmpty(BoundingBox3D::planMode);
    getExtent(&ctx, box);
    double left = 0.0;
    double top = 0.0;
    double shownWidth = 10.0 * draftInch;
    double shownHeight = shownWidth;
    if (box.isValid() && std::isfinite(box.minX) && std::isfinite(box.maxX) && std::isfinite(box.minY) &&
        std::isfinite(box.maxY)) {
        left = box.minX;
        top = box.maxY;
        const double w = box.maxX - box.minX;
        const double h = box.maxY - box.minY;
        // A flat extent (a line) takes its length both ways.
        shownWidth = w > 0.0 ? w : h;
        shownHeight = h > 0.0 ? h : w;
        if (!(shownWidth > 0.0)) {
            shownWidth = 10.0 * draftInch;
            shownHeight = shownWidth;
            left -= shownWidth / 2.0;
            top += shownHeight / 2.0;
        }
    }
    const double scale = std::min(width / shownWidth, height / shownHeight);
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    devTrans mapping(width, height, shownWidth, shownHeight);
    mapping.translate(rect.left + (width - scale * shownWidth) / 2.0 - scale * left,
                      rect.top + (height - scale * shownHeight) / 2.0 + scale * top);
    ctx.setDeviceTransform(mapping);
    UsedLayersShown shownLayers(ctx, *this);
    draw(ctx);
}

void lobject::drawPreview(wxWindow& control, wxWindow*, bool)
{
    const wxSize size = control.GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return;
    // The context draws into the control's back buffer and refreshes the
    // control when it ends.
    dialogContext ctx(static_cast<VadreViewBase*>(nullptr), &control, true, false);
    gdi::GdiDevice* device = ctx.getHDC();
    if (device == nullptr || device->getWxDC() == nullptr)
        return;
    // The control's face, then the object fitted into the control.
    constexpr int32_t buttonFace = 15;
    ctx.fillRectWithSystemColor(DoubleRect(0.0, 0.0, size.GetWidth(), size.GetHeight()), buttonFace);
    drawInRect(*device->getWxDC(), IntRect{0, 0, size.GetWidth(), size.GetHeight()});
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

void lobject::moveByInContext(VadreView& view, const Location3& vector)
{
    if (view.getType() != 2) {
        moveBy(vector);
        return;
    }
    // Views of type 2 move along a plan direction.
    offsetBy(Direction2D(vector.x, vector.y));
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

void lobject::transferMaterials(MaterialTransferRecord& record, basePlan* target)
{
    if (MaterialObject* materials = asMaterialObject())
        materials->transferMaterials(record, target);
    basePlan* owner = getBasePlanPtr();
    if (owner == nullptr)
        return;
    const genPlanInfo* info = owner->getGenInfo();
    if (info == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "genInfo != NULL");
        return;
    }
    // Every material the object and its material children use, in
    // ascending id order (the set is ordered).
    std::set<int16_t> ids;
    collectAllMaterialIds(info, ids);
    for (int16_t id : ids) {
        if (matDesc* material = info->getDefaultMaterial(id); material != nullptr && material != this)
            material->transferMaterials(record, target);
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

void lobject::getMaterialTexts(std::vector<std::string>& texts) const
{
    // The materials are gathered by a collecting transfer record; handing
    // them over to the object's own plan changes nothing.
    MaterialTransferRecord record;
    const_cast<lobject*>(this)->transferMaterials(record, getBasePlanPtr());
    for (const matDesc* material : record.collected()) {
        if (material != nullptr && !material->getName().empty())
            texts.push_back(material->getName());
    }
}

// ---- Schedule columns, names and messages --------------------------------------

std::string lobject::getScheduleColumnText(const schedule& table, int32_t column) const
{
    // Filling the materials-list row only refreshes a cache of the object.
    auto* self = const_cast<lobject*>(this);
    const int32_t kind = table.getColumnKind(column);
    if (kind > 99) {
        return self->getUserColumnText(table.getColumnName(column));
    }
    return self->getScheduleColumnTextOfKind(kind);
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
    case 17: {
        const double size = kind == 15 ? getListWidth() : kind == 16 ? getListDepth() : getListHeight();
        std::string text = StrUtils::formatLength(size);
        if (metricUnits == 0)
            text += '"';
        return text;
    }
    case 26:
        cachePrimaryRow();
        return getDescription();
    default:
        // User columns (above 99) are looked up by their names, which only
        // the schedule knows (getScheduleColumnText).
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

int32_t lobject::getRoomNumber(plan* floor, const Location& point) const
{
    if (floor == nullptr)
        floor = registeredFloorPlan(*this);
    if (floor == nullptr) {
        reportError(codeNoFloorForRoom);
        return -1;
    }
    const room* found = floor->findRoomAtPoint(point);
    if (found == nullptr)
        return -1;
    return found->getNumber();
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

void lobject::collectSymbolData(SymbolPool& pool, bool flag)
{
    const int32_t children = getChildCount();
    for (int32_t i = 0; i < children; ++i) {
        if (lobject* child = getChildAt(i))
            pool.addChildSymbol(*child, flag);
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
