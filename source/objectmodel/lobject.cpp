#include "objectmodel/lobject.h"
#include "views/VadreView.h"
#include "Text/fontObj.h"
#include "cabinets/cabinetSpec.h"
#include "cad/ArchitecturalBlockComponent.h"
#include "materials/matList.h"
#include "dialogs/attributesDlg.h"
#include "library/ManufacturerRegistry.h"

#include "app/ResourceStrings.h"
#include "cad/SparsePtrArray.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "drawing/drawingContext.h"
#include "error/MessagingSystem.h"
#include "objectmodel/ViewFilter.h"
#include "geometry/DraftUnits.h"
#include "geometry/rgbColor.h"
#include "objectmodel/GenPropInfo.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/managedObject.h"
#include "objectmodel/pictIO.h"
#include "objectmodel/simpleID.h"

namespace
{
// The message of an object that cannot compare its contents.
constexpr int32_t codeNoContentComparison = 272002212;
// The file version from which the base part of a record holds no bytes.
constexpr int32_t versionWithoutBaseBytes = 300;
// Bound of parent walks: a longer chain is a loop in damaged data.
constexpr int32_t maxParentDepth = 100000;
} // namespace

const QueryKind& edgeCountQueryKind()
{
    static const QueryKind kind{"edge count"};
    return kind;
}

lobject::~lobject() = default;

void lobject::accept(BaseVisitor& visitor) const
{
    VisitorDispatch::visitRoot(*this, visitor);
}

void lobject::accept(BaseVisitor& visitor)
{
    VisitorDispatch::visitRoot(*this, visitor);
}

baseIOStream& lobject::read(baseIOStream& stream)
{
    if (stream.getVersion() < versionWithoutBaseBytes)
        stream.skip(4);
    return stream;
}

baseIOStream& lobject::write(baseIOStream& stream) const
{
    return stream;
}

void lobject::readTrailingRecords(pictIO&)
{
}

baseIOStream& lobject::afterRecordRead(baseIOStream& stream)
{
    return stream;
}

baseIOStream& lobject::afterRecordWrite(baseIOStream& stream)
{
    return stream;
}

void lobject::afterRead(baseIOStream&)
{
}

void lobject::afterWrite(baseIOStream&)
{
}

bool lobject::isStored() const
{
    return true;
}

bool lobject::isEditArea() const
{
    return false;
}

void lobject::refreshCurve()
{
}

void lobject::refreshFromFile()
{
}

SymbolPool* lobject::getLibraryData() const
{
    return nullptr;
}

void lobject::setName(const std::string&)
{
}

bool lobject::hasPreviewImage() const
{
    return false;
}

void lobject::passToSymbols(int32_t)
{
}

bool lobject::isEditable() const
{
    return isManaged();
}

bool lobject::isCadManaged() const
{
    return false;
}

void lobject::refreshDerivedData()
{
}

void lobject::remapMaterialIds(const int16_t*, int32_t, bool)
{
}

const OptionalId* lobject::getManufacturerKey() const
{
    return nullptr;
}

void lobject::setManufacturerKey(int32_t)
{
}

bool lobject::isManufacturerItem() const
{
    if (getManufacturerKey() == nullptr)
        return false;
    // The flag is kept in the manufacturer registry of the catalogue.
    return ManufacturerRegistry::hasManufacturerFlag(*getManufacturerKey());
}

bool lobject::isManufacturerItemFor(int32_t) const
{
    return isManufacturerItem();
}

bool lobject::hasManufacturerFlag() const
{
    return isManufacturerItem();
}

void lobject::draw(drawingContext&)
{
}

bool lobject::isForcedShown() const
{
    return false;
}

bool lobject::isForcedHidden() const
{
    return false;
}

bool lobject::isHiddenIn(drawingContext&) const
{
    return isForcedHidden();
}

void lobject::getExtent(drawingContext*, BoundingBox3D&) const
{
}

PlacementAxes lobject::getPlacementAxes() const
{
    return PlacementAxes{};
}

bool lobject::isShownInPlan() const
{
    return true;
}

void lobject::pickTest(drawingContext&, const Location&, double&) const
{
}

int32_t lobject::find(FindInfoQuery&)
{
    return 0;
}

Segment2D lobject::getMessageLocation() const
{
    return Segment2D{};
}

void lobject::moveBy(const Location3&)
{
}

