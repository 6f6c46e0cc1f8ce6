#include "polygons/polyLine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/cadPlan.h"
#include "cad/picture.h"
#include "editing/Edit.h"
#include "editing/EditSurfaces.h"
#include "views/VadreView.h"
#include "drawing/drawingContext.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "geometry/Location3.h"
#include "geometry/NumericHelpers.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/Visitor.h"
#include "objectmodel/baseIOStream.h"
#include "polygons/SegmentGeometry.h"
#include "polygons/polyLineS.h"

namespace
{

bool isArcSegment(const Line* segment)
{
    return segment != nullptr && segment->which() == cirArc::typeId;
}

// The curve of a segment for the engine's geometry.
SegmentGeometry geometryOf(const Line& segment)
{
    if (isArcSegment(&segment)) {
        const auto& arc = static_cast<const cirArc&>(segment);
        const ArcGeometry& g = arc.getGeometry();
        return SegmentGeometry::makeArc(g.pointAt(STARTV), g.pointAt(ENDV), g.center, g.isCounterClockwise());
    }
    return SegmentGeometry::makeLine(segment.getStart(), segment.getEnd());
}

} // namespace

void registerPolyLineTypes()
{
    ObjectFactory::registerObjectType(polyLine::typeId, &ObjectFactory::construct<polyLine>);
}

// ---- construction -------------------------------------------------------------------------

polyLine::polyLine()
{
    resetFrame();
}

polyLine::polyLine(int32_t capacity) : polyLine()
{
    segments.reserve(static_cast<size_t>(std::clamp(capacity, 0, 4096)));
}

polyLine::polyLine(const polyLine& source, bool copySegments)
    : BoxInterface(source), signedArea(source.signedArea), flags(static_cast<uint8_t>(source.flags & 0x07)),
      bounds(source.bounds)
{
    invalidateCaches();
    if (copySegments) {
        try {
            copySegmentsFrom(source);
        } catch (...) {
            // The destructor does not run for a constructor that throws.
            deleteSegments();
            throw;
        }
    }
    auxSize1 = source.auxSize1;
    auxSize2 = source.auxSize2;
    auxCode = source.auxCode;
}

polyLine::~polyLine()
{
    // Detach before delete: no segment is left pointing at a dead owner.
    for (size_t i = 0; i < segments.size(); ++i) {
        Line* segment = segments[i];
        if (segment == nullptr)
            continue;
        segments[i] = nullptr;
        segment->setPolyLine(nullptr);
        segment->setSequence(-1);
        delete segment;
    }
    segments.clear();
    for (polyLine* piece : fillCache)
        delete piece;
    fillCache.clear();
}

int16_t polyLine::which() const
{
    return typeId;
}

int32_t polyLine::getNameStringId() const
{
    return nameTextId;
}

int32_t polyLine::getHelpTopicId() const
{
    return nameTextId;
}

QV_DEFINE_ACCEPT(polyLine, BoxInterface)

bool polyLine::isEditable() const
{
    if ((getFlagsA() & 0x0e) != 0)
        return false;
    const ArrowRecord* arrows = getArrowRecord();
    return arrows == nullptr || !arrows->hasReference();
}

lobject* polyLine::copy() const
{
    return new polyLine(*this, true);
}

polyLine* polyLine::cloneWithoutSegments() const
{
    return new polyLine(*this, false);
}

// ---- the segment list ---------------------------------------------------------------------

Line* polyLine::segmentAt(int32_t index) const
{
    if (index < 0 || index >= getSegmentCount())
        return nullptr;
    return segments[static_cast<size_t>(index)];
}

const Line& polyLine::getLine(int32_t index) const
{
    static const Line defaultLine;
    const Line* segment = segmentAt(index);
    return segment != nullptr ? *segment : defaultLine;
}

void polyLine::adopt(Line* segment)
{
    segment->setPolyLine(this);
    segment->setPicture(getPicture(), true);
    segment->setStoredLayer(getStoredLayer());
}

void polyLine::advanceFirstFree()
{
    const auto count = getSegmentCount();
    while (firstFree < count && segments[static_cast<size_t>(firstFree)] != nullptr)
        ++firstFree;
}

void polyLine::compact()
{
    segments.erase(std::remove(segments.begin(), segments.end(), nullptr), segments.end());
    firstFree = getSegmentCount();
    for (int32_t i = 0; i < firstFree; ++i)
        segments[static_cast<size_t>(i)]->setSequence(i);
}

int32_t polyLine::appendSegment(Line* segment)
{
    invalidateCaches();
    // A segment still listed somewhere is refused before anything of it is
    // changed.
    if (segment == nullptr || segment->getSequence() != -1)
        return -1;
    adopt(segment);
    const int32_t index = firstFree;
    if (firstFree >= getSegmentCount())
        segments.push_back(segment);
    else
        segments[static_cast<size_t>(firstFree)] = segment;
    segment->setSequence(index);
    ++firstFree;
    advanceFirstFree();
    return index;
}

int32_t polyLine::insertSegment(Line* segment, int32_t index)
{
    invalidateCaches();
    // A segment that some polyline (this one too) still lists would be held
    // twice.
    if (segment == nullptr || segment->getPolyLine() != nullptr)
        return -1;
    if (index < 0)
        index = 0;
    if (index > getSegmentCount())
        index = getSegmentCount();
    segment->setPolyLine(this);
    segment->setPicture(getPicture(), true);
    segment->setStoredLayer(getStoredLayer());
    segments.insert(segments.begin() + index, segment);
    // The index used, after the empty entries before it are gone.
    const auto emptyBefore = std::count(segments.begin(), segments.begin() + index, nullptr);
    compact();
    return index - static_cast<int32_t>(emptyBefore);
}

int32_t polyLine::removeSegment(Line* segment)
{
    invalidateCaches();
    // A segment of another polyline is not this one's to change.
    if (segment == nullptr || (segment->getPolyLine() != nullptr && segment->getPolyLine() != this))
        return -1;
    segment->setPolyLine(nullptr);
    if (getPicture() != nullptr)
        segment->detachFromPicture(getPicture(), true);
    const int32_t index = segment->getSequence();
    if (index == -1)
        return -1;
    segment->setSequence(-1);
    if (index >= 0 && index < getSegmentCount() && segments[static_cast<size_t>(index)] == segment)
        segments[static_cast<size_t>(index)] = nullptr;
    else
        std::replace(segments.begin(), segments.end(), segment, static_cast<Line*>(nullptr));
    compact();
    return index;
}

int32_t polyLine::removeAndDeleteSegment(Line* segment)
{
    const int32_t index = removeSegment(segment);
    delete segment;
    return index;
}

int32_t polyLine::removeSegmentAt(int32_t index, bool notify)
{
    if (index == -1)
        return -1;
    Line* segment = segmentAt(index);
    if (segment == nullptr)
        return -1;
    invalidateCaches();
    segment->setPolyLine(nullptr);
    if (getPicture() != nullptr)
        segment->detachFromPicture(getPicture(), notify);
    segment->setSequence(-1);
    segments[static_cast<size_t>(index)] = nullptr;
    compact();
    return index;
}

