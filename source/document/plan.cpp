#include "document/plan.h"

#include <algorithm>
#include <set>

#include "Platform/foundation.h"
#include "app/ApplicationCore.h"
#include "Platform/platForm.h"
#include "Wall/Wall.h"
#include "cabinets/cabinet.h"
#include "cad/cadDetail.h"
#include "cad/cadPlan.h"
#include "cad/picture.h"
#include "dimensions/DimensionDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/genPlanInfo.h"
#include "document/legacyFloorDefaults.h"
#include "document/subDocInfo.h"
#include "Text/DefaultTextObject.h"
#include "error/Checks.h"
#include "layers/LayerObject.h"
#include "electrical/Electrical.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "geometry/ArtUtil.h"
#include "geometry/DraftUnits.h"
#include "error/NotBuilt.h"
#include "images/BillBoard.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/baseIOStream.h"
#include "openings/opening.h"
#include "site/Road.h"
#include "electrical/plight.h"
#include "electrical/ElectricalUtil.h"
#include "cabinets/defCabData.h"
#include "rooms/room.h"
#include "render3d/camera.h"
#include "rooms/roomParam.h"
#include "document/SeriesNumbering.h"
#include "views/VadreView.h"
#include "app/MenuManager.h"
#include "app/frameWindow.h"
#include "document/subDocument.h"
#include "geometry/DoubleRect.h"
#include "geometry/Location.h"
#include "geometry/Location3.h"
#include "polygons/polyLineS2.h"
#include "render3d/plan3D.h"
#include "render3d/viewScene.h"
#include "materials/MaterialObject.h"
#include "materials/matList.h"
#include "Wall/wallUpdater.h"
#include "cabinets/ArchitecturalBlock.h"
#include "drawing/drawingContext.h"
#include "geometry/TwoThreeTrans.h"
#include "geometry/genTrans.h"

namespace
{
// A damaged part of a floor's record.
constexpr int32_t codeRecordDamaged = 272030113;
// The zero byte after the cameras was not zero.
constexpr uint32_t traceCameraByte = 314009787;
// A CAD detail that its floor cannot find by its number.
constexpr uint32_t traceLostCadDetail = 314001558;

// The smallest entry of each list form: a presence byte, or for the lists
// without presence bytes a type id.
constexpr int64_t minPresenceEntry = 1;
constexpr int64_t minRecordEntry = 2;

// The highest number a CAD detail of an older file may take as its slot:
// the number comes from the file and sizes the floor's detail array.
constexpr int32_t maxDetailNumber = 0xFFFF;

// The CAD detail kinds that belong to the document rather than a floor.
constexpr int32_t documentDetailKindA = 6;
constexpr int32_t documentDetailKindB = 9;

// The ids of the callouts (calloutBase and its subclasses) that older
// files kept among the linked objects.
constexpr int16_t calloutType = 27;
constexpr int16_t specCalloutType = 67;

// ---- writing the list forms ------------------------------------------------------------

void writePresent(baseIOStream& stream, const lobject* object)
{
    stream.write1(object != nullptr ? 1 : 0);
    if (object != nullptr)
        writeObject(object, stream, true);
}

template <class T>
void writeSparseArray(baseIOStream& stream, const SparsePtrArray<T*>& array)
{
    const int32_t count = array.count();
    stream.write4(count);
    for (int32_t index = 0; index < count; ++index)
        writePresent(stream, array.at(index));
}

template <class Container>
void writeObjectList(baseIOStream& stream, const Container& objects)
{
    stream.write4(static_cast<int32_t>(objects.size()));
    for (const auto* object : objects)
        writePresent(stream, object);
}

// ---- reading the list forms ------------------------------------------------------------

bool readPresence(baseIOStream& stream)
{
    uint8_t present = 0;
    stream.read1(present);
    return present != 0;
}

// An optional object: a presence byte, then the record.
template <class T>
T* readOptional(baseIOStream& stream)
{
    return readPresence(stream) ? readObjectAs<T>(stream, true) : nullptr;
}

// A sparse array: what the array held before is deleted; the slots are
// sized to the count and each present slot takes its object.
template <class T>
void readSparseArray(baseIOStream& stream, SparsePtrArray<T*>& array)
{
    array.deleteObjects();
    const size_t count = stream.readCount(minPresenceEntry);
    if (count == 0)
        return;
    array.setAt(static_cast<int32_t>(count - 1), nullptr);
    for (size_t index = 0; index < count; ++index) {
        if (T* object = readOptional<T>(stream))
            array.setAt(static_cast<int32_t>(index), object);
    }
}

// A vector or list with presence bytes: null entries are kept.
template <class T, class Container>
void readObjectList(baseIOStream& stream, Container& objects)
{
    const size_t count = stream.readCount(minPresenceEntry);
    for (size_t index = 0; index < count; ++index)
        objects.push_back(readOptional<T>(stream));
}

// A list without presence bytes: null results are dropped.
void readLinkedList(baseIOStream& stream, std::list<lobject*>& objects, std::vector<BillBoard*>* billboards,
                    genPlanInfo* info = nullptr)
{
    const size_t count = stream.readCount(minRecordEntry);
    for (size_t index = 0; index < count; ++index) {
        lobject* object = readObject(stream, true);
        if (object == nullptr || isSharedNullObject(object))
            continue;
        objects.push_back(object);
        if (billboards != nullptr) {
            if (auto* board = dynamic_cast<BillBoard*>(object)) {
                // The billboard is listed twice; the floor deletes it once.
                billboards->push_back(board);
                if (info != nullptr)
                    info->setBillboardFlag(true);
            }
        }
    }
}

template <class Container>
void deleteAll(Container& objects, std::set<const lobject*>& deleted)
{
    for (auto* object : objects) {
        if (object != nullptr && deleted.insert(object).second)
            delete object;
    }
    objects.clear();
}

template <class T>
void deleteAll(SparsePtrArray<T*>& array, std::set<const lobject*>& deleted)
{
    for (T* object : array.getPtrVector()) {
        if (object != nullptr && deleted.insert(object).second)
            delete object;
    }
    // Every entry is gone: empty the slots without deleting again.
    SparsePtrArray<T*> empty;
    std::swap(array, empty);
}
} // namespace

// ---- construction ------------------------------------------------------------------------

plan::plan(Document* document)
    : basePlan(document), CadPlanOwner(), mPicture(std::make_unique<picture>(this))
{
    mCachedExtent.setEmpty(BoundingBox3D::planTransformMode);
    initFloor();
}

plan::~plan()
{
    // The application forgets the floor (its queue and its current plan).
    if (ApplicationCore* application = ApplicationCore::current())
        application->forgetPlan(this);
    clearContents();
    deleteDiscard();
}

void plan::initFloor()
{
    mRoomsState = 1;
    mFloorValue = 0;
    mFloorFlags = 0;
    deleteDiscard();
    mPendingRoofParms.reset();
    mFloorNumber = -1;
    createRoomParams();
}

roomParam* plan::createRoomParams()
{
    if (mRoomParams != nullptr) {
        QV_DEBUG_TRACE(314007734);
        mRoomParams.reset();
    }
    mRoomParams = std::make_unique<roomParam>(1);
    return mRoomParams.get();
}

std::string plan::getNameText() const
{
    return "Floor " + std::to_string(mFloorNumber);
}

// ---- default objects -----------------------------------------------------------------------

namespace
{
constexpr int16_t typeWall = 6;
constexpr int16_t typeDoor = 9;
constexpr int16_t typeWindow = 10;
constexpr int16_t typeCabinet = 15;
constexpr int16_t typeCamera = 43;
constexpr int16_t typeLight = 70;
constexpr int16_t typePonyWallDefaults = 118;
constexpr int16_t typeRoad = 209;
constexpr int16_t typeRoadMarking = 255;
constexpr int32_t codePrototypeReplaced = 314007701;

// The two wall kinds with prototypes of their own: a bit of mask 0x6000
// (code 15), and the byte flag with kind bit 0x20000 (code 23).
bool hasFoundationKind(const Wall& wall)
{
    return (wall.getKindFlags() & 0x6000u) != 0;
}

bool hasSecondWallKind(const Wall& wall)
{
    return wall.getKindByte() != 0 && (wall.getKindFlags() & 0x20000u) != 0;
}
} // namespace

int16_t plan::getDefaultKind(const lobject& object)
{
    switch (object.which()) {
    case typeWindow:
        return defaultKindWindow;
    case typeLight:
        return defaultKindLight;
    case typeRoadMarking:
        return defaultKindRoadMarking;
    case typePonyWallDefaults:
        return defaultKindPonyWall;
    case typeCamera:
        return defaultKindCamera;
    case typeDoor: {
        const auto* entry = dynamic_cast<const opening*>(&object);
        if (entry == nullptr) {
            QV_ASSERT(entry != NULL);
            return 0;
        }
        return entry->getSide() < 2 ? int16_t(1) : int16_t(2);
    }
    case typeWall: {
        const auto* wall = dynamic_cast<const Wall*>(&object);
        if (wall == nullptr) {
            QV_ASSERT(wall != NULL);
            return 0;
        }
        if (hasFoundationKind(*wall))
            return 15;
        return hasSecondWallKind(*wall) ? int16_t(23) : int16_t(4);
    }
    case typeCabinet: {
        const auto* unit = dynamic_cast<const cabinet*>(&object);
        if (unit == nullptr) {
            QV_ASSERT(unit != NULL);
            return 0;
        }
        return cabinetDefaultKind(unit->getCabinetKind());
    }
    case typeRoad: {
        const auto* road = dynamic_cast<const TerrainSpace::Road*>(&object);
        if (road == nullptr) {
            QV_ASSERT(road != NULL);
            return 0;
        }
        const uint32_t flags = road->getRoadFlags();
        if ((flags & TerrainSpace::Road::firstClassFlag) != 0)
            return 12;
        if ((flags & TerrainSpace::Road::secondClassFlag) != 0)
            return 13;
        return 11;
    }
    default:
        return 0;
    }
}

bool plan::isSameDefaultKind(const lobject& entry, const lobject& object)
{
    if (entry.which() != object.which())
        return false;
    switch (object.which()) {
    case typeWindow:
    case typeLight:
    case typePonyWallDefaults:
    case typeRoadMarking:
        return true;
    case typeWall: {
        const auto* a = dynamic_cast<const Wall*>(&entry);
        const auto* b = dynamic_cast<const Wall*>(&object);
        if (a == nullptr || b == nullptr)
            return false;
        return hasFoundationKind(*a) == hasFoundationKind(*b) && hasSecondWallKind(*a) == hasSecondWallKind(*b);
    }
    case typeDoor:
    case typeCabinet:
    case typeRoad:
        return getDefaultKind(entry) == getDefaultKind(object);
    default:
        return false;
    }
}

