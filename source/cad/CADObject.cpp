#include "cad/CADObject.h"
#include "objectmodel/Visitor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "Roof/roofEd.h"
#include "Roof/roofParms.h"
#include "Roof/trussInfo.h"
#include "Wall/wPolyEdge.h"
#include "cad/ArrowInterface.h"
#include "cad/Line.h"
#include "platform/GdiDevice.h"
#include "cad/LineOwnerData.h"
#include "cad/cadDetail.h"
#include "cad/cadPlan.h"
#include "cad/picture.h"
#include "dimensions/DimensionDefaults.h"
#include "dimensions/ExtensionDimensions.h"
#include "editing/Edit.h"
#include "dimensions/ViewDimensionDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "drawing/drawingContext.h"
#include "error/MessagingSystem.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/DraftUnits.h"
#include "geometry/Location3.h"
#include "geometry/NumberText.h"
#include "images/ShapeSurface.h"
#include "layers/LayerSet.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"
#include "polygons/polyLineS2.h"
#include "rooms/roomLine.h"
#include "site/RoadEdge.h"
#include "stairs/landEdge.h"
#include "stairs/lineBox.h"

namespace
{
constexpr uint8_t flagA0Arrow = 0x01;
constexpr uint8_t flagB3 = 0x08;
constexpr uint8_t flagB6 = 0x40;
constexpr uint8_t flagB7ByLayer = 0x80;

void report(const char* file, int32_t line, uint32_t code)
{
    MessagingSystem::instance().assertCode(file, line, static_cast<int32_t>(code));
}

const layerSpec* layerSpecOf(const LayerOwner* owner, int32_t layerId)
{
    return owner != nullptr ? owner->getLayerSpec(layerId) : nullptr;
}

// The shared pen cache of drawPlain: the attributes of the pen last set up.
struct PenCache
{
    const LayerOwner* owner = nullptr;
    uint16_t weight = 0;
    int16_t style = 0;
    rgbColor color;
    double scale = 0.0;
    bool drawsWeights = true;
    bool valid = false;
};
PenCache& penCache()
{
    static PenCache cache;
    return cache;
}

void setBit(uint8_t& flags, int32_t bit, bool on)
{
    const auto mask = static_cast<uint8_t>(1u << bit);
    flags = static_cast<uint8_t>(on ? (flags | mask) : (flags & ~mask));
}

bool bitOf(uint32_t word, int32_t bit)
{
    return ((word >> bit) & 1u) != 0;
}
} // namespace

// ---- utility kinds ------------------------------------------------------------------------

int32_t utilityKindOf(const utility* record)
{
    if (record == nullptr)
        return utilityNone;
    return record->getUtilityType();
}

utility* createLegacyUtility(int32_t kind)
{
    // Each kind's record is made by its own class, at the home of the
    // subsystem that keeps that kind of edge.
    switch (kind) {
    case utilityPlatEd: return new platEd();
    case utilityRoomLine: return new roomLine();
    case utilityWallPolyEdge: return new wPolyEdge();
    case utilityLineBox: return new lineBox();
    case utilityLandEdge: return new landEdge();
    case utilityRoofEd: return new roofEd();
    case utilityTreadEdge: return new treadEdge();
    case utilityTrussPolyEdge: return new trussPolyEdge();
    case utilityTrussInfo: return new trussInfo();
    case utilityRoadEdge: return new TerrainSpace::RoadEdge();
    default: return nullptr;
    }
}

// ---- ArrowRecord --------------------------------------------------------------------------

ArrowRecord::ArrowRecord() : size(static_cast<int16_t>(5 * subunitsPerDraftInch)) {}

ArrowRecord::ArrowRecord(basePlan* owner) : ArrowRecord()
{
    Document* document = owner != nullptr ? owner->getDocPtr() : nullptr;
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    if (info != nullptr) {
        // The plan's arrow defaults are the arrow record of its default
        // arrow object.
        const auto* prototype = dynamic_cast<const CADObject*>(info->getDefaultObject(arrowDefaultsSlot));
        if (prototype != nullptr && prototype->getArrowRecord() != nullptr) {
            const ArrowRecord& defaults = *prototype->getArrowRecord();
            kind = defaults.kind;
            size = defaults.size;
            value = defaults.value;
            color = defaults.color;
            startReference.assignFrom(defaults.startReference, true);
            endReference.assignFrom(defaults.endReference, true);
        }
    }
    if (kind < defaultKind || kind > lastKind)
        kind = defaultKind;
}

ArrowRecord::ArrowRecord(const ArrowRecord& other)
    : kind(other.kind), size(other.size), value(other.value), color(other.color),
      startReference(other.startReference, true), endReference(other.endReference, true), flag(other.flag)
{
}

ArrowRecord& ArrowRecord::operator=(const ArrowRecord& other)
{
    if (this != &other) {
        kind = other.kind;
        size = other.size;
        value = other.value;
        color = other.color;
        startReference.assignFrom(other.startReference, true);
        endReference.assignFrom(other.endReference, true);
        flag = other.flag;
    }
    return *this;
}

ArrowRecord::~ArrowRecord() = default;

void ArrowRecord::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    stream.read2(kind);
    if (version < 335 && (kind < defaultKind || kind > lastKind)) {
        // Old files numbered the arrow kinds from 0.
        kind = static_cast<int16_t>(kind >= 0 && kind <= lastKind - defaultKind ? kind + defaultKind : defaultKind);
    }
    stream.read2(size);
    color.read(stream);
    if (version > 353)
        stream.read2(value);
    if (version >= 1062) {
        endReference.read(stream);
        startReference.read(stream);
        uint8_t flags = 0;
        stream.read1(flags);
        flag = (flags & 1) != 0;
    }
}

