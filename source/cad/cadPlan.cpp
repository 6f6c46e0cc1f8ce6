#include "cad/cadPlan.h"

#include <cmath>
#include <stdexcept>

#include "app/ResourceStrings.h"
#include "app/StringTable.h"
#include "cad/CADObject.h"
#include "cad/CadPlanOwner.h"
#include "cad/picture.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "Text/textObj.h"
#include "dimensions/DimensionDefaults.h"
#include "objectmodel/pictIO.h"
#include "platform/Debugger.h"
#include "render3d/camera.h"
#include "render3d/viewScene.h"
#include "views/VadreView.h"
#include "geometry/AngleX.h"
#include "geometry/Direction3.h"
#include "geometry/DraftUnits.h"
#include "document/genPlanInfo.h"
#include "document/ScopedPropertyRestore.h"
#include "document/plan.h"
#include "rooms/roomParam.h"
#include "geometry/Segment2D.h"
#include "layers/LayerObject.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/nullObject.h"

namespace
{
// The least a record of a list takes (its type id).
constexpr int64_t minRecordSize = 2;
// Bound on the objects of one list of a record.
constexpr size_t maxListObjects = 1u << 20;

void defaultReadPicture(cadPlan& sheet, baseIOStream& stream)
{
    sheet.mPicture->read(stream);
}

void defaultWritePicture(const cadPlan& sheet, baseIOStream& stream)
{
    sheet.mPicture->write(stream);
}

cadPlan::PictureBodyHooks& pictureHooks()
{
    static cadPlan::PictureBodyHooks hooks{&defaultReadPicture, &defaultWritePicture};
    return hooks;
}

void skip(baseIOStream& stream, int64_t n)
{
    stream.skip(n);
}

// The layer of generated cross-section lines, and the cross box class.
constexpr int32_t crossSectionLinesLayer = 9;
constexpr int16_t crossBoxType = 292;
// Standard-angle snapping of the view's direction.
constexpr double placementSnapTolerance = 0.0001;
constexpr double sectionSnapTolerance = 0.001;

// Text and callouts of a sheet are listed by its picture too.
bool isTextOrCallout(const lobject* object)
{
    if (dynamic_cast<const textObj*>(object) != nullptr)
        return true;
    const int16_t type = object->which();
    return type == 25 || type == 26 || type == 27 || type == 67 || type == 201;
}

// The unit direction of (x, y) snapped to the nearest standard angle ((0, 1)
// for the zero vector).
Direction2D snappedDirection(double x, double y, double tolerance)
{
    const double length = std::hypot(x, y);
    const Direction2D unit = length > 0.0 ? Direction2D(x / length, y / length, 1.0) : Direction2D(0.0, 1.0, 1.0);
    const double radians = AngleX::snappedAngleDegrees(unit, tolerance) * std::acos(-1.0) / 180.0;
    return Direction2D(std::cos(radians), std::sin(radians), 1.0);
}

// The vertical plane of a sheet's view.
class SheetPlane : public ShapeSurface
{
public:
    SheetPlane(const Direction2D& across, double offset) : mAcross(across), mOffset(offset) {}
    Location3 pointAt(const Location& uv) const override
    {
        // across = (ax, ay); the plane's normal is (ay, -ax).
        return Location3(uv.x * mAcross.x + mOffset * mAcross.y, uv.x * mAcross.y - mOffset * mAcross.x, uv.y);
    }
    Location parameterOf(const Location3& point) const override
    {
        return Location(point.x * mAcross.x + point.y * mAcross.y, point.z);
    }
    std::unique_ptr<ShapeSurface> copy() const override { return std::make_unique<SheetPlane>(*this); }

private:
    Direction2D mAcross;
    double mOffset;
};

bool isUsable(const lobject* object)
{
    return object != nullptr && object->which() != -1 && !isSharedNullObject(object);
}

std::string sheetBaseName()
{
    if (const std::string* text = StringTable::program().find(cadPlan::nameStringId))
        return *text;
    return "Cross Section";
}
} // namespace

cadPlan::PictureBodyHooks cadPlan::setPictureBodyHooks(const PictureBodyHooks& hooks)
{
    const PictureBodyHooks previous = pictureHooks();
    pictureHooks() = hooks;
    return previous;
}

// ---- life cycle -------------------------------------------------------------------------------------

void registerCadPlanType()
{
    if (!ObjectFactory::isRegistered(cadPlan::typeId))
        ObjectFactory::registerObjectType(cadPlan::typeId, &ObjectFactory::constructWithDocument<cadPlan>);
}