bool lobject::getFlagB4() const
{
    return false;
}

bool lobject::getFlagB5() const
{
    return false;
}

bool lobject::hasCornerSnapCenters() const
{
    return false;
}

bool lobject::isWindowOrDoor() const
{
    return false;
}

void lobject::setFlagB4(bool)
{
}

void lobject::setFlagB5(bool)
{
}

void lobject::offsetBy(const Direction2D& offset)
{
    moveBy(Location3(offset.x * offset.length, offset.y * offset.length, 0.0));
}

void lobject::afterMove()
{
}

bool lobject::getStateFlag() const
{
    return false;
}

bool lobject::getOrientationFlag() const
{
    return false;
}

void lobject::setOrientationFlag(bool)
{
}

void lobject::transformBy(const transform&)
{
}

void lobject::transformBy3D(const transform3&)
{
}

void lobject::scaleBy(const Location&, double, double)
{
}

void lobject::mirror(const Segment2D&)
{
}

void lobject::mirrorInPlan(const Segment2D& line)
{
    mirror(line);
}

void lobject::mirrorIfAllowed(const Segment2D& line)
{
    mirror(line);
}

void lobject::setSizeValue(double)
{
}

bool lobject::isCadObject() const
{
    return false;
}

int32_t lobject::numEdges() const
{
    return 0;
}

int32_t lobject::queryByKind(const QueryKind& kind) const
{
    if (&kind == &edgeCountQueryKind())
        return numEdges();
    return 4;
}

void lobject::moveEdge(const Location&, int32_t, double)
{
}

Segment2D lobject::getEdgeSegment() const
{
    return Segment2D{};
}

bool lobject::canEditEdges() const
{
    return false;
}

void lobject::setHandlePoint(Edit*, int32_t, const Location&)
{
}

Location lobject::getHandlePoint(int32_t) const
{
    return getPosition();
}

bool lobject::hasEditableEnds() const
{
    return false;
}

bool lobject::setFromPoints(drawingContext&, const Location&, const Location&)
{
    return false;
}

bool lobject::canBecomeArc(const editEntry&) const
{
    return false;
}

void lobject::insertVertexAt(Edit*, int32_t, const Location&)
{
}

bool lobject::isSmoothOutline() const
{
    return false;
}

bool lobject::isCurved() const
{
    return false;
}

bool lobject::isStartStraight() const
{
    return isEndStraight(0);
}

bool lobject::isEndStraight(int32_t) const
{
    return true;
}

lobject* lobject::makeCurvedThrough(const Location& point)
{
    return makeCurvedAt(point, 0);
}

int32_t lobject::getArcSegmentCount() const
{
    return 0;
}

lobject* lobject::makeCurvedAt(const Location& point, int32_t index)
{
    return makeCurvedAtWith(point, index, 0);
}

lobject* lobject::makeCurvedAtWith(const Location&, int32_t, int32_t)
{
    return nullptr;
}

lobject* lobject::moveHandle(ObjectHolder*, Edit* edit, int32_t index, const Location& point)
{
    setHandlePoint(edit, index, point);
    return this;
}

bool lobject::canHoldArcs() const
{
    return false;
}

void lobject::setArcData(Edit*, int32_t, const ArcGeometry&)
{
}

Segment2D lobject::getSegmentInfo() const
{
    return getMessageLocation();
}

void lobject::getArcData(Edit*, int32_t, int32_t, ArcGeometry&) const
{
}

bool lobject::hasEditableVertices() const
{
    return false;
}

void lobject::moveVertex(drawingContext&, int32_t, const Location&, bool)
{
}

bool lobject::hasCornerHandles() const
{
    return false;
}

bool lobject::isPolyOutline() const
{
    return false;
}

void lobject::adoptEditRecord(std::shared_ptr<EditRecord>)
{
}

bool lobject::isBoxObject() const
{
    return false;
}

Location lobject::getPlacementPoint(VadreView* view) const
{
    const Location position = getPosition();
    if (view != nullptr && is3DOnly())
        return view->projectToPlan(Location3(position.x, position.y, 0.0));
    return position;
}

lobject* lobject::copy() const
{
    return nullptr;
}

lobject* lobject::copyForPlan(basePlan*) const
{
    return copy();
}

std::shared_ptr<lobject> lobject::copyShared() const
{
    return std::shared_ptr<lobject>(copy());
}