namespace
{
// The class of the prototypes of a default kind code; 0 for none.
int16_t typeOfDefaultKind(int16_t code)
{
    switch (code) {
    case 1:
    case 2:
        return typeDoor;
    case 3:
        return typeWindow;
    case 4:
    case 15:
    case 23:
        return typeWall;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 37:
        return typeCabinet;
    case 10:
        return typeLight;
    case 11:
    case 12:
    case 13:
        return typeRoad;
    case 14:
        return typeRoadMarking;
    case 16:
        return typePonyWallDefaults;
    case 30:
        return typeCamera;
    default:
        return 0;
    }
}

// The codes that the plan-wide defaults alone hold.
constexpr int16_t firstDefaultsOnlyCode = 17;
constexpr int16_t lastDefaultsOnlyCode = 22;
} // namespace

bool plan::matchesDefaultKind(const lobject& object, int16_t code)
{
    const int16_t type = typeOfDefaultKind(code);
    if (type == 0 || object.which() != type)
        return false;
    // A wall of the second kind is its prototype whatever its 0x6000 bits.
    if (code == 23) {
        const auto* wall = dynamic_cast<const Wall*>(&object);
        return wall != nullptr && hasSecondWallKind(*wall);
    }
    return getDefaultKind(object) == code;
}

lobject* plan::findDefaultObject(int16_t code) const
{
    if (code >= firstDefaultsOnlyCode && code <= lastDefaultsOnlyCode) {
        genPlanInfo* gp = genInfoOrNull();
        if (gp == nullptr) {
            QV_ASSERT(gp != NULL);
            return nullptr;
        }
        return gp->getDefaultObject(code);
    }
    Document* document = getDocPtr();
    if (document == nullptr) {
        QV_ASSERT(getDocPtr() != NULL);
        return nullptr;
    }
    const plan* first = document->getFloorPlan(1);
    if (first == nullptr)
        return nullptr;
    for (lobject* entry : first->mDefaultObjects) {
        if (entry != nullptr && matchesDefaultKind(*entry, code))
            return entry;
    }
    return nullptr;
}

void plan::registerObjectKind(lobject* object, bool recordKind)
{
    if (object == nullptr)
        return;
    const int16_t code = getDefaultKind(*object);
    if (mRegisteredKinds.count(code) != 0) {
        addToDiscard(object);
        return;
    }
    for (lobject* entry : mDefaultObjects) {
        if (entry == nullptr || entry == object || !isSameDefaultKind(*entry, *object))
            continue;
        replaceInList<lobject*>(mDefaultObjects, entry, object);
        if (recordKind)
            mRegisteredKinds.insert(code);
        addToDiscard(entry);
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, informationKind, codePrototypeReplaced);
        return;
    }
    if (recordKind)
        mRegisteredKinds.insert(code);
    if (std::find(mDefaultObjects.begin(), mDefaultObjects.end(), object) == mDefaultObjects.end())
        mDefaultObjects.push_back(object);
}

int32_t plan::addCabinet(cabinet* unit)
{
    if (unit == nullptr)
        return -1;
    return mCabinets.add(unit);
}

void plan::compactCabinets()
{
    mCabinets.compact();
    const std::vector<cabinet*>& units = mCabinets.getPtrVector();
    for (size_t slot = 0; slot < units.size(); ++slot) {
        if (units[slot] != nullptr)
            units[slot]->setIndex(static_cast<int32_t>(slot));
    }
}

void plan::numberCabinets()
{
    assignSeriesNumbers<cabinet>(
        mCabinets.getPtrVector(),
        [](const cabinet& unit) {
            if (unit.isInFirstNumberingSeries())
                return 0;
            return unit.isInSecondNumberingSeries() ? 1 : -1;
        },
        [](const cabinet& unit) { return unit.getCabinetNumber(); },
        [](cabinet& unit, int32_t number) { unit.setCabinetNumber(number); });
}

void plan::connectAllCabinets()
{
    for (cabinet* unit : mCabinets.getPtrVector()) {
        if (unit != nullptr)
            unit->updateConnections();
    }
}

int32_t plan::addCadDetail(cadDetail* detail)
{
    if (detail == nullptr)
        return -1;
    const int32_t slot = mCadDetails.add(detail);
    detail->setDetailNumber(slot);
    detail->setFloorNumber(mFloorNumber);
    return slot;
}

int32_t plan::setCadDetailAt(int32_t index, cadDetail* detail)
{
    const int32_t slot = mCadDetails.setAt(index, detail);
    if (detail != nullptr)
        detail->setFloorNumber(mFloorNumber);
    return slot;
}

int32_t plan::removeCadDetail(cadDetail* detail)
{
    if (detail == nullptr)
        return -1;
    return mCadDetails.remove(detail);
}

void plan::takeCadDetailsFrom(plan& other)
{
    if (&other == this)
        return;
    // Collected first: the other floor's array changes while they move.
    std::vector<cadDetail*> moving;
    for (cadDetail* detail : other.mCadDetails.getPtrVector()) {
        if (detail != nullptr && detail->getKind() == 2)
            moving.push_back(detail);
    }
    for (cadDetail* detail : moving) {
        other.mCadDetails.remove(detail);
        addCadDetail(detail);
    }
}

int32_t plan::setSecondObjectAt(int32_t index, lobject* object)
{
    return mWallCorners.setAt(index, object);
}

int32_t plan::addWallCorner(lobject* corner)
{
    if (corner == nullptr)
        return -1;
    const std::vector<lobject*>& held = mWallCorners.getPtrVector();
    auto found = std::find(held.begin(), held.end(), corner);
    if (found != held.end())
        return static_cast<int32_t>(found - held.begin());
    return mWallCorners.add(corner);
}

int32_t plan::removeWallCorner(lobject* corner)
{
    if (corner == nullptr)
        return -1;
    return mWallCorners.remove(corner);
}

bool plan::hasRoom(const lobject* object) const
{
    if (object == nullptr)
        return false;
    const std::vector<lobject*>& rooms = mPlanObjects.getPtrVector();
    return std::find(rooms.begin(), rooms.end(), object) != rooms.end();
}

bool plan::hasRoomBoxes() const
{
    constexpr int16_t roomBoxType = 246;
    if (!mPicture)
        return false;
    for (const CADObject* object : mPicture->getCADList().getPtrVector()) {
        if (object != nullptr && object->which() == roomBoxType)
            return true;
    }
    return false;
}

bool pictureContains(const SparsePtrArray<CADObject*>& objects, const lobject* object)
{
    if (object == nullptr)
        return false;
    for (const CADObject* entry : objects.getPtrVector()) {
        if (entry != nullptr && static_cast<const lobject*>(entry) == object)
            return true;
    }
    return false;
}

void plan::setFloorNumber(int16_t number)
{
    mFloorNumber = number;
    for (cadDetail* detail : mCadDetails.getPtrVector()) {
        if (detail != nullptr)
            detail->setFloorNumber(number);
    }
    if (mFaceStore)
        mFaceStore->setFloorNumber(number);
}

void plan::addToDiscard(lobject* object)
{
    if (object == nullptr)
        return;
    if (!mDiscard)
        mDiscard = std::make_unique<SparsePtrArray<lobject*>>();
    mDiscard->add(object);
}

void plan::deleteDiscard()
{
    if (!mDiscard)
        return;
    mDiscard->deleteAll();
    mDiscard.reset();
}

void plan::clearContents()
{
    // An object may be listed twice (a billboard of an older file is both
    // a linked object and a billboard): each is deleted once.
    std::set<const lobject*> deleted;
    deleteOwnedPointers();
    mReleasedWrappers.clear();
    // The owned objects are detached from the floor before they go.
    {
        std::list<lobject*> owned;
        owned.swap(mOwnedObjects);
        for (lobject* object : owned) {
            if (object != nullptr && deleted.insert(object).second) {
                object->reregister(nullptr);
                delete object;
            }
        }
    }
    releaseViewDocuments(true);
    deleteAll(mCadPlans, deleted);
    deleteAll(mCadDetails, deleted);
    deleteAll(mPlatforms, deleted);
    deleteAll(mWallCorners, deleted);
    deleteAll(mCabinets, deleted);
    deleteAll(mWalls, deleted);
    // Rooms let go of the room lines of their walls before they go.
    for (lobject* entry : mPlanObjects.getPtrVector()) {
        if (auto* floorRoom = dynamic_cast<room*>(entry))
            floorRoom->unlinkRoomLines();
    }
    deleteAll(mPlanObjects, deleted);
    deleteAll(mElectricals, deleted);
    deleteAll(mLinkedObjects, deleted);
    deleteAll(mBillboards, deleted);
    deleteAll(mDefaultObjects, deleted);
    mRegisteredKinds.clear();
    deleteAll(mDimensionLines, deleted);
    if (mObjectsOfKind)
        deleteAll(*mObjectsOfKind, deleted);
    mObjectsOfKind.reset();
    mQueuedObjects.clear();
    mRoomParams.reset();
    mVertexTable.clear();
    // The cameras leave the floor; a camera that a view still shows stays
    // alive for that view, the others go with the floor.
    std::list<camera*> cameras;
    cameras.swap(mCameras);
    for (camera* floorCamera : cameras) {
        if (floorCamera == nullptr)
            continue;
        floorCamera->setPlan(nullptr);
        floorCamera->leavePlan();
        if (!floorCamera->hasView() && floorCamera->getViewSlot() < 0)
            delete floorCamera;
    }
}

int16_t plan::which() const
{
    return typeId;
}

// ---- plan-wide questions -------------------------------------------------------------------

namespace
{
constexpr int32_t optionCount = 128;

void checkOptionBit(int32_t bit)
{
    if (bit < 0 || bit >= optionCount)
        throw std::out_of_range("invalid bitset<N> position");
}
} // namespace

const genPlanInfoOptionBits* plan::getOptionBits() const
{
    genPlanInfo* gInfo = genInfoOrNull();
    if (gInfo == nullptr) {
        QV_ASSERT(gInfo != NULL);
        return nullptr;
    }
    return &gInfo->getOptionBits();
}

void plan::setOptionBits(const genPlanInfoOptionBits& bits)
{
    genPlanInfo* gInfo = genInfoOrNull();
    if (gInfo == nullptr) {
        QV_ASSERT(gInfo != NULL);
        return;
    }
    gInfo->setOptionBits(bits);
}

bool plan::testOption(int32_t bit) const
{
    genPlanInfo* gInfo = genInfoOrNull();
    if (gInfo == nullptr) {
        QV_ASSERT(gInfo != NULL);
        return false;
    }
    checkOptionBit(bit);
    return gInfo->testFlag(bit);
}

void plan::setOption(int32_t bit, bool value)
{
    genPlanInfo* gInfo = genInfoOrNull();
    if (gInfo == nullptr) {
        QV_ASSERT(gInfo != NULL);
        return;
    }
    checkOptionBit(bit);
    gInfo->setFlag(bit, value);
}

double plan::getGenInfoLength() const
{
    return getGenInfoLengthRaw() * draftGrid;
}

int16_t plan::getGenInfoLengthRaw() const
{
    const genPlanInfo* gInfo = genInfoOrNull();
    return gInfo != nullptr ? gInfo->defaultSixteenths : int16_t(0);
}