cadPlan::cadPlan(Document* document)
    : subDocument(document), mPicture(std::make_unique<picture>(this)),
      mViewTransform3D(std::make_unique<devTrans3>()), mLayerGroup(this)
{
    if (document != nullptr) {
        const int32_t number = document->getNextSheetNumber();
        mName = sheetBaseName() + " " + std::to_string(number);
        document->setNextSheetNumber(number + 1);
    }
}

cadPlan::cadPlan(const cadPlan& other)
    : subDocument(other), LayerOwner(), mPicture(std::make_unique<picture>(this)),
      mViewTransform3D(std::make_unique<devTrans3>()), mLayerGroup(this, other.mLayerGroup)
{
    copyFrom(other, true);
}

cadPlan::~cadPlan()
{
    deleteLists();
    // The view document and the camera must not keep a sheet that is gone.
    // Their calls cannot be allowed to leave a destructor: a failure is
    // traced and the sheet goes anyway.
    try {
        if (hasLinkedDocument()) {
            QV_DEBUG_TRACE(traceDestroyedWithView);
            if (viewScene* view = getLinkedDocument(); view != nullptr && view->getSheet() == this)
                view->setSheet(nullptr);
        }
        if (camera* owner = ownerCamera())
            owner->releaseSheet(this);
    } catch (const std::exception& failure) {
        platform::debugOutput(std::string("cadPlan: ") + failure.what() + "\n");
    }
}

void cadPlan::deleteLists()
{
    deleteOwnedObjects();
    for (lobject* object : mLinkedObjects) {
        // A text or callout is listed by the picture too: it is deleted once.
        if (auto* cad = dynamic_cast<CADObject*>(object))
            mPicture->removeCADObject(cad, false);
        delete object;
    }
    mLinkedObjects.clear();
}

void cadPlan::clearContents()
{
    deleteLists();
    mPicture->clear(true);
}

int16_t cadPlan::which() const
{
    return typeId;
}

std::unique_ptr<cadPlan> cadPlan::detachFromOwner()
{
    if (mOwner == nullptr)
        return nullptr;
    cadPlan* released = mOwner->releaseCadPlan(this);
    mOwner = nullptr;
    return std::unique_ptr<cadPlan>(released);
}

// ---- option bits and values -----------------------------------------------------------------------------

bool cadPlan::testOption(int32_t bit) const
{
    if (bit < 0)
        throw std::out_of_range("invalid bitset<N> position");
    return mOptionBits.test(static_cast<size_t>(bit));
}

void cadPlan::setOption(int32_t bit, bool value)
{
    if (bit < 0)
        throw std::out_of_range("invalid bitset<N> position");
    mOptionBits.set(static_cast<size_t>(bit), value);
}

void cadPlan::setOptionBits(const std::array<uint32_t, 4>& words)
{
    mOptionBits.setWords(words);
}

DimensionDefaults cadPlan::getDimensionDefaults() const
{
    return getDimensionDefaultsInfo();
}

void cadPlan::setDimensionDefaults(const DimensionDefaults& defaults)
{
    subDocInfo::setDimensionDefaults(defaults);
}

void cadPlan::getDimensionStyle(uint8_t& styleByte, int16_t& styleValue, rgbColor& colour) const
{
    const DimensionDefaults& defaults = getDimensionDefaultsInfo();
    styleByte = defaults.getStyleByte();
    styleValue = defaults.getStyleValue();
    colour = defaults.getStyleColor();
}

void cadPlan::setDimensionStyle(uint8_t styleByte, int16_t styleValue, const rgbColor& colour)
{
    DimensionDefaults defaults = getDimensionDefaultsInfo();
    defaults.setStyleByte(styleByte);
    defaults.setStyleValue(styleValue);
    defaults.setStyleColor(colour);
    subDocInfo::setDimensionDefaults(defaults);
}

// ---- layers -------------------------------------------------------------------------------------------

const layerGroup* cadPlan::getParentLayerGroup() const
{
    const Document* document = getDocPtr();
    return document != nullptr ? document->getLayerGroup() : LayerOwner::getParentLayerGroup();
}

layerGroup* cadPlan::getParentLayerGroup()
{
    Document* document = getDocPtr();
    return document != nullptr ? document->getLayerGroup() : LayerOwner::getParentLayerGroup();
}

// ---- storage ------------------------------------------------------------------------------------------

bool cadPlan::isStored() const
{
    if (mSaved != 0)
        return true;
    const Document* document = getDocPtr();
    return document != nullptr && document->isWritingUndo();
}

void cadPlan::transferMaterials(MaterialTransferRecord& record, basePlan* target)
{
    for (lobject* object : mOwnedObjects) {
        if (object != nullptr)
            object->transferMaterials(record, target);
    }
    for (lobject* object : mLinkedObjects) {
        if (object != nullptr)
            object->transferMaterials(record, target);
    }
    mPicture->transferMaterials(record, target);
    subDocument::transferMaterials(record, target);
}

