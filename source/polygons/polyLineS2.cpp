#include "polygons/polyLineS2.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "Wall/Wall.h"
#include "document/genPlanInfo.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "geometry/Clr2Matl.h"
#include "geometry/DraftUnits.h"
#include "geometry/Location3.h"
#include "materials/matDesc.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/Visitor.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"
#include "polygons/spline.h"

namespace
{

const bool polyLineS2TypesRegistered = [] {
    registerPolyLineS2Types();
    return true;
}();

// The kind's name text; 6049 ("Special Polyline") for the unnamed kinds.
int32_t kindText(uint8_t kind)
{
    switch (kind) {
    case 0:
        return 6036;
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 14:
    case 15:
    case 16:
    case 18:
    case 19:
        return 6200 + kind;
    default:
        return 6049;
    }
}

} // namespace

void registerPolyLineS2Types()
{
    ObjectFactory::registerObjectType(polyLineS2::typeId, &ObjectFactory::construct<polyLineS2>);
}

// ---- construction -------------------------------------------------------------------------

polyLineS2::polyLineS2()
{
    reset();
}

polyLineS2::polyLineS2(const polyLineS2& source, bool withHoles, bool withSegmentsAndSpline)
    : polyLineS(source, false, withSegmentsAndSpline), MaterialObject(source)
{
    reset();
    try {
        if (withHoles && source.isOutermost()) {
            std::vector<polyLineS*> holes;
            source.collectHoles(holes);
            for (polyLineS* hole : holes) {
                auto* asS2 = dynamic_cast<polyLineS2*>(hole);
                polyLineS2* holeCopy =
                    asS2 != nullptr ? new polyLineS2(*asS2, false, true) : new polyLineS2(*hole, false);
                addContained(holeCopy, true);
            }
        }
        setClosed(source.isClosed());
        flags = source.flags;
        for (int i = 0; i < 3; ++i)
            values[i] = source.values[i];
        materialIndex = source.materialIndex;
        kind = source.kind;
        legacyHeight = source.legacyHeight;
        elevation = source.elevation;
        thickness = source.thickness;
        optionBits = source.optionBits;
        if (!withSegmentsAndSpline)
            flags = static_cast<uint16_t>(flags & ~splineFlag);
        else if (source.isSpline() && source.mSplinePtr != nullptr)
            mSplinePtr = new spline(*source.mSplinePtr, this);
        if (isSpline() && mSplinePtr == nullptr)
            flags = static_cast<uint16_t>(flags & ~splineFlag);
    } catch (...) {
        deleteContained();
        dropSpline();
        throw;
    }
}

polyLineS2::polyLineS2(const polyLineS& source, bool withHoles) : polyLineS(source, false, true)
{
    reset();
    if (withHoles && source.isOutermost()) {
        std::vector<polyLineS*> holes;
        source.collectHoles(holes);
        for (polyLineS* hole : holes)
            addContained(new polyLineS2(*hole, false), true);
    }
    setClosed(source.isClosed());
}

polyLineS2::polyLineS2(const polyLine& source) : polyLineS(source)
{
    reset();
    setClosed(source.isClosed());
}

polyLineS2::polyLineS2(const CADObject& object)
{
    reset();
    lobject* copied = object.copy();
    auto* segment = dynamic_cast<Line*>(copied);
    if (segment == nullptr) {
        if (copied != nullptr && !isSharedNullObject(copied))
            delete copied;
    } else {
        segment->setSequence(-1);
        segment->setPolyLine(nullptr);
        if (appendSegment(segment) < 0)
            delete segment;
    }
    setClosed(false);
    updateBox();
}

polyLineS2::~polyLineS2()
{
    dropSpline();
}

void polyLineS2::dropSpline()
{
    // The pointer is cleared first: the dying spline tells this outline
    // that it is gone, and must not find itself still here.
    spline* old = mSplinePtr;
    mSplinePtr = nullptr;
    delete old;
    flags = static_cast<uint16_t>(flags & ~splineFlag);
}

// ---- spline form --------------------------------------------------------------------------

spline* polyLineS2::getActiveSpline() const
{
    return isSpline() ? mSplinePtr : nullptr;
}