void plan::setGenInfoLengthRaw(int16_t value)
{
    if (genPlanInfo* gInfo = genInfoOrNull())
        gInfo->defaultSixteenths = value;
}

uint8_t plan::getGenInfoByte() const
{
    const genPlanInfo* gInfo = genInfoOrNull();
    return gInfo != nullptr ? gInfo->draftByte : uint8_t(0);
}

void plan::setGenInfoByte(uint8_t value)
{
    if (genPlanInfo* gInfo = genInfoOrNull())
        gInfo->draftByte = value;
}

double plan::getGenInfoDouble() const
{
    const genPlanInfo* gInfo = genInfoOrNull();
    return gInfo != nullptr ? gInfo->draftLengths[1] : 0.0;
}

void plan::setGenInfoDouble(double value)
{
    if (genPlanInfo* gInfo = genInfoOrNull())
        gInfo->draftLengths[1] = value;
}

int16_t plan::getCalloutDefaultValue() const
{
    const genPlanInfo* gInfo = genInfoOrNull();
    return gInfo != nullptr ? static_cast<int16_t>(gInfo->getCalloutValue()) : basePlan::getCalloutDefaultValue();
}

void plan::setCalloutDefaultValue(int16_t value)
{
    if (genPlanInfo* gInfo = genInfoOrNull())
        gInfo->setCalloutValue(value);
}

uint8_t plan::getCalloutDefaultFlag() const
{
    const genPlanInfo* gInfo = genInfoOrNull();
    return gInfo != nullptr ? gInfo->getCalloutFlag() : basePlan::getCalloutDefaultFlag();
}

void plan::setCalloutDefaultFlag(uint8_t flag)
{
    if (genPlanInfo* gInfo = genInfoOrNull())
        gInfo->setCalloutFlag(flag);
}

void plan::initDimensionDefaults()
{
    const int16_t styleValue = metricUnits ? 3 : 2;
    DimensionDefaults defaults = getDimensionDefaults();
    defaults.setValue(0, 0.125 * draftInch);
    defaults.setValue(1, 0.25 * draftInch);
    defaults.setValue(2, 0.25 * draftInch);
    defaults.setStyleValue(styleValue);
    setDimensionDefaults(defaults);
    setGenInfoDouble(draftInch);
    setGenInfoLengthRaw(styleValue);
    // The callout default, kept by the plan's default callout.
    setCalloutDefaultValue(static_cast<int16_t>(ArtUtil::roundToInt(draftDivisions * 0.3)));
}

int16_t plan::getDefaultMaterialSlotId(const genPlanInfo* defaults, int32_t slot) const
{
    constexpr int16_t noMaterial = genPlanInfo::noMaterial;
    constexpr uint32_t traceNoDefaultMaterial = 314007790;
    const uint32_t id = static_cast<uint32_t>(slot);
    if (id >= static_cast<uint32_t>(genPlanInfo::defaultMaterialCount)) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "id < NUM_PLAN_DEFAULT_MATERIALS");
        QV_DEBUG_TRACE(traceNoDefaultMaterial);
        return noMaterial;
    }
    if (defaults == nullptr)
        defaults = genInfoOrNull();
    const int16_t index = defaults != nullptr ? defaults->getDefaultValue(slot) : noMaterial;
    if (index == noMaterial)
        QV_DEBUG_TRACE(traceNoDefaultMaterial);
    return index;
}

subDocInfo& plan::sharedBundle() const
{
    genPlanInfo* gInfo = genInfoOrNull();
    QV_CHECK_NOT_NULL(gInfo);
    return gInfo->getSubDocInfo();
}

printerSetupInfo& plan::getPrinterSetupInfo() const
{
    return sharedBundle().getPrinterSetup();
}

sheetSetup& plan::getSheetSetup() const
{
    return sharedBundle().getSheetSetupInfo();
}

const fontObj& plan::getDimensionFont() const
{
    return sharedBundle().getDimensionDefaultsInfo().getFont();
}

void plan::setDimensionFont(const fontObj& font)
{
    subDocInfo& bundle = sharedBundle();
    DimensionDefaults defaults = bundle.getDimensionDefaultsInfo();
    defaults.setFont(font);
    bundle.setDimensionDefaults(defaults);
}

LayerObject* plan::getLayerObject() const
{
    return &sharedBundle().getDefaultText();
}

DimensionDefaults plan::getDimensionDefaults() const
{
    genPlanInfo* gInfo = genInfoOrNull();
    if (gInfo == nullptr)
        return DimensionDefaults();
    return gInfo->getSubDocInfo().getDimensionDefaultsInfo();
}

void plan::setDimensionDefaults(const DimensionDefaults& defaults)
{
    genPlanInfo* gInfo = genInfoOrNull();
    if (gInfo == nullptr)
        return;
    gInfo->getSubDocInfo().setDimensionDefaults(defaults);
}

void plan::getDimensionStyle(uint8_t& styleByte, int16_t& styleValue, rgbColor& colour) const
{
    const DimensionDefaults defaults = getDimensionDefaults();
    styleByte = defaults.getStyleByte();
    styleValue = defaults.getStyleValue();
    const rgbColor& style = defaults.getStyleColor();
    colour.red = style.red;
    colour.green = style.green;
    colour.blue = style.blue;
}

void plan::setDimensionStyle(uint8_t styleByte, int16_t styleValue, const rgbColor& colour)
{
    DimensionDefaults defaults = getDimensionDefaults();
    defaults.setStyleByte(styleByte);
    defaults.setStyleValue(styleValue);
    defaults.setStyleColor(colour);
    setDimensionDefaults(defaults);
}

// ---- CadPlanOwner ----------------------------------------------------------------------

std::optional<cadPlan*> plan::findCadPlan(int32_t identity) const
{
    for (cadPlan* sheet : mCadPlans) {
        if (sheet != nullptr && sheet->getCadPlanId() == identity)
            return sheet;
    }
    return std::nullopt;
}

cadPlan* plan::addCadPlan(cadPlan* sheet, bool assign)
{
    const cadPlan* addItem = sheet;
    {
        const void* pointer = addItem;
        NullPointerCheck check(&pointer, "addItem.get()", __FILE__, __LINE__);
        if (check.isNull)
            throwArtException(__FILE__, __LINE__, "addItem.get()");
    }
    if (assign)
        sheet->setCadPlanId(mNextCadPlanId++);
    mCadPlans.push_back(sheet);
    return mCadPlans.back();
}

cadPlan* plan::releaseCadPlan(cadPlan* sheet)
{
    auto found = std::find(mCadPlans.begin(), mCadPlans.end(), sheet);
    if (found == mCadPlans.end() || sheet == nullptr)
        return nullptr;
    mCadPlans.erase(found);
    return sheet;
}

// ---- containers --------------------------------------------------------------------------

void plan::addCamera(camera* floorCamera, bool renumber)
{
    if (floorCamera == nullptr)
        return;
    if (plan* previous = floorCamera->getPlan())
        previous->mCameras.remove(floorCamera);
    // Checked once more: the camera may have been listed here without its
    // link.
    mCameras.remove(floorCamera);
    std::vector<int32_t> numbers;
    for (const camera* listed : mCameras) {
        if (listed != nullptr)
            numbers.push_back(listed->getNumber());
    }
    const int32_t next = nextCameraNumber(numbers);
    mCameras.push_back(floorCamera);
    if (renumber || floorCamera->getNumber() == 0)
        floorCamera->setNumber(next);
    floorCamera->setPlan(this);
}

bool plan::replaceCameraWithSameNumber(camera* floorCamera)
{
    if (floorCamera == nullptr)
        return false;
    bool replaced = false;
    for (camera*& listed : mCameras) {
        if (listed == nullptr || listed == floorCamera || listed->getNumber() != floorCamera->getNumber())
            continue;
        camera* old = listed;
        listed = floorCamera;
        floorCamera->setPlan(this);
        old->setPlan(nullptr);
        old->setNumber(0);
        old->setHasView(false);
        old->setViewSlot(-1);
        delete old;
        replaced = true;
    }
    return replaced;
}

roomParam& plan::getRoomParams() const
{
    const roomParam* roomPar = mRoomParams.get();
    const void* pointer = roomPar;
    NullPointerCheck check(&pointer, "roomPar", __FILE__, __LINE__);
    if (check.isNull)
        throwArtException(__FILE__, __LINE__, "roomPar");
    return *mRoomParams;
}

double plan::getRoomParamHeight() const
{
    return getRoomParams().floorElevation * draftGrid;
}

double plan::getCeilingElevation() const
{
    const roomParam& params = getRoomParams();
    return (static_cast<double>(params.floorElevation) + params.ceilingHeight) * draftGrid;
}

void plan::setCeilingElevation(double z)
{
    roomParam& params = getRoomParams();
    params.ceilingHeight = ArtUtil::roundToInt((z - params.floorElevation * draftGrid) * draftDivisions);
}

namespace
{
// A height in fractions moved by a change in drafting units.
int32_t movedHeight(int32_t fractions, double change)
{
    return ArtUtil::roundToInt((fractions * draftGrid + change) * draftDivisions);
}
} // namespace

int16_t plan::changeCeilingElevation(double z)
{
    roomParam& params = getRoomParams();
    const double d = z - (static_cast<double>(params.floorElevation) + params.ceilingHeight) * draftGrid;
    setCeilingElevation(z);
    Document* document = getDocPtr();
    if (document != nullptr) {
        if (plan* above = getFloorAbove()) {
            roomParam& upper = above->getRoomParams();
            upper.floorElevation = movedHeight(upper.floorElevation, d);
        }
    }
    if (mFloorNumber == 0)
        params.thirdHeight = movedHeight(params.thirdHeight, d);
    if (document == nullptr)
        return 0;
    document->restackFloorElevations();
    const int16_t result = document->shiftRoomHeights(mFloorNumber, 0, ArtUtil::roundToInt(draftDivisions * d));
    document->invalidateFloorsCeilings();
    return result;
}

int16_t plan::changeFloorElevation(double z)
{
    roomParam& params = getRoomParams();
    const double c = z - params.floorElevation * draftGrid;
    const double ceiling = getCeilingElevation();
    params.floorElevation = ArtUtil::roundToInt(z * draftDivisions);
    if (mFloorNumber == 0) {
        setCeilingElevation(ceiling);
        params.thirdHeight = movedHeight(params.thirdHeight, c);
    }
    Document* document = getDocPtr();
    if (document == nullptr)
        return 0;
    if (plan* below = getFloorBelow()) {
        below->setCeilingElevation(below->getCeilingElevation() + c);
        if (mFloorNumber == 1)
            below->getRoomParams().thirdHeight = movedHeight(params.thirdHeight, c);
    }
    document->restackFloorElevations();
    const int16_t result = document->shiftRoomHeights(mFloorNumber, ArtUtil::roundToInt(draftDivisions * c), 0);
    document->invalidateFloorsCeilings();
    return result;
}