bool cadPlan::hasUserContent() const
{
    if (!mOwnedObjects.empty() || !mLinkedObjects.empty())
        return true;
    const auto& objects = mPicture->getCADList();
    for (int32_t i = 0; i < objects.count(); ++i) {
        const CADObject* object = objects.at(i);
        if (object == nullptr || object == mPicture.get())
            continue;
        if (object->getLayer() == crossSectionLinesLayer || object->which() == crossBoxType)
            continue;
        return true;
    }
    return false;
}

double cadPlan::getGenInfoLength() const
{
    return mGenInfoLength * draftGrid;
}

void cadPlan::setViewTransform(const devTrans& transform)
{
    mViewTransform = transform;
    *mViewTransform3D = devTrans3(transform);
    mTransformSet = 1;
}

void cadPlan::setViewTransform3D(const devTrans3& transform)
{
    *mViewTransform3D = transform;
    mViewTransform3D->toDevTrans(mViewTransform);
    mTransformSet = 1;
}

std::string cadPlan::cameraNameForKind(int32_t viewKind, bool perspective)
{
    switch (viewKind) {
    case 2:
        return perspective ? "Perspective Floor Overview Camera" : "Orthographic Floor Overview Camera";
    case 3:
        return perspective ? "Perspective Full Overview Camera" : "Orthographic Full Overview Camera";
    case 4:
        return "Wall Elevation Camera";
    case 6:
        return "Cross Section Camera";
    case 8:
        return "Floor Camera";
    case 9:
        return "Full Camera";
    default:
        return "Unknown Camera";
    }
}

// ---- copy -------------------------------------------------------------------------------------------------

void cadPlan::copyFrom(const cadPlan& other, bool asNew)
{
    if (&other == this)
        return;
    if (asNew) {
        mCadPlanId = -1;
        mLinkedDocument.reset();
        mOwner = nullptr;
        mOwnerObject = nullptr;
    }
    mFloorIndex = other.mFloorIndex;
    mOptionBits = other.mOptionBits;
    mSaved = other.mSaved;
    mHasClipDistance = other.mHasClipDistance;
    mClipDistance = other.mClipDistance;
    mRenderTechnique = other.mRenderTechnique;
    mUseBspSorting = other.mUseBspSorting;
    mUseBspPanels = other.mUseBspPanels;
    mGenInfoLength = other.mGenInfoLength;
    mGenInfoDouble = other.mGenInfoDouble;
    mGenInfoByte = other.mGenInfoByte;

    std::map<const lobject*, lobject*> copies;
    deleteLists();
    for (const lobject* object : other.mLinkedObjects) {
        lobject* copy = object != nullptr ? object->copy() : nullptr;
        mLinkedObjects.push_back(copy);
        copies[object] = copy;
    }
    for (const lobject* object : other.mOwnedObjects) {
        lobject* copy = object != nullptr ? object->copy() : nullptr;
        mOwnedObjects.push_back(copy);
        copies[object] = copy;
    }
    // The pictures' objects pair up slot by slot; then the dimension lines
    // take their references through the map.
    mPicture->copyContentFrom(*other.mPicture);
    const auto& source = other.mPicture->getCADList();
    const auto& copied = mPicture->getCADList();
    for (int32_t i = 0; i < source.count() && i < copied.count(); ++i) {
        if (source.at(i) != nullptr)
            copies[source.at(i)] = copied.at(i);
    }
    for (lobject* object : mOwnedObjects) {
        if (auto* dimension = dynamic_cast<dimenLine*>(object))
            dimension->remapReferences(copies);
    }

    mViewTransform = other.mViewTransform;
    *mViewTransform3D = *other.mViewTransform3D;
    mLayerGroup.assignFrom(other.mLayerGroup);
    mViewPoint = other.mViewPoint;
    mViewVector = other.mViewVector;
    mViewKind = other.mViewKind;
    mValue732 = other.mValue732;
    mValue736 = other.mValue736;
    mCalloutDefaultValue = other.mCalloutDefaultValue;
    mCalloutDefaultFlag = other.mCalloutDefaultFlag;
    mName = other.mName;
    mTransformSet = other.mTransformSet;
}

// ---- mirror ------------------------------------------------------------------------------------------------