int32_t polyLine::detachSegment(Line* segment, bool notify)
{
    invalidateCaches();
    // A segment of another polyline is not this one's to change.
    if (segment == nullptr || (segment->getPolyLine() != nullptr && segment->getPolyLine() != this))
        return -1;
    segment->setPolyLine(nullptr);
    if (getPicture() != nullptr)
        segment->detachFromPicture(getPicture(), notify);
    const int32_t index = segment->getSequence();
    if (index < 0 || index >= getSegmentCount() || segments[static_cast<size_t>(index)] != segment)
        return -1;
    segment->setSequence(-1);
    segments[static_cast<size_t>(index)] = nullptr;
    if (firstFree > index)
        firstFree = index;
    if (index == getSegmentCount() - 1) {
        while (!segments.empty() && segments.back() == nullptr)
            segments.pop_back();
        firstFree = std::min(firstFree, getSegmentCount());
    }
    return index;
}

int32_t polyLine::detachSegmentAt(int32_t index, bool notify)
{
    Line* segment = segmentAt(index);
    if (segment == nullptr)
        return -1;
    return detachSegment(segment, notify);
}

void polyLine::deleteSegments()
{
    for (size_t i = 0; i < segments.size(); ++i) {
        Line* segment = segments[i];
        if (segment == nullptr)
            continue;
        detachSegment(segment, true);
        delete segment;
    }
    segments.clear();
    firstFree = 0;
    invalidateCaches();
}

void polyLine::copySegmentsFrom(const polyLine& source)
{
    if (&source == this)
        return;
    deleteSegments();
    for (const Line* segment : source.segments) {
        if (segment == nullptr)
            continue;
        auto* copied = dynamic_cast<Line*>(segment->copy());
        if (copied == nullptr)
            continue;
        copied->setSequence(-1);
        if (appendSegment(copied) < 0) {
            delete copied;
            continue;
        }
        initSegmentOwnerData(copied);
    }
    setClosed(source.isClosed());
    updateBox();
}

void polyLine::replaceSegment(Line* newSegment, Line* oldSegment)
{
    if (newSegment == nullptr || oldSegment == nullptr || oldSegment->getPolyLine() != this)
        return;
    const int32_t index = oldSegment->getSequence();
    const int32_t newLayer = newSegment->getStoredLayer();
    newSegment->setStoredLayer(oldSegment->getStoredLayer());
    oldSegment->setStoredLayer(newLayer);
    detachSegment(oldSegment, true);
    insertSegment(newSegment, index);
}

int32_t polyLine::reorderSegments(int32_t start)
{
    const int32_t count = getSegmentCount();
    if (count == 0 || start <= 0 || start >= count)
        return 0;
    std::vector<Line*> order;
    order.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        Line* segment = segments[static_cast<size_t>((start + k) % count)];
        if (segment != nullptr)
            order.push_back(segment);
    }
    for (Line* segment : order)
        detachSegment(segment, true);
    segments.clear();
    firstFree = 0;
    for (Line* segment : order)
        appendSegment(segment);
    return 0;
}

void polyLine::takeSegmentsFrom(polyLine& other, Line* startSegment, int16_t directionA, int16_t directionB)
{
    if (&other == this)
        return;
    invalidateCaches();
    if (directionA != directionB) {
        std::vector<Line*> moving;
        for (Line* segment : other.segments)
            if (segment != nullptr)
                moving.push_back(segment);
        for (Line* segment : moving) {
            other.removeSegment(segment);
            appendSegment(segment);
        }
        return;
    }
    if (startSegment == nullptr || startSegment->getPolyLine() != &other)
        return;
    const int32_t count = other.getSegmentCount();
    std::vector<Line*> moving;
    int32_t index = startSegment->getSequence();
    for (int32_t k = 0; k < count; ++k) {
        Line* segment = other.segmentAt(index);
        if (segment != nullptr)
            moving.push_back(segment);
        index = directionA == 1 ? other.previousIndex(index) : other.nextIndex(index);
    }
    for (Line* segment : moving) {
        other.removeSegment(segment);
        segment->reverse();
        if (directionA == 1)
            appendSegment(segment);
        else
            insertSegment(segment, 0);
    }
}

// ---- list maintenance ---------------------------------------------------------------------

int32_t polyLine::nextIndex(int32_t index) const
{
    return index + 1 < getSegmentCount() ? index + 1 : 0;
}

int32_t polyLine::previousIndex(int32_t index) const
{
    return index - 1 < 0 ? getSegmentCount() - 1 : index - 1;
}

int32_t polyLine::neighbourIndex(int32_t index, int16_t direction) const
{
    const int32_t count = getSegmentCount();
    int32_t result = 0;
    if (direction == 1) {
        result = index + 1;
        if (result >= count)
            result = 0;
    } else {
        result = index - 1;
        if (result < 0)
            result = count - 1;
    }
    if (result < 0 || result >= count)
        return 0;
    return result;
}

bool polyLine::isSlotEmpty(int32_t index) const
{
    return segmentAt(index) == nullptr;
}

void polyLine::swapSegments(int32_t i, int32_t j)
{
    invalidateCaches();
    if (i == j || i < 0 || j < 0 || i >= getSegmentCount() || j >= getSegmentCount())
        return;
    std::swap(segments[static_cast<size_t>(i)], segments[static_cast<size_t>(j)]);
    if (segments[static_cast<size_t>(i)] != nullptr)
        segments[static_cast<size_t>(i)]->setSequence(i);
    if (segments[static_cast<size_t>(j)] != nullptr)
        segments[static_cast<size_t>(j)]->setSequence(j);
}

int32_t polyLine::addToChain(Line* segment, int16_t& freeEnd, int16_t end)
{
    invalidateCaches();
    if (segment == nullptr)
        return -1;
    if (freeEnd == end) {
        segment->reverse();
        freeEnd = static_cast<int16_t>(1 - freeEnd);
    }
    if (end == 1)
        appendSegment(segment);
    else
        insertSegment(segment, 0);
    return segment->getSequence();
}

int32_t polyLine::addSegment2D(const Segment2D& segment, int16_t end)
{
    auto* line = new Line(segment);
    if (end == 1) {
        const int32_t index = appendSegment(line);
        if (index < 0)
            delete line;
        return index;
    }
    insertSegment(line, 0);
    return 0;
}

void polyLine::markArcsCurved()
{
    for (Line* segment : segments)
        if (isArcSegment(segment))
            segment->setArcFlag(true);
}

void polyLine::close()
{
    if (isClosed())
        return;
    const Line* first = getFirstEdge();
    if (first != nullptr) {
        const Line& last = getLine(getSegmentCount() - 1);
        appendSegment(new Line(Segment2D(last.getEnd(), first->getStart())));
    }
    setClosed(true);
}

bool polyLine::bridgeGaps(double largestGap)
{
    bool inserted = false;
    int32_t insertedCount = 0;
    for (int32_t i = 1; i < getSegmentCount(); ++i) {
        const Line* previous = segmentAt(i - 1);
        Line* current = segmentAt(i);
        if (previous == nullptr || current == nullptr)
            continue;
        if (previous->getEnd().distance(current->getStart()) <= largestGap)
            continue;
        if (insertedCount >= 10)
            break;
        auto* bridge = dynamic_cast<Line*>(current->copy());
        if (bridge == nullptr)
            continue;
        bridge->setSegment(Segment2D(previous->getEnd(), current->getStart()));
        bridge->setSequence(-1);
        insertSegment(bridge, i);
        ++i;
        ++insertedCount;
        inserted = true;
    }
    if (inserted)
        invalidateCaches();
    return inserted;
}

