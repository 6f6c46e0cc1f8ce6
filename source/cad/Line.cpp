#include "cad/Line.h"

#include "objectmodel/pictIO.h"
#include "objectmodel/Visitor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "cad/LineOwnerData.h"
#include "cad/LinePanel.h"
#include "cad/CadDialogs.h"
#include "Wall/wPolyEdge.h"
#include "rooms/roomLine.h"
#include "cad/cirArc.h"
#include "Roof/roofEd.h"
#include "stairs/path.h"
#include "stairs/lineBox.h"
#include "stairs/landEdge.h"
#include "cad/picture.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "geometry/Location3.h"
#include "geometry/transform.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/baseIOStream.h"
#include "polygons/polyLine.h"

namespace
{
double& pickTolerance()
{
    static double tolerance = 1.0;
    return tolerance;
}

double& sideTolerance()
{
    static double tolerance = 5.5;
    return tolerance;
}

bool& legacyOwnerFlag()
{
    static bool flag = false;
    return flag;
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

const RelativeReference& emptyReference()
{
    static const RelativeReference reference;
    return reference;
}
} // namespace

// ---- process-wide tolerances --------------------------------------------------------------

double Line::getPickTolerance()
{
    return pickTolerance();
}

void Line::setPickTolerance(double tolerance)
{
    pickTolerance() = tolerance;
}

double Line::getSideTolerance()
{
    return sideTolerance();
}

void Line::setSideTolerance(double tolerance)
{
    sideTolerance() = tolerance;
}

bool Line::getLegacyOwnerFlag()
{
    return legacyOwnerFlag();
}

// ---- construction -------------------------------------------------------------------------

Line::Line() : mSegment(Location(0.0, 0.0), Direction2D(1.0, 0.0, 0.0)) {}

Line::Line(const Segment2D& segment) : mSegment(segment) {}

Line::Line(const Segment2D& segment, basePlan* context) : mSegment(segment)
{
    // The pen and layer defaults of a plan context are those of a new
    // object: by layer.
    (void)context;
}

Line::Line(const Line& other)
    : CADObject(other), ArrowInterface(), mSegment(other.mSegment), mAuxValue(other.mAuxValue),
      mLengthA(other.mLengthA), mLengthB(other.mLengthB), mLineFlags(other.mLineFlags),
      mLineFlags2(other.mLineFlags2)
{
    if (utility* record = getUtility())
        record->setUtilityOwner(this);
}

Line* Line::clone(const Line& source)
{
    return new Line(source);
}

Line* Line::cloneLine() const
{
    auto* copied = dynamic_cast<Line*>(copy());
    return copied;
}

lobject* Line::copy() const
{
    return new Line(*this);
}

int16_t Line::which() const
{
    return typeId;
}

QV_DEFINE_ACCEPT(Line, CADObject)

int32_t Line::countForKey(const std::map<const lobject*, int32_t>&) const
{
    return 1;
}

// ---- the record ---------------------------------------------------------------------------

void Line::readLegacyAxis(baseIOStream& stream)
{
    mSegment.read(stream);
}

baseIOStream& Line::write(baseIOStream& stream) const
{
    CADObject::write(stream);
    mSegment.write(stream);
    stream.write2(mLengthA);
    stream.write2(mLengthB);
    uint8_t byte1 = static_cast<uint8_t>(mLineFlags & 0x03);
    byte1 = static_cast<uint8_t>(byte1 | ((mLineFlags >> 1) & 0x7c));
    if ((mLineFlags2 & 0x01) != 0)
        byte1 |= 0x80;
    uint8_t byte2 = static_cast<uint8_t>((mLineFlags2 >> 1) & 0x03);
    if ((mLineFlags & 0x04) != 0)
        byte2 |= 0x04;
    stream.write1(byte1);
    stream.write1(byte2);
    return stream;
}

void Line::readOwnerDataRecord(baseIOStream& stream)
{
    lobject* object = createObjectFromStream(stream, true);
    deleteOwnerData();
    if (object == nullptr || isSharedNullObject(object)) {
        deleteReadObject(object);
        return;
    }
    auto* record = dynamic_cast<utility*>(object);
    if (record == nullptr) {
        delete object;
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, static_cast<int32_t>(msgNotOwnerData));
        throw baseIOStream::badData;
    }
    setUtility(record);
    record->setUtilityOwner(this);
    readObjectBody(stream, record, true);
}