void cadPlan::mirror(const Segment2D& line)
{
    const double x = line.start.x;
    const double y = line.start.y;
    const double dx = line.direction.x;
    const double dy = line.direction.y;
    // Reflection in the vertical plane through the line: normal (-dy, dx).
    const double nx = -dy;
    const double ny = dx;
    const double pointSide = (mViewPoint.x - x) * nx + (mViewPoint.y - y) * ny;
    mViewPoint.x -= 2.0 * pointSide * nx;
    mViewPoint.y -= 2.0 * pointSide * ny;
    const double vectorSide = mViewVector.x * nx + mViewVector.y * ny;
    mViewVector.x -= 2.0 * vectorSide * nx;
    mViewVector.y -= 2.0 * vectorSide * ny;

    if (mOwnerObject != nullptr) {
        mOwnerObject->mirror(line);
    } else if (viewScene* view = getLinkedDocument()) {
        if (camera* viewCamera = view->getCamera())
            viewCamera->mirrorCamera(line);
    }

    const double length = std::hypot(mViewVector.x, mViewVector.y);
    const double qx = length > 0.0 ? mViewVector.x / length : 0.0;
    const double qy = length > 0.0 ? mViewVector.y / length : 1.0;
    const double s = -(qx * dx + qy * dy);
    const Segment2D sheetLine(Location(x * s, 0.0), Direction2D(0.0, 1.0, 1.0));
    // The picture's objects, then the linked, then the owned objects.
    std::vector<lobject*> objects;
    const auto& cadList = mPicture->getCADList();
    for (int32_t i = 0; i < cadList.count(); ++i) {
        if (CADObject* object = cadList.at(i); object != nullptr && object != mPicture.get())
            objects.push_back(object);
    }
    for (lobject* object : mLinkedObjects) {
        if (object != nullptr)
            objects.push_back(object);
    }
    for (lobject* object : mOwnedObjects) {
        if (object != nullptr)
            objects.push_back(object);
    }
    for (lobject* object : objects)
        object->mirror(sheetLine);
    for (lobject* object : objects)
        object->changed(2);
}

// ---- view ------------------------------------------------------------------------------------------------

plan* cadPlan::getPlan()
{
    return getFloorPlanOfSheet();
}

plan* cadPlan::getFloorPlanOfSheet() const
{
    if (auto* floor = dynamic_cast<plan*>(mOwner))
        return floor;
    const Document* document = getDocPtr();
    plan* p = document != nullptr ? document->getFloorPlan(1) : nullptr;
    if (p == nullptr)
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "p != NULL");
    return p;
}

camera* cadPlan::ownerCamera() const
{
    return dynamic_cast<camera*>(mOwnerObject);
}

viewScene* cadPlan::getLinkedDocument() const
{
    if (mLinkedDocument.isNull())
        return nullptr;
    const managedObjectHandle target = mLinkedDocument.lockTarget();
    return dynamic_cast<viewScene*>(target.get());
}

void cadPlan::setLinkedDocument(const managedObject<>* document)
{
    if (document != nullptr && document->hasManager())
        mLinkedDocument.assign(*document);
    else
        mLinkedDocument.reset();
}

cadPlan* cadPlan::createForView(Document& document, viewScene& view, const devTrans3& transform)
{
    auto sheet = std::make_unique<cadPlan>(&document);
    // Whole-model sections and full cameras belong to the document, the
    // others to the floor the view was made from.
    basePlan* viewPlan = isDocumentKind(view.getViewKind()) ? nullptr : view.getPlan();
    plan* floor = viewPlan != nullptr ? viewPlan->getPlan() : nullptr;
    CadPlanOwner& owner = floor != nullptr ? static_cast<CadPlanOwner&>(*floor) : static_cast<CadPlanOwner&>(document);
    cadPlan* adopted = owner.adopt(std::move(sheet));
    adopted->initFromView(document, view, transform);
    return adopted;
}

cadPlan* cadPlan::createFromOldRecord(Document& document, pictIO& file, plan* floor)
{
    auto sheet = std::make_unique<cadPlan>(&document);
    int16_t length = 0;
    if (file.readRecord(length, true) == nullptr)
        throw baseIOStream::badData;
    file.readObject(*sheet);
    if (const genPlanInfo* defaults = document.getGenInfo())
        sheet->setDimensionFont(defaults->getSubDocInfo().getDimensionDefaultsInfo().getFont());
    if (isDocumentKind(sheet->mViewKind) || floor == nullptr)
        return document.adopt(std::move(sheet));
    return floor->adopt(std::move(sheet));
}

void cadPlan::initFromView(Document& document, viewScene& view, const devTrans3& transform)
{
    if (const layerGroup* group = view.getLayerGroup())
        mLayerGroup.assignFrom(*group);
    if (const genPlanInfoOptionBits* bits = view.getOptionBits())
        mOptionBits = *bits;
    setLinkedDocument(dynamic_cast<const managedObject<>*>(&view));
    if (const genPlanInfo* defaults = document.getGenInfo()) {
        mGenInfoLength = defaults->defaultSixteenths;
        mGenInfoByte = defaults->draftByte;
        mGenInfoDouble = defaults->draftLengths[1];
        mCalloutDefaultFlag = defaults->getCalloutFlag();
        mCalloutDefaultValue = defaults->getCalloutValue();
    }
    DimensionDefaults dimensions = view.getDimensionDefaults();
    for (int32_t i = 0; i < DimensionDefaults::flagCount; ++i)
        dimensions.setFlag(i, 0);
    subDocInfo::setDimensionDefaults(dimensions);
    *mViewTransform3D = transform;
    mViewTransform3D->toDevTrans(mViewTransform);
    mViewPoint = transform.getEyePoint();
    mViewVector = transform.getViewEdge().delta;
    mViewKind = view.getViewKind();
    if (mViewKind == 4)
        mFloorIndex = view.getFloorIndex();
    mTransformSet = 0;
}