void lobject::prepareRebuild()
{
}

void lobject::completeRebuild()
{
}

void lobject::updateWallLinks()
{
}

void lobject::syncToPlan(basePlan*)
{
}

void lobject::afterPaste(std::unique_ptr<std::vector<lobject*>>)
{
}

void lobject::simplifyOutline(int32_t)
{
}

void lobject::updateNeighbors(basePlan*)
{
}

void lobject::syncLinked()
{
}

void lobject::afterEdit(EditBehavior*)
{
}

void lobject::writeToRecordFile(pictIO& file)
{
    if (!isStored())
        return;
    file.writeObject(*this);
}

int32_t lobject::getNameStringId() const
{
    return unknownObjectStringId;
}

int32_t lobject::getHelpTopicId() const
{
    return unknownObjectStringId;
}

std::string lobject::getNameText() const
{
    return getResString(getNameStringId());
}

void lobject::setTextAt(int32_t, const std::string&)
{
}

bool lobject::isRegistered() const
{
    return false;
}

basePlan* lobject::getBasePlanPtr() const
{
    return nullptr;
}

matRecord& lobject::getMaterialRecord()
{
    QV_ASSERT(false);
    // Objects without rows of their own answer the shared empty row.
    static matRecord emptyRow;
    emptyRow = matRecord();
    return emptyRow;
}

bool lobject::hasMaterialRecord() const
{
    return false;
}

bool lobject::takesScheduleNumber() const
{
    return true;
}

bool lobject::isPlant() const
{
    return false;
}

bool lobject::getScheduleFlag() const
{
    return false;
}

std::string lobject::getDescription() const
{
    return {};
}

bool lobject::isLayerDisplayed(drawingContext& ctx) const
{
    // A drawing context answers through its layer owner part.
    return ctx.isLayerDisplayed(getLayer());
}

int32_t lobject::getLabelLayer() const
{
    QV_ASSERT(false);
    return 0;
}

std::pair<double, double> lobject::getLabelPosition() const
{
    QV_ASSERT(false);
    return {0.0, 0.0};
}

int32_t lobject::getLayer() const
{
    return LayerObject::getLayer();
}

void lobject::setLabelPosition(const Location&, int32_t)
{
}

void lobject::transferToDocument(MaterialTransferRecord&)
{
}

void lobject::registerInTransfer(MaterialTransferRecord* record, int32_t value)
{
    if (record == nullptr)
        return;
    if (basePlan* owner = getBasePlanPtr())
        owner->registerTransferredObject(*record, this, value);
}

int32_t lobject::getCategoryCode(int32_t&) const
{
    reportError(314010020);
    return -1;
}

void lobject::reattachDimensionMark(dimenMark&, int32_t)
{
}

void lobject::drawTemporaryDimensions(drawingContext&)
{
}

void lobject::addEditDimensions(Edit*, basePlan*, int32_t)
{
}

void lobject::collectDimensionPoints(std::vector<Location>&, int32_t) const
{
}

Segment2D lobject::getPlanSegment(int32_t& notFound) const
{
    notFound = 1;
    return Segment2D(Location(0.0, 0.0), Direction2D(1.0, 0.0));
}

int32_t lobject::countForKey(const std::map<const lobject*, int32_t>& counts) const
{
    const auto found = counts.find(this);
    return found == counts.end() ? 0 : found->second;
}

bool lobject::isManaged() const
{
    return dynamic_cast<const managedObject<>*>(this) != nullptr;
}

void lobject::switchUnits(bool)
{
}

void lobject::switchDefaultUnits(bool)
{
}

void lobject::switchUnitsIfNeeded(bool metric)
{
    const bool programMetric = metricUnits != 0;
    if (programMetric == metric)
        return;
    switchUnits(programMetric);
    switchDefaultUnits(programMetric);
}

PlotLineArray* lobject::buildPlotLines(plan3D&)
{
    return nullptr;
}

bool lobject::hasOwnPlotLines() const
{
    return false;
}

bool lobject::skipsPlotLines() const
{
    return false;
}

int32_t lobject::getMaterialChildCount() const
{
    return getChildCount();
}

lobject* lobject::getMaterialChild(int32_t index)
{
    return getChildAt(index);
}

const lobject* lobject::getMaterialChildConst(int32_t index) const
{
    return getChildAt(index);
}