baseIOStream& Line::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    try {
        utility* const remembered = getUtility();
        CADObject::read(stream);
        if (v >= firstVersionWithoutLegacyAxis)
            mSegment.read(stream);

        if (v < 404) {
            utility* justRead = getUtility();
            if (justRead != nullptr && justRead != remembered && utilityKindOf(justRead) == utilityPlatEd) {
                setUtility(nullptr);
                justRead->setUtilityOwner(nullptr);
                delete justRead;
                setUtility(remembered);
            }
            int32_t word = 0;
            stream.read4(word);
            legacyOwnerFlag() = word != 0;
        }

        if (v < 1228)
            stream.skip(2);
        if (v < 1028)
            stream.skip(1);
        if (v >= 155) {
            stream.read2(mLengthA);
            stream.read2(mLengthB);
        } else {
            mLengthA = 0;
            mLengthB = 0;
        }

        const auto word = static_cast<uint32_t>(mLegacyWord);
        if (v < 945) {
            setBit(mLineFlags, 0, bitOf(word, 3));
            setBit(mLineFlags, 1, bitOf(word, 4));
            setBit(mLineFlags, 3, bitOf(word, 5));
            setBit(mLineFlags, 4, bitOf(word, 16));
            setBit(mLineFlags, 5, bitOf(word, 17));
        } else {
            uint8_t b = 0;
            stream.read1(b);
            mLineFlags = static_cast<uint8_t>((mLineFlags & 0x04) | (b & 0x03) | ((b & 0x7c) << 1));
            if (v >= 1058)
                setBit(mLineFlags2, 0, (b & 0x80) != 0);
        }

        if (v < 1286) {
            const bool flag5 = getFlagA(5);
            setBit(mLineFlags2, 1, flag5);
            setBit(mLineFlags2, 2, flag5);
            setBit(mLineFlags, 2, false);
        } else {
            uint8_t b = 0;
            stream.read1(b);
            setBit(mLineFlags2, 1, (b & 0x01) != 0);
            setBit(mLineFlags2, 2, (b & 0x02) != 0);
            setBit(mLineFlags, 2, v >= 1331 && (b & 0x04) != 0);
        }

        if (v < 1058 && getFlagA(0)) {
            setBit(mLineFlags2, 0, getFlagA7());
            setFlagA7(false);
            setFlagB0(false);
        }

        if (v < 332 && getFlagA(0)) {
            ensureEndData(stream.getCurrentPlan());
            if (ArrowRecord* record = getArrowRecord()) {
                record->color.setFromIndex(mLengthA & 0xff, false);
                record->kind = static_cast<int16_t>((static_cast<uint16_t>(mLengthA) >> 8) & 0xff);
                record->size = mLengthB;
            }
        }

        if (which() == typeId && v < 1537 && mSegment.direction.length > 2147483647.0)
            mSegment.direction.length = 32766.0;
        if (getFlagA(2) && (v < 179 || mLengthA < 1 || mLengthB < 1)) {
            mLengthA = floorDefaultValue;
            mLengthB = floorDefaultValue;
        }

        if (v >= 404 && v < 1028) {
            uint8_t present = 0;
            stream.read1(present);
            if (present != 0)
                readOwnerDataRecord(stream);
        }

        if (v < 946 && getStoredLayer() == 8)
            setFlagA(3, true);
    } catch (...) {
        deleteOwnerData();
        throw;
    }
    return stream;
}

void Line::readTrailingRecords(pictIO& file)
{
    CADObject::readTrailingRecords(file);
    if (file.getVersion() >= 404 || getUtility() == nullptr)
        return;
    int16_t length = 0;
    if (file.readRecord(length, false) == nullptr) {
        // The owner data's record is missing: the file ends early.
        file.setRecordFileWord(1);
        return;
    }
    getUtility()->setUtilityOwner(this);
    file.readObject(*getUtility());
}

// ---- arcc_v11 -----------------------------------------------------------------------------

baseIOStream& arcc_v11::read(baseIOStream& stream)
{
    Line::read(stream);
    Location dropped;
    dropped.read(stream);
    dropped.read(stream);
    dropped.read(stream);
    double value = 0.0;
    stream.read8(value);
    stream.read8(value);
    Segment2D segment;
    segment.read(stream);
    if (stream.getVersion() >= 1028)
        stream.skip(1);
    return stream;
}