void cadPlan::copyCameraSettings(const camera& source)
{
    mHasClipDistance = source.hasClipDistance() ? 1 : 0;
    mClipDistance = source.getClipDistance();
    mRenderTechnique = source.getRenderTechnique();
    mUseBspSorting = source.getUseBspSorting();
    mUseBspPanels = source.getUseBspPanels();
}

const ShapeSurface* cadPlan::getPlanWorkSurface() const
{
    const Direction2D across = snappedDirection(-mViewVector.y, mViewVector.x, sectionSnapTolerance);
    const double offset = mViewPoint.x * across.y - mViewPoint.y * across.x;
    mWorkSurface = std::make_unique<SheetPlane>(across, offset);
    return mWorkSurface.get();
}

Segment2D cadPlan::cameraPlacement(bool withClipDistance) const
{
    Direction2D direction = snappedDirection(mViewVector.x, mViewVector.y, placementSnapTolerance);
    direction.length = std::hypot(mViewVector.x, mViewVector.y);
    if (withClipDistance) {
        direction.length = mClipDistance;
        if (direction.length < 0.0) {
            direction.length = -direction.length;
            direction.x = -direction.x;
            direction.y = -direction.y;
        }
    }
    return Segment2D(Location(mViewPoint.x, mViewPoint.y), direction);
}

viewScene* cadPlan::openView(VadreView* startView, Document& document, bool quiet)
{
    camera* owner = ownerCamera();
    const int32_t technique = owner != nullptr ? owner->getRenderTechnique() : defaultRenderTechnique;
    if (startView == nullptr || !startView->isSpecialWindow())
        document.BuildRoofFloorsCeilings(document.getRebuildFlags(), true);
    mSuppressCameraRedraw = quiet ? 1 : 0;
    const Segment2D placement = cameraPlacement(false);

    // The starting view shows with the sheet's option bits while the new
    // view is made.
    basePlan* startPlan = startView != nullptr ? startView->getBasePlanPtr() : nullptr;
    std::optional<genPlanInfoOptionBits> savedBits;
    if (startPlan != nullptr && startPlan->getOptionBits() != nullptr) {
        savedBits = *startPlan->getOptionBits();
        startPlan->setOptionBits(mOptionBits);
    }
    VadreView* created = nullptr;
    try {
        if (plan* floor = getPlan())
            created = floor->createViewWindow(startView, &document, placement, mViewKind, technique,
                                              mHasClipDistance != 0, isPerspectiveKind(mViewKind), this, mOwnerObject);
    } catch (...) {
        if (savedBits)
            startPlan->setOptionBits(*savedBits);
        throw;
    }
    if (savedBits)
        startPlan->setOptionBits(*savedBits);

    if (created == nullptr) {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, codeViewNotCreated);
        return nullptr;
    }
    setViewTransform3D(created->getSceneTrans());
    setLinkedDocument(dynamic_cast<const managedObject<>*>(dynamic_cast<subDocument*>(created->getBasePlanPtr())));
    viewScene* scene = getLinkedDocument();
    if (scene == nullptr)
        return nullptr;
    scene->setSheet(this);
    if (owner != nullptr)
        owner->linkSheet(this);
    if (camera* viewCamera = scene->getCamera())
        viewCamera->setClipDistance(mClipDistance);
    if (created->isPlanWindow())
        created->afterOpen();
    return scene;
}

void cadPlan::show()
{
    if (viewScene* view = getLinkedDocument()) {
        if (camera* viewCamera = view->getCamera(); viewCamera != nullptr && viewCamera->hasOpenWindow())
            viewCamera->activateWindow();
        return;
    }
    if (hasLinkedDocument())
        return;
    if (Document* document = getDocPtr())
        openView(document->findPlanView(), *document, false);
}