void plan::collectRoomParamMaterials(std::set<int16_t>& materials) const
{
    if (mRoomParams)
        mRoomParams->collectMaterials(materials);
}

void plan::copyFloorSettings(const plan* oldPlan)
{
    if (oldPlan == nullptr) {
        QV_ASSERT(oldPlan != NULL);
        return;
    }
    mFloorValue = oldPlan->mFloorValue;
    uint8_t styleByte = 0;
    int16_t styleValue = 0;
    rgbColor colour;
    oldPlan->getDimensionStyle(styleByte, styleValue, colour);
    setDimensionStyle(styleByte, styleValue, colour);

    const roomParam* roomPar = mRoomParams.get();
    if (roomPar == nullptr) {
        QV_ASSERT(roomPar != NULL);
        return;
    }
    if (oldPlan->mRoomParams == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "oldPlan->roomPar != NULL");
        return;
    }
    auto copied = std::make_unique<roomParam>(*oldPlan->mRoomParams);
    copied->flags = roomPar->flags;
    if ((mFloorFlags & 0x2) != 0)
        copied->thirdHeight = roomPar->thirdHeight;
    mRoomParams = std::move(copied);
    if (mPicture != nullptr && oldPlan->mPicture != nullptr)
        mPicture->setFrame(oldPlan->mPicture->getFrame());
}

VadreView* plan::findOpenPlanView() const
{
    Document* document = getDocPtr();
    if (document == nullptr)
        return nullptr;
    for (VadreView& view : viewTable()) {
        if (view.isWindowValid() && view.getPlanPtr() != nullptr && view.getDocPtr() == document &&
            view.getType() == vwPLAN)
            return &view;
    }
    return nullptr;
}

void plan::showInPlanView()
{
    VadreView* view = findOpenPlanView();
    if (view == nullptr)
        return;
    getDocPtr()->setViewFloor(mFloorNumber, static_cast<int16_t>(view->getPlanNumber()), view, true);
    view->notifyWindow();
}

void plan::addElectrical(Electrical* object)
{
    if (object == nullptr || std::find(mElectricals.begin(), mElectricals.end(), object) != mElectricals.end())
        return;
    mElectricals.push_front(object);
    object->reregister(this);
}

void plan::removeElectrical(Electrical* object)
{
    removeFirstFromList(mElectricals, object);
}

void plan::addBillboard(BillBoard* board)
{
    if (board == nullptr)
        return;
    board->reregister(this);
    mBillboards.push_back(board);
}

void plan::removeBillboard(BillBoard* board)
{
    if (board == nullptr)
        return;
    auto found = std::find(mBillboards.begin(), mBillboards.end(), board);
    if (found != mBillboards.end())
        mBillboards.erase(found);
}

void plan::deleteOwnedPointers()
{
    deletePointersFromBack(mFreeObjects);
}

// ---- extent -------------------------------------------------------------------------------

void plan::getExtent(drawingContext* view, BoundingBox3D& box) const
{
    if (mExtentValid != 0 && mCachedExtent.mode == box.mode) {
        box = mCachedExtent;
        return;
    }
    Document* document = getDocPtr();
    VadreView* shownIn = view != nullptr ? view->getPlan() : nullptr;
    // The layers of the view's document decide, else those of the floor's.
    const LayerOwner* viewLayers = document;
    if (shownIn != nullptr && shownIn->getDocPtr() != nullptr)
        viewLayers = shownIn->getDocPtr();
    auto shown = [](const LayerOwner* layers, const lobject& object) {
        return layers == nullptr || layers->isLayerDisplayed(object.getLayer());
    };
    auto add = [&](const lobject* object, const LayerOwner* layers) {
        if (object != nullptr && shown(layers, *object))
            object->addExtentTo(view, box);
    };
    auto addWalls = [&] {
        for (const Wall* wall : mWalls.getPtrVector()) {
            if (wall != nullptr && !wall->isKeptOutOfExtent())
                add(wall, document);
        }
    };

    if ((getPlanFlags() & 0x2) != 0) {
        // A floor whose extent is its walls and what the document's walk
        // finds on it.
        addWalls();
        if (document != nullptr) {
            document->forEachObjectOfFloor(const_cast<plan&>(*this),
                                           [&](lobject& object) { object.addExtentTo(view, box); });
        }
    } else {
        for (const lobject* object : mOwnedObjects) {
            const auto* dimension = dynamic_cast<const dimenLine*>(object);
            if (dimension != nullptr ? dimension->isShownInView(shownIn) : object != nullptr)
                object->addExtentTo(view, box);
        }
        for (const lobject* object : mLinkedObjects)
            add(object, mPicture.get());
        addWalls();
        if (mPicture)
            mPicture->getExtent(view, box);
        for (const cabinet* unit : mCabinets.getPtrVector())
            add(unit, viewLayers);
        for (const BillBoard* board : mBillboards)
            add(board, viewLayers);
        // The electrical objects: those of the walls, then the floor's own.
        for (const Wall* wall : mWalls.getPtrVector()) {
            if (wall == nullptr)
                continue;
            for (const Electrical* object : wall->getElectricals())
                add(object, viewLayers);
        }
        for (const Electrical* object : mElectricals)
            add(object, viewLayers);
        // The cameras and the owners of CAD plans.
        forEachViewObject([&](lobject& object) { add(&object, viewLayers); });
        // The plan-wide objects of every floor and of this one.
        if (const genPlanInfo* defaults = genInfoOrNull()) {
            for (const lobject* light : defaults->getLights()) {
                const auto* planLight = dynamic_cast<const plight*>(light);
                if (planLight == nullptr)
                    continue;
                const int32_t number = planLight->getFloorNumber();
                if (number < 0 || number == mFloorNumber)
                    add(light, viewLayers);
            }
        }
    }
    mCachedExtent = box;
    mExtentValid = 1;
}

namespace
{
// The scenes of the open 3D views of a document.
void forEachSceneOf(const Document* document, const std::function<void(viewScene&)>& operation)
{
    Document::ViewTable* table = Document::getViewTable();
    if (document == nullptr || table == nullptr)
        return;
    for (int slot = 0; slot < Document::ViewTable::kSlotCount; ++slot) {
        if (!table->isWindowValid(slot) || table->documentOf(slot) != document || !table->is3DView(slot))
            continue;
        VadreView* view = table->view(slot);
        if (viewScene* scene = view != nullptr ? view->getViewScene() : nullptr)
            operation(*scene);
    }
}
} // namespace

void plan::collectViewCameras(std::vector<camera*>& cameras) const
{
    forEachSceneOf(getDocPtr(), [&](viewScene& scene) {
        const int32_t kind = scene.getSceneKind();
        const bool counts = kind == 6 || kind == 9 ||
                            ((kind == 4 || kind == 7 || kind == 8) && scene.getFloorIndex() == mFloorNumber);
        if (!counts)
            return;
        camera* sceneCamera = scene.getCamera();
        if (sceneCamera != nullptr && sceneCamera->getPlan() == nullptr)
            cameras.push_back(sceneCamera);
    });
}

void plan::forEachViewObject(const std::function<void(lobject&)>& operation) const
{
    auto visitCamera = [&operation](camera* each) {
        if (each == nullptr)
            return;
        if (lobject* object = each->getObject())
            operation(*object);
    };
    std::vector<camera*> viewCameras;
    collectViewCameras(viewCameras);
    for (camera* each : viewCameras)
        visitCamera(each);

    Document* document = getDocPtr();
    for (const cadPlan* sheet : std::vector<cadPlan*>(mCadPlans.begin(), mCadPlans.end())) {
        if (sheet != nullptr && sheet->getOwnerObject() != nullptr)
            operation(*sheet->getOwnerObject());
    }
    if (document != nullptr) {
        for (const cadPlan* sheet : std::vector<cadPlan*>(document->getCadPlans())) {
            if (sheet != nullptr && sheet->getOwnerObject() != nullptr)
                operation(*sheet->getOwnerObject());
        }
    }

    for (camera* each : std::vector<camera*>(mCameras.begin(), mCameras.end())) {
        if (each != nullptr && !each->hasView())
            visitCamera(each);
    }

    if (mFloorNumber == 1)
        return;
    forEachSceneOf(document, [&](viewScene& scene) {
        if (scene.getSceneKind() == 3)
            visitCamera(scene.getCamera());
    });
}

bool plan::computeViewExtent(drawingContext& view, DoubleRect& rect, const TwoThreeTrans& transform)
{
    BoundingBox3D box;
    const bool flat = transform.defTrans == nullptr || transform.defTrans->is2D();
    box.setEmpty(flat ? BoundingBox3D::planTransformMode : BoundingBox3D::spatialMode);
    getExtent(&view, box);
    VadreView* shownIn = view.getPlan();
    if (box.minX > box.maxX || box.minY > box.maxY) {
        rect = shownIn != nullptr ? shownIn->getEmptyExtent() : DoubleRect(0.0, 0.0, 0.0, 0.0);
        return false;
    }
    box.projectToView(rect, transform);
    if (mPicture) {
        // The picture's own frame and drafting objects as the view shows
        // them.
        BoundingBox3D pictureBox;
        pictureBox.setEmpty(BoundingBox3D::planMode);
        mPicture->getViewExtent(view, pictureBox, transform);
        if (pictureBox.isValid()) {
            const double left = std::min({rect.left, rect.right, pictureBox.minX});
            const double top = std::min({rect.top, rect.bottom, pictureBox.minY});
            const double right = std::max({rect.left, rect.right, pictureBox.maxX});
            const double bottom = std::max({rect.top, rect.bottom, pictureBox.maxY});
            rect = DoubleRect(left, top, right, bottom);
        }
    }
    if (shownIn != nullptr) {
        // A view that shows a 3D scene hands the extent to its scene.
        if (viewScene* scene = shownIn->getViewScene())
            scene->setExtent(rect);
        else
            shownIn->setExtent(rect);
    }
    return true;
}

// ---- wall searches -----------------------------------------------------------------------

Wall* plan::findWallAtPoint(const Location&, const Line* referenceLine, double, double,
                            const std::function<bool(const Wall&)>& filter) const
{
    if (referenceLine == nullptr)
        return nullptr;
    for (Wall* wall : mWalls.getPtrVector()) {
        if (wall == nullptr || (filter && !filter(*wall)))
            continue;
        // Distances and directions along a wall come with the wall geometry.
        QV_NOT_BUILT("plan::findWallAtPoint");
    }
    return nullptr;
}

// ---- platforms ---------------------------------------------------------------------------

platForm* plan::findPlatform(const Location& point, int16_t kind) const
{
    // Of the floor platforms the lowest, of the others the highest.
    const bool preferLowest = kind == 2;
    platForm* best = nullptr;
    double bestElevation = 0.0;
    for (platForm* candidate : mPlatforms.getPtrVector()) {
        if (candidate == nullptr || candidate->getKind() != kind || !candidate->containsPoint(point))
            continue;
        const double elevation = candidate->getElevation();
        if (best == nullptr || (preferLowest ? elevation < bestElevation : elevation > bestElevation)) {
            best = candidate;
            bestElevation = elevation;
        }
    }
    return best;
}