lobject* lobject::getSubObjectByKind(int32_t) const
{
    return nullptr;
}

lobject* lobject::getLibrarySymbol(int32_t) const
{
    return nullptr;
}

bool lobject::hasLibrarySymbol() const
{
    return false;
}

int32_t lobject::getLibrarySymbolKind() const
{
    return 0;
}

void lobject::afterLibraryImport()
{
}

void lobject::afterLibraryExport()
{
}

int32_t lobject::getChildCount() const
{
    return 0;
}

lobject* lobject::getOwnerObject() const
{
    return nullptr;
}

lobject* lobject::getControllingObject() const
{
    return nullptr;
}

lobject* lobject::getCADPart() const
{
    return nullptr;
}

lobject* lobject::getChildAt(int32_t) const
{
    return nullptr;
}

void lobject::collectFaceParts(int32_t, const Face&, std::vector<lobject*>&) const
{
}

lobject* lobject::getFacePart(const Face&) const
{
    return nullptr;
}

void lobject::setFaceSpec(const Face&, int32_t)
{
}

int32_t lobject::getFaceCount() const
{
    return 0;
}

lobject* lobject::getFaceObject(int32_t) const
{
    return nullptr;
}

void lobject::setFaceMaterial(int32_t, int16_t)
{
}

void lobject::markUsedSymbols(std::vector<bool>&) const
{
}

Segment2D lobject::getReferenceSegment() const
{
    Segment2D zero;
    zero.direction.assignRaw(0.0, 0.0, 0.0);
    return zero;
}

double lobject::getElevation() const
{
    return 0.0;
}

bool lobject::hasElevation() const
{
    return false;
}

GenPropSelection* lobject::getGeneralPropertyList(Edit*)
{
    return nullptr;
}

GenPropInfo lobject::getGeneralProperty(int32_t) const
{
    return GenPropInfo{};
}

void lobject::setGeneralProperty(drawingContext*, int32_t, const GenPropInfo&)
{
}

GenPropSelection* lobject::selectMatching(GenPropSelection&)
{
    return nullptr;
}

bool lobject::isSimilarTo(const lobject&) const
{
    return false;
}

lobject* lobject::getFaceMaterial(int32_t) const
{
    return nullptr;
}

bool lobject::hasFaceMaterials() const
{
    return false;
}

bool lobject::isReadOnly() const
{
    return false;
}

bool lobject::isMaterialLocked() const
{
    return isReadOnly();
}

lobject* lobject::getMaterialSlotTable() const
{
    return nullptr;
}

int16_t lobject::getMaterialSlotId(const genPlanInfo*, int32_t) const
{
    return noMaterialSlot;
}

void lobject::setMaterialSlotId(int32_t, int16_t)
{
}

int16_t lobject::getDefaultMaterialSlotId(const genPlanInfo*, int32_t) const
{
    return noMaterialSlot;
}

void lobject::collectMaterialTexts(std::vector<std::string>&) const
{
}

int32_t lobject::getMaterialSlotCount() const
{
    return 0;
}

std::string lobject::getMaterialSlotName(int32_t) const
{
    return {};
}

void lobject::setMaterialSlotName(int32_t, const std::string&)
{
}

void lobject::collectUsedMaterialIds(const genPlanInfo*, std::set<int16_t>&) const
{
}

bool lobject::getManufacturerFlag() const
{
    return isManufacturerItem();
}

int32_t lobject::getFaceSlot(const Face&) const
{
    return -1;
}

bool lobject::isEqualTo(const lobject&) const
{
    MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, codeNoContentComparison,
                                           getMessageLocation());
    return false;
}

bool lobject::isSpline() const
{
    return false;
}

bool lobject::isInSpline() const
{
    return false;
}

int16_t lobject::which() const
{
    return 0;
}

int16_t lobject::recordType() const
{
    return which();
}

lobject* lobject::getParentPolyline() const
{
    return nullptr;
}

void lobject::setParentPolyline(lobject*)
{
}

void lobject::collect3DParts(std::vector<lobject*>&)
{
}

lobject* lobject::getTopParent()
{
    lobject* top = this;
    for (int32_t depth = 0; depth < maxParentDepth; ++depth) {
        lobject* parent = top->getParentPolyline();
        if (parent == nullptr)
            return top;
        if (parent == this)
            break;
        top = parent;
    }
    // The parents form a loop (damaged data): stop at the object itself.
    QV_ASSERT(!"parent chain ends");
    return this;
}