void polyLine::fillGaps()
{
    int32_t pairs = isClosed() ? getSegmentCount() : getSegmentCount() - 1;
    for (int32_t j = 0; j < pairs; ++j) {
        const int32_t count = getSegmentCount();
        const Line* a = segmentAt(j);
        const Line* b = segmentAt((j + 1) % count);
        if (a == nullptr || b == nullptr)
            continue;
        if (a->getEnd().nearlyEquals(b->getStart(), 536870912.0))
            continue;
        auto* gap = new Line(Segment2D(a->getEnd(), b->getStart()));
        insertSegment(gap, j + 1);
        initSegmentOwnerData(gap);
        ++j;
        ++pairs;
    }
}

bool polyLine::hasSpike() const
{
    const int32_t count = getSegmentCount();
    if (count < 3)
        return false;
    const Line* q = segmentAt(count - 1);
    for (int32_t i = 0; i < count && q != nullptr; ++i) {
        const Line* r = segmentAt(i);
        const Line* n = segmentAt(neighbourIndex(i, 1));
        if (r == nullptr || n == nullptr)
            continue;
        const Direction2D& qd = q->getSegment().direction;
        const Direction2D& rd = r->getSegment().direction;
        const Direction2D& nd = n->getSegment().direction;
        if (qd.dot(rd) < -0.901 && q->getSegmentLength() > r->getSegmentLength() && qd.dot(nd) > 0.901 &&
            r->getSegmentLength() < n->getSegmentLength()) {
            MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, static_cast<int32_t>(msgSpike));
            return true;
        }
        q = r;
    }
    return false;
}

void polyLine::clearSegmentVector()
{
    segments.clear();
    firstFree = 0;
}

void polyLine::resetFrame()
{
    auxCode = 0;
    auxSize1 = -1.0f;
    auxSize2 = -1.0f;
    setBoxAxis(Segment2D(Location(0.0, 0.0), Direction2D(0.0, 1.0, 1.0)));
    setWidth(1.0);
    invalidateCaches();
}

bool polyLine::isSameGeometry(const polyLine& other) const
{
    std::vector<const Line*> a;
    std::vector<const Line*> b;
    for (const Line* s : segments)
        if (s != nullptr)
            a.push_back(s);
    for (const Line* s : other.segments)
        if (s != nullptr)
            b.push_back(s);
    if (a.size() != b.size() || isClosed() != other.isClosed())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Segment2D& x = a[i]->getSegment();
        const Segment2D& y = b[i]->getSegment();
        if (!x.start.equals(y.start) || x.direction != y.direction)
            return false;
    }
    return true;
}

bool polyLine::matchesWithin(const polyLine& other, double tolerance) const
{
    const int32_t count = getSegmentCount();
    if (count != other.getSegmentCount() || count == 0)
        return count == other.getSegmentCount();
    auto matches = [tolerance](const Line& mine, const Line& theirs) {
        if (!mine.hasSameDirection(theirs, 0.0001))
            return false;
        if (std::fabs(mine.signedDistance(theirs.getStart())) > tolerance)
            return false;
        return mine.getSegmentLength() - mine.overlapLength(theirs) <= tolerance;
    };
    const Line* first = segmentAt(0);
    if (first == nullptr)
        return false;
    for (int32_t k = 0; k < count; ++k) {
        const Line* candidate = other.segmentAt(k);
        if (candidate == nullptr || !matches(*first, *candidate))
            continue;
        bool all = true;
        for (int32_t j = 0; j < count && all; ++j) {
            const Line* mine = segmentAt(j);
            const Line* theirs = other.segmentAt((k + j) % count);
            all = mine != nullptr && theirs != nullptr && matches(*mine, *theirs);
        }
        if (all)
            return true;
    }
    return false;
}

bool polyLine::hasVertexAtX(double x) const
{
    for (const Line* segment : segments)
        if (segment != nullptr && nearlyEqual(segment->getStart().x, x, 1000.0))
            return true;
    return false;
}

// ---- owner data ---------------------------------------------------------------------------

void polyLine::initSegmentOwnerData(Line*)
{
    // A plain polyline keeps no owner data of its own.
    if (getUtility() != nullptr)
        deleteUtility();
}

void polyLine::deleteSegmentOwnerData()
{
    for (Line* segment : segments)
        if (segment != nullptr)
            segment->deleteOwnerData();
}

void polyLine::deleteOtherOwnerData(int32_t kind)
{
    for (Line* segment : segments)
        if (segment != nullptr && segment->getUtility() != nullptr && segment->getUtilityType() != kind)
            segment->deleteOwnerData();
}

void polyLine::adoptSegments(bool reset)
{
    for (Line* segment : segments)
        if (segment != nullptr)
            segment->setPolyLine(this);
    if (reset) {
        auxSize1 = -1.0f;
        auxSize2 = -1.0f;
    }
    updateBox();
}

void polyLine::clearUnconnectedFlags()
{
    constexpr double tiny = 1.1920929e-7;
    const auto continues = [](const Line& segment, Line* neighbour, int16_t next) {
        if (neighbour == nullptr)
            return false;
        if (neighbour->hasSameDirection(segment, 0.0001) || neighbour->isLocked())
            return true;
        if (neighbour->getLength() < tiny) {
            Line* beyond = neighbour->getNeighbour(next);
            return beyond != nullptr && beyond != &segment && beyond->hasSameDirection(segment, 0.0001);
        }
        return false;
    };
    for (Line* segment : segments) {
        if (segment == nullptr || !segment->getLineFlag(4))
            continue;
        if (continues(*segment, segment->getNeighbour(0), 0) || continues(*segment, segment->getNeighbour(1), 1))
            continue;
        segment->setLineFlag(4, false);
    }
}

void polyLine::setLayer(int32_t layerId)
{
    BoxInterface::setLayer(layerId);
    for (Line* segment : segments)
        if (segment != nullptr)
            segment->setLayer(layerId);
}

bool polyLine::refersTo(simpleID id) const
{
    const ArrowRecord* record = getArrowRecord();
    if (record == nullptr)
        return false;
    return record->startReference.getTargetID() == id || record->endReference.getTargetID() == id;
}

void polyLine::getFrameAxes(Location3& xAxis, Location3& yAxis, Location3& zAxis, double& height, double& top) const
{
    xAxis = Location3(1.0, 0.0, 0.0);
    yAxis = Location3(0.0, 1.0, 0.0);
    zAxis = Location3(0.0, 0.0, 1.0);
    height = getElevation() - getLowerElevation();
    top = getElevation();
}

// ---- closed flag, area, orientation -------------------------------------------------------

bool polyLine::setClosed(bool closed)
{
    const bool was = isClosed();
    flags = static_cast<uint8_t>(closed ? (flags | 0x01) : (flags & ~0x01));
    mark = 0;
    return was != closed;
}

void polyLine::setOwnPenSegments(bool on)
{
    flags = static_cast<uint8_t>(on ? (flags | 0x02) : (flags & ~0x02));
}

void polyLine::invalidateCaches()
{
    for (polyLine* piece : fillCache)
        delete piece;
    fillCache.clear();
    flags = static_cast<uint8_t>(flags & ~0x04);
    fillCacheTolerance = 0.0;
    bounds.setEmpty();
}

double arcSegmentArea(const cirArc& arc)
{
    const ArcGeometry& g = arc.getGeometry();
    const double r = g.radius;
    const double s = arc.getSegmentLength();
    const Segment2D& chord = arc.getSegment();
    const double h = chord.length() / 2.0;
    const double sector = s * r / 2.0;
    const double q = r * r - h * h;
    const double a = q > 0.0 ? std::sqrt(q) : 0.0;
    const double triangle = h * a;
    const Location& start = chord.start;
    const double dx = chord.direction.x;
    const double dy = chord.direction.y;
    const bool centreRight = (start.y - g.center.y) * dx - (start.x - g.center.x) * dy > 0.0;
    const bool larger = centreRight == g.isCounterClockwise();
    return larger ? sector + triangle : sector - triangle;
}