// ---- free objects ------------------------------------------------------------------------

FreePlanObject* plan::getFreePlanObject(lobject* object, const Location3& placement)
{
    if (object == nullptr || !object->mayBeFree())
        return nullptr;
    for (FreePlanObject* wrapper : mFreeObjects) {
        if (wrapper != nullptr && wrapper->getObject() == object)
            return wrapper;
    }
    auto* wrapper = new FreePlanObject(this, object, placement);
    mFreeObjects.push_back(wrapper);
    return wrapper;
}

void plan::moveFreePlanObject(plan& destination, FreePlanObject* wrapper)
{
    if (wrapper == nullptr)
        return;
    auto found = std::find(mFreeObjects.begin(), mFreeObjects.end(), wrapper);
    if (found != mFreeObjects.end())
        mFreeObjects.erase(found);
    if (lobject* object = wrapper->getObject()) {
        const auto* objectFloor = dynamic_cast<const plan*>(object->getBasePlanPtr());
        Document* source = objectFloor != nullptr ? objectFloor->getDocPtr() : nullptr;
        Document* target = destination.getDocPtr();
        // The materials move with the object: those of the object itself
        // and those of a separate material part, each once.
        MaterialObject* own = dynamic_cast<MaterialObject*>(object);
        MaterialObject* part = object->asMaterialObject();
        if (own != nullptr)
            own->transferDocumentMaterials(source, target);
        if (part != nullptr && part != own)
            part->transferDocumentMaterials(source, target);
        if (target != nullptr)
            object->moveToManager(target);
    }
    destination.mFreeObjects.push_back(wrapper);
    wrapper->reregister(&destination);
    wrapper->setPlan(&destination);
}

void plan::removeFreePlanObject(const lobject* object)
{
    if (object == nullptr)
        return;
    auto found = std::find_if(mFreeObjects.begin(), mFreeObjects.end(), [object](const FreePlanObject* wrapper) {
        return wrapper != nullptr && wrapper->getObject() == object;
    });
    if (found == mFreeObjects.end())
        return;
    FreePlanObject* wrapper = *found;
    // The reference names the wrapper while it has an identity.
    SmartID reference;
    if (const auto* managed = dynamic_cast<const managedObject<>*>(static_cast<const lobject*>(wrapper)))
        reference.assign(*managed);
    mReleasedWrappers.push_back(reference);
    mFreeObjects.erase(found);
}

// ---- neighbouring floors, 3D views and room boxes ------------------------------------------

void plan::buildAdjacentFloorReferences()
{
    clearAdjacentFloorReferences();
    Document* document = getDocPtr();
    if (document == nullptr)
        return;
    auto collect = [](plan* floor, std::list<std::unique_ptr<lobject>>& references, int32_t kind) {
        if (floor == nullptr)
            return;
        for (const Wall* wall : floor->mWalls.getPtrVector()) {
            if (wall != nullptr)
                wall->addFloorReference(references, kind);
        }
    };
    if (mFloorNumber > 0)
        collect(document->getFloorPlan(static_cast<int16_t>(mFloorNumber - 1)), mFloorBelowReferences, 1);
    if (mFloorNumber + 1 < document->getFloorCount())
        collect(document->getFloorPlan(static_cast<int16_t>(mFloorNumber + 1)), mFloorAboveReferences, 2);
}

void plan::clearAdjacentFloorReferences()
{
    mFloorBelowReferences.clear();
    mFloorAboveReferences.clear();
}

void plan::releaseViewDocuments(bool closeWindows)
{
    std::shared_ptr<plan3D> store = std::move(mFaceStore);
    mFaceStore.reset();
    if (!store)
        return;
    Document* document = getDocPtr();
    for (int32_t slot = 0; slot < plan3D::viewSlotCount; ++slot) {
        subDocument* view = store->getView(slot);
        if (view == nullptr)
            continue;
        view->clearContents();
        store->setView(slot, nullptr);
        if (!closeWindows)
            continue;
        bool showsAFloor = false;
        if (document != nullptr) {
            const int16_t floorCount = document->getFloorCount();
            for (int16_t index = 0; index < floorCount && !showsAFloor; ++index)
                showsAFloor = view->getPlan3D(index) != nullptr;
        }
        if (!showsAFloor)
            closeViewDocumentWindows(*view);
    }
}

void plan::clearRoomParamFlagsOnFloor(int16_t floorNumber)
{
    constexpr uint32_t clearedBits = 0x320;
    Document* document = getDocPtr();
    if (document == nullptr)
        return;
    plan* floor = document->getFloorPlan(static_cast<int16_t>(floorNumber + 1));
    if (floor == nullptr)
        return;
    for (lobject* entry : floor->mPlanObjects.getPtrVector()) {
        if (auto* floorRoom = dynamic_cast<room*>(entry))
            floorRoom->getOwnRoomParams().flags &= ~clearedBits;
    }
}

LayerObject* plan::layerObjectIfAny() const
{
    return genInfoOrNull() != nullptr ? getLayerObject() : nullptr;
}

layerGroup* plan::getLayerGroup()
{
    Document* document = getDocPtr();
    return document != nullptr ? document->getLayerGroup() : nullptr;
}

const layerGroup* plan::getLayerGroup() const
{
    const Document* document = getDocPtr();
    return document != nullptr ? document->getLayerGroup() : nullptr;
}

void plan::acceptVisitor(BaseVisitor& visitor, int32_t)
{
    if (Document* document = getDocPtr())
        document->forEachObjectOfFloor(*this, [&visitor](lobject& object) { object.accept(visitor); },
                                       Document::WalkForm::member);
    if (genInfoOrNull() == nullptr)
        return;
    if (auto* layerHolder = dynamic_cast<lobject*>(getLayerObject()))
        layerHolder->accept(visitor);
}

void plan::setRoomBoxesHidden(int32_t mode)
{
    constexpr int16_t roomBoxType = 246;
    constexpr uint8_t roomBoxOutlineKind = 17;
    constexpr int32_t hiddenRoomBoxLayer = 17;
    constexpr int32_t shownRoomBoxLayer = 18;
    constexpr int hideRoomBoxesCommand = 452;
    if (mode == 2) {
        mRoomBoxDisplay = mRoomBoxDisplay != 0 ? 0 : 1;
    } else {
        mRoomBoxDisplay = mode == 0 ? 1 : 0;
        if (gFrameWindow != nullptr) {
            if (wxMenuBarWrapper* bar = gFrameWindow->getMenuBar())
                bar->checkItem(hideRoomBoxesCommand, mode != 0);
        }
    }
    if (!mPicture)
        return;
    const int32_t layer = mRoomBoxDisplay != 0 ? shownRoomBoxLayer : hiddenRoomBoxLayer;
    for (CADObject* object : std::vector<CADObject*>(mPicture->getCADList().getPtrVector())) {
        if (object == nullptr)
            continue;
        if (object->which() == roomBoxType) {
            object->setLayer(layer);
            redrawObject(object, 2, true);
        } else if (auto* outline = dynamic_cast<polyLineS2*>(object); outline != nullptr && outline->getKind() == roomBoxOutlineKind) {
            outline->setLayer(layer);
        }
    }
    mPicture->setLayerDisplayed(hiddenRoomBoxLayer, false);
    mPicture->setLayerDisplayed(shownRoomBoxLayer, true);
}

void plan::setRoomParams(roomParam* params)
{
    mRoomParams.reset(params);
}

void plan::setPicture(std::unique_ptr<picture> floorPicture)
{
    if (floorPicture == nullptr) {
        QV_ASSERT(floorPicture != nullptr);
        return;
    }
    mPicture = std::move(floorPicture);
}

// ---- list helpers ------------------------------------------------------------------------

void plan::addObjectOfKind(lobject* object)
{
    if (object == nullptr)
        return;
    if (!mObjectsOfKind)
        mObjectsOfKind = std::make_unique<SparsePtrArray<lobject*>>();
    mObjectsOfKind->setAt(mObjectsOfKind->count(), object);
}

void plan::freeObjectsOfKind()
{
    if (!mObjectsOfKind)
        return;
    mObjectsOfKind->deleteObjects();
    mObjectsOfKind.reset();
}

void plan::removeFlaggedLights()
{
    genPlanInfo* gInfo = genInfoOrNull();
    if (gInfo == nullptr)
        return;
    std::vector<lobject*>& lights = gInfo->getLights();
    for (auto entry = lights.begin(); entry != lights.end();) {
        const auto* light = dynamic_cast<const plight*>(*entry);
        if (light == nullptr || (light->getLightFlags() & plight::removeFlag) == 0) {
            ++entry;
            continue;
        }
        lobject* removed = *entry;
        entry = lights.erase(entry);
        removed->reregister(nullptr);
        delete removed;
    }
}

void plan::queueObject(lobject* object, const std::function<bool(const lobject&)>& test)
{
    if (object != nullptr && test && test(*object))
        mQueuedObjects.push_back(object);
}

void plan::flushQueuedObjects()
{
    // An update may queue further objects: take the list first.
    std::vector<lobject*> pending;
    pending.swap(mQueuedObjects);
    for (lobject* object : pending)
        updateObjectLists(object);
}

lobject* plan::getElectricalDefaults() const
{
    genPlanInfo* gInfo = genInfoOrNull();
    if (gInfo == nullptr) {
        QV_ASSERT(gInfo != NULL);
        return nullptr;
    }
    // Default object 24: the electrical defaults.
    return gInfo->getDefaultObject(24);
}

genPlanInfo* plan::genInfoOrNull() const
{
    return getDocPtr() != nullptr ? getGenInfo() : nullptr;
}

namespace
{
// The default kind codes whose prototypes older files kept on floor 1.
constexpr int16_t migratedCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 23, 30};
// The plan-wide default objects of the electrical, cabinet and foundation
// defaults.
constexpr int16_t electricalDefaultsCode = 24;
constexpr int16_t cabinetDefaultsCode = 25;
constexpr int16_t foundationDefaultsCode = 26;
// Versions of the migration steps.
constexpr int32_t lastVersionWithFloorFoundations = 168;
constexpr int32_t firstVersionWithCurrentWallPrototypes = 1310;
// Files before this version need the later fix-ups of the plan-wide
// defaults (old drafting values before 962, the floor's page and dimension
// settings before 963, the dimension style before 1436).
constexpr int32_t firstVersionWithoutLaterFixUp = 1484;
constexpr int32_t firstVersionWithoutOldDraftingValues = 962;
constexpr int32_t firstVersionWithoutFloorPageSettings = 963;
constexpr int32_t firstVersionWithStyleInDimensionDefaults = 1436;