lobject* arcc_v11::copy() const
{
    return new Line(*this);
}

void registerLineTypes()
{
    ObjectFactory::registerObjectType(Line::typeId, &ObjectFactory::construct<Line>);
    ObjectFactory::registerObjectType(arcc_v11::recordTypeId, &ObjectFactory::construct<arcc_v11>);
    registerLineOwnerDataTypes();
}

// ---- flags --------------------------------------------------------------------------------

void Line::setLineFlag(int32_t bit, bool on)
{
    setBit(mLineFlags, bit, on);
}

bool Line::isLocked() const
{
    return (mLineFlags & 0x06) != 0;
}

double Line::perimeterLength() const
{
    return getLineFlag(0) ? 0.0 : getSegmentLength();
}

int32_t Line::getStatusTextId() const
{
    if (getFlagA(2))
        return 6240;
    if (getFlagA(1))
        return 6241;
    if (getFlagA(3))
        return 6242;
    if (getFlagA(0))
        return 6243;
    return 6031;
}

int32_t Line::getEditCategory() const
{
    if (getFlagB3())
        return 1;
    if (getFlagB6())
        return 13;
    if (getArrowRecord() != nullptr)
        return 11;
    return CADObject::getEditCategory();
}

int32_t Line::getDefaultLayer() const
{
    if (getPolyLine() != nullptr)
        return getPolyLine()->getDefaultLayer();
    if (getFlagA(3))
        return 8;
    if (getFlagA(1) || getFlagA(2))
        return 6;
    return CADObject::getDefaultLayer();
}

int32_t Line::getLayer() const
{
    if (getPolyLine() != nullptr)
        return getPolyLine()->getLayer();
    return CADObject::getLayer();
}

int32_t Line::openDialog(Edit* edit, wxWindow* parent)
{
    if (!isEditable() || getFlagA(2))
        return 0;
    // The line style and arrow panels, then the line's own page in front.
    constexpr uint32_t linePanelSet = 34;
    constexpr int32_t titleLineSpecification = 6378;
    return runObjectDialog<LinePanel>(edit, parent, linePanelSet, titleLineSpecification, *this);
}

// ---- simple geometry ----------------------------------------------------------------------

void Line::copyGeometry(const Line& other)
{
    mSegment = other.mSegment;
}

void Line::copyGeometryFrom(const Line& other)
{
    if (&other == this)
        return;
    copyAttributes(other);
    mSegment = other.mSegment;
    mAuxValue = other.mAuxValue;
    mLengthA = other.mLengthA;
    mLengthB = other.mLengthB;
    const uint8_t kept = static_cast<uint8_t>(other.mLineFlags & 0x3d);
    mLineFlags = static_cast<uint8_t>((mLineFlags & 0xc0) | kept);
    setBit(mLineFlags, 1, (other.mLineFlags & 0x06) != 0);
    mLineFlags2 = static_cast<uint8_t>(other.mLineFlags2 & 0x07);
    if (utility* record = getUtility())
        record->setUtilityOwner(this);
}

void Line::moveEnds(const Location& start, const Location& end)
{
    mSegment.start = start;
    mSegment.direction = Direction2D(start, end);
}

void Line::setEnd(int16_t which, const Location& point)
{
    if (which == STARTV) {
        moveEnds(point, getEnd());
    } else if (which == ENDV) {
        moveEnds(getStart(), point);
    } else {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "which == STARTV || which == ENDV");
    }
}

Direction2D Line::getDirection(bool reversed) const
{
    const Direction2D& d = mSegment.direction;
    return reversed ? Direction2D(-d.x, -d.y, 1.0) : Direction2D(d.x, d.y, 1.0);
}

double Line::getLength(double) const
{
    return mSegment.length();
}

Direction2D Line::unitDirectionAt(int16_t end) const
{
    return mSegment.unitDirectionAt(end);
}

Direction2D Line::getLeftNormal() const
{
    return Direction2D(-mSegment.direction.y, mSegment.direction.x, 1.0);
}

Direction2D Line::getRightNormal() const
{
    return Direction2D(mSegment.direction.y, -mSegment.direction.x, 1.0);
}

void Line::extend(int16_t end, double amount)
{
    mSegment.extend(end, amount);
}