const polyLine& polyLineS2::getDrawnOutline() const
{
    if (spline* active = getActiveSpline())
        return *active;
    return *this;
}

void polyLineS2::setSpline(spline* made)
{
    spline* old = mSplinePtr;
    mSplinePtr = nullptr;
    delete old;
    mSplinePtr = made;
    if (made != nullptr)
        made->setOwner(this);
}

void polyLineS2::makeSpline()
{
    flags |= splineFlag;
    auto made = std::make_unique<spline>(this);
    setSpline(made.release());
    mSplinePtr->rebuild();
    updateBox();
}

void polyLineS2::convertSplineToSegments()
{
    if (!isSpline() || mSplinePtr == nullptr)
        return;
    if (mSplinePtr->isDirty())
        mSplinePtr->rebuild();
    std::vector<std::unique_ptr<Line>> straight;
    const polyLine& curve = *mSplinePtr;
    for (int32_t i = 0; i < curve.getSegmentCount(); ++i)
        if (const Line* line = curve.segmentAt(i))
            straight.push_back(std::make_unique<Line>(line->getSegment()));
    dropSpline();
    polyLine::deleteSegments();
    for (std::unique_ptr<Line>& line : straight)
        if (appendSegment(line.get()) >= 0)
            line.release();
    updateBox();
}

void polyLineS2::splineDeleted(const spline* splineBeingDeleted)
{
    if (mSplinePtr != splineBeingDeleted && mSplinePtr != nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1,
                                                    "mSplinePtr == splineBeingDeleted || mSplinePtr == NULL");
        return;
    }
    if (mSplinePtr == splineBeingDeleted && mSplinePtr != nullptr) {
        flags = static_cast<uint16_t>(flags & ~splineFlag);
        mSplinePtr = nullptr;
    }
}

void polyLineS2::resetSplineTangents(int32_t index)
{
    if (!isSpline())
        throwArtException(__FILE__, __LINE__, "isSpline()");
    spline* curve = mSplinePtr;
    const NullPointerCheck splineCheck(reinterpret_cast<const void* const*>(&curve), "getSplinePtr()", __FILE__,
                                       __LINE__);
    splineCheck.getOrThrow();
    Line* segment = segmentAt(index);
    const NullPointerCheck segmentCheck(reinterpret_cast<const void* const*>(&segment), "segment", __FILE__,
                                        __LINE__);
    segmentCheck.getOrThrow();
    if (curve->findCtrlPoints(segment) == nullptr)
        curve->addCtrlPoints(segment);
    curve->resetCtrlPoints(segment);
    curve->smoothJoin(segment->getStart());
    curve->smoothJoin(segment->getEnd());
}

void polyLineS2::readTrailingRecords(pictIO& file)
{
    polyLineS::readTrailingRecords(file);
    if (file.getVersion() >= 404)
        return;
    int16_t length = 0;
    if (file.readRecord(length, false) == nullptr)
        return;
    if (file.currentRecordKind() != spline::recordTypeId) {
        // Not this outline's spline: left for the next reader.
        file.setPushBack(true);
        return;
    }
    auto made = std::make_unique<spline>(this);
    if (getSequence() < 0)
        made->setPicture(nullptr, false);
    flags |= splineFlag;
    setSpline(made.release());
    file.readObject(*mSplinePtr);
}

void polyLineS2::reset()
{
    legacyHeight = 0;
    elevation = 0.0;
    thickness = 0.0;
    optionBits = static_cast<uint8_t>(optionBits & ~(defaultElevationBit | defaultThicknessBit));
    flags = 0;
    kind = 0;
    setClosed(true);
    materialIndex = noMaterialIndex;
    values[0] = values[1] = values[2] = 0;
    dropSpline();
}

void polyLineS2::assign(const polyLineS2& other)
{
    if (&other == this)
        return;
    // The old spline goes first: its handle records point at the segments
    // the copy is about to replace. Dropping it clears the spline flag; the
    // other's flags are taken only afterwards.
    dropSpline();
    polyLineS::assign(other);
    MaterialObject::operator=(other);
    for (int i = 0; i < 3; ++i)
        values[i] = other.values[i];
    materialIndex = other.materialIndex;
    kind = other.kind;
    flags = other.flags;
    if (other.mSplinePtr != nullptr)
        mSplinePtr = new spline(*other.mSplinePtr, this);
    if (mSplinePtr == nullptr)
        flags = static_cast<uint16_t>(flags & ~splineFlag);
    legacyHeight = other.legacyHeight;
    elevation = other.elevation;
    thickness = other.thickness;
    optionBits = other.optionBits;
}