void lobject::placeAt(const Location&, const Direction2D&)
{
}

lobject* lobject::getRepresentative()
{
    return this;
}

lobject* lobject::getMaterialOwner()
{
    return this;
}

Location lobject::getBasePoint() const
{
    return getPosition();
}

Location lobject::getReferencePoint() const
{
    return getPosition();
}

Location lobject::getPosition() const
{
    return Location(0.0, 0.0);
}

void lobject::getAttachPoints(std::vector<Location>& points) const
{
    points.push_back(getPosition());
}

void lobject::adoptPlacementFrom(const lobject&)
{
}

void lobject::removeFromPlan()
{
}

bool lobject::canPlaceIn(basePlan*) const
{
    return true;
}

void lobject::placedIntoPlan(basePlan*)
{
}

int32_t lobject::openDialog(Edit* edit, wxWindow* parent)
{
    // The attributes dialog (resource 262) on the object, run modally.
    constexpr int32_t attributesDialogId = 262;
    attributesDlg dialog(edit, parent, attributesDialogId);
    return dialog.runModal();
}

void lobject::aboutToDelete(Edit*)
{
}

SparsePtrArray<lobject*>* lobject::getSubObjectList() const
{
    return nullptr;
}

int32_t lobject::collectSubObjects(std::vector<lobject*>& objects) const
{
    const SparsePtrArray<lobject*>* list = getSubObjectList();
    if (list == nullptr)
        return 0;
    int32_t added = 0;
    for (lobject* entry : list->getPtrVector()) {
        if (entry != nullptr) {
            objects.push_back(entry);
            ++added;
        }
    }
    return added;
}

void lobject::collectEditTargets(Edit*, std::vector<lobject*>&, int32_t)
{
}

void lobject::redrawInPlan(basePlan& target)
{
    target.redrawObject(this, 2, true);
}

void lobject::applyDefaults(const genPlanInfo*)
{
}

objectLabelRef* lobject::getLabelRef() const
{
    return nullptr;
}

void lobject::updateFromPlan(basePlan*)
{
}

bool lobject::isCadListSolid() const
{
    return false;
}

privilegedObject* lobject::asPrivilegedObject()
{
    return nullptr;
}

MaterialObject* lobject::asMaterialObject()
{
    return nullptr;
}

bool lobject::isGroupMember() const
{
    return isHiddenDistributedChild() || getBlockComponent() != nullptr;
}

bool lobject::isArchitecturalBlock() const
{
    return false;
}

bool lobject::mayBeFree() const
{
    return false;
}

void lobject::appendTo(std::vector<lobject*>& objects)
{
    objects.push_back(this);
}

void lobject::attachSymbolsToDocument(Document&)
{
}

ArchitecturalBlockComponent* lobject::getBlockComponent() const
{
    return nullptr;
}

BlockHolder* lobject::getOwningBlock() const
{
    return nullptr;
}

bool lobject::hasBlockComponent() const
{
    return getBlockComponent() != nullptr;
}

bool lobject::is3DOnly() const
{
    return false;
}

bool lobject::isShownIn2D() const
{
    return !is3DOnly();
}

void lobject::build3DFaces(plan3D&)
{
}

bool lobject::isFaceVisibleInView(const Face&, VadreView&) const
{
    return true;
}

void lobject::collectDependents(std::vector<lobject*>&)
{
}

bool lobject::takesPartInOverlap() const
{
    return false;
}

void lobject::refreshSurfaces()
{
}

int16_t& lobject::currentSharedSetting()
{
    static int16_t value = 0;
    return value;
}

int16_t lobject::getCurrentSettingValue() const
{
    return currentSharedSetting();
}

void lobject::applySharedSetting(int16_t, int32_t)
{
}

EditSurface* lobject::getEditSurface() const
{
    return nullptr;
}

bool lobject::isHiddenDistributedChild() const
{
    return false;
}

bool lobject::canReparent() const
{
    return false;
}

bool lobject::acceptsReparent() const
{
    return true;
}

bool lobject::isFreeOfBlock() const
{
    const ArchitecturalBlockComponent* component = getBlockComponent();
    return component == nullptr || component->getOwner() == nullptr;
}