void ArrowRecord::write(baseIOStream& stream) const
{
    stream.write2(kind);
    stream.write2(size);
    color.write(stream);
    stream.write2(value);
    endReference.write(stream);
    startReference.write(stream);
    stream.write1(static_cast<uint8_t>(flag ? 1 : 0));
}

void ArrowRecord::setOwner(lobject& owner)
{
    startReference.setOwner(owner);
    endReference.setOwner(owner);
}

void ArrowRecord::swapReferences()
{
    startReference.swap(endReference);
}

void ArrowRecord::scaleSize(double factor)
{
    if (size == unscaledSize)
        return;
    const double scaled = std::round(size * factor);
    size = static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

// ---- construction -------------------------------------------------------------------------

CADObject::CADObject() = default;

CADObject::CADObject(picture* owner) : CADObject()
{
    if (owner != nullptr)
        owner->addCADObject(this, -1, false);
}

CADObject::CADObject(const CADObject& other)
    : lobject(other), RelativeReferenceOwner(other), mLineStyle(other.mLineStyle), mLineWeight(other.mLineWeight),
      mLayerId(other.mLayerId), mLayoutPage(other.mLayoutPage), mFlagsA(other.mFlagsA), mFlagsB(other.mFlagsB),
      mColor(other.mColor)
{
    adoptUtilityCopyOf(other.mUtility);
    if (other.mArrowRecord != nullptr) {
        mArrowRecord = new ArrowRecord(*other.mArrowRecord);
        mArrowRecord->setOwner(*this);
    }
}

CADObject::~CADObject()
{
    if (mPicture != nullptr) {
        if (mSequence < 0) {
            picture::removePending(mPicture, this);
            setPicture(nullptr, true);
        } else {
            mPicture->removeCADObject(this, true);
        }
    }
    deleteUtility();
    delete mArrowRecord;
    mArrowRecord = nullptr;
}

void CADObject::adoptUtilityCopyOf(const utility* source)
{
    if (source == nullptr)
        return;
    lobject* copied = source->copy();
    auto* record = dynamic_cast<utility*>(copied);
    if (record == nullptr) {
        delete copied;
        return;
    }
    // Only complete lines (and frame boxes) hold a back pointer; a Line
    // sets it itself once it is built.
    record->setUtilityOwner(nullptr);
    mUtility = record;
}

void CADObject::deleteUtility()
{
    if (mUtility != nullptr) {
        mUtility->setUtilityOwner(nullptr);
        delete mUtility;
        mUtility = nullptr;
    }
}

QV_DEFINE_ACCEPT(CADObject, lobject)

// ---- flags and attributes -----------------------------------------------------------------

void CADObject::setFlagA(int32_t bit, bool value)
{
    setBit(mFlagsA, bit, value);
}

bool CADObject::getFlagA7() const
{
    return getFlagA(7);
}
void CADObject::setFlagA7(bool value)
{
    setBit(mFlagsA, 7, value);
}
bool CADObject::getFlagB0() const
{
    return (mFlagsB & 0x01) != 0;
}
void CADObject::setFlagB0(bool value)
{
    setBit(mFlagsB, 0, value);
}
bool CADObject::getFlagB1() const
{
    return (mFlagsB & 0x02) != 0;
}
void CADObject::setFlagB1(bool value)
{
    setBit(mFlagsB, 1, value);
}
bool CADObject::getFlagB2() const
{
    return (mFlagsB & 0x04) != 0;
}
void CADObject::setFlagB2(bool value)
{
    setBit(mFlagsB, 2, value);
}
bool CADObject::getFlagB3() const
{
    return (mFlagsB & flagB3) != 0;
}
void CADObject::setFlagB3(bool value)
{
    setBit(mFlagsB, 3, value);
    if (value)
        setBit(mFlagsB, 6, false);
}
bool CADObject::getFlagB4() const
{
    return (mFlagsB & 0x10) != 0;
}
void CADObject::setFlagB4(bool value)
{
    setBit(mFlagsB, 4, value);
}
bool CADObject::getFlagB5() const
{
    return (mFlagsB & 0x20) != 0;
}
void CADObject::setFlagB5(bool value)
{
    setBit(mFlagsB, 5, value);
}
bool CADObject::getFlagB6() const
{
    return (mFlagsB & flagB6) != 0;
}
void CADObject::setFlagB6(bool value)
{
    setBit(mFlagsB, 6, value);
    if (value)
        setBit(mFlagsB, 3, false);
}

void CADObject::setColorByLayer(bool value)
{
    setBit(mFlagsB, 7, value);
}

int16_t CADObject::clampLayoutPage(int32_t page, bool force)
{
    const auto stored = static_cast<int16_t>(page);
    if (stored < 0)
        return 0;
    if (stored <= 1)
        return stored;
    return force ? stored : int16_t{1};
}

void CADObject::setLayoutPage(int32_t page, bool force)
{
    mLayoutPage = clampLayoutPage(page, force);
}

void CADObject::setLayoutPage(int32_t page)
{
    setLayoutPage(page, false);
}

bool CADObject::isEditable() const
{
    return (mFlagsA & 0x06) == 0;
}

bool CADObject::isSelectable() const
{
    return (mFlagsA & 0x0e) == 0;
}

int32_t CADObject::getLayer() const
{
    return mLayerId == LayerObject::unsetLayer ? getDefaultLayer() : mLayerId;
}

void CADObject::setColorRecord(const rgbColor& color, bool useDefault)
{
    mColor.red = color.red;
    mColor.green = color.green;
    mColor.blue = color.blue;
    setColorByLayer(useDefault);
}

const rgbColor& CADObject::getColorRecord() const
{
    if (!isColorByLayer())
        return mColor;
    mColorByLayer = rgbDefaultColor(mColor);
    return mColorByLayer;
}

void CADObject::copyAttributes(const CADObject& other)
{
    if (&other == this)
        return;
    mLineStyle = other.mLineStyle;
    mColor = other.mColor;
    setColorByLayer(other.isColorByLayer());
    mLineWeight = other.mLineWeight;
    mLayerId = other.mLayerId;
    mLayoutPage = other.mLayoutPage;

    deleteUtility();
    adoptUtilityCopyOf(other.mUtility);
    if (mUtility != nullptr && dynamic_cast<Line*>(this) != nullptr)
        mUtility->setUtilityOwner(this);

    for (int32_t bit : {0, 1, 2, 3, 4, 6})
        setFlagA(bit, other.getFlagA(bit));
    setFlagA(5, other.getFlag5());
    setFlagA7(other.getFlagA7());
    setFlagB0(other.getFlagB0());
    setFlagB1(other.getFlagB1());
    setFlagB2(other.getFlagB2());
    setFlagB3(other.getFlagB3());
    setFlagB6(other.getFlagB6());
    setFlagB4(other.getFlagB4());
    setFlagB5(other.getFlagB5());

    delete mArrowRecord;
    mArrowRecord = nullptr;
    if (other.mArrowRecord != nullptr) {
        mArrowRecord = new ArrowRecord(*other.mArrowRecord);
        mArrowRecord->setOwner(*this);
    }
}

// ---- attribute resolution -----------------------------------------------------------------

int16_t CADObject::getEffectiveLineStyle(const LayerOwner* owner) const
{
    if (mLineStyle != byLayerStyle)
        return mLineStyle;
    const layerSpec* spec = layerSpecOf(owner, getLayer());
    return spec != nullptr ? static_cast<int16_t>(spec->mLineStyle) : int16_t{0};
}

int16_t CADObject::getEffectiveLineStyleInView(const LayerOwner* owner) const
{
    if (mLineStyle != byLayerStyle)
        return mLineStyle;
    if (owner == nullptr) {
        // The front plan view belongs to the views, which are not here yet:
        // without an owner there is nothing to resolve against.
        report(__FILE__, __LINE__, msgNoViewForStyle);
        return 0;
    }
    return getEffectiveLineStyle(owner);
}

uint16_t CADObject::getEffectiveLineWeight(const LayerOwner* owner, bool resolve) const
{
    if (!resolve || mLineWeight != byLayerWeight)
        return mLineWeight;
    if (const layerSpec* spec = layerSpecOf(owner, getLayer()))
        return spec->mLineWeight;
    report(__FILE__, __LINE__, msgNoViewForWeight);
    return 1;
}

uint16_t CADObject::getEffectiveLineWeightIn(const LayerOwner& owner) const
{
    if (mLineWeight != byLayerWeight)
        return mLineWeight;
    const layerSpec* spec = owner.getLayerSpec(getLayer());
    return spec != nullptr ? spec->mLineWeight : uint16_t{1};
}

rgbColor CADObject::getEffectiveColor(const LayerOwner* owner) const
{
    if (isColorByLayer()) {
        if (const layerSpec* spec = layerSpecOf(owner, getLayer()))
            return spec->mColor;
    }
    return mColor;
}

// ---- pictures and plans -------------------------------------------------------------------

int32_t CADObject::attachToPicture(picture* owner, bool)
{
    setPicture(owner, true);
    return mSequence;
}

void CADObject::detachFromPicture(picture*, bool notify)
{
    setPicture(nullptr, notify);
}

void CADObject::setPicture(picture* owner, bool notify)
{
    if (owner == mPicture)
        return;
    if (mPicture != nullptr)
        picture::removePending(mPicture, this);
    if (notify) {
        if (owner != nullptr) {
            basePlan* target = owner->getOwner();
            Document* document = target != nullptr ? target->getDocPtr() : nullptr;
            if (document != nullptr)
                setManager(*document);
        } else if (hasManager()) {
            unregister();
        }
    }
    mPicture = owner;
}

void CADObject::removeFromPlan()
{
    picture* owner = mPicture;
    if (owner != nullptr && mSequence >= 0)
        owner->removeCADObject(this, false);
    setPicture(owner, true);
}

void CADObject::attachToPlanPicture(basePlan* target)
{
    auto* floor = dynamic_cast<plan*>(target);
    setPicture(floor != nullptr ? floor->getCadPtr() : nullptr, true);
}

void CADObject::attachToPlan(basePlan* target)
{
    Document* targetDocument = target != nullptr ? target->getDocPtr() : nullptr;
    remapLineStyle(getGenInfo(), targetDocument);
    if (mPicture != nullptr && mSequence >= 0)
        mPicture->removeCADObject(this, false);
    if (targetDocument != nullptr)
        setManager(*targetDocument);
    if (mSequence >= 0)
        return;
    auto* floor = dynamic_cast<plan*>(target);
    if (floor != nullptr && floor->getCadPtr() != nullptr)
        floor->getCadPtr()->addCADObject(this, -1, false);
    reregister(target);
}

void CADObject::remapLineStyle(const genPlanInfo* sourceInfo, Document* targetDocument)
{
    if (mLineStyle == byLayerStyle || sourceInfo == nullptr || targetDocument == nullptr)
        return;
    genPlanInfo* targetInfo = targetDocument->getGenInfo();
    if (targetInfo == nullptr)
        return;
    const lineStyle copied = sourceInfo->getLineStyleTable().getLineStyle(mLineStyle);
    setLineStyle(targetInfo->getLineStyleTable().addLineStyle(copied));
}

lobject* CADObject::copyForPlan(basePlan* target) const
{
    lobject* copied = copy();
    if (copied == nullptr || target == nullptr)
        return copied;
    Document* document = target->getDocPtr();
    auto* managed = dynamic_cast<CADObject*>(copied);
    if (managed != nullptr && hasManager() && document != nullptr &&
        &getManager() != static_cast<managedDocument*>(document)) {
        managed->setManager(*document);
    }
    return copied;
}

std::shared_ptr<lobject> CADObject::copyShared() const
{
    std::shared_ptr<lobject> copied(copy());
    if (auto* cad = dynamic_cast<CADObject*>(copied.get()))
        cad->setPicture(mPicture, true);
    return copied;
}

Document* CADObject::getDocument() const
{
    if (mPicture != nullptr) {
        basePlan* owner = mPicture->getOwner();
        return owner != nullptr ? owner->getDocPtr() : nullptr;
    }
    if (hasManager())
        return getOwnerDocument();
    return nullptr;
}

genPlanInfo* CADObject::getGenInfo() const
{
    Document* document = getDocument();
    return document != nullptr ? document->getGenInfo() : nullptr;
}

roofParms* CADObject::getRoofParms() const
{
    Document* document = getDocument();
    return document != nullptr ? document->getRoofParms() : nullptr;
}

basePlan* CADObject::getBasePlanPtr() const
{
    return mPicture != nullptr ? mPicture->getOwner() : nullptr;
}

cadPlan* CADObject::getCadPlan() const
{
    return dynamic_cast<cadPlan*>(static_cast<lobject*>(getBasePlanPtr()));
}

cadDetail* CADObject::getCadDetail() const
{
    return dynamic_cast<cadDetail*>(static_cast<lobject*>(getBasePlanPtr()));
}

int32_t CADObject::getFloorNumber() const
{
    basePlan* owner = getBasePlanPtr();
    if (owner != nullptr && owner->which() == plan::typeId)
        return owner->getFloorNumber();
    report(__FILE__, __LINE__, msgNotOnFloor);
    return 1;
}

bool CADObject::canMoveToFront() const
{
    return mPicture != nullptr && mSequence >= 0;
}

bool CADObject::isOrphan() const
{
    if (mPicture == nullptr || mSequence < 0)
        return true;
    return mPicture->getCADList().at(mSequence) != this;
}

void CADObject::moveToFront()
{
    picture* owner = mPicture;
    if (owner == nullptr)
        return;
    owner->removeCADObject(this, false);
    owner->addCADObject(this, owner->getCADList().count(), false);
}

// ---- utility and arrow records ------------------------------------------------------------

void CADObject::setUtility(utility* record)
{
    if (record != mUtility)
        mUtility = record;
}

int32_t CADObject::getUtilityType() const
{
    return utilityKindOf(mUtility);
}

void CADObject::ensureEndData(basePlan* owner)
{
    if ((mFlagsA & flagA0Arrow) != 0 && mArrowRecord != nullptr)
        return;
    auto record = std::make_unique<ArrowRecord>(owner);
    mFlagsA |= flagA0Arrow;
    delete mArrowRecord;
    mArrowRecord = record.release();
    mArrowRecord->setOwner(*this);
}

void CADObject::dropArrowRecord()
{
    mFlagsA = static_cast<uint8_t>(mFlagsA & ~flagA0Arrow);
    delete mArrowRecord;
    mArrowRecord = nullptr;
}

void CADObject::scaleArrows(double factor)
{
    if ((mFlagsA & flagA0Arrow) != 0 && mArrowRecord != nullptr)
        mArrowRecord->scaleSize(factor);
}

int32_t CADObject::getEditCategory() const
{
    if (getFlagB3())
        return 1;
    if (getFlagB6())
        return 13;
    if (((mFlagsA & flagA0Arrow) != 0 && mArrowRecord != nullptr && mArrowRecord->hasReference()) || isCallout())
        return 12;
    return 4;
}

void CADObject::switchUnits(bool metric)
{
    const double factor = metric ? 2.5 : 0.4;
    scaleArrows(factor);
    const Location start = getAxisSegment().start;
    const Location moved = metric ? Location(start.x * 2.5, start.y * 2.5) : Location(start.x / 2.5, start.y / 2.5);
    moveBy(Location3(moved.x - start.x, moved.y - start.y, 0.0));
}

void CADObject::fixupIDs()
{
    if (mArrowRecord != nullptr) {
        mArrowRecord->startReference.fixupIDs();
        mArrowRecord->endReference.fixupIDs();
    }
}

void CADObject::unregister()
{
    RelativeReferenceOwner::unregister();
    if (mArrowRecord != nullptr) {
        mArrowRecord->startReference.unregister();
        mArrowRecord->endReference.unregister();
    }
}

// ---- default geometry ---------------------------------------------------------------------

Segment2D CADObject::getAxisSegment() const
{
    return Segment2D(Location(0.0, 0.0), Direction2D(1.0, 0.0, 0.0));
}

Segment2D CADObject::getEdgeSegment() const
{
    return getAxisSegment();
}

double CADObject::getSegmentLength() const
{
    return getAxisSegment().length();
}

void CADObject::readLegacyAxis(baseIOStream& stream)
{
    Segment2D dropped;
    dropped.read(stream);
}

Direction2D CADObject::getDirectionAt(int32_t end, const Location&) const
{
    const Direction2D& d = getAxisSegment().direction;
    return end == ENDV ? Direction2D(-d.x, -d.y, 1.0) : Direction2D(d.x, d.y, 1.0);
}

lobject* CADObject::makeOutlinePolyLine() const
{
    auto outline = std::make_unique<polyLineS2>();
    for (int32_t side = 0; side < getOutlinePointCount(); ++side)
        outline->appendSegment(new Line(getSideAxis(side)));
    outline->setClosed(true);
    outline->invalidateCaches();
    return outline.release();
}

Segment2D CADObject::getAxis(int32_t reversed) const
{
    return getAxisSegment().directed(static_cast<int16_t>(reversed != 0 ? 1 : 0));
}

Segment2D CADObject::getSideAxis(int32_t side) const
{
    return getAxis(side);
}

double CADObject::signedDistance(const Location& point) const
{
    const Segment2D axis = getAxisSegment();
    return (axis.start.y - point.y) * axis.direction.x - (axis.start.x - point.x) * axis.direction.y;
}

double CADObject::projectPoint(int16_t& outEnd, const Location& point) const
{
    const Segment2D axis = getAxisSegment();
    const double a = axis.projectParameter(point);
    const double b = axis.length() - a;
    if (std::fabs(b) > std::fabs(a)) {
        outEnd = STARTV;
        return a;
    }
    outEnd = ENDV;
    return b;
}

Location CADObject::pointAtDistance(double distance, bool fromEnd) const
{
    return getAxisSegment().pointAt(distance, static_cast<int16_t>(fromEnd ? ENDV : STARTV));
}

Location CADObject::pointAtDistanceAlong(double distance, bool fromEnd) const
{
    return pointAtDistance(distance, fromEnd);
}

double CADObject::distanceAlong(bool fromEnd, const Location& point) const
{
    const Segment2D axis = getAxisSegment();
    const double along = axis.projectParameter(point);
    return fromEnd ? axis.length() - along : along;
}

bool CADObject::containsPoint(const Location& point) const
{
    double distance = 0.0;
    return getAxisSegment().isNear(point, Line::getPickTolerance(), distance);
}

double CADObject::getRadius() const
{
    return DBL_MAX;
}

Location CADObject::getPosition() const
{
    return getAxisSegment().getMidPoint();
}

void CADObject::offsetBy(const Direction2D& offset)
{
    moveBy(Location3(offset.dx(), offset.dy(), 0.0));
}

namespace
{
const ShapeSurface* sheetSurface(const CADObject& object)
{
    const cadPlan* sheet = object.getCadPlan();
    return sheet != nullptr ? sheet->getPlanWorkSurface() : nullptr;
}
} // namespace

Location3 CADObject::toPlanOffset(const Location3& delta) const
{
    const ShapeSurface* surface = sheetSurface(*this);
    if (surface == nullptr)
        return delta;
    const Location p = getPosition();
    const Location3 moved = surface->pointAt(p) + delta;
    const Location back = surface->parameterOf(moved);
    return Location3(back.x - p.x, back.y - p.y, 0.0);
}

Location3 CADObject::fromPlanOffset(const Location3& delta) const
{
    const ShapeSurface* surface = sheetSurface(*this);
    if (surface == nullptr)
        return delta;
    const Location p = getPosition();
    const Location3 position(p.x, p.y, 0.0);
    const Location onSurface = surface->parameterOf(position);
    return surface->pointAt(Location(onSurface.x + delta.x, onSurface.y + delta.y)) - position;
}

void CADObject::moveTo(const Location3& point, VadreView*)
{
    const Location position = getPosition();
    const Location3 delta = fromPlanOffset(Location3(point.x - position.x, point.y - position.y, 0.0));
    moveBy(Location3(delta.x, delta.y, 0.0));
}

void CADObject::moveEditPoint(int32_t, const Location&, drawingContext*) {}

int32_t CADObject::handleToIndex(int32_t) const
{
    return -1;
}

int16_t CADObject::getHandleKind(int32_t handle) const
{
    return static_cast<int16_t>(handleToIndex(handle));
}

void CADObject::fillSelectionInfo(void*) {}

bool CADObject::canJoinWith(const CADObject*, int32_t) const
{
    return false;
}

polyLine* CADObject::getOwnerPolyLine(int32_t) const
{
    return nullptr;
}

void CADObject::getDimensionDefaults(drawingContext& ctx, DimensionDefaults& record) const
{
    getViewDimensionDefaults(ctx, record);
}

bool CADObject::isDimensionableType(int16_t type)
{
    static constexpr int16_t types[] = {25,  33,  34,  35,  36,  38,  39,  41,  42,  46,  47,  48,  49,
                                        50,  53,  56,  64,  68,  75,  95,  97,  108, 109, 110, 119, 196,
                                        197, 202, 203, 205, 209, 254, 255, 260, 261, 263, 269, 271, 273,
                                        277, 287, 290, 296, 297};
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

double CADObject::halfExtentForDimension(const CADObject& object)
{
    if (object.which() == 40)
        return object.getRadius();
    return object.getSegmentLength() * 0.5;
}

int32_t CADObject::findDimensionAnchor(const dimenLine& dimension, const Location& point) const
{
    if (!isDimensionableType(which()))
        return 0;
    const Direction2D reference = dimension.getReferenceDirection();
    const Direction2D& axis = getAxisSegment().direction;
    const Direction2D unitAxis(axis.x, axis.y, 1.0);
    // Distance of the point from the infinite line of a side.
    const auto lineDistance = [&point](const Segment2D& side) {
        return std::fabs((side.start.y - point.y) * side.direction.x - (side.start.x - point.x) * side.direction.y);
    };
    const double cross = reference.x * unitAxis.y - reference.y * unitAxis.x;
    const double dot = reference.x * unitAxis.x + reference.y * unitAxis.y;
    if (std::fabs(cross) < 0.0001) {
        const Location a = getAxis(1).getMidPoint();
        const Location b = getAxis(0).getMidPoint();
        const double middle = a.distance(b) > 0.0 ? lineDistance(Segment2D(a, b)) : point.distance(a);
        const double d2 = lineDistance(getAxis(2));
        const double d3 = lineDistance(getAxis(3));
        if (middle < d2 && middle < d3)
            return 2;
        return d3 > d2 ? 6 : 7;
    }
    if (std::fabs(dot) < 0.0001) {
        const double e = lineDistance(getAxis(0));
        const double s = lineDistance(getAxis(1));
        const double d = signedDistance(point);
        if (std::fabs(e) > std::fabs(d) && std::fabs(d) < std::fabs(s))
            return 1;
        return std::fabs(e) < std::fabs(s) ? 4 : 5;
    }
    double best = 32766.0;
    int32_t nearest = 0;
    for (int32_t side = 0; side < 4; ++side) {
        const double distance = point.distance(getAxis(side).start);
        if (distance < best) {
            best = distance;
            nearest = side;
        }
    }
    return 104 + nearest;
}

int32_t CADObject::getDimensionHandle(const dimenLine&, const Location&) const
{
    return 0;
}

Segment2D CADObject::getDimensionAxis(Edit& edit) const
{
    Segment2D axis = getAxisSegment();
    if (const auto* segment = dynamic_cast<const Line*>(edit.getEditedPart());
        segment != nullptr && segment != this && segment->getPolyLine() != nullptr &&
        static_cast<const lobject*>(segment->getPolyLine()) == this) {
        axis = segment->getSegment();
    } else {
        const int32_t handle = edit.getHandleIndex();
        if (handle >= 0 && handle < getOutlinePointCount())
            axis = getSideAxis(handle);
    }
    axis.direction.assignRaw(axis.direction.x, axis.direction.y, 1.0);
    return axis;
}

void CADObject::buildObjectDimensions(Edit* edit, bool flag)
{
    if (edit == nullptr)
        return;
    drawingContext& ctx = edit->getContext();
    DimensionDefaults defaults;
    getDimensionDefaults(ctx, defaults);
    const Segment2D axis = getDimensionAxis(*edit);
    const Location foot = axis.foot(edit->getEditPoint());
    std::vector<dimenLine*> lines;
    buildExtensionDimensions(ctx, foot, axis, *this, lines, defaults, wantsFullDimensions() ? 5 : 0, 48.0 * draftInch,
                             flag ? 1 : 0);
    size_t handed = 0;
    try {
        for (; handed < lines.size(); ++handed) {
            dimenLine* line = lines[handed];
            if (line == nullptr)
                continue;
            // Each line stands off by twice its own offset.
            const Direction2D direction = line->getOffsetDirection();
            const double distance = 2.0 * line->getOffsetValue();
            line->moveBy(Location3(direction.x * distance, direction.y * distance, 0.0));
            edit->addDimension(line);
        }
    } catch (...) {
        // The lines the edit has not taken are still ours.
        for (size_t i = handed; i < lines.size(); ++i)
            delete lines[i];
        throw;
    }
}

// ---- drawing ------------------------------------------------------------------------------

void CADObject::drawPlain(drawingContext& ctx)
{
    if (ctx.skipsFills()) {
        drawingContext::attributeScope scope(&ctx, getLayer());
        draw(ctx);
        return;
    }
    uint16_t weight = mLineWeight;
    if (weight == byLayerWeight) {
        const layerSpec* spec = ctx.getLayerSpec(getLayer());
        weight = spec != nullptr ? spec->mLineWeight : uint16_t{1};
    }
    const int16_t style = getEffectiveLineStyle(&ctx);
    const rgbColor colour = getEffectiveColor(&ctx);
    const double scale = ctx.getScale();

    PenCache& cache = penCache();
    if (ctx.recordsPrimitives())
        cache.drawsWeights = true;
    const bool stale = !cache.valid || cache.owner != &ctx || cache.weight != weight || cache.style != style ||
                       cache.color.rgbDiffers(colour) || cache.scale != scale;
    if (stale) {
        cache.owner = &ctx;
        cache.weight = weight;
        cache.style = style;
        cache.color = colour;
        cache.scale = scale;
        cache.valid = true;
        cache.drawsWeights = ctx.recordsPrimitives() || ctx.usesLineWeights();
    }
    if (!cache.drawsWeights)
        weight = 1;
    drawingContext::attributeScope scope(&ctx, getLayer(), weight, static_cast<uint16_t>(style), colour);
    draw(ctx);
}

void CADObject::getExtent(drawingContext*, BoundingBox3D& box) const
{
    getAxisSegment().addToBounds(box);
}

std::string CADObject::formatAngleText(const Segment2D& segment) const
{
    const Segment2D used = getFlagB2() ? segment.reversed() : segment;
    double degrees = std::atan2(used.direction.y, used.direction.x) * 180.0 / 3.141592653589793;
    if (degrees < 0.0)
        degrees += 360.0;
    // Bearing texts measure against the picture's north.
    const bool bearing = mPicture != nullptr && (mPicture->getOptions() & 1) != 0;
    const double north = mPicture != nullptr ? mPicture->getNorthAngle() : picture::defaultNorthAngle;
    return formatAngle(degrees, bearing ? angleTextBearing : angleTextDegreesMinutesSeconds, north);
}

std::string CADObject::formatLengthText(const Segment2D& segment) const
{
    if (mPicture == nullptr)
        return {};
    return mPicture->formatLength(segment.length());
}

void CADObject::drawLineLabel(drawingContext& ctx, const Segment2D& segment, const Line*) const
{
    if (ctx.getPlan() == nullptr)
        return;
    // The picture's label size in plan units; a nominal inch without one.
    LabelTextFormat format;
    format.height = draftInch;
    if (mPicture != nullptr && mPicture->getLabelTextSize() != 0)
        format.height = mPicture->getLabelTextSize() * (metricUnits != 0 ? 0.1 : 0.0625);
    if (2.0 * segment.length() < format.height)
        format.height = segment.length();

    const std::string lengthText = getFlagA7() ? formatLengthText(segment) : std::string();
    std::string angleText;
    // Direction components below this count as zero.
    constexpr double zeroComponent = 2.220446e-14;
    const bool horizontal = std::fabs(segment.direction.y) < zeroComponent;
    const bool vertical = std::fabs(segment.direction.x) < zeroComponent;
    if (mPicture != nullptr && getFlagB0() && (getFlagB1() || !(horizontal || vertical)))
        angleText = formatAngleText(segment);
    drawLabelTexts(ctx, segment, format, 0, lengthText, angleText);
}

void CADObject::drawLabelTexts(drawingContext& ctx, const Segment2D& segment, const LabelTextFormat& textFormat,
                               int32_t side, const std::string& lengthText, const std::string& angleText) const
{
    const double h = textFormat.height;
    double offsets[2] = {0.0, 0.0};
    offsets[side != 0 ? 1 : 0] = 3.25 * h;
    offsets[side != 0 ? 0 : 1] = -0.15 * h;
    const double length = segment.length();
    const Location normal(segment.direction.y, -segment.direction.x);

    // The texts run along the segment, in its direction.
    const gdi::LogFont saved = ctx.getTextFormat();
    gdi::LogFont format = saved;
    const double degrees = std::atan2(segment.direction.y, segment.direction.x) * 180.0 / 3.141592653589793;
    format.escapement = static_cast<int32_t>(std::lround(degrees * 10.0));
    format.orientation = format.escapement;
    format.height = -std::clamp(static_cast<int32_t>(std::lround(std::fabs(ctx.lengthToDevice(h)))), 1, 16384);
    ctx.setTextFormat(format);
    struct Restore
    {
        drawingContext& ctx;
        const gdi::LogFont& format;
        ~Restore() { ctx.setTextFormat(format); }
    } restore{ctx, saved};

    auto drawOne = [&](const std::string& text, double offset) {
        const double w = textFormat.widthOf(text);
        const Location from = segment.pointAt(length / 2.0 - w / 2.0, STARTV);
        ctx.drawText(Location(from.x + normal.x * offset, from.y + normal.y * offset), text, textFormat.alignment, 0);
    };
    if (!lengthText.empty())
        drawOne(lengthText, offsets[0]);
    if (!angleText.empty())
        drawOne(angleText, offsets[1]);
}

Location CADObject::getTiedPosition() const
{
    if (mPicture != nullptr) {
        const simpleID own = getID();
        for (const CADObject* other : mPicture->getCADList().getPtrVector()) {
            const auto* arrows = dynamic_cast<const ArrowInterface*>(other);
            if (other == nullptr || other == this || arrows == nullptr || !arrows->canHaveArrows())
                continue;
            const RelativeReference& head = arrows->getEndReference();
            if (head.isSet() && head.getTargetID().equalNoFlags(own))
                return arrows->getHeadPoint();
            const RelativeReference& tail = arrows->getStartReference();
            if (tail.isSet() && tail.getTargetID().equalNoFlags(own))
                return arrows->getTailPoint();
        }
    }
    return getPosition();
}

bool IsGableLine(const CADObject* object)
{
    return object != nullptr && object->getFlagA(3);
}

// ---- the record ---------------------------------------------------------------------------

bool CADObject::utilityIsStored() const
{
    return mUtility != nullptr && mUtility->isStored();
}

baseIOStream& CADObject::write(baseIOStream& stream) const
{
    RelativeReferenceOwner::write(stream);
    stream.write4(mSequence);
    stream.write2(mLineStyle);
    mColor.writeRGB(stream);
    uint8_t flagsA = mFlagsA;
    if (mArrowRecord == nullptr)
        flagsA = static_cast<uint8_t>(flagsA & ~flagA0Arrow);
    stream.write2(static_cast<int16_t>(mLineWeight));
    writeLayerId(mLayerId, stream);
    stream.write2(mLayoutPage);

    const bool storeUtility = utilityIsStored();
    uint8_t byte1 = static_cast<uint8_t>(flagsA & 0x0f);
    if (storeUtility)
        byte1 |= 0x10;
    if ((mFlagsB & flagB7ByLayer) != 0)
        byte1 |= 0x20;
    byte1 = static_cast<uint8_t>(byte1 | ((mFlagsB & 0x30) << 2));
    const auto byte2 = static_cast<uint8_t>(((flagsA >> 4) & 0x0f) | ((mFlagsB & 0x0f) << 4));
    const auto byte3 = static_cast<uint8_t>((mFlagsB & flagB6) != 0 ? 1 : 0);
    stream.write1(byte1);
    stream.write1(byte2);
    stream.write1(byte3);
    if (storeUtility) {
        stream.write1(1);
        writeObject(mUtility, stream, true);
    }
    if ((flagsA & flagA0Arrow) != 0)
        mArrowRecord->write(stream);
    return stream;
}

baseIOStream& CADObject::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < firstVersionWithoutLegacyAxis)
        readLegacyAxis(stream);
    if (v >= firstVersionWithIdentity) {
        RelativeReferenceOwner::read(stream);
    } else if (!hasManager()) {
        if (Document* document = stream.getDocument())
            setManager(*document);
    }

    if (v >= 439) {
        stream.read4(mSequence);
    } else {
        int16_t sequence = 0;
        stream.read2(sequence);
        mSequence = sequence;
    }

    uint8_t legacyColorIndex = 0;
    if (v < 332)
        stream.read1(legacyColorIndex);

    if (v >= 900) {
        stream.read2(mLineStyle);
    } else {
        uint8_t style = 0;
        stream.read1(style);
        mLineStyle = style;
    }
    if (v < 1031 && mLineStyle == 255)
        mLineStyle = byLayerStyle;

    if (v >= 1028) {
        mColor.readRGB(stream);
    } else {
        colorInfo legacy;
        if (v >= 332)
            legacy.read(stream);
        else
            legacy.setFromIndex(legacyColorIndex, false);
        mColor = legacy.color;
        setColorByLayer(legacy.useDefault);
    }

    uint32_t word = 0;
    if (v >= 314 && v < 945) {
        int32_t value = 0;
        stream.read4(value);
        word = static_cast<uint32_t>(value);
    } else if (v < 314) {
        int16_t value = 0;
        stream.read2(value);
        word = static_cast<uint32_t>(static_cast<int32_t>(value));
    }

    if (v <= 312) {
        mLineWeight = static_cast<uint16_t>((word >> 12) & 0x0f);
        word &= ~0xf000u;
    } else if (v >= 900) {
        int16_t weight = 0;
        stream.read2(weight);
        mLineWeight = static_cast<uint16_t>(weight);
    } else {
        uint8_t weight = 0;
        stream.read1(weight);
        mLineWeight = weight;
    }
    if (v >= 313 && v < 1031 && mLineWeight == 0)
        mLineWeight = byLayerWeight;
    mLegacyWord = static_cast<int32_t>(word);

    const bool layout = streamReadsLayout(stream);
    mLayerId = readLayerId(stream, layout);

    if (v >= 1031) {
        int16_t page = 0;
        stream.read2(page);
        setLayoutPage(page, true);
    } else if (layout) {
        setLayoutPage(mLayerId, true);
        mLayerId = 0;
    } else {
        setLayoutPage(0, true);
    }

    uint8_t byte1 = 0;
    mLegacyCadFlagByte = 0;
    if (v >= 1028) {
        stream.read1(byte1);
        mFlagsA = static_cast<uint8_t>((mFlagsA & 0xf0) | (byte1 & 0x0f));
        setBit(mFlagsB, 7, (byte1 & 0x20) != 0);
        setBit(mFlagsB, 4, (byte1 & 0x40) != 0);
        setBit(mFlagsB, 5, (byte1 & 0x80) != 0);
    } else if (v >= 950) {
        stream.read1(byte1);
        mFlagsA = static_cast<uint8_t>((mFlagsA & 0xf0) | (byte1 & 0x0f));
        byte1 = static_cast<uint8_t>(byte1 & 0x0f);
    } else {
        uint8_t legacy = 0;
        stream.read1(legacy);
        mLegacyCadFlagByte = legacy;
        setBit(mFlagsA, 0, (legacy & 0x02) != 0);
        setBit(mFlagsA, 1, (legacy & 0x04) != 0);
        setBit(mFlagsA, 2, (legacy & 0x10) != 0);
        setBit(mFlagsA, 3, (legacy & 0x40) != 0);
    }

    if (v >= 945) {
        uint8_t byte2 = 0;
        stream.read1(byte2);
        mFlagsA = static_cast<uint8_t>((mFlagsA & 0x0f) | ((byte2 & 0x0f) << 4));
        mFlagsB = static_cast<uint8_t>((mFlagsB & 0xf0) | ((byte2 >> 4) & 0x0f));
    } else {
        setBit(mFlagsA, 4, bitOf(word, 0));
        setBit(mFlagsA, 5, bitOf(word, 1));
        setBit(mFlagsA, 6, bitOf(word, 2));
        setFlagA7(bitOf(word, 7));
        setFlagB0(bitOf(word, 8));
        setFlagB1(bitOf(word, 9));
        setFlagB2(bitOf(word, 10));
        setFlagB3(bitOf(word, 11));
    }

    if (v >= 1364) {
        uint8_t byte3 = 0;
        stream.read1(byte3);
        // Stored as it is: bit 3 is not cleared, bit 3 wins in the edit
        // category.
        setBit(mFlagsB, 6, (byte3 & 1) != 0);
    }

    if (v < 300)
        stream.skip(4);
    if (v < 913)
        stream.skip(1);

    readUtilityRecord(stream, v, byte1);

    if (v >= 332 && (mFlagsA & flagA0Arrow) != 0) {
        delete mArrowRecord;
        mArrowRecord = nullptr;
        auto record = std::make_unique<ArrowRecord>();
        record->read(stream);
        mArrowRecord = record.release();
        mArrowRecord->setOwner(*this);
    }
    return stream;
}