void Line::extendToPoint(int16_t end, const Location& point)
{
    mSegment.extendToPoint(end, point);
}

void Line::setEndFromPoint(int16_t end, const Location& point)
{
    extendToPoint(end, point);
}

void Line::offset(double distance)
{
    mSegment.offset(distance);
}

Location Line::pointAtOffset(double distance, double offsetValue, int16_t fromEnd, bool sideways) const
{
    return mSegment.pointAtOffset(distance, fromEnd, offsetValue, static_cast<int16_t>(sideways ? 1 : 0));
}

double Line::distanceAlongFrom(int16_t end, const Location& point) const
{
    return mSegment.distanceAlong(point, end);
}

double Line::distanceAlongFromEnd(int16_t end, const Location& point) const
{
    return distanceAlongFrom(end, point);
}

double Line::distanceAlongEnd(int16_t end, const Location& point, double) const
{
    return mSegment.distanceAlong(point, end);
}

double Line::projectedDistance(const Location& point) const
{
    return (point.x - mSegment.start.x) * mSegment.direction.x + (point.y - mSegment.start.y) * mSegment.direction.y;
}

bool Line::isParallelTo(const Line& other, double tolerance) const
{
    if (other.isArc())
        return false;
    return mSegment.direction.isParallel(other.mSegment.direction, tolerance);
}

bool Line::hasSameDirection(const Line& other, double tolerance) const
{
    return mSegment.direction.isSameDirection(other.mSegment.direction, tolerance);
}

double Line::angleTo(const Line& other) const
{
    const double a = std::atan2(mSegment.direction.y, mSegment.direction.x);
    const double b = std::atan2(other.mSegment.direction.y, other.mSegment.direction.x);
    return b - a;
}

double Line::angleAt(const CADObject& other, const Location& point) const
{
    const auto* line = dynamic_cast<const Line*>(&other);
    if (line != nullptr && !isArc() && !line->isArc())
        return angleTo(*line);
    const Direction2D a = getDirectionAt(STARTV, point);
    const Direction2D b = other.getDirectionAt(STARTV, point);
    return std::atan2(b.y, b.x) - std::atan2(a.y, a.x);
}

double Line::nearestEnd(const Location& point, int16_t& end) const
{
    const double along = projectedDistance(point);
    const double rest = mSegment.length() - along;
    if (along < rest) {
        end = STARTV;
        return along;
    }
    end = ENDV;
    return rest;
}

Location Line::nearestEndPoint(const Location& point, int16_t& end) const
{
    const Location start = getStart();
    const Location finish = getEnd();
    if (point.distance(start) < point.distance(finish)) {
        end = STARTV;
        return start;
    }
    end = ENDV;
    return finish;
}

void Line::stretch(double origin, double factor, double target)
{
    Location start = getStart();
    Location end = getEnd();
    start.x = (start.x - origin) * factor + target;
    end.x = (end.x - origin) * factor + target;
    moveEnds(start, end);
}

void Line::setLength(double length)
{
    if (length < 0.0) {
        mSegment.direction.x = -mSegment.direction.x;
        mSegment.direction.y = -mSegment.direction.y;
        length = -length;
    }
    mSegment.direction.length = length;
}

double Line::segmentDot(const Line& other) const
{
    const Direction2D& a = mSegment.direction;
    const Direction2D& b = other.mSegment.direction;
    return (b.x * a.x + b.y * a.y) * a.length * b.length;
}

Location Line::getPositionPoint() const
{
    return getPosition();
}

void Line::offsetSideways(double distance)
{
    if (getFlag5())
        return;
    const Direction2D normal = getLeftNormal();
    mSegment.start.translate(normal.x * distance, normal.y * distance);
}

bool Line::reverse()
{
    mSegment.reverse();
    // The end references of the picture that refer to this line follow the
    // reversal; the picture keeps no such list in this build.
    return true;
}

bool Line::reverseDirection()
{
    const Location start = getStart();
    const Location end = getEnd();
    moveEnds(end, start);
    if (ArrowRecord* record = getArrowRecord())
        record->swapReferences();
    return true;
}

void Line::rotateTo(const Direction2D&)
{
    QV_NOT_BUILT("Line::rotateTo");
}

bool Line::canConnectTo(const Line&) const
{
    return !getLineFlag(4);
}