void cadPlan::viewClosed()
{
    if (viewScene* view = getLinkedDocument()) {
        if (const genPlanInfoOptionBits* bits = view->getOptionBits())
            setOptionBits(*bits);
        view->setSheet(nullptr);
        mLinkedDocument.reset();
    } else {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "viewPtr != NULL");
    }
    if (mSaved != 0) {
        makeCamera();
        if (camera* placed = ownerCamera()) {
            if (plan* floor = placed->getPlan())
                floor->redrawObject(nullptr, 2, false);
        }
        return;
    }
    // An unsaved sheet goes with its view.
    std::unique_ptr<cadPlan> self = detachFromOwner();
    if (!self)
        delete this;
}

void cadPlan::makeCamera()
{
    if (mOwnerObject != nullptr)
        return;
    const Segment2D placement = cameraPlacement(mHasClipDistance != 0);
    camera* made = camera::createForSheet(getDocPtr(), placement, mHasClipDistance != 0, mViewKind, mRenderTechnique);
    if (made == nullptr)
        return;
    made->setBspSettings(mUseBspSorting, mUseBspPanels);
    made->_perspective = isPerspectiveKind(mViewKind) ? 1 : 0;
    mOwnerObject = dynamic_cast<lobject*>(made);
    made->linkSheet(this);
    if (mSuppressCameraRedraw == 0 && mOwnerObject != nullptr) {
        if (plan* floor = made->getPlan())
            floor->redrawObject(mOwnerObject, -1, false);
    }
}

void cadPlan::getSectionLine(const Segment2D& line, Segment2D& section, double& height, int16_t& floorIndex) const
{
    section = Segment2D();
    const Direction2D turned = snappedDirection(-mViewVector.y, mViewVector.x, sectionSnapTolerance);
    double rx = turned.x;
    double ry = turned.y;
    if (line.direction.x < 0.0) {
        rx = -rx;
        ry = -ry;
    }
    const double s = line.start.x * line.direction.x + line.start.y * line.direction.y;
    Location start(s * rx, s * ry);
    const Location3 eye = mViewTransform3D->getEyePoint();
    const double h = std::hypot(eye.x - start.x, eye.y - start.y);
    start.x += h * ry;
    start.y += h * -rx;
    section = Segment2D(start, Direction2D(rx, ry, line.direction.length));
    height = line.start.y;
    if (getLinkedDocument() == nullptr)
        return;
    // The highest floor whose base lies at or below the height.
    const Document* document = getDocPtr();
    int16_t index = document != nullptr ? static_cast<int16_t>(document->getFloorCount() - 1) : -1;
    for (; index >= 0; --index) {
        const plan* floor = document->getFloorPlan(index);
        if (floor == nullptr)
            continue;
        const roomParam* params = floor->getRoomParamsIfAny();
        const double base = params != nullptr ? params->floorElevation * draftGrid : 0.0;
        if (base <= height)
            break;
    }
    floorIndex = index;
}

// ---- record -------------------------------------------------------------------------------------------------

baseIOStream& cadPlan::write(baseIOStream& stream) const
{
    subDocument::write(stream);
    writeOwnFields(stream);
    return stream;
}

baseIOStream& cadPlan::read(baseIOStream& stream)
{
    ScopedStreamCurrentPlan current(stream, this);
    subDocument::read(stream);
    readOwnFields(stream);
    applyLegacySettings(stream.getVersion());
    return stream;
}

void cadPlan::applyLegacySettings(int32_t v)
{
    if (v < 938)
        setLayer(mLegacyLayer);
    if (legacyDimensions.present || v < 165 || legacyDimensions.updateFromOptions) {
        DimensionDefaults dimensions = getDimensionDefaultsInfo();
        if (legacyDimensions.present) {
            dimensions.setStyleByte(legacyDimensions.lineValue);
            dimensions.setStyleValue(legacyDimensions.value);
            dimensions.setStyleColor(legacyDimensions.colour.color);
        }
        if (v < 165) {
            dimensions.setStyleByte(0);
            dimensions.setStyleValue(static_cast<int16_t>(5 * subunitsPerDraftInch));
            dimensions.setStyleColor(rgbColor());
        }
        if (legacyDimensions.updateFromOptions)
            dimensions.updateFromOptionBits(mOptionBits.words());
        subDocInfo::setDimensionDefaults(dimensions);
    }
    // Files before 169 kept the plan-wide length in whole units.
    if (v < 169)
        mGenInfoLength = static_cast<int16_t>(mGenInfoLength * draftDivisions);
}