polyLineS2* polyLineS2::makeClosedOutline(const JoinedOutline& lines)
{
    auto outline = std::make_unique<polyLineS2>();
    for (const JoinedLine& joined : lines) {
        auto segment = std::make_unique<Line>(joined.segment);
        // The tag of the joined line goes with the segment.
        segment->setAuxValue(joined.tag);
        if (joined.roomLine)
            segment->ensureRoomLine();
        if (outline->appendSegment(segment.get()) >= 0)
            segment.release();
    }
    outline->setClosed(true);
    outline->updateBox();
    return outline.release();
}

// ---- identity -----------------------------------------------------------------------------

int16_t polyLineS2::which() const
{
    return typeId;
}

int32_t polyLineS2::getNameStringId() const
{
    return getKindNameTextId();
}

int32_t polyLineS2::getHelpTopicId() const
{
    return nameTextId;
}

int32_t polyLineS2::getKindNameTextId() const
{
    return kindText(kind);
}

QV_DEFINE_ACCEPT(polyLineS2, polyLineS)

lobject* polyLineS2::copy() const
{
    return new polyLineS2(*this, true, true);
}

polyLine* polyLineS2::cloneWithoutSegments() const
{
    return new polyLineS2(*this, false, false);
}

bool polyLineS2::isRegionWithoutHoleKind() const
{
    switch (kind) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 21:
    case 23:
    case 24:
        return false;
    default:
        return true;
    }
}

int polyLineS2::filledByKind() const
{
    switch (kind) {
    case 6:
    case 7:
    case 8:
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
    case 17:
        return 1;
    case 16:
        return 0;
    default:
        return -1;
    }
}

uint16_t polyLineS2::getMaterialIndex(bool resolve, const genPlanInfo* defaults) const
{
    if (materialIndex != noMaterialIndex || !resolve)
        return materialIndex;
    if (defaults == nullptr)
        return noMaterialIndex;
    return static_cast<uint16_t>(which() == 47 ? 21 : 7);
}

int32_t polyLineS2::overlapMessageCode() const
{
    if (kind == 6 || kind == 7)
        return static_cast<int32_t>(msgOverlappingPlatformHoles);
    return polyLineS::overlapMessageCode();
}

// ---- operations ---------------------------------------------------------------------------

void polyLineS2::moveBy(const Location3& vector)
{
    elevation += vector.z;
    polyLineS::moveBy(vector);
    if (spline* active = getActiveSpline())
        active->moveBy(vector);
}

void polyLineS2::offsetBy(const Direction2D& offset)
{
    polyLineS::offsetBy(offset);
    if (spline* active = getActiveSpline())
        active->offsetBy(offset);
}

void polyLineS2::transformBy(const transform& t)
{
    polyLineS::transformBy(t);
    if (spline* active = getActiveSpline())
        active->transformBy(t);
}

void polyLineS2::scaleBy(const Location& about, double xFactor, double yFactor)
{
    polyLineS::scaleBy(about, xFactor, yFactor);
    if (spline* active = getActiveSpline())
        active->scaleBy(about, xFactor, yFactor);
}

void polyLineS2::mirror(const Segment2D& line)
{
    if (spline* active = getActiveSpline())
        active->mirror(line);
    polyLineS::mirror(line);
}

void polyLineS2::stretch(double origin, double factor, double target)
{
    polyLineS::stretch(origin, factor, target);
    if (spline* active = getActiveSpline())
        active->stretch(origin, factor, target);
}

void polyLineS2::reverse(bool keepFirst)
{
    polyLineS::reverse(keepFirst);
    if (spline* active = getActiveSpline())
        active->reverse(keepFirst);
}

void polyLineS2::invalidateCaches()
{
    polyLineS::invalidateCaches();
    if (spline* active = getActiveSpline())
        active->invalidateCaches();
}