// The drafting values that floors of files before 962 kept: the three
// shorts and four floats as they were, the count, the first length as the
// scroll distance, lengths 2 and 4 to 7 as the five drafting lengths (length
// 3 and the doubled unit are not carried over), the byte, the short and the
// second byte as the opening values; then the plan-wide defaults' own
// fix-up for the version.
void takeOldDraftingValues(genPlanInfo& info, const legacyFloorDefaults& rec, int32_t version)
{
    info.oldDraftShorts = rec.legacyShorts;
    info.draftValue = rec.legacyCount;
    info.hotkeyScrollDistance = rec.lengths[0];
    info.draftLengths = {static_cast<double>(rec.lengths[1]), static_cast<double>(rec.lengths[3]),
                         static_cast<double>(rec.lengths[4]), static_cast<double>(rec.lengths[5]),
                         static_cast<double>(rec.lengths[6])};
    info.draftByte = rec.legacyByte;
    info.openingValue = rec.legacyShort;
    info.openingFlag = rec.legacyByte2;
    info.oldDraftFloats = rec.legacyFloats;
    info.fixUpOldDraftingValues(version);
}

// Hands an owned object to a default-object slot; null leaves the slot.
void handOver(genPlanInfo& info, int16_t code, std::unique_ptr<lobject> object)
{
    if (object != nullptr)
        info.setDefaultObject(code, object.release());
}
} // namespace

void plan::migrateLegacyDefaults(int32_t version)
{
    genPlanInfo* gInfo = genInfoOrNull();
    if (gInfo == nullptr) {
        QV_ASSERT(gInfo != NULL);
        return;
    }
    legacyFloorDefaults* rec = getLegacyDefaultsIfAny();

    // Floors other than floor 1 give only their foundation defaults, and
    // only when floor 1 did not.
    if (mFloorNumber != 1) {
        if (rec != nullptr && version <= lastVersionWithFloorFoundations &&
            gInfo->getDefaultObject(foundationDefaultsCode) == nullptr)
            handOver(*gInfo, foundationDefaultsCode, rec->takeFoundationDefaults());
        return;
    }

    // The record's format and scale bytes.
    if (rec != nullptr) {
        gInfo->legacyFormatByte = rec->formatByte;
        gInfo->legacyScaleByte = rec->scaleByte;
    }

    // Roof parameters that came with the floor.
    handOverPendingRoofParms(*gInfo);

    // The prototypes found among the floor's loose objects. Each leaves the
    // floor's list as it is handed over, so that it has one owner at any
    // time.
    for (int16_t code : migratedCodes) {
        lobject* prototype = findDefaultObject(code);
        if (prototype == nullptr)
            continue;
        mDefaultObjects.remove(prototype);
        if (gInfo->getDefaultObject(code) != prototype)
            gInfo->setDefaultObject(code, prototype);
    }

    // The defaults the record owned.
    if (rec != nullptr) {
        if (rec->getElectricalDefaults() != nullptr)
            handOver(*gInfo, electricalDefaultsCode, rec->takeElectricalDefaults());
        handOver(*gInfo, foundationDefaultsCode, rec->takeFoundationDefaults());
        handOver(*gInfo, cabinetDefaultsCode, rec->takeCabinetDefaults());
    }

    // The loose objects no code selected have no use any more.
    std::list<lobject*> left;
    left.swap(mDefaultObjects);
    for (lobject* object : left)
        delete object;

    // Wall prototypes of older files take the options of today's walls.
    if (version < firstVersionWithCurrentWallPrototypes) {
        for (int16_t code : {int16_t(4), int16_t(23), int16_t(15)}) {
            if (auto* wall = dynamic_cast<Wall*>(gInfo->peekDefaultObject(code)))
                wall->upgradeLegacyDefaultFlags(code);
        }
    }

    // The record's plain values. Before 962 the floor kept the old drafting
    // values; before 963 its page and dimension settings.
    if (rec != nullptr && version < firstVersionWithoutOldDraftingValues)
        takeOldDraftingValues(*gInfo, *rec, version);
    if (rec != nullptr && version < firstVersionWithoutFloorPageSettings) {
        subDocInfo& bundle = gInfo->getSubDocInfo();
        bundle.assign(rec->getSubDocInfo());
        DimensionDefaults defaults = bundle.getDimensionDefaultsInfo();
        defaults.setStyleByte(rec->dimensionFlag);
        defaults.setStyleValue(rec->dimensionValue);
        defaults.setStyleColor(rec->dimensionColour);
        bundle.setDimensionDefaults(defaults);
        gInfo->wallProximity = rec->wallProximity;
        gInfo->dimensionLength = rec->dimensionLength;
        gInfo->legacyId = rec->legacyId;
        gInfo->legacyByte = rec->legacyByte3;
    }
    // Before 1436 the dimension style was held apart from the dimension
    // defaults.
    if (version < firstVersionWithStyleInDimensionDefaults) {
        subDocInfo& bundle = gInfo->getSubDocInfo();
        DimensionDefaults defaults = bundle.getDimensionDefaultsInfo();
        defaults.setStyleByte(gInfo->legacyDimensionWeight);
        defaults.setStyleValue(gInfo->legacyDimensionStyle);
        bundle.setDimensionDefaults(defaults);
    }
    if (version < firstVersionWithoutLaterFixUp)
        gInfo->upgradeLegacyDefaults(version);
}

void plan::installGenInfo(genPlanInfo* info)
{
    if (info == nullptr) {
        QV_ASSERT(info != NULL);
        return;
    }
    Document* document = getDocPtr();
    if (document == nullptr) {
        QV_ASSERT(getDocPtr() != NULL);
        delete info;
        return;
    }
    document->setGenInfo(info);
    handOverPendingRoofParms(*info);
}

void plan::handOverPendingRoofParms(genPlanInfo& info)
{
    if (mPendingRoofParms != nullptr)
        info.setRoofDefaults(mPendingRoofParms.release());
}

void plan::updateObjectLists(lobject* object)
{
    if (object == nullptr)
        return;
    const bool onFloor = object->getBasePlanPtr() == this;
    if (auto* unit = dynamic_cast<cabinet*>(object)) {
        const std::vector<cabinet*>& units = mCabinets.getPtrVector();
        const bool listed = std::find(units.begin(), units.end(), unit) != units.end();
        if (onFloor && !listed)
            unit->setIndex(addCabinet(unit));
        else if (!onFloor && listed) {
            mCabinets.remove(unit);
            unit->setIndex(-1);
        }
    } else if (auto* electrical = dynamic_cast<Electrical*>(object)) {
        const bool listed = std::find(mElectricals.begin(), mElectricals.end(), electrical) != mElectricals.end();
        if (onFloor && !listed)
            mElectricals.push_front(electrical);
        else if (!onFloor && listed)
            removeElectrical(electrical);
    } else if (auto* board = dynamic_cast<BillBoard*>(object)) {
        const bool listed = std::find(mBillboards.begin(), mBillboards.end(), board) != mBillboards.end();
        if (onFloor && !listed)
            mBillboards.push_back(board);
        else if (!onFloor && listed)
            removeBillboard(board);
    }
}

// ---- writing -------------------------------------------------------------------------------

baseIOStream& plan::write(baseIOStream& stream) const
{
    // The floor's derived state (rooms, vertex table, electrical numbers)
    // is brought up to date before it is stored.
    const_cast<plan*>(this)->prepareForWrite();

    ScopedStreamDocument scopedDocument(stream, getDocPtr());
    ScopedStreamPlan scopedPlan(stream, const_cast<plan*>(this));
    ScopedStreamCurrentPlan scopedCurrent(stream, const_cast<plan*>(this));

    basePlan::write(stream);
    CadPlanOwner::write(stream);

    stream.write4(mFloorValue);
    stream.write1(static_cast<uint8_t>(static_cast<int8_t>(mRoomsState)));
    stream.write2(mFloorFlags);

    int32_t stored = 0;
    for (const camera* floorCamera : mCameras) {
        if (floorCamera->isStored())
            ++stored;
    }
    stream.write4(stored);
    for (const camera* floorCamera : mCameras) {
        if (floorCamera->isStored())
            floorCamera->write(stream);
    }
    stream.write1(0);

    stream.write4(static_cast<int32_t>(mVertexTable.size()));
    for (const std::shared_ptr<WallVertex>& vertex : mVertexTable)
        writePresent(stream, vertex.get());

    writePresent(stream, mRoomParams.get());
    writeSparseArray(stream, mWalls);
    writeSparseArray(stream, mCabinets);
    writeSparseArray(stream, mPlanObjects);

    stream.write4(static_cast<int32_t>(mLinkedObjects.size()));
    for (const lobject* object : mLinkedObjects)
        writeObject(object, stream, true);

    writeObjectList(stream, mBillboards);
    writeSparseArray(stream, mPlatforms);
    writeSparseArray(stream, mWallCorners);
    writeObjectList(stream, mCadPlans);
    writeSparseArray(stream, mCadDetails);
    writeObjectList(stream, mElectricals);
    mPicture->write(stream);
    writeObjectList(stream, mDimensionLines);
    stream.write1(mRoomBoxDisplay);
    writeObjectList(stream, mFreeObjects);
    return stream;
}

void plan::prepareForWrite()
{
    if (mRoomsState == 1)
        findRoomsOnFloor(false, baseIOStream::currentVersion);
    rebuildVertexTable();
    numberElectricals();
}

void plan::rebuildVertexTable()
{
    for (const Wall* wall : mWalls.getPtrVector()) {
        if (wall == nullptr)
            continue;
        for (const std::shared_ptr<WallVertex>& vertex : wall->getOutlineVertices()) {
            if (vertex == nullptr)
                continue;
            const int32_t index = vertex->getIndex();
            const bool listed = index >= 0 && static_cast<size_t>(index) < mVertexTable.size() &&
                                mVertexTable[static_cast<size_t>(index)] == vertex;
            if (listed)
                continue;
            vertex->setIndex(static_cast<int32_t>(mVertexTable.size()));
            mVertexTable.push_back(vertex);
        }
    }
    mVertexCount = static_cast<int32_t>(mVertexTable.size());
}

void plan::numberElectricals()
{
    // The walls' objects first (in wall order), then the floor's list.
    std::vector<Electrical*> objects;
    for (Wall* wall : mWalls.getPtrVector()) {
        if (wall == nullptr)
            continue;
        for (Electrical* object : wall->getElectricals())
            objects.push_back(object);
    }
    for (Electrical* object : mElectricals)
        objects.push_back(object);
    int32_t highest = -1;
    for (const Electrical* object : objects) {
        if (object != nullptr)
            highest = std::max(highest, object->getNumber());
    }
    for (Electrical* object : objects) {
        if (object != nullptr && object->getNumber() == -1)
            object->setNumber(++highest);
    }
}

// ---- reading -------------------------------------------------------------------------------