void Line::forwardToUtility(const std::function<void(lobject&)>& change)
{
    if (utility* record = getUtility())
        change(*record);
}

void Line::moveBy(const Location3& vector)
{
    mSegment.start.translate(vector.x, vector.y);
    forwardToUtility([&vector](lobject& record) { record.moveBy(vector); });
}

void Line::offsetBy(const Direction2D& offsetValue)
{
    mSegment.start.translate(offsetValue.dx(), offsetValue.dy());
    forwardToUtility([&offsetValue](lobject& record) { record.offsetBy(offsetValue); });
}

void Line::transformBy(const transform& t)
{
    mSegment.transform(t);
    forwardToUtility([&t](lobject& record) { record.transformBy(t); });
}

void Line::scaleBy(const Location& about, double xFactor, double yFactor)
{
    mSegment.scaleAbout(about, xFactor, yFactor);
    forwardToUtility([&](lobject& record) { record.scaleBy(about, xFactor, yFactor); });
}

void Line::mirror(const Segment2D& line)
{
    mSegment.start.reflectAcross(line);
    mSegment.direction.reflectAbout(line.direction);
    forwardToUtility([&line](lobject& record) { record.mirror(line); });
}

bool Line::setFromPoints(drawingContext&, const Location& first, const Location& second)
{
    moveEnds(first, second);
    return true;
}

// ---- arrows -------------------------------------------------------------------------------

bool Line::canHaveArrows() const
{
    const int16_t type = which();
    return type == 31 || type == 40;
}

bool Line::hasArrow() const
{
    return getFlagA(0);
}

void Line::setHasArrow(basePlan* owner, bool on)
{
    if (on)
        ensureEndData(owner);
    else
        dropArrowRecord();
}

int16_t Line::getDefaultArrowKind(basePlan* owner) const
{
    return ArrowRecord(owner).kind;
}

int16_t Line::getArrowKind(basePlan* owner) const
{
    if (const ArrowRecord* record = getArrowRecord())
        return static_cast<int16_t>(record->kind & 0xff);
    return getDefaultArrowKind(owner);
}

void Line::setArrowKind(basePlan*, int16_t kind)
{
    if (ArrowRecord* record = getArrowRecord())
        record->kind = kind;
}

colorInfo Line::getArrowColor(basePlan* owner) const
{
    if (const ArrowRecord* record = getArrowRecord())
        return record->color;
    return getDefaultArrowColor(owner);
}

void Line::setArrowColor(basePlan*, const colorInfo& color)
{
    if (ArrowRecord* record = getArrowRecord())
        record->color = color;
}

const colorInfo& Line::getDefaultArrowColor(basePlan* owner) const
{
    static colorInfo shared;
    shared = ArrowRecord(owner).color;
    return shared;
}

int16_t Line::getArrowSize(basePlan* owner) const
{
    if (const ArrowRecord* record = getArrowRecord())
        return record->size;
    return getDefaultArrowSize(owner);
}

void Line::setArrowSize(basePlan*, int16_t size)
{
    if (ArrowRecord* record = getArrowRecord())
        record->size = size;
}

int16_t Line::getDefaultArrowSize(basePlan* owner) const
{
    return ArrowRecord(owner).size;
}

bool Line::getBothEnds() const
{
    return (mLineFlags2 & 0x01) != 0;
}

void Line::setBothEnds(bool on)
{
    setBit(mLineFlags2, 0, on);
}

bool Line::getArrowFlag() const
{
    const ArrowRecord* record = getArrowRecord();
    return record != nullptr && record->flag;
}

void Line::setArrowFlag(bool on)
{
    if (ArrowRecord* record = getArrowRecord())
        record->flag = on;
}

const RelativeReference& Line::getEndReference() const
{
    const ArrowRecord* record = getArrowRecord();
    return record != nullptr ? record->endReference : emptyReference();
}

void Line::setEndReference(const RelativeReference& reference)
{
    if (ArrowRecord* record = getArrowRecord())
        record->endReference.assignFrom(reference, false);
}

const RelativeReference& Line::getStartReference() const
{
    const ArrowRecord* record = getArrowRecord();
    return record != nullptr ? record->startReference : emptyReference();
}

void Line::setStartReference(const RelativeReference& reference)
{
    if (ArrowRecord* record = getArrowRecord())
        record->startReference.assignFrom(reference, false);
}