void polyLineS2::updateBox()
{
    if (!isSpline()) {
        polyLineS::updateBox();
        return;
    }
    if (mSplinePtr == nullptr)
        setSpline(new spline(this));
    if (mSplinePtr->isDirty())
        mSplinePtr->rebuild();
    mSplinePtr->updateBox();
    setBoxAxis(mSplinePtr->getBoxAxis());
    setWidth(mSplinePtr->getWidth());
    dropCachedBounds();
}

namespace
{
// The spline of an outline in spline form, brought up to date; null
// otherwise.
spline* freshSpline(const polyLineS2& outline)
{
    spline* active = outline.getActiveSpline();
    if (active != nullptr && active->isDirty())
        active->rebuild();
    return active;
}
} // namespace

double polyLineS2::getSignedAreaRaw() const
{
    if (spline* active = freshSpline(*this))
        return active->getSignedAreaRaw();
    return polyLineS::getSignedAreaRaw();
}

double polyLineS2::getPerimeter() const
{
    if (spline* active = freshSpline(*this))
        return active->getPerimeter();
    return polyLineS::getPerimeter();
}

double polyLineS2::getTotalLength() const
{
    if (spline* active = freshSpline(*this))
        return active->getTotalLength();
    return polyLineS::getTotalLength();
}

Location polyLineS2::pointAtLength(double distance, Line** segmentOut) const
{
    if (spline* active = freshSpline(*this))
        return active->pointAtLength(distance, segmentOut);
    return polyLineS::pointAtLength(distance, segmentOut);
}

namespace
{
const polyLine& drawnShape(const polyLineS2& outline)
{
    if (spline* active = freshSpline(outline))
        return *active;
    return outline;
}
} // namespace

Line* polyLineS2::drawnSegmentAt(int32_t index) const
{
    return drawnShape(*this).segmentAt(index);
}

int32_t polyLineS2::drawnSegmentCount() const
{
    return drawnShape(*this).getSegmentCount();
}

Line* polyLineS2::firstDrawnSegment() const
{
    return drawnShape(*this).getFirstEdge();
}

Line* polyLineS2::lastDrawnSegment() const
{
    const polyLine& shape = drawnShape(*this);
    for (int32_t i = shape.getSegmentCount() - 1; i >= 0; --i)
        if (Line* segment = shape.segmentAt(i))
            return segment;
    return nullptr;
}

int32_t polyLineS2::find(FindInfoQuery& query)
{
    spline* active = freshSpline(*this);
    if (active == nullptr)
        return polyLineS::find(query);
    FindInfoResult onCurve(query.result.object);
    FindInfoQuery curveQuery(query.parameters, onCurve);
    if (active->find(curveQuery) == 0 || onCurve.distance == DBL_MAX) {
        query.result.distance = DBL_MAX;
        return 0;
    }
    FindInfoResult own(query.result.object);
    FindInfoQuery ownQuery(query.parameters, own);
    polyLineS::find(ownQuery);
    query.result = own;
    query.result.distance = onCurve.distance;
    return 1;
}

bool polyLineS2::isPointInside(const Location& point) const
{
    if (mSplinePtr != nullptr) {
        if (mSplinePtr->isDirty())
            mSplinePtr->rebuild();
        return mSplinePtr->isPointInside(point);
    }
    return polyLineS::isPointInside(point);
}

void polyLineS2::draw(drawingContext& ctx)
{
    spline* active = getActiveSpline();
    if (active == nullptr) {
        polyLineS::draw(ctx);
        return;
    }
    if (!isOutermost())
        return;
    active->setClosed(isClosed());
    active->draw(ctx);
}

void polyLineS2::setPicture(picture* owner, bool notify)
{
    polyLineS::setPicture(owner, notify);
    if (spline* active = getActiveSpline())
        active->setPicture(owner, notify);
}

void polyLineS2::detachFromPicture(picture* owner, bool notify)
{
    if (mSplinePtr != nullptr && mSplinePtr->getPicture() == owner && mSplinePtr->getSequence() >= 0)
        mSplinePtr->detachFromPicture(owner, notify);
    polyLineS::detachFromPicture(owner, notify);
}