double polyLine::getSignedAreaRaw() const
{
    double area = 0.0;
    const int32_t count = getSegmentCount();
    std::vector<const Line*> present;
    for (int32_t i = 0; i < count; ++i)
        if (const Line* s = segmentAt(i))
            present.push_back(s);
    for (size_t i = 0; i < present.size(); ++i) {
        const Line* segment = present[i];
        const Location p1 = segment->getStart();
        Location p2 = segment->getEnd();
        if (i + 1 < present.size())
            p2 = present[i + 1]->getStart();
        else if (isClosed())
            p2 = present.front()->getStart();
        area += (p2.x - p1.x) * (p1.y + p2.y) / 2.0;
        if (isArcSegment(segment)) {
            const auto& arc = static_cast<const cirArc&>(*segment);
            const double piece = arcSegmentArea(arc);
            area += arc.getGeometry().isCounterClockwise() ? -piece : piece;
        }
    }
    return area;
}

double polyLine::getSignedArea()
{
    if (!isAreaValid()) {
        signedArea = getSignedAreaRaw();
        flags |= 0x04;
    }
    return signedArea;
}

void polyLine::orientPositive()
{
    if (getSignedArea() < 0.0)
        reverse(false);
}

void polyLine::orientNegative()
{
    if (getSignedArea() > 0.0)
        reverse(false);
}

bool polyLine::normalizeOrientation(bool)
{
    if (!isClosed() || getHoleFlag() || isContained())
        return false;
    if (getSignedArea() >= 0.0)
        return false;
    orientPositive();
    return true;
}

void polyLine::reverse(bool keepFirst)
{
    const int32_t n = getSegmentCount();
    if (n == 0)
        return;
    int32_t lo = 0;
    if (keepFirst && isClosed()) {
        if (Line* first = segmentAt(0))
            first->reverse();
        lo = 1;
    }
    int32_t hi = n - 1;
    const bool valid = isAreaValid();
    while (lo < hi) {
        swapSegments(lo, hi);
        if (Line* a = segmentAt(lo))
            a->reverse();
        if (Line* b = segmentAt(hi))
            b->reverse();
        ++lo;
        --hi;
    }
    if (lo == hi)
        if (Line* middle = segmentAt(lo))
            middle->reverse();
    signedArea = getSignedAreaRaw();
    flags = static_cast<uint8_t>(valid ? (flags | 0x04) : (flags & ~0x04));
}

double polyLine::getTotalLength() const
{
    double total = 0.0;
    for (const Line* segment : segments)
        if (segment != nullptr)
            total += segment->getSegmentLength();
    return total;
}

double polyLine::getPerimeter() const
{
    return getTotalLength();
}

void polyLine::computeExtent(drawingContext* ctx, BoundingBox3D& box) const
{
    bool any = false;
    for (const Line* segment : segments) {
        if (segment == nullptr)
            continue;
        if (isArcSegment(segment)) {
            segment->getExtent(ctx, box);
        } else {
            // The segment's own extent adds its arrows and asks for the
            // outline it belongs to; the polyline only needs the two ends.
            box.addPoint2D(segment->getStart());
            box.addPoint2D(segment->getEnd());
        }
        any = true;
    }
    if (!any) {
        box.setEmpty();
        box.addPoint2D(0.0, 0.0);
    }
}

void polyLine::getExtent(drawingContext*, BoundingBox3D& box) const
{
    if (!bounds.isValid()) {
        BoundingBox3D fresh;
        fresh.setEmpty();
        computeExtent(nullptr, fresh);
        const_cast<polyLine*>(this)->bounds = fresh;
    }
    box.addPoint2D(bounds.minX, bounds.minY);
    box.addPoint2D(bounds.maxX, bounds.maxY);
}

void polyLine::updateBox()
{
    BoundingBox3D box;
    box.setEmpty();
    computeExtent(nullptr, box);
    const double height = box.maxY - box.minY;
    setBoxAxis(Segment2D(Location((box.minX + box.maxX) / 2.0, box.minY),
                         height >= 0.0 ? Direction2D(0.0, 1.0, height) : Direction2D(0.0, -1.0, -height)));
    setWidth(box.maxX - box.minX);
    dropCachedBounds();
}

void polyLine::getBoxRect(double rect[4]) const
{
    const Segment2D& frame = getBoxAxis();
    const double left = frame.start.x - getWidth() / 2.0;
    const double bottom = frame.start.y;
    rect[0] = left;
    rect[1] = bottom + frame.direction.length;
    rect[2] = left + getWidth();
    rect[3] = bottom;
}

bool polyLine::boxOverlapsLine(const Line& line, double m) const
{
    double r[4];
    getBoxRect(r);
    const Location a = line.getStart();
    const Location b = line.getEnd();
    const double lineLeft = std::min(a.x, b.x);
    const double lineRight = std::max(a.x, b.x);
    const double lineBottom = std::min(a.y, b.y);
    const double lineTop = std::max(a.y, b.y);
    if (lineRight + m <= r[0] || lineLeft - m >= r[2] || lineTop + m <= r[3] || lineBottom - m >= r[1])
        return false;
    return true;
}

// ---- geometry queries ---------------------------------------------------------------------

Location polyLine::pointAtLength(double distance, Line** segmentOut) const
{
    if (segmentOut != nullptr)
        *segmentOut = nullptr;
    std::vector<Line*> present;
    for (Line* s : segments)
        if (s != nullptr)
            present.push_back(s);
    if (present.empty())
        return {0.0, 0.0};
    for (size_t i = 0; i < present.size(); ++i) {
        Line* segment = present[i];
        const double length = segment->getSegmentLength();
        if (length > distance || i + 1 == present.size()) {
            if (segmentOut != nullptr)
                *segmentOut = segment;
            return segment->pointAtDistance(distance, false);
        }
        distance -= length;
    }
    return {0.0, 0.0};
}

Location polyLine::closestPoint(const Location& point, double& along, Line** segmentOut, bool clamp) const
{
    along = 0.0;
    if (segmentOut != nullptr)
        *segmentOut = nullptr;
    std::vector<Line*> present;
    for (Line* s : segments)
        if (s != nullptr)
            present.push_back(s);
    Location best(0.0, 0.0);
    double bestDistance = DBL_MAX;
    double before = 0.0;
    for (size_t i = 0; i < present.size(); ++i) {
        Line* segment = present[i];
        const double length = segment->getSegmentLength();
        const double s = segment->distanceAlong(false, point);
        double a = 0.0;
        if (clamp && !isClosed()) {
            a = i == 0 ? s : std::max(s, 0.0);
            if (i + 1 != present.size())
                a = std::min(a, length);
        } else {
            a = std::min(std::max(s, 0.0), length);
        }
        const Location q = segment->pointAtDistance(a, false);
        const double d = point.distance(q);
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
            along = before + a;
            if (segmentOut != nullptr)
                *segmentOut = segment;
        }
        before += length;
    }
    return best;
}

Location polyLine::getCenterPoint() const
{
    double x = 0.0;
    double y = 0.0;
    int32_t n = 0;
    const Line* last = nullptr;
    for (const Line* segment : segments) {
        if (segment == nullptr)
            continue;
        x += segment->getStart().x;
        y += segment->getStart().y;
        ++n;
        last = segment;
    }
    if (!isClosed() && last != nullptr) {
        x += last->getEnd().x;
        y += last->getEnd().y;
        ++n;
    }
    if (n == 0)
        return {0.0, 0.0};
    return {x / n, y / n};
}