Location Line::getHeadPoint() const
{
    return getEnd();
}

Location Line::getTailPoint() const
{
    return getStart();
}

bool Line::refersTo(simpleID id) const
{
    const ArrowRecord* record = getArrowRecord();
    if (record == nullptr)
        return false;
    return record->startReference.getTargetID() == id || record->endReference.getTargetID() == id;
}

bool Line::reattachArrowEnds(lobject& object)
{
    ArrowRecord* record = getArrowRecord();
    if (record == nullptr)
        return false;
    if (record->startReference.refersTo(object))
        record->startReference.updateLineEnd(mSegment, STARTV);
    bool endMoved = false;
    if (record->endReference.refersTo(object))
        endMoved = record->endReference.updateLineEnd(mSegment, ENDV);
    return endMoved;
}

void Line::referenceChanged(lobject& object)
{
    ArrowRecord* record = getArrowRecord();
    if (record == nullptr)
        return;
    if (record->startReference.refersTo(object) || record->endReference.refersTo(object))
        reattachArrowEnds(object);
}

// ---- owner data ---------------------------------------------------------------------------

void Line::deleteOwnerData()
{
    if (utility* record = getUtility()) {
        setUtility(nullptr);
        record->setUtilityOwner(nullptr);
        delete record;
    }
}

utility* Line::ensureUtilityOfKind(int32_t kind)
{
    if (getUtility() != nullptr && getUtilityType() != kind)
        deleteOwnerData();
    if (getUtility() == nullptr) {
        utility* record = createLegacyUtility(kind);
        if (record == nullptr)
            return nullptr;
        setUtility(record);
    }
    getUtility()->setUtilityOwner(this);
    return getUtility();
}

roomLine* Line::ensureRoomLine()
{
    return dynamic_cast<roomLine*>(ensureUtilityOfKind(utilityRoomLine));
}

wPolyEdge* Line::ensureWallPolyEdge()
{
    return dynamic_cast<wPolyEdge*>(ensureUtilityOfKind(utilityWallPolyEdge));
}

treadEdge* Line::ensureTreadEdge()
{
    return dynamic_cast<treadEdge*>(ensureUtilityOfKind(utilityTreadEdge));
}

trussPolyEdge* Line::ensureTrussPolyEdge()
{
    return dynamic_cast<trussPolyEdge*>(ensureUtilityOfKind(utilityTrussPolyEdge));
}

roomLine* Line::defaultRoomLine()
{
    if (utilityKindOf(getUtility()) == utilityRoomLine)
        return dynamic_cast<roomLine*>(getUtility());
    // The answers of every line without room data: made once, shared.
    static const std::unique_ptr<roomLine> shared(new roomLine());
    return shared.get();
}

wPolyEdge* Line::getWallPolyEdge()
{
    if (auto* edge = dynamic_cast<wPolyEdge*>(getUtility()))
        return edge;
    // Lines without wall-polygon data share one default record that points
    // at the line asking.
    static const std::unique_ptr<wPolyEdge> shared(new wPolyEdge());
    shared->setUtilityOwner(this);
    return shared.get();
}

namespace
{
// The record when it is of the kind; null otherwise (with a trace for a
// record of another kind).
template <class T>
T* recordOfKind(const Line& line, int32_t kind, uint32_t mismatchCode)
{
    utility* record = line.getUtility();
    if (record == nullptr)
        return nullptr;
    if (utilityKindOf(record) != kind) {
        QV_DEBUG_TRACE(mismatchCode);
        return nullptr;
    }
    return dynamic_cast<T*>(record);
}
} // namespace

platEd* Line::getPlatEd() const
{
    utility* record = getUtility();
    if (record != nullptr && utilityKindOf(record) != utilityPlatEd) {
        QV_DEBUG_TRACE(msgWrongOwnerData);
        return nullptr;
    }
    return dynamic_cast<platEd*>(record);
}

lineBox* Line::getLineBox() const
{
    return recordOfKind<lineBox>(*this, utilityLineBox, msgWrongOwnerData);
}

landEdge* Line::getLandEdge() const
{
    return recordOfKind<landEdge>(*this, utilityLandEdge, msgWrongOwnerData);
}