void polyLineS2::setLayer(int32_t layerId)
{
    polyLineS::setLayer(layerId);
    if (spline* active = getActiveSpline())
        active->setLayer(layerId);
}

void polyLineS2::getExtent(drawingContext* ctx, BoundingBox3D& box) const
{
    BoundingBox3D own;
    own.setEmpty(BoundingBox3D::spatialMode);
    // The curve of a spline reaches beyond its control polygon.
    if (mSplinePtr != nullptr) {
        if (mSplinePtr->isDirty())
            mSplinePtr->rebuild();
        mSplinePtr->getExtent(ctx, own);
    } else {
        polyLineS::getExtent(ctx, own);
    }
    if (!own.isValid() && own.minX > own.maxX)
        return;
    const Location3 lo = own.minimum();
    const Location3 hi = own.maximum();
    box.addPoint(Location3(lo.x, lo.y, elevation - thickness));
    box.addPoint(Location3(hi.x, hi.y, elevation));
}

lobject* polyLineS2::copyForPlan() const
{
    lobject* result = polyLineS::copyForPlan();
    if (isSpline())
        if (auto* outline = dynamic_cast<polyLineS2*>(result)) {
            outline->materialIndex = noMaterialIndex;
            outline->kind = 0;
        }
    return result;
}

void polyLineS2::copyAttributesFrom(const polyLineS& other)
{
    const auto* source = dynamic_cast<const polyLineS2*>(&other);
    if (source == nullptr)
        return;
    legacyHeight = source->legacyHeight;
    elevation = source->elevation;
    thickness = source->thickness;
    optionBits = static_cast<uint8_t>((optionBits & ~(defaultElevationBit | defaultThicknessBit)) |
                                      (source->optionBits & (defaultElevationBit | defaultThicknessBit)));
    const bool hadSpline = isSpline() && mSplinePtr != nullptr;
    flags = static_cast<uint16_t>((source->flags & ~splineFlag) | (hadSpline ? splineFlag : 0));
    for (int i = 0; i < 3; ++i)
        values[i] = source->values[i];
    materialIndex = source->materialIndex;
    kind = source->kind;
    setClosed(source->isClosed());
    if (kind == 1)
        values[0] = -1;
    if (source->mSplinePtr != nullptr) {
        spline* copied = new spline(*source->mSplinePtr, this);
        delete mSplinePtr;
        mSplinePtr = copied;
        flags |= splineFlag;
    }
}

void polyLineS2::takeOver(polyLineS& other)
{
    polyLineS::takeOver(other);
    auto* source = dynamic_cast<polyLineS2*>(&other);
    if (source != nullptr && source->isSpline() && source->mSplinePtr != nullptr) {
        spline* copied = new spline(*source->mSplinePtr, this);
        delete mSplinePtr;
        mSplinePtr = copied;
        flags |= splineFlag;
    }
}

namespace
{
// The inner outline lies inside the outer one and their boundaries do not
// meet.
bool containsOutline(const polyLine& outer, const polyLine& inner)
{
    const Line* first = inner.getFirstEdge();
    if (first == nullptr || outer.getFirstEdge() == nullptr)
        return false;
    return outer.isPointInside(first->getStart()) && !outlineBoundariesMeet(outer, inner);
}
} // namespace

bool polyLineS2::attachToContainingOutline()
{
    picture* owner = getPicture();
    if (owner == nullptr)
        return false;
    return attachToContainingOutline(owner->getCADList().getPtrVector());
}