void cadPlan::readTrailingRecords(pictIO& file)
{
    lobject::readTrailingRecords(file);
    if (file.getVersion() > lastVersionWithTrailingRecords)
        return;
    ScopedPropertyRestore<pictIO, basePlan*> current(file, &StreamContext::getCurrentPlan,
                                                     &StreamContext::setCurrentPlan);
    file.setCurrentPlan(this);
    Document* document = getDocPtr();
    bool layersSettled = false;
    auto settleLayers = [&] {
        if (!layersSettled) {
            mLayerGroup.getOwnSet()->setBuiltinDisplayMask(mValue732);
            layersSettled = true;
        }
    };
    for (;;) {
        int16_t length = 0;
        if (file.readRecord(length, false) == nullptr)
            break;
        const int16_t kind = file.currentRecordKind();
        if (kind == 77 || kind == 256) {
            file.readObject(mLayerGroup);
            layersSettled = true;
            continue;
        }
        if (kind == 86 || kind == 98) {
            settleLayers();
            file.readObject(*mPicture);
            return;
        }
        const bool known = kind == 24 || kind == 25 || kind == 26 || kind == 27 || kind == 67 || kind == 201 ||
                           kind == 65 || kind == 110;
        if (!known) {
            // Not the sheet's: left for the next reader.
            file.setPushBack(true);
            break;
        }
        std::unique_ptr<lobject> object(createObjectByType(kind, document));
        file.readObject(*object);
        if (kind == 24) {
            addOwnedObject(object.release(), true);
        } else if (kind == 65) {
            addLinkedObject(object.release());
        } else {
            lobject* added = object.release();
            if (auto* cad = dynamic_cast<CADObject*>(added))
                mPicture->addCADObject(cad, -1, false);
            addLinkedObject(added);
        }
    }
    settleLayers();
}

void cadPlan::writeOwnFields(baseIOStream& stream) const
{
    stream.write4(mCadPlanId);
    stream.write2(mGenInfoLength);
    stream.write8(mGenInfoDouble);
    stream.write2(mSaved);
    stream.write1(mHasClipDistance);
    stream.write8(mClipDistance);
    stream.write4(mRenderTechnique);
    stream.write1(mUseBspSorting);
    stream.write1(mUseBspPanels);
    stream.write1(mGenInfoByte);
    stream.write4(mValue732);
    stream.write2(mValue736);
    mViewPoint.write(stream);
    mViewVector.write(stream);
    stream.write2(mFloorIndex);
    stream.write4(mViewKind);
    stream.write4(mCalloutDefaultValue);
    stream.write1(mCalloutDefaultFlag);
    stream.writeBytes(mOptionBits.bytes().data(), static_cast<uint32_t>(mOptionBits.byteCount));

    stream.write4(static_cast<int32_t>(mOwnedObjects.size()));
    for (const lobject* object : mOwnedObjects)
        writeObject(object, stream);
    stream.write4(static_cast<int32_t>(mLinkedObjects.size()));
    for (const lobject* object : mLinkedObjects)
        writeObject(object, stream);
    mLayerGroup.write(stream);
    pictureHooks().write(*this, stream);
    stream.writeString(mName);
    mViewTransform.write(stream);
    stream.write1(mTransformSet);
}