void CADObject::readUtilityRecord(baseIOStream& stream, int32_t v, uint8_t byte1)
{
    if (v < 1028) {
        uint8_t kind = 0;
        stream.read1(kind);
        int32_t present = 0;
        stream.read4(present);
        if (present != 0 && mUtility == nullptr) {
            utility* record = createLegacyUtility(kind);
            if (record == nullptr)
                report(__FILE__, __LINE__, msgUnknownUtilityKind);
            mUtility = record;
            if (record != nullptr && dynamic_cast<Line*>(this) != nullptr)
                record->setUtilityOwner(this);
        }
        if (mUtility != nullptr && getUtilityType() != kind)
            MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1,
                                                        "getUtilityType() == (utilityType) indicateu");
        return;
    }
    if ((byte1 & 0x10) == 0)
        return;
    uint8_t present = 0;
    stream.read1(present);
    if (present != 1)
        return;
    lobject* object = readObject(stream, true);
    if (object == nullptr || isSharedNullObject(object)) {
        deleteReadObject(object);
        return;
    }
    auto* record = dynamic_cast<utility*>(object);
    if (record == nullptr) {
        delete object;
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "tobj != NULL");
        return;
    }
    deleteUtility();
    mUtility = record;
    // Lines (and frame boxes) hold their record; any other object drops it.
    if (dynamic_cast<Line*>(this) != nullptr)
        record->setUtilityOwner(this);
    else
        deleteUtility();
}