Location polyLine::getWeightedCentroid(bool byChord) const
{
    double x = 0.0;
    double y = 0.0;
    double total = 0.0;
    for (const Line* segment : segments) {
        if (segment == nullptr)
            continue;
        double w = 0.0;
        Location p;
        if (byChord) {
            w = segment->getSegment().length();
            p = segment->getSegment().getMidPoint();
        } else {
            w = segment->getSegmentLength();
            p = segment->getPositionPoint();
        }
        x += p.x * w;
        y += p.y * w;
        total += w;
    }
    if (total == 0.0)
        return {0.0, 0.0};
    return {x / total, y / total};
}

Segment2D polyLine::getAxis(int32_t index) const
{
    const int32_t count = getSegmentCount();
    if (count == 0)
        return Segment2D(Location(0.0, 0.0), Direction2D(1.0, 0.0, 1.0));
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;
    const Line* segment = segmentAt(index);
    if (segment == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "l != NULL");
        return Segment2D(Location(0.0, 0.0), Direction2D(1.0, 0.0, 1.0));
    }
    return segment->getSegment();
}

bool polyLine::isPointNear(const Location& point, double tolerance) const
{
    for (const Line* segment : segments) {
        if (segment == nullptr)
            continue;
        if (std::fabs(segment->signedDistance(point)) < tolerance && distanceBeyondEnds(*segment, point) < tolerance)
            return true;
    }
    return false;
}

bool polyLine::containsPointRay(const Location& point) const
{
    std::vector<SegmentGeometry> loop;
    for (const Line* segment : segments)
        if (segment != nullptr)
            loop.push_back(geometryOf(*segment));
    if (loop.empty())
        return false;
    // An open outline is closed by the way back to its first point.
    if (!loop.back().end().nearlyEquals(loop.front().start(), 1000.0))
        loop.push_back(SegmentGeometry::makeLine(loop.back().end(), loop.front().start()));
    return (crossingCount(loop, point) % 2) == 1;
}

bool polyLine::isPointInside(const Location& point) const
{
    return containsPointRay(point);
}

Line* polyLine::nextNonDegenerate(Line* start, double minimum) const
{
    const int32_t count = getSegmentCount();
    if (count == 0)
        return start;
    int32_t index = start != nullptr && start->getPolyLine() == this ? nextIndex(start->getSequence()) : 0;
    for (int32_t k = 0; k < count; ++k) {
        Line* candidate = segmentAt(index);
        if (candidate == start)
            return start;
        if (candidate != nullptr && candidate->getSegment().length() > minimum)
            return candidate;
        index = nextIndex(index);
    }
    return start;
}

bool polyLine::findSelfIntersection(Line*& first, Line*& second, Location& point) const
{
    constexpr double shortest = 2.22e-13;
    first = nullptr;
    second = nullptr;
    point = Location(0.0, 0.0);
    const int32_t count = getSegmentCount();
    for (int32_t i = 0; i < count; ++i) {
        Line* q = segmentAt(i);
        if (q == nullptr || q->getSegment().length() < shortest)
            continue;
        Line* afterQ = nextNonDegenerate(q, shortest);
        for (int32_t j = 0; j < count; ++j) {
            Line* r = segmentAt(j);
            if (r == nullptr || r == q || r->getSegment().length() < shortest)
                continue;
            const bool after = r == afterQ;
            const bool before = !after && nextNonDegenerate(r, shortest) == q;
            const bool anyArc = q->isArc() || r->isArc();
            if ((after || before) && !anyArc)
                continue;
            Location found[2];
            const int32_t n = q->intersectWith(*r, found, 2, nullptr);
            for (int32_t k = 0; k < n; ++k) {
                const Location& p = found[k];
                if (distanceBeyondEnds(*q, p) > 0.0 || distanceBeyondEnds(*r, p) > 0.0)
                    continue;
                if (after && p.distance(q->getEnd()) < 0.001)
                    continue;
                if (before && p.distance(q->getStart()) < 0.001)
                    continue;
                first = q;
                second = r;
                point = p;
                return true;
            }
        }
    }
    return false;
}

bool polyLine::isSelfIntersecting() const
{
    Line* a = nullptr;
    Line* b = nullptr;
    Location p;
    if (findSelfIntersection(a, b, p))
        return true;
    if (isNotContained())
        for (const polyLine* hole = getNextContained(); hole != nullptr && hole != this; hole = hole->getNextContained())
            if (hole->findSelfIntersection(a, b, p))
                return true;
    return false;
}

void polyLine::extentAlongAxis(const Segment2D& axis, double& minAlong, double& maxAlong, double& minAcross,
                               double& maxAcross) const
{
    minAlong = DBL_MAX;
    maxAlong = -DBL_MAX;
    minAcross = DBL_MAX;
    maxAcross = -DBL_MAX;
    const double dx = axis.direction.x;
    const double dy = axis.direction.y;
    auto take = [&](const Location& p) {
        const double along = axis.distanceAlong(p, STARTV);
        const double across = (p.x - axis.start.x) * dy - (p.y - axis.start.y) * dx;
        minAlong = std::min(minAlong, along);
        maxAlong = std::max(maxAlong, along);
        minAcross = std::min(minAcross, across);
        maxAcross = std::max(maxAcross, across);
    };
    for (const Line* segment : segments) {
        if (segment == nullptr)
            continue;
        take(segment->getStart());
        if (isArcSegment(segment)) {
            const ArcGeometry& g = static_cast<const cirArc*>(segment)->getGeometry();
            const double r = g.radius;
            const Location c = g.center;
            const Location extremes[4] = {{c.x - r * dx, c.y - r * dy},
                                          {c.x + r * dx, c.y + r * dy},
                                          {c.x - r * dy, c.y + r * dx},
                                          {c.x + r * dy, c.y - r * dx}};
            for (const Location& p : extremes)
                if (segment->containsPoint(p))
                    take(p);
        }
    }
}

// ---- moves and transforms -----------------------------------------------------------------

void polyLine::moveBy(const Location3& vector)
{
    invalidateCaches();
    for (Line* segment : segments)
        if (segment != nullptr)
            segment->moveBy(vector);
    BoxInterface::moveBy(vector);
    updateBox();
}

void polyLine::offsetBy(const Direction2D& offsetValue)
{
    moveBy(Location3(offsetValue.dx(), offsetValue.dy(), 0.0));
}

void polyLine::transformBy(const transform& t)
{
    invalidateCaches();
    for (Line* segment : segments)
        if (segment != nullptr)
            segment->transformBy(t);
    updateBox();
}

void polyLine::scaleBy(const Location& about, double xFactor, double yFactor)
{
    invalidateCaches();
    for (Line* segment : segments)
        if (segment != nullptr)
            segment->scaleBy(about, xFactor, yFactor);
    updateBox();
}

void polyLine::mirror(const Segment2D& line)
{
    invalidateCaches();
    for (Line* segment : segments)
        if (segment != nullptr)
            segment->mirror(line);
    // A mirror image runs the other way round; a closed outline keeps the
    // sign of its area.
    if (isClosed())
        reverse(false);
    updateBox();
}