roofEd* Line::getRoofEd() const
{
    return recordOfKind<roofEd>(*this, utilityRoofEd, msgWrongRoofEdge);
}

bool Line::isTreadFlag0()
{
    treadEdge* edge = ensureTreadEdge();
    return edge != nullptr && edge->getFlag(0);
}

void Line::setTreadFlag0(bool on)
{
    if (treadEdge* edge = ensureTreadEdge())
        edge->setFlag(0, on);
}

bool Line::isTreadFlag1()
{
    treadEdge* edge = ensureTreadEdge();
    return edge != nullptr && edge->getFlag(1);
}

void Line::setTreadFlag1(bool on)
{
    if (treadEdge* edge = ensureTreadEdge())
        edge->setFlag(1, on);
}

lobject* Line::getLandingPath(int32_t& side) const
{
    side = 4;
    const landEdge* edge = getLandEdge();
    if (edge == nullptr || getPolyLine() == nullptr || getPolyLine()->getPicture() == nullptr)
        return nullptr;
    const int32_t index = edge->getPathIndex();
    if (index < 0)
        return nullptr;
    auto* walkway = dynamic_cast<path*>(getPolyLine()->getPicture()->getCADList().at(index));
    if (walkway == nullptr)
        return nullptr;
    const int32_t outline = getPolyLine()->getSequence();
    if (outline == walkway->getOutlineIndex(0))
        side = 0;
    else if (outline == walkway->getOutlineIndex(1))
        side = 1;
    else
        QV_DEBUG_TRACE(msgNotPathOutline);
    return walkway;
}

int32_t Line::getOutlinePointCount() const
{
    return getLineBox() != nullptr ? 4 : 2;
}

Segment2D Line::getSideAxis(int32_t side) const
{
    if (getLineBox() != nullptr && dynamic_cast<const path*>(getPolyLine()) != nullptr) {
        Line edge;
        getPathEdge(side >= 0 && side <= 3 ? side : 0, &edge, nullptr, 0.0);
        return edge.getSegment();
    }
    return side == 0 ? mSegment : mSegment.reversed();
}

Segment2D Line::getAxis(int32_t index) const
{
    if (getLineBox() == nullptr)
        return CADObject::getAxis(index);
    switch (index) {
    case 0: return getSideAxis(0);
    case 1: return getSideAxis(2);
    case 3: return getSideAxis(1);
    default: return getSideAxis(3);
    }
}

Line* Line::getPathEdge(int32_t kind, Line* outLine, cirArc* outArc, double extra) const
{
    const auto* walkway = dynamic_cast<const path*>(getPolyLine());
    if (walkway == nullptr) {
        QV_DEBUG_TRACE(msgNoPathOwner);
        return outLine != nullptr ? outLine : new Line();
    }
    if (kind > 3 || kind < 0) {
        QV_DEBUG_TRACE(msgBadPathEdgeKind);
        return outLine;
    }
    if (kind == 1 || kind == 3) {
        // The cross edge at the end (1) or the start (3).
        const Direction2D right = getRightNormal();
        const int16_t end = kind == 1 ? 1 : 0;
        const double along = kind == 1 ? 1.0 : -1.0;
        const double offset = walkway->getEdgeOffset(kind == 1 ? 0 : 1, 0.0);
        Location from = mSegment.endPoint(end);
        from.translate(right.x * offset, right.y * offset);
        const double reach = walkway->getWidth() + extra;
        Location to = from;
        to.translate(along * right.x * reach, along * right.y * reach);
        Line* result = outLine != nullptr ? outLine : new Line();
        result->setSegment(Segment2D(from, to));
        return result;
    }
    // The side edges: a copy of the line (an arc stays on its circle) moved
    // sideways by the path's side offset; side 1 runs backwards.
    const double offset = walkway->getEdgeOffset(kind == 0 ? 0 : 1, extra);
    const auto* arc = dynamic_cast<const cirArc*>(this);
    Line* result = nullptr;
    if (arc != nullptr && outArc != nullptr) {
        outArc->setGeometry(arc->getGeometry());
        outArc->setSegment(mSegment);
        outArc->offsetArcSideways(-offset);
        result = outArc;
    } else {
        result = outLine != nullptr ? outLine : new Line();
        result->setSegment(mSegment);
        result->offsetSideways(-offset);
    }
    if (kind == 2)
        result->reverse();
    return result;
}