void cadPlan::readOwnFields(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();

    // 2 to 6.
    if (v >= 900) {
        stream.read4(mCadPlanId);
    } else {
        int16_t id = 0;
        stream.read2(id);
        mCadPlanId = id;
    }
    if (v < 300)
        skip(stream, 4);
    stream.read2(mGenInfoLength);
    if (v >= 1356) {
        stream.read8(mGenInfoDouble);
    } else {
        int16_t value = 0;
        stream.read2(value);
        mGenInfoDouble = value;
    }
    if (v < 300)
        skip(stream, 4);
    if (v < 900)
        skip(stream, 4);
    if (v >= 900 && v < 1063)
        skip(stream, 8);
    if (v < 300)
        skip(stream, 20);
    stream.read2(mSaved);
    if (v < 300)
        skip(stream, 4);

    // 7 to 11.
    if (v >= 1428)
        stream.read1(mHasClipDistance);
    if (v >= 1048) {
        stream.read8(mClipDistance);
    } else {
        int16_t value = 0;
        stream.read2(value);
        mClipDistance = value;
    }
    if (v < 1480) {
        mRenderTechnique = defaultRenderTechnique;
    } else {
        int32_t technique = 0;
        stream.read4(technique);
        mRenderTechnique = (technique == 1 || technique == 4 || technique == 6 || technique == 7) ? technique : 0;
    }
    if (v >= 1530) {
        stream.read1(mUseBspSorting);
        stream.read1(mUseBspPanels);
    }
    stream.read1(mGenInfoByte);
    if (v < 1308)
        mGenInfoByte = static_cast<uint8_t>(mGenInfoByte >> 1);
    if (v < 300)
        skip(stream, 1);

    // 12: the option word of older files.
    BitField<128> legacyBits;
    if (v < 324) {
        uint32_t word = 0;
        stream.read4(word);
        legacyBits.setWord(0, word);
    } else if (v < 921) {
        stream.readBytes(legacyBits.bytes().data(), static_cast<uint32_t>(legacyBits.byteCount));
    }

    // 13 to 16.
    if (v < 938) {
        mLegacyLayer = readLayerId(stream);
        (void)readLayerId(stream);
    }
    if (v < 300)
        skip(stream, 6);
    if (v < 1431) {
        // The dimension defaults of older files; the sub-document part
        // takes them.
        uint8_t line = 0;
        stream.read1(line);
        if (v < 335 && line >= 2 && line <= 254)
            line = static_cast<uint8_t>(line > 4 ? line + 2 : line + 1);
        legacyDimensions.lineValue = line;
        if (v < 332) {
            uint8_t index = 255;
            stream.read1(index);
            legacyDimensions.colour.setFromIndex(index, false);
        } else {
            legacyDimensions.colour.read(stream);
        }
        stream.read2(legacyDimensions.value);
        legacyDimensions.present = true;
    }
    if (v < 1063)
        skip(stream, 1);
    if (v < 332) {
        skip(stream, 1);
    } else if (v < 1063) {
        colorInfo dropped;
        dropped.read(stream);
    }
    if (v < 1063)
        skip(stream, 2);

    // 17 to 20.
    stream.read4(mValue732);
    if (v < 324) {
        // The floor's option bits, then the stored first word.
        if (const plan* floor = getPlan()) {
            if (const genPlanInfoOptionBits* bits = floor->getOptionBits())
                mOptionBits = *bits;
        }
        uint32_t word = 0;
        stream.read4(word);
        mOptionBits.setWord(0, word);
    }
    stream.read2(mValue736);
    if (v < 1247) {
        // The single-precision point and the direction with its length.
        location3f_v11 point;
        point.read(stream);
        mViewPoint = Location3(point.x, point.y, point.z);
        Direction3 direction;
        direction.read(stream);
        mViewVector = direction.vector();
    } else {
        mViewPoint.read(stream);
        mViewVector.read(stream);
    }
    stream.read2(mFloorIndex);
    if (v >= 1406) {
        stream.read4(mViewKind);
    } else {
        int16_t kind = 0;
        stream.read2(kind);
        mViewKind = (kind < 2 || kind > 9) ? noViewKind : kind;
    }

    // 21 to 26.
    if (v < 185)
        mLegacyLayer = -55;
    if (v == 318) {
        int16_t value = 0;
        int16_t flag = 0;
        stream.read2(value);
        stream.read2(flag);
        mCalloutDefaultValue = value;
        mCalloutDefaultFlag = flag != 0 ? 1 : 0;
    } else if (v >= 320) {
        stream.read4(mCalloutDefaultValue);
        stream.read1(mCalloutDefaultFlag);
    }
    if (v >= 324)
        stream.readBytes(mOptionBits.bytes().data(), static_cast<uint32_t>(mOptionBits.byteCount));
    if (v < 1428)
        mHasClipDistance = mOptionBits.test(25) ? 1 : 0;
    if (v < 921) {
        for (size_t bit = 0; bit < 32; ++bit)
            mOptionBits.set(52 + bit, legacyBits.test(bit));
    }
    // The sub-document part brings its dimension defaults up to date from
    // the option bits for these files.
    legacyDimensions.updateFromOptions = v < 1436;

    // 27 and 28.
    if (v >= 485) {
        deleteLists();
        const size_t owned = stream.readCount(minRecordSize);
        if (owned > maxListObjects)
            throw baseIOStream::badData;
        for (size_t i = 0; i < owned; ++i) {
            lobject* object = readObject(stream);
            if (!isUsable(object)) {
                deleteReadObject(object);
                continue;
            }
            if (object->which() != dimenLine::typeId) {
                MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "dobj != NULL");
                delete object;
                continue;
            }
            // Each dimension line goes to the front: the list comes back
            // in the reverse order of the record.
            addOwnedObject(object, false);
        }
        const size_t linked = stream.readCount(minRecordSize);
        if (linked > maxListObjects)
            throw baseIOStream::badData;
        for (size_t i = 0; i < linked; ++i) {
            lobject* object = readObject(stream);
            if (!isUsable(object)) {
                deleteReadObject(object);
                continue;
            }
            if (auto* cad = dynamic_cast<CADObject*>(object); cad != nullptr && isTextOrCallout(object))
                mPicture->addCADObject(cad, -1, false);
            addLinkedObject(object);
        }
        uint8_t present = 1;
        if (v < 928)
            stream.read1(present);
        if (present != 0)
            mLayerGroup.read(stream);
        present = 1;
        if (v < 917)
            stream.read1(present);
        if (present != 0)
            pictureHooks().read(*this, stream);
        if (v >= 998) {
            stream.readString(mName);
        }
    }
    if (v >= 1016) {
        mViewTransform.read(stream);
        stream.read1(mTransformSet);
    }
}