bool polyLine::scaleToFrame(double originX, double originY, double scaleX, double scaleY)
{
    invalidateCaches();
    for (const Line* segment : segments) {
        if (segment != nullptr && segment->which() != Line::typeId) {
            MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind,
                                                   static_cast<int32_t>(msgArcsNotScaled));
            return false;
        }
    }
    auto map = [&](const Location& p) { return Location(scaleX * (p.x - originX), scaleY * (p.y - originY)); };
    for (Line* segment : segments)
        if (segment != nullptr)
            segment->setSegment(Segment2D(map(segment->getStart()), map(segment->getEnd())));
    return true;
}

void polyLine::stretch(double origin, double factor, double target)
{
    invalidateCaches();
    for (Line* segment : segments)
        if (segment != nullptr)
            segment->stretch(origin, factor, target);
}

// ---- drawing ------------------------------------------------------------------------------

void polyLine::draw(drawingContext& ctx)
{
    if (segments.empty())
        return;
    drawFillOutlines(ctx);
    drawSegments(ctx);
}

bool polyLine::drawsFill() const
{
    return isClosed() && getFill().fillStyle != 0;
}

namespace
{
// The outline as straight segments: each arc faceted so that no chord
// strays more than the tolerance from the curve.
polyLine* facetedPiece(const polyLine& source, double tolerance)
{
    constexpr int32_t mostFacetsPerArc = 360;
    auto piece = std::make_unique<polyLine>();
    std::vector<Location> points;
    for (int32_t i = 0; i < source.getSegmentCount(); ++i) {
        const Line* segment = source.segmentAt(i);
        if (segment == nullptr)
            continue;
        points.push_back(segment->getStart());
        if (!segment->isArc())
            continue;
        const double radius = segment->getRadius();
        const double length = segment->getLength();
        int32_t facets = 1;
        if (radius > tolerance && length > 0.0) {
            const double step = 2.0 * std::acos(1.0 - tolerance / radius);
            facets = static_cast<int32_t>(std::ceil(length / radius / step));
        } else if (length > 0.0) {
            facets = 4;
        }
        facets = std::clamp(facets, 1, mostFacetsPerArc);
        for (int32_t k = 1; k < facets; ++k)
            points.push_back(segment->pointAtDistance(length * k / facets, false));
    }
    for (size_t i = 0; i < points.size(); ++i)
        piece->appendSegment(new Line(Segment2D(points[i], points[(i + 1) % points.size()])));
    piece->setClosed(true);
    return piece.release();
}
} // namespace

void polyLine::drawFillOutlines(drawingContext& ctx)
{
    if (!drawsFill() || ctx.skipsFills())
        return;
    normalizeOrientation();
    const double scale = ctx.lengthToDevice(1.0);
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    const double t = 8.0 / scale;
    if (2.0 * t < fillCacheTolerance) {
        for (polyLine* piece : fillCache)
            delete piece;
        fillCache.clear();
    }
    if (fillCache.empty()) {
        std::unique_ptr<lobject> temporary;
        const polyLine* source = this;
        // A polyLineS with holes turned the wrong way fills through a
        // positive copy; every other outline fills from its own segments
        // (its orientation was normalised above).
        if (isPolyLineS() && getSignedArea() < 0.0) {
            temporary.reset(makeOutlinePolyLine());
            if (auto* outline = dynamic_cast<polyLine*>(temporary.get()))
                source = outline;
        }
        fillCache.push_back(facetedPiece(*source, t));
        fillCacheTolerance = t;
    }
    for (polyLine* piece : fillCache) {
        if (piece == nullptr) {
            MessagingSystem::instance().reportAssertion("POLYLINE", __LINE__, -1, "*itr");
            continue;
        }
        piece->fillOutline(ctx, getFill());
    }
}

void polyLine::fillOutline(drawingContext& ctx, const LineProperties& fillRecord) const
{
    std::vector<Location> points;
    for (const Line* segment : segments)
        if (segment != nullptr)
            points.push_back(segment->getStart());
    if (points.size() < 3)
        return;
    const double baseUnit = metricUnits != 0 ? 0.1 : 0.0625;
    ctx.fillArea(points, fillRecord.fillStyle, fillRecord.spacing * baseUnit, fillRecord.angle,
                 fillRecord.getColor().color, 0.0, 0.0, (fillRecord.flags & 0x01) != 0);
}

void polyLine::drawPlain(drawingContext& ctx)
{
    drawSegments(ctx);
}

namespace
{

// Restores the four label flags of a segment when it goes out of scope.
class LabelFlagsGuard
{
public:
    explicit LabelFlagsGuard(Line& segment)
        : mSegment(segment), mA7(segment.getFlagA7()), mB0(segment.getFlagB0()), mB1(segment.getFlagB1()),
          mB2(segment.getFlagB2())
    {
    }
    ~LabelFlagsGuard()
    {
        mSegment.setFlagB2(mB2);
        mSegment.setFlagB1(mB1);
        mSegment.setFlagB0(mB0);
        mSegment.setFlagA7(mA7);
    }
    LabelFlagsGuard(const LabelFlagsGuard&) = delete;
    LabelFlagsGuard& operator=(const LabelFlagsGuard&) = delete;

private:
    Line& mSegment;
    bool mA7;
    bool mB0;
    bool mB1;
    bool mB2;
};

// Ends the polyline group of the context on every path.
class PolylineGroup
{
public:
    PolylineGroup(drawingContext& ctx, bool closed) : mContext(ctx) { ctx.beginPolyline(closed ? 1u : 0u); }
    ~PolylineGroup() { mContext.endPolyline(); }
    PolylineGroup(const PolylineGroup&) = delete;
    PolylineGroup& operator=(const PolylineGroup&) = delete;

private:
    drawingContext& mContext;
};

} // namespace

void polyLine::drawSegments(drawingContext& ctx)
{
    std::vector<Line*> present;
    for (Line* s : segments)
        if (s != nullptr)
            present.push_back(s);
    if (segments.empty())
        return;
    PolylineGroup group(ctx, isClosed());
    if (present.empty()) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "lastLine != NULL");
        return;
    }
    const bool showAll = getFlagA(3);
    const bool labels = getPicture() != nullptr && (getFlagA7() || getFlagB0());
    auto skipped = [showAll](const Line& s) { return !showAll && (s.getLineFlags() & 0x09) != 0; };

    Location p = present.front()->getStart();
    bool haveClosing = false;
    Location closing;
    for (size_t i = 0; i < present.size(); ++i) {
        Line& s = *present[i];
        const Location e = s.getEnd();
        if (s.which() == Line::typeId) {
            if (i == 0 && isClosed() && present.size() > 1) {
                haveClosing = true;
                closing = e;
            } else if (!skipped(s)) {
                if (labels)
                    drawLineLabel(ctx, Segment2D(p, e), &s);
                ctx.drawLine(p, e);
                if (s.getArrowRecord() != nullptr) {
                    const bool flag = ctx.takePolylineFlag();
                    s.drawArrows(ctx);
                    ctx.setPolylineFlag(flag);
                }
            }
        } else if (!skipped(s)) {
            LabelFlagsGuard guard(s);
            s.setFlagA7(getFlagA7());
            s.setFlagB0(getFlagB0());
            s.setFlagB1(getFlagB1());
            s.setFlagB2(getFlagB2());
            s.draw(ctx);
        }
        p = e;
    }
    if (haveClosing) {
        const Line& first = *present.front();
        if (!skipped(first)) {
            if (labels)
                drawLineLabel(ctx, Segment2D(p, closing), &first);
            ctx.drawLine(p, closing);
        }
    }
}

// ---- the record ---------------------------------------------------------------------------

baseIOStream& polyLine::read(baseIOStream& stream)
{
    invalidateCaches();
    BoxInterface::read(stream);
    readOwnFields(stream, getLegacyOptionWord());
    return stream;
}