baseIOStream& plan::read(baseIOStream& stream)
{
    ScopedStreamDocument scopedDocument(stream, getDocPtr());
    ScopedStreamPlan scopedPlan(stream, this);
    ScopedStreamCurrentPlan scopedCurrent(stream, this);

    const int32_t version = stream.getVersion();
    basePlan::read(stream);
    CadPlanOwner::read(stream);

    if (version < firstVersionWithCurrentHeader) {
        readLegacyHeader(stream);
    } else {
        stream.read4(mFloorValue);
        int8_t roomsState = 0;
        stream.read1(roomsState);
        mRoomsState = roomsState;
        stream.read2(mFloorFlags);
        readCameras(stream);
        readZeroByte(stream);
    }

    try {
        readLists(stream);
    } catch (baseIOStream::exception code) {
        if (code == baseIOStream::abortRead)
            throw;
        removeNullDimensionLines();
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeRecordDamaged);
    }
    // The walls hold their vertices now.
    mVertexTable.clear();

    repairAfterRead(version);
    resolveStoredRowHolders();
    if (version < firstVersionWithCurrentHeader - 1 && mLegacyHeader && mLegacyHeader->optionBitsPresent) {
        genPlanInfoOptionBits bits;
        for (int32_t bit = 0; bit < genPlanInfoOptionBits::count; ++bit)
            bits.set(bit, mLegacyHeader->optionBits.test(static_cast<size_t>(bit)));
        setOptionBits(bits);
    }
    return stream;
}

void plan::readCameras(baseIOStream& stream)
{
    if (stream.getVersion() < firstVersionWithCameras)
        return;
    const size_t count = stream.readCount(minPresenceEntry);
    for (size_t i = 0; i < count; ++i) {
        std::unique_ptr<camera> floorCamera(camera::create(getDocPtr()));
        floorCamera->read(stream);
        addCamera(floorCamera.release(), false);
    }
}

void plan::readZeroByte(baseIOStream& stream)
{
    if (stream.getVersion() < firstVersionWithCameraZeroByte)
        return;
    uint8_t zero = 0;
    stream.read1(zero);
    if (zero != 0)
        QV_DEBUG_TRACE(traceCameraByte);
}

void plan::readLists(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();

    // Item 8: the vertex table.
    if (version >= firstVersionWithVertexTable) {
        mVertexTable.clear();
        const size_t count = stream.readCount(minPresenceEntry);
        for (size_t index = 0; index < count; ++index)
            mVertexTable.emplace_back(readOptional<WallVertex>(stream));
        mVertexCount = static_cast<int32_t>(mVertexTable.size());
    }

    // Item 9: the plan-wide defaults of their time.
    if (version >= firstVersionWithVertexTable && version <= lastVersionWithDefaultsRecord) {
        if (readPresence(stream)) {
            lobject* object = readObject(stream, true);
            if (object != nullptr && !isSharedNullObject(object)) {
                std::unique_ptr<lobject> defaults(object);
                if (auto* info = dynamic_cast<genPlanInfo*>(defaults.get())) {
                    defaults.release();
                    installGenInfo(info);
                }
            }
        }
    }

    // Item 10: the room parameters.
    mRoomParams.reset();
    mRoomParams.reset(readOptional<roomParam>(stream));

    // Item 11: the foundation default of older files.
    if (version < firstVersionWithoutFoundationDefault) {
        std::unique_ptr<foundation> defaults(readOptional<foundation>(stream));
        if (defaults)
            getLegacyDefaults().setFoundationDefaults(std::move(defaults));
    }

    // Items 12 to 14.
    readSparseArray(stream, mWalls);
    mVertexTable.clear();
    readSparseArray(stream, mCabinets);
    readSparseArray(stream, mPlanObjects);

    // Item 15: the linked objects (and, in older files, the billboards
    // among them).
    std::set<const lobject*> deleted;
    if (version >= firstVersionWithBillboards) {
        deleteAll(mLinkedObjects, deleted);
        readLinkedList(stream, mLinkedObjects, nullptr);
    } else {
        readLinkedList(stream, mLinkedObjects, &mBillboards, genInfoOrNull());
    }

    // Item 16: the billboards.
    if (version >= firstVersionWithBillboards) {
        deleteAll(mBillboards, deleted);
        readObjectList<BillBoard>(stream, mBillboards);
        for (lobject* object : mLinkedObjects) {
            const int16_t kind = object->which();
            if (kind == calloutType || kind == specCalloutType)
                mPicture->addCADObject(object);
        }
    }

    // Items 17 to 20.
    readSparseArray(stream, mPlatforms);
    readSparseArray(stream, mWallCorners);
    readCadPlans(stream);
    readCadDetails(stream);

    // Item 22: the electrical objects.
    readElectricals(stream);

    // Item 23: the picture.
    mPicture->read(stream);

    // Item 24: the dimension lines.
    deleteAll(mDimensionLines, deleted);
    readObjectList<dimenLine>(stream, mDimensionLines);
    removeNullDimensionLines();

    // Item 25.
    if (version >= firstVersionWithRoomBoxDisplay)
        stream.read1(mRoomBoxDisplay);

    // Item 26: a list of 8-byte values that only this version wrote.
    if (version == versionWithExtraValueList) {
        const size_t count = stream.readCount(8);
        stream.skip(static_cast<int64_t>(count) * 8);
    }

    // Item 27: the free objects.
    if (version >= firstVersionWithFreeObjects) {
        deleteAll(mFreeObjects, deleted);
        readObjectList<FreePlanObject>(stream, mFreeObjects);
    }
}

void plan::readCadPlans(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    std::set<const lobject*> deleted;
    deleteAll(mCadPlans, deleted);

    if (version >= firstVersionWithOwnerCadPlans) {
        const size_t count = stream.readCount(minPresenceEntry);
        mCadPlans.reserve(count);
        for (size_t index = 0; index < count; ++index)
            adoptIfAny(readOptional<cadPlan>(stream));
        return;
    }

    // Older files: a sparse array, read whole, then handed over. Each entry
    // leaves the array before it is handed over, so that whatever is left
    // when a read or a hand-over throws is deleted.
    SparsePtrArray<lobject*> entries;
    struct DeleteLeft
    {
        SparsePtrArray<lobject*>& array;
        ~DeleteLeft() { array.deleteObjects(); }
    } deleteLeft{entries};
    if (version >= firstVersionWithCadDetails) {
        const size_t count = stream.readCount(minPresenceEntry);
        for (size_t index = 0; index < count; ++index) {
            if (cadPlan* sheet = readOptional<cadPlan>(stream))
                entries.setAt(static_cast<int32_t>(index), sheet);
        }
    } else {
        readSparseArray(stream, entries);
    }

    for (int32_t index = 0; index < entries.count(); ++index) {
        lobject* entry = entries.at(index);
        if (entry == nullptr)
            continue;
        entries.setAt(index, nullptr);
        if (auto* sheet = dynamic_cast<cadPlan*>(entry)) {
            adoptIfAny(sheet);
        } else if (auto* detail = dynamic_cast<cadDetail*>(entry)) {
            const int32_t number = detail->getDetailNumber();
            if (number < 0 || number > maxDetailNumber || mCadDetails.at(number) != nullptr) {
                // No place of its own: the detail check would drop it.
                QV_DEBUG_TRACE(traceLostCadDetail);
                delete detail;
            } else {
                mCadDetails.setAt(number, detail);
            }
        } else {
            delete entry;
        }
    }
}

void plan::readCadDetails(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version >= firstVersionWithCadDetails)
        readSparseArray(stream, mCadDetails);

    if (version < firstVersionWithFloorCadDetailKinds) {
        Document* document = getDocPtr();
        const std::vector<cadDetail*>& details = mCadDetails.getPtrVector();
        for (size_t slot = 0; slot < details.size(); ++slot) {
            cadDetail* detail = details[slot];
            if (detail == nullptr ||
                (detail->getKind() != documentDetailKindA && detail->getKind() != documentDetailKindB))
                continue;
            if (document == nullptr) {
                QV_ASSERT(getDocPtr() != NULL);
                break;
            }
            detail->moveToOwner(*document);
            mCadDetails.setAt(static_cast<int32_t>(slot), nullptr);
        }
    }
    if (version < firstVersionWithStoredDetailNumbers) {
        int32_t highest = 0;
        for (const cadDetail* detail : mCadDetails.getPtrVector()) {
            if (detail != nullptr)
                highest = std::max(highest, detail->getDetailNumber());
        }
        mNextDetailNumber = highest + 1;
    }
}

void plan::readElectricals(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    std::set<const lobject*> deleted;
    deleteAll(mElectricals, deleted);

    if (version >= firstVersionWithElectricalList) {
        readObjectList<Electrical>(stream, mElectricals);
    } else if (version >= firstVersionWithElectricalCollection) {
        // The collection's contents were moved on long ago: read and drop.
        std::unique_ptr<ElectricalCollection> collection(readObjectAs<ElectricalCollection>(stream, true));
    } else {
        ElectricalUtil::readCollection(stream, *this, mElectricals);
    }
}

void plan::removeNullDimensionLines()
{
    mDimensionLines.remove(nullptr);
}

// ---- repairs after reading ---------------------------------------------------------------------

void plan::repairAfterRead(int32_t version)
{
    migrateLegacyDefaults(version);
    repairCabinets(version);
    checkCadDetails();
    findRoomsOnFloor(false, version);
}

void plan::repairCabinets(int32_t version)
{
    for (const cabinet* object : mCabinets.getPtrVector()) {
        if (object != nullptr)
            const_cast<cabinet*>(object)->repairAfterRead(version);
    }
}

void plan::checkCadDetails()
{
    for (int32_t index = 0; index < mCadDetails.count(); ++index) {
        cadDetail* detail = mCadDetails.at(index);
        if (detail == nullptr || findCadDetail(detail->getDetailNumber()) == detail)
            continue;
        mCadDetails.setAt(index, nullptr);
        delete detail;
        QV_DEBUG_TRACE(traceLostCadDetail);
    }
}

cadDetail* plan::findCadDetail(int32_t number) const
{
    for (cadDetail* detail : mCadDetails.getPtrVector()) {
        if (detail != nullptr && detail->getDetailNumber() == number)
            return detail;
    }
    return nullptr;
}

// ---- registration -----------------------------------------------------------------------------

void registerPlanTypes()
{
    ObjectFactory::registerObjectType(plan::typeId, &ObjectFactory::constructWithDocument<plan>);
    registerRoomParamTypes();
}

// ---- the header of files before version 963 -----------------------------------------------

namespace
{
// The option bits of the defaults as 128 bits; older files compose them
// from 32-bit words.
void setBits(std::bitset<128>& bits, size_t first, uint32_t word)
{
    for (size_t bit = 0; bit < 32; ++bit)
        bits.set(first + bit, ((word >> bit) & 1u) != 0);
}

std::bitset<128> readOptionSet(baseIOStream& stream)
{
    std::bitset<128> bits;
    for (size_t byteIndex = 0; byteIndex < 16; ++byteIndex) {
        uint8_t value = 0;
        stream.read1(value);
        for (size_t bit = 0; bit < 8; ++bit)
            bits.set(byteIndex * 8 + bit, ((value >> bit) & 1u) != 0);
    }
    return bits;
}

int16_t read16(baseIOStream& stream)
{
    int16_t value = 0;
    stream.read2(value);
    return value;
}

int32_t read32(baseIOStream& stream)
{
    int32_t value = 0;
    stream.read4(value);
    return value;
}

uint8_t read8(baseIOStream& stream)
{
    uint8_t value = 0;
    stream.read1(value);
    return value;
}

// A double from version 900, a float before.
double readDoubleOrFloat(baseIOStream& stream)
{
    double value = 0.0;
    stream.readDoubles(&value, 1);
    return value;
}

// 2 bytes from version 900, 1 byte before.
int16_t readShortOrByte(baseIOStream& stream)
{
    int16_t value = 0;
    stream.readShortOrByte(value);
    return value;
}
} // namespace