const std::function<bool(const VadreView&)>& lobject::getViewFilter() const
{
    // Plan objects are drawn in every live view that draws the plan in 2D.
    static const std::function<bool(const VadreView&)> filter = ViewFilter::planViews();
    return filter;
}

bool lobject::isShownInPlanViews() const
{
    return !is3DOnly();
}

void lobject::refreshSymbols()
{
}

bool lobject::hasMaterialRows() const
{
    return hasMaterialListComponent();
}

bool lobject::isLayoutObject() const
{
    return false;
}

bool lobject::canMove() const
{
    return true;
}

bool lobject::isSameType(const lobject& other) const
{
    return which() == other.which();
}

bool lobject::canRotate() const
{
    return true;
}

bool lobject::canResize() const
{
    return !getManufacturerFlag();
}

bool lobject::canCopy() const
{
    return true;
}

bool lobject::canAddToLibrary() const
{
    return false;
}

bool lobject::canReplaceFromLibrary() const
{
    return true;
}

bool lobject::acceptsCabinetSpec(const cabinetSpec& spec) const
{
    return spec.getFlags() == 0;
}

bool lobject::canDelete() const
{
    return true;
}

bool lobject::isRedrawable() const
{
    return true;
}

bool lobject::isFloorObject() const
{
    return getBasePlanPtrAs<plan>() != nullptr;
}

bool lobject::bumpsCadObjects() const
{
    return false;
}

bool lobject::bumpsOpenings() const
{
    return false;
}

bool lobject::bumpsPlanObjects() const
{
    return false;
}

bool lobject::bumpsWalls() const
{
    return false;
}

void lobject::beforeDelete(Edit*)
{
}

void lobject::beginEdit()
{
}

void lobject::endEdit()
{
}

bool lobject::isSelectable() const
{
    return true;
}

void lobject::collectContained(std::vector<lobject*>&)
{
}

void lobject::adjustSnapQuery(SnapQuery&)
{
}

int32_t lobject::getStatusCode() const
{
    return 0;
}

int32_t lobject::getStatusArgument() const
{
    return getStatusCode();
}

bool lobject::refusesSharedDialog() const
{
    return false;
}

const fontObj* lobject::getDefaultFont() const
{
    return defaultFontObject();
}

void lobject::setFont(const fontObj&)
{
}

bool lobject::hasFont() const
{
    return false;
}

bool lobject::isSymbolObject() const
{
    return false;
}

bool lobject::is3DObject() const
{
    return false;
}

bool lobject::is3DSolid() const
{
    return false;
}

void lobject::clearModified()
{
}

bool lobject::isSameTypeAndLayer(const lobject* other) const
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    return which() == other->which() && getLayer() == other->getLayer();
}

void lobject::setColorRecord(const rgbColor&, bool)
{
}

const rgbColor& lobject::getColorRecord() const
{
    static const rgbDefaultColor defaultColor;
    return defaultColor;
}

void lobject::setFillStyle(int16_t)
{
}

void lobject::setLayoutPage(int32_t)
{
}

bool lobject::isShownInScene() const
{
    return true;
}

bool lobject::canOpenDialog() const
{
    return true;
}

bool lobject::hasLabel() const
{
    return false;
}

bool lobject::usesResizeIncrement() const
{
    return false;
}

double lobject::getResizeIncrement() const
{
    return 0.0;
}

FillInterface* lobject::getFillInterface()
{
    return nullptr;
}

bool lobject::isRoofPlane() const
{
    return false;
}

std::vector<std::string> lobject::collectReferencedFiles() const
{
    return {};
}

bool lobject::isStandalone() const
{
    return true;
}

void lobject::moveToPlan(basePlan*, basePlan*)
{
}

void lobject::registerWithPlan(basePlan*)
{
}

int32_t lobject::getLayoutTag() const
{
    // Plan objects belong to the plan's drawing; CAD objects answer their
    // layout page.
    return 1;
}

bool lobject::acceptsPartner(const lobject&) const
{
    return true;
}

bool lobject::acceptsEditPartner(const lobject&) const
{
    return true;
}

const OptionalId& lobject::getManufacturer() const
{
    if (const OptionalId* key = getManufacturerKey())
        return *key;
    static const OptionalId noManufacturer{simpleID(-1)};
    return noManufacturer;
}

double lobject::unitDefaultSpacing()
{
    return draftDivisions == 16 ? 2.5 : 6.0;
}