baseIOStream& polyLine::write(baseIOStream& stream) const
{
    BoxInterface::write(stream);
    writeOwnFields(stream);
    return stream;
}

void polyLine::readOwnFields(baseIOStream& stream, uint16_t legacyFlagWord)
{
    const int32_t v = stream.getVersion();
    invalidateCaches();
    if (v < 404) {
        int16_t first = 0;
        int16_t second = 0;
        if (v < 300)
            stream.skip(6);
        stream.read2(first);
        stream.read2(second);
        if (v < 300)
            stream.skip(6);
        legacyCode = first;
        clearSegmentVector();
    }
    stream.read4(auxSize1);
    stream.read4(auxSize2);
    if (v >= 900) {
        stream.read4(auxCode);
    } else {
        int16_t code = 0;
        stream.read2(code);
        auxCode = code;
    }
    if (v < 412)
        stream.skip(6);
    if (v >= 1239)
        stream.read8(signedArea);
    if (v >= 926) {
        uint8_t b = 0;
        stream.read1(b);
        flags = static_cast<uint8_t>((flags & ~0x07) | (b & 0x03) | ((b & 0x08) != 0 ? 0x04 : 0));
    } else {
        setClosed((legacyFlagWord & 0x0001) != 0);
        setOwnPenSegments((legacyFlagWord & 0x0040) != 0);
    }
    if (v < 1239)
        flags = static_cast<uint8_t>(flags & ~0x04);
    // Appending the segments drops the caches; the stored area stays valid.
    const bool areaWasValid = isAreaValid();
    const double storedArea = signedArea;
    if (v >= 404) {
        int32_t n = 0;
        stream.read4(n);
        // A damaged count must not make the reader reserve or loop wildly:
        // every segment takes at least two bytes.
        if (n < 0 || n > maxStoredSegments || static_cast<int64_t>(n) * 2 > stream.bytesLeft())
            throw baseIOStream::badData;
        segments.reserve(segments.size() + static_cast<size_t>(std::min(n, 4096)));
        for (int32_t i = 0; i < n; ++i) {
            // Every listed segment has at least its type id left to read: a
            // record that ends before them is damaged, not shorter.
            if (stream.bytesLeft() < 2)
                throw baseIOStream::badData;
            Line* segment = v < 943 ? readLegacySegment(stream) : readSegmentObject(stream, v < 974);
            if (segment == nullptr)
                continue;
            segment->setSequence(-1);
            if (appendSegment(segment) < 0)
                delete segment;
        }
    }
    if (areaWasValid) {
        signedArea = storedArea;
        flags |= 0x04;
    }
    if (v < 946 && getStoredLayer() == 8)
        setFlagA(3, true);
    setLayoutPage(getLayoutPage(), true);
    for (Line* segment : segments)
        if (segment != nullptr)
            segment->setLayoutPage(getLayoutPage(), true);
}

void polyLine::writeOwnFields(baseIOStream& stream) const
{
    stream.write4(auxSize1);
    stream.write4(auxSize2);
    stream.write4(auxCode);
    stream.write8(signedArea);
    uint8_t b = static_cast<uint8_t>(flags & 0x03);
    if (isAreaValid())
        b |= 0x08;
    stream.write1(b);
    int32_t n = 0;
    for (const Line* segment : segments)
        if (segment != nullptr)
            ++n;
    stream.write4(n);
    for (const Line* segment : segments)
        if (segment != nullptr)
            writeObject(segment, stream, false);
}

Line* polyLine::readLegacySegment(baseIOStream& stream)
{
    lobject* object = createObjectFromStream(stream, true);
    if (object == nullptr || isSharedNullObject(object))
        return nullptr;
    auto* segment = dynamic_cast<Line*>(object);
    if (segment == nullptr) {
        delete object;
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, static_cast<int32_t>(msgNotASegment));
        throw baseIOStream::badData;
    }
    try {
        segment->read(stream);
    } catch (...) {
        delete segment;
        throw;
    }
    return segment;
}

Line* polyLine::readSegmentObject(baseIOStream& stream, bool withCheck)
{
    lobject* object = readObject(stream, withCheck);
    if (object == nullptr || isSharedNullObject(object))
        return nullptr;
    auto* segment = dynamic_cast<Line*>(object);
    if (segment == nullptr) {
        delete object;
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "tobj != NULL");
        return nullptr;
    }
    return segment;
}

void polyLine::afterRead(baseIOStream&)
{
    normalizeOrientation(false);
    validateOutline(false);
    if (!isClosed() && !isSimpleOutline())
        setClosed(true);
    if (isAreaValid()) {
        const double fresh = getSignedAreaRaw();
        if (!nearlyEqual(fresh, signedArea, 1000.0))
            signedArea = fresh;
    }
}

void polyLine::afterWrite(baseIOStream&)
{
    normalizeOrientation(true);
    validateOutline(true);
    mark = 0;
}

// ---- clean-up and edge offsets ------------------------------------------------------------

void polyLine::cleanUp(int32_t)
{
    QV_NOT_BUILT("polyLine::cleanUp");
}

bool polyLine::removeDegenerateSegments(double, double, double, bool)
{
    QV_NOT_BUILT("polyLine::removeDegenerateSegments");
}

int16_t polyLine::offsetEdge(int32_t, double)
{
    QV_NOT_BUILT("polyLine::offsetEdge");
}

bool polyLine::offsetSegments(double, bool, bool)
{
    QV_NOT_BUILT("polyLine::offsetSegments");
}

// ---- picking ------------------------------------------------------------------------------

Location polyLine::getPosition() const
{
    return getWeightedCentroid(false);
}

double polyLine::getHitBandWidth() const
{
    return 2.0 * Line::getPickTolerance();
}

void polyLine::findNearest(const FindInfoParameters& parameters, FindInfoResult& result) const
{
    const Location& point = parameters.point;
    if (parameters.extentPrefilter != 0) {
        bool curved = false;
        for (const Line* segment : segments)
            curved = curved || isArcSegment(segment);
        const bool exempt = curved && ((getPicture() != nullptr && (getPicture()->getOptions() & 0x10) != 0) ||
                                       parameters.mode == 5);
        if (!exempt) {
            BoundingBox3D box;
            box.setEmpty();
            computeExtent(nullptr, box);
            const double margin = parameters.extentMargin;
            if (!box.isValid() || point.x < box.minX - margin || point.x > box.maxX + margin ||
                point.y < box.minY - margin || point.y > box.maxY + margin) {
                result.distance = DBL_MAX;
                return;
            }
        }
    }
    result.distance = DBL_MAX;
    result.hitLine = nullptr;
    const auto excluded = [&parameters](const Line* segment) {
        return parameters.exclusions != nullptr &&
               std::find(parameters.exclusions->begin(), parameters.exclusions->end(), segment) !=
                   parameters.exclusions->end();
    };
    for (const Line* segment : segments) {
        if (segment == nullptr || excluded(segment))
            continue;
        FindInfoResult answer(const_cast<Line*>(segment));
        segment->findInfo(parameters, answer);
        if (std::fabs(answer.distance) < std::fabs(result.distance)) {
            result.distance = answer.distance;
            result.hitCode = answer.hitCode;
            result.hitLine = const_cast<Line*>(segment);
        }
    }
    // A click inside a filled outline hits it.
    if ((parameters.mode == 2 || parameters.mode == 5) && isClosed() && isFilled() && isPointInArea(point)) {
        const double shrunk = parameters.getShrunkTolerance(2);
        result.distance = std::min(shrunk, std::fabs(result.distance));
    }
}