void plan::readLegacyHeader(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    mLegacyHeader = std::make_unique<LegacyPlanHeader>();
    LegacyPlanHeader& h = *mLegacyHeader;
    auto skip = [&stream](int64_t n) { stream.skip(n); };
    // A block of the plan-wide defaults of the floor's time: only they know
    // its form, so without them the floor cannot be read on.
    auto legacyBlock = [this, &stream](int32_t block) {
        genPlanInfo* gInfo = genInfoOrNull();
        if (gInfo == nullptr) {
            QV_ASSERT(gInfo != NULL);
            throw baseIOStream::badData;
        }
        gInfo->readLegacyBlock(stream, block);
    };

    // Step 1: the sub-document information of the floor's time.
    getLegacyDefaults().getSubDocInfo().read(stream);

    // Step 2: the floor value.
    mFloorValue = 0;
    if (v >= firstVersionWithFloorValue)
        stream.read4(mFloorValue);
    if (v < 301)
        skip(60);
    if (v < firstVersionWithVertexTable)
        h.vertexCount = v >= 900 ? read32(stream) : read16(stream);
    if (v < 947)
        skip(4);
    if (v < 300)
        skip(96);
    if (v < 966)
        skip(2);
    double value1 = 0.0;
    stream.read8(value1);
    h.set(1, value1);
    if (v < 300)
        skip(6);
    if (v < 938) {
        // The plan-wide current layer, then a second id that is not used.
        h.currentLayer = readLayerId(stream);
        h.currentLayerPresent = true;
        (void)readLayerId(stream);
    }

    // Step 11: legacy value 2, renumbered in files before 335.
    uint8_t value2 = read8(stream);
    if (v < 165) {
        value2 = 0;
    } else if (v < 335 && value2 >= 2 && value2 <= 254) {
        value2 = static_cast<uint8_t>(value2 <= 4 ? value2 + 1 : value2 + 2);
    }
    h.set(2, value2);
    if (v < 332)
        h.oldColourIndex = read8(stream);
    h.set(3, read16(stream));
    skip(1);
    if (v < 332)
        skip(1);
    skip(2);
    h.set(4, read16(stream));
    (void)readDoubleOrFloat(stream);
    if (v < 342)
        skip(2);
    if (v >= 342 && v <= 961)
        h.set(5, readDoubleOrFloat(stream));
    if (v < 947)
        skip(2);
    if (v < 962)
        skip(4);
    if (v < 301)
        skip(2);
    uint32_t wordC = 0;
    if (v < 324)
        stream.read4(wordC);

    // Steps 22 and 23: legacy values 6 to 16.
    if (v < 962) {
        h.set(6, read16(stream));
        h.set(7, read16(stream));
        h.set(8, readShortOrByte(stream));
        if (v < 300)
            skip(1);
        for (int index = 9; index <= 13; ++index)
            h.set(index, read16(stream));
        h.set(14, std::max<int16_t>(read16(stream), 1));
        h.set(15, read16(stream));
        h.set(16, read8(stream));
    }
    if (v < 300) {
        skip(1);
        if (mRoomParams == nullptr)
            createRoomParams();
        mRoomParams->readOldRoomDefaults(stream);
    }

    // Step 26: the rooms state.
    mRoomsState = static_cast<int8_t>(read8(stream));
    if (v < 300)
        skip(1);
    if (v < 940) {
        const uint8_t value = read8(stream);
        if (v < 186)
            h.set(17, value);
    }
    if (v < 947)
        skip(1);
    if (v < 943)
        skip(1);
    if (v >= 900 && v <= 942)
        skip(1);
    if (v < 943)
        skip(1);
    if (v >= 900 && v <= 942)
        skip(1);
    if (v < 962) {
        h.set(18, readShortOrByte(stream));
        h.set(19, read8(stream));
    }
    if (v < 943)
        skip(2);
    if (v < 947)
        legacyBlock(1);
    uint32_t wordA = 0;
    if (v < 324)
        stream.read4(wordA);
    if (v < 947)
        h.set(20, read32(stream));
    if (v < 324) {
        uint32_t wordB = 0;
        stream.read4(wordB);
        setBits(h.optionBits, 0, wordA);
        setBits(h.optionBits, 32, wordB);
        setBits(h.optionBits, 52, wordC);
        h.optionBitsPresent = true;
        setMetricUnits(h.optionBits.test(32));
    }
    if (v < 947) {
        legacyBlock(2);
        skip(2);
        legacyBlock(3);
        skip(32);
    }
    if (v < 300)
        skip(26);
    if (v < 947)
        skip(2);
    if (v < 300)
        skip(28);

    // Step 38: the floor flags.
    stream.read2(mFloorFlags);
    if (v < 300)
        skip(20);
    if (v < 949) {
        legacyBlock(4);
        legacyBlock(5);
    }
    if (v >= 184 && v <= 299)
        skip(14);
    if (v >= 300 && v <= 948) {
        auto data = std::make_unique<defCabData>();
        data->read(stream);
        getLegacyDefaults().setCabinetDefaults(std::move(data));
    }
    if (v < 188) {
        for (size_t bit : {22, 23, 29, 37})
            h.optionBits.set(bit);
    }
    if (v < 185)
        h.currentLayer = LayerObject::unsetLayer;
    if (v == 318) {
        h.set(21, read16(stream));
        h.set(22, read16(stream) != 0 ? 1 : 0);
    } else if (v >= 320) {
        h.set(21, read32(stream));
        h.set(22, read8(stream));
    }
    if (v >= 324 && v <= 961) {
        h.optionBits = readOptionSet(stream);
        if (v < 921) {
            const std::bitset<128> second = readOptionSet(stream);
            for (size_t bit = 0; bit < 32; ++bit)
                h.optionBits.set(52 + bit, second.test(bit));
        }
        h.optionBitsPresent = true;
        setMetricUnits(h.optionBits.test(32));
    }

    // Step 47: repairs of the first values.
    if (v < 188 || h.get(1) < 0.0 || h.get(1) > 100.0)
        h.set(1, 5.5 * draftInch);
    if (v < 165)
        h.set(3, 5.0 * subunitsPerDraftInch);
    if (v < 169)
        h.set(4, h.get(4) * draftDivisions);
    if (v < 545) {
        for (size_t bit = 15; bit <= 18; ++bit)
            h.optionBits.reset(32 + bit);
        h.optionBits.set(32 + 15);
        h.optionBits.set(32 + 18);
    }

    // Step 49: the cameras and the zero byte.
    readCameras(stream);
    readZeroByte(stream);

    // Step 50: the colours.
    if (v < 332) {
        if (v >= 172) {
            h.value23Color = getPaletteColor(h.oldColourIndex);
            h.value23UsesDefault = false;
            h.set(23, 1);
        }
    } else {
        const uint8_t useDefault = read8(stream);
        uint8_t rgb[3] = {0, 0, 0};
        stream.readBytes(rgb, 3);
        h.value23Color = rgbColor(rgb[0], rgb[1], rgb[2]);
        h.value23UsesDefault = useDefault != 0;
        h.set(23, 1);
        skip(4); // the second colour is not used any more
    }
    if (v >= 346 && v <= 948)
        legacyBlock(6);
    if (v < 380)
        h.optionBits.set(46);
    if (v < 962) {
        if (v >= 381) {
            h.set(25, read16(stream));
            h.set(24, read16(stream));
        } else if (v % 2 != 0) {
            h.set(25, 258);
            h.set(24, v <= 153 ? 3 : v <= 233 ? 4 : 5);
        } else {
            h.set(25, 1);
            h.set(24, v <= 154 ? 5 : v <= 186 ? 6 : v <= 234 ? 7 : 8);
        }
    }
}

// ---- requests of other modules -------------------------------------------------------------

void plan::addStoredRowHolder(matExtra* extra, lobject* owner)
{
    if (extra == nullptr || owner == nullptr)
        return;
    const std::pair<matExtra*, lobject*> pair(extra, owner);
    if (std::find(mStoredRowHolders.begin(), mStoredRowHolders.end(), pair) == mStoredRowHolders.end())
        mStoredRowHolders.push_back(pair);
}

bool plan::isOwnerPairComplete(const std::pair<matExtra*, lobject*>& pair)
{
    return pair.first != nullptr && pair.second != nullptr;
}

void plan::resolveOwnerPair(const std::pair<matExtra*, lobject*>& pair)
{
    matExtra* mfdComponents = pair.first;
    lobject* mfdOwner = pair.second;
    if (mfdComponents == nullptr) {
        QV_ASSERT(mfdComponents != NULL);
        return;
    }
    if (mfdOwner == nullptr) {
        QV_ASSERT(mfdOwner != NULL);
        return;
    }
    mfdComponents->attachToOwner(mfdOwner);
}

void plan::resolveStoredRowHolders()
{
    std::vector<std::pair<matExtra*, lobject*>> pairs;
    pairs.swap(mStoredRowHolders);
    for (const auto& pair : pairs)
        resolveOwnerPair(pair);
}

void plan::addTopLevelObject(lobject*, drawingContext*)
{
    QV_NOT_BUILT("plan::addTopLevelObject");
}

void plan::collectChildObjects(std::vector<lobject*>& objects, bool wide)
{
    for (const Wall* wall : mWalls.getPtrVector()) {
        if (wall != nullptr)
            wall->collectChildObjects(objects);
    }
    if (!wide)
        return;
    // The parts of the architectural blocks among the cabinets.
    for (cabinet* unit : mCabinets.getPtrVector()) {
        if (unit != nullptr && unit->isArchitecturalBlock())
            ArchitecturalBlock::forEachMember(*unit, [&objects](lobject& part) { objects.push_back(&part); });
    }
}

void plan::resetRoomParams()
{
    roomParam& params = getRoomParams();
    params.resetMoldings();
    params.clearFurtherHeights();
}

void plan::updateWallJoins()
{
    for (Wall* wall : mWalls.getPtrVector()) {
        if (wall != nullptr)
            wallUpdater update(*wall);
    }
}

void plan::clearFoundationMarks()
{
    QV_NOT_BUILT("plan::clearFoundationMarks");
}

void plan::scaleToFit(VadreView*)
{
    QV_NOT_BUILT("plan::scaleToFit");
}

void plan::centerSheet(VadreView*)
{
    QV_NOT_BUILT("plan::centerSheet");
}