bool polyLineS2::attachToContainingOutline(const std::vector<CADObject*>& candidates)
{
    const double ownArea = std::fabs(getSignedArea());
    polyLineS2* found = nullptr;
    for (CADObject* object : candidates) {
        auto* other = dynamic_cast<polyLineS2*>(object);
        if (other == nullptr || other == this || typeid(*other) != typeid(*this) || other->isUserDefined())
            continue;
        if (!(other->kind == kind || (kind == 3 && other->kind == 4)))
            continue;
        if (other->isContained() || other->getSignedArea() < ownArea)
            continue;
        if (!isContainerCandidate(*other) || !containsOutline(*other, *this))
            continue;
        if (!collectsAllCandidates()) {
            found = other;
            break;
        }
        storeCandidate(found, other);
    }
    if (found == nullptr)
        return false;
    normalizeOrientation(true);
    if (!found->addContained(this, false))
        return false;
    // Holes run the other way round from their outline.
    orientNegative();
    elevation = found->elevation;
    thickness = found->thickness;
    optionBits = static_cast<uint8_t>((optionBits & ~(defaultElevationBit | defaultThicknessBit)) |
                                      (found->optionBits & (defaultElevationBit | defaultThicknessBit)));
    picture* owner = getPicture();
    if (owner != nullptr && getSequence() >= 0 && found->getPicture() == owner && getSequence() < found->getSequence()) {
        const int32_t target = getSequence();
        owner->removeCADObject(this, true);
        owner->removeCADObject(found, true);
        owner->addCADObject(found, target, true);
    }
    return true;
}

// ---- the record ---------------------------------------------------------------------------

baseIOStream& polyLineS2::read(baseIOStream& stream)
{
    polyLineS::read(stream);
    // Of the old CAD flag byte (before version 950) the CAD part keeps bit
    // 4 as its flag A bit 2.
    const uint8_t cadFlags = stream.getVersion() < 950 && (getFlagsA() & 0x04) != 0 ? 0x10 : 0x00;
    readOutlineFields(stream, cadFlags, static_cast<uint8_t>(getLegacyOptionWord() & 0x01));
    return stream;
}

baseIOStream& polyLineS2::write(baseIOStream& stream) const
{
    polyLineS::write(stream);
    writeOutlineFields(stream);
    return stream;
}

void polyLineS2::writeOutlineFields(baseIOStream& stream) const
{
    writeCarried(stream);
    stream.write8(thickness);
    stream.write1(static_cast<uint8_t>((optionBits & defaultThicknessBit) != 0 ? 1 : 0));
    stream.write2(flags);
    for (int32_t v : values)
        stream.write4(v);
    stream.write2(materialIndex);
    stream.write1(kind);
    stream.write4(legacyHeight);
    stream.write8(elevation);
    stream.write1(static_cast<uint8_t>((optionBits & defaultElevationBit) != 0 ? 1 : 0));
    stream.write1(static_cast<uint8_t>((optionBits & thirdOptionBit) != 0 ? 1 : 0));
    if (isSpline()) {
        if (mSplinePtr == nullptr) {
            MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "getSplinePtr()");
            return;
        }
        mSplinePtr->write(stream);
    }
}