int32_t polyLine::find(FindInfoQuery& query)
{
    FindInfoParameters nearestQuery = query.parameters;
    nearestQuery.mode = 4;
    FindInfoResult nearest(this);
    findNearest(nearestQuery, nearest);
    Line* segment = nearest.hitLine;
    if (segment == nullptr || !(std::fabs(nearest.distance) <= Line::getPickTolerance())) {
        query.result.distance = DBL_MAX;
        return 0;
    }
    segment->findInfo(query.parameters, query.result);
    query.result.hitLine = segment;
    return query.result.distance != DBL_MAX ? 1 : 0;
}

Location polyLine::nearestVertexToLine(const Segment2D& line, double& signedDistanceOut, Line** segmentOut) const
{
    double best = DBL_MAX;
    Location found(0.0, 0.0);
    signedDistanceOut = DBL_MAX;
    if (segmentOut != nullptr)
        *segmentOut = nullptr;
    for (Line* segment : segments) {
        if (segment == nullptr)
            continue;
        const Location s = segment->getStart();
        const double d = (line.start.y - s.y) * line.direction.dx() - (line.start.x - s.x) * line.direction.dy();
        if (std::fabs(d) < best) {
            best = std::fabs(d);
            signedDistanceOut = d;
            found = s;
            if (segmentOut != nullptr)
                *segmentOut = segment;
        }
    }
    return found;
}

Line* polyLine::findReferenceSegment() const
{
    Line* best = nullptr;
    if (isClosed()) {
        constexpr double window = 7.5000001192092896;
        double longest = -1.0;
        for (Line* segment : segments) {
            if (segment == nullptr)
                continue;
            const Direction2D& d = segment->getSegment().direction;
            const double angle = std::atan2(d.y, d.x) * 180.0 / M_PI;
            if (std::fabs(angle - 90.0) <= window && segment->getLength() > longest) {
                longest = segment->getLength();
                best = segment;
            }
        }
        return best;
    }
    double leftmost = DBL_MAX;
    const Direction2D up(0.0, 1.0, 1.0);
    for (Line* segment : segments) {
        if (segment == nullptr || !segment->getSegment().direction.isParallel(up, 0.0001))
            continue;
        const double x = segment->getEnd().x;
        if (x <= leftmost) {
            leftmost = x;
            best = segment;
        }
    }
    return best;
}

// ---- segment additions, copies ------------------------------------------------------------

cirArc* polyLine::addArc(cirArc*& out, Line* before, cirArc* arc)
{
    out = arc;
    if (arc == nullptr)
        return out;
    const int32_t index = before != nullptr && before->getPolyLine() == this ? before->getSequence() : -1;
    if (index >= 0)
        insertSegment(arc, index);
    else
        appendSegment(arc);
    return out;
}

polyLine* polyLine::makePolyLineSCopy() const
{
    return new polyLineS(*this);
}

// ---- a point along the outline ------------------------------------------------------------

Location polyLine::pointAtFraction(Line* s1, const Location& p1, Line* s2, const Location& p2, double f,
                                   Line** segmentOut) const
{
    if (segmentOut != nullptr)
        *segmentOut = s1;
    if (s1 == nullptr || s2 == nullptr)
        return p1;
    const int32_t steps = getSegmentCount();
    const double startAlong = s1->distanceAlongFrom(STARTV, p1);
    const double endAlong = s2->distanceAlongFrom(STARTV, p2);

    // The pieces of the path: on s1 from p1, the whole segments between,
    // on s2 up to p2 (one piece when both points lie in order on one
    // segment).
    struct Piece
    {
        Line* segment;
        double from;
        double to;
    };
    std::vector<Piece> pieces;
    if (s1 == s2 && endAlong >= startAlong) {
        pieces.push_back({s1, startAlong, endAlong});
    } else {
        pieces.push_back({s1, startAlong, s1->getLength()});
        Line* segment = s1->getNeighbour(1);
        for (int32_t i = 0; segment != nullptr && segment != s2 && i < steps; ++i) {
            pieces.push_back({segment, 0.0, segment->getLength()});
            segment = segment->getNeighbour(1);
        }
        if (segment != s2)
            return p1; // s2 does not follow s1 on the outline
        pieces.push_back({s2, 0.0, endAlong});
    }
    double total = 0.0;
    for (const Piece& piece : pieces)
        total += std::max(0.0, piece.to - piece.from);
    double remaining = std::clamp(f, 0.0, 1.0) * total;
    for (const Piece& piece : pieces) {
        const double length = std::max(0.0, piece.to - piece.from);
        if (remaining <= length || &piece == &pieces.back()) {
            if (segmentOut != nullptr)
                *segmentOut = piece.segment;
            return piece.segment->pointAtDistance(piece.from + std::min(remaining, length), false);
        }
        remaining -= length;
    }
    return p1;
}

// ---- arrow ends tied to other objects -----------------------------------------------------

bool polyLine::reattachEnds(lobject& object)
{
    if (segments.empty())
        return false;
    ArrowRecord* record = getArrowRecord();
    if (record == nullptr)
        return false;
    Line* first = nullptr;
    Line* last = nullptr;
    for (Line* segment : segments)
        if (segment != nullptr) {
            if (first == nullptr)
                first = segment;
            last = segment;
        }
    if (first == nullptr)
        return false;
    constexpr double smallestMove = 2.22e-14;
    bool moved = false;
    // The first reference governs the last segment's end, the second the
    // first segment's start.
    RelativeReference* references[2] = {&record->endReference, &record->startReference};
    Line* governed[2] = {last, first};
    const int16_t freeEnd[2] = {ENDV, STARTV};
    for (int32_t i = 0; i < 2; ++i) {
        RelativeReference& reference = *references[i];
        if (!reference.isSet() || !reference.refersTo(object))
            continue;
        Line* segment = governed[i];
        if (getSegmentCount() < 2) {
            Segment2D axis = segment->getSegment();
            if (reference.updateLineEnd(axis, freeEnd[i])) {
                segment->setSegment(axis);
                moved = true;
            }
            continue;
        }
        const Location target = reference.getPosition();
        const Location from = segment->getEndPoint(freeEnd[i]);
        const Direction2D shift(from, target);
        if (!(shift.length > smallestMove))
            continue;
        segment->offsetBy(shift);
        // The neighbour keeps touching the moved segment's other end.
        const int16_t nearEnd = freeEnd[i] == ENDV ? STARTV : ENDV;
        if (Line* neighbour = segment->getNeighbour(nearEnd == STARTV ? 0 : 1))
            neighbour->setEnd(freeEnd[i], segment->getEndPoint(nearEnd));
        moved = true;
    }
    if (moved)
        cleanUp(0);
    return moved;
}

// ---- editing on the plan ------------------------------------------------------------------

bool polyLine::isPlanEditable(Edit* edit) const
{
    if (!isClosed() || isContained() || edit == nullptr)
        return false;
    VadreView* view = edit->getContext().getPlan();
    if (view != nullptr && view->isCameraScene()) {
        if (picture* shown = view->getCadPtr()) {
            const cadPlan* viewSheet = dynamic_cast<cadPlan*>(static_cast<lobject*>(shown->getOwner()));
            const cadPlan* ownSheet = getCadPlan();
            if (viewSheet != nullptr || ownSheet != nullptr)
                return viewSheet == ownSheet;
        }
    }
    return isSharedPlanEditSurface(*edit);
}