void polyLineS2::readOutlineFields(baseIOStream& stream, uint8_t legacyCadFlags, uint8_t legacyBoxOptions)
{
    const int32_t v = stream.getVersion();
    auto setBit = [this](uint8_t bit, bool on) {
        optionBits = static_cast<uint8_t>(on ? (optionBits | bit) : (optionBits & ~bit));
    };
    if (v >= 1040)
        readCarried(stream);
    if (v < 300)
        stream.skip(4);
    int16_t oldHeight = 0;
    if (v <= 410)
        stream.read2(oldHeight);
    if (v <= 900) {
        int16_t t = 0;
        stream.read2(t);
        thickness = t * draftGrid;
        setBit(defaultThicknessBit, t == 32766);
    } else {
        uint8_t bit = 0;
        stream.read8(thickness);
        stream.read1(bit);
        setBit(defaultThicknessBit, bit != 0);
    }
    stream.read2(flags);
    if (v < 900) {
        int16_t old[6] = {};
        for (int16_t& o : old)
            stream.read2(o);
        for (int i = 0; i < 3; ++i)
            values[i] = old[i];
    } else {
        for (int32_t& value : values)
            stream.read4(value);
    }
    if (v <= 198) {
        uint8_t indexByte = 0;
        uint8_t colourByte = 0;
        stream.read1(indexByte);
        stream.read1(colourByte);
        if (indexByte == 255 && colourByte != 255) {
            int16_t material = Clr2Matl::noMaterial;
            Clr2Matl::instance().mapColor(colourByte, &material);
            materialIndex = static_cast<uint16_t>(material);
        } else {
            materialIndex = static_cast<uint16_t>(matDesc::upgradeLegacyIndex(indexByte, v));
        }
    } else {
        stream.read2(materialIndex);
    }
    {
        const Document* document = stream.getDocument();
        const genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
        if (defaults == nullptr || defaults->getDefaultMaterial(static_cast<int32_t>(materialIndex)) == nullptr)
            materialIndex = noMaterialIndex;
    }
    stream.read1(kind);
    if (v < 412)
        stream.skip(1);
    {
        // Any current spline goes; the stored flags say whether a spline
        // record follows.
        const uint16_t stored = flags;
        dropSpline();
        flags = stored;
    }
    if (v >= 900) {
        uint8_t bit = 0;
        stream.read4(legacyHeight);
        stream.read8(elevation);
        stream.read1(bit);
        setBit(defaultElevationBit, bit != 0);
    } else if (v >= 205) {
        if (v < 300)
            stream.skip(4);
        stream.read4(legacyHeight);
        elevation = legacyHeight * draftGrid;
        setBit(defaultElevationBit, legacyHeight == 32766);
        if (v < 300)
            stream.skip(8);
    } else {
        legacyHeight = oldHeight;
        elevation = legacyHeight * draftGrid;
        setBit(defaultElevationBit, legacyHeight == 32766);
    }
    if (v >= 926) {
        uint8_t bit = 0;
        stream.read1(bit);
        setBit(thirdOptionBit, bit != 0);
    } else {
        setBit(thirdOptionBit, (legacyBoxOptions & 0x01) != 0);
    }
    if (v < 153) {
        flags = 0;
        legacyHeight = 0;
        kind = 0;
        elevation = 0.0;
        thickness = 0.0;
        setBit(defaultElevationBit, false);
        setBit(defaultThicknessBit, false);
        values[0] = values[1] = values[2] = 0;
    }
    if (v < 153 || (v <= 162 && isUserDefined())) {
        if ((legacyCadFlags & 0x10) != 0 || isUserDefined()) {
            kind = 1;
        } else if ((legacyCadFlags & 0x20) != 0) {
            kind = 2;
            legacyHeight = 0;
            elevation = -18.0 * draftInch;
            setBit(defaultElevationBit, false);
            thickness = 48.0 * draftInch;
            setBit(defaultThicknessBit, false);
            materialIndex = noMaterialIndex;
        }
    }
    if (v < 932 && getStoredLayer() == 201)
        setStoredLayer(-54);
    if (kind == 1) {
        if ((v <= 388 && (flags & countertopFlag) == 0) || (v >= 389 && v <= 1268))
            optionBits |= defaultElevationBit | defaultThicknessBit;
        if (v < 1537)
            flags = static_cast<uint16_t>(flags & ~countertopFlag);
    }
    if ((flags & splineFlag) != 0) {
        if (v >= 404) {
            auto made = std::make_unique<spline>(this);
            made->read(stream);
            mSplinePtr = made.release();
        } else {
            flags = static_cast<uint16_t>(flags & ~splineFlag);
        }
    }
}

// ---- clean-up and edits -------------------------------------------------------------------

void polyLineS2::cleanUp(int32_t flags)
{
    polyLineS::cleanUp(flags);
    finishCleanUp();
}

int32_t polyLineS2::finishCleanUp()
{
    if (mSplinePtr != nullptr) {
        // Handles of segments the clean-up removed go; new segments get
        // default handles, in the outline's order.
        mSplinePtr->dropStaleCtrlPoints();
        mSplinePtr->orderLikeSource();
        mSplinePtr->rebuild();
    }
    if (isUserDefined() && isOutermost() && attachToContainingOutline())
        return 1;
    switch (kind) {
    case 6:
    case 7:
    case 10:
    case 12:
    case 19:
        if (basePlan* owner = getBasePlanPtr())
            if (plan* floor = owner->getPlan()) {
                markSegmentsAlongWalls(*floor, 0);
                return 1;
            }
        break;
    default:
        break;
    }
    return 0;
}

void polyLineS2::vertexMoved(int32_t index, const Location& displacement)
{
    spline* active = getActiveSpline();
    if (active == nullptr)
        return;
    const Direction2D vector(displacement.x, displacement.y);
    int32_t before = index - 1;
    if (index == 0 && isClosed())
        before = getSegmentCount() - 1;
    if (const Line* previous = segmentAt(before))
        active->moveControlPoint(previous, vector, true);
    if (const Line* current = segmentAt(index))
        active->moveControlPoint(current, vector, false);
}

polyLineS2::HandleSnapshot polyLineS2::captureSplineHandles() const
{
    HandleSnapshot snapshot;
    if (mSplinePtr == nullptr)
        return snapshot;
    for (const CtrlPoints* record : mSplinePtr->getCtrlPoints().getPtrVector()) {
        if (record == nullptr || record->segment == nullptr)
            continue;
        const Line& segment = *record->segment;
        snapshot.vectors.emplace_back(Direction2D(segment.getStart(), record->startHandle),
                                      Direction2D(segment.getEnd(), record->endHandle));
        snapshot.lengths.push_back(segment.getLength());
    }
    return snapshot;
}

void polyLineS2::restoreSplineHandlesScaled(const HandleSnapshot& snapshot)
{
    if (mSplinePtr == nullptr)
        return;
    std::vector<std::pair<Direction2D, Direction2D>> scaled;
    size_t next = 0;
    for (const CtrlPoints* record : mSplinePtr->getCtrlPoints().getPtrVector()) {
        if (record == nullptr || record->segment == nullptr)
            continue;
        if (next >= snapshot.vectors.size())
            break;
        const double before = snapshot.lengths[next];
        const double now = record->segment->getLength();
        const double factor = before > 0.0 && std::isfinite(now / before) ? now / before : 1.0;
        const auto& [start, end] = snapshot.vectors[next++];
        scaled.emplace_back(Direction2D(start.x, start.y, start.length * factor),
                            Direction2D(end.x, end.y, end.length * factor));
    }
    mSplinePtr->setHandlesFromRecords(scaled);
    mSplinePtr->rebuild();
}

bool polyLineS2::offsetSegments(double distance, bool rejoin, bool skipLocked)
{
    if (getActiveSpline() == nullptr)
        return polyLineS::offsetSegments(distance, rejoin, skipLocked);
    const HandleSnapshot before = captureSplineHandles();
    const bool turned = polyLineS::offsetSegments(distance, rejoin, skipLocked);
    restoreSplineHandlesScaled(before);
    updateBox();
    return turned;
}

void polyLineS2::rebuild3DWithDependents()
{
    polyLineS::rebuild3DWithDependents();
    if (mSplinePtr != nullptr)
        mSplinePtr->rebuild3DWithDependents();
    if (kind != 6 && kind != 7 && kind != 10)
        return;
    basePlan* owner = getBasePlanPtr();
    if (owner == nullptr || owner->getPlan() == nullptr)
        return;
    if (Document* document = getDocument())
        document->invalidateFloorsCeilings();
}

void polyLineS2::markSegmentsAlongWalls(plan& floor, int16_t side)
{
    constexpr double alongTolerance = 0.0001;
    const double nearSurface = 0.3 * draftInch;
    for (int32_t i = 0; i < polyLine::getSegmentCount(); ++i) {
        Line* segment = polyLine::segmentAt(i);
        if (segment == nullptr)
            continue;
        segment->setLineFlags(static_cast<uint8_t>(segment->getLineFlags() & ~alongWallFlag));
        const double length = segment->getLength();
        const Location middle = segment->pointAtDistance(length / 2.0, false);
        const Wall* wall = floor.findWallAtPoint(middle, segment, 0.0, alongTolerance);
        if (wall == nullptr || !wall->isSegmentAlong(segment->getSegment(), alongTolerance))
            continue;
        if (wall->getOverlapLength(segment->getSegment()) <= length / 2.0)
            continue;
        const double across = wall->getSignedDistance(middle);
        const bool onFirst = std::fabs(across - wall->getSurfaceOffset(0, 0)) <= nearSurface;
        const bool onSecond = std::fabs(across - wall->getSurfaceOffset(1, 0)) <= nearSurface;
        if ((onFirst && side != 1) || (onSecond && side != 0))
            segment->setLineFlags(static_cast<uint8_t>(segment->getLineFlags() | alongWallFlag));
    }
}
