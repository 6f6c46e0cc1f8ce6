#include "polygons/spline.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/PrefMgr.h"
#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "geometry/Location3.h"
#include "geometry/Segment2D.h"
#include "geometry/transform.h"
#include "objectmodel/Visitor.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"
#include "polygons/polyLineS2.h"

namespace
{

// A join is found within this distance of the vertex.
constexpr double joinTolerance = 0.0001;
// A handle this close to its segment's line counts as lying on it.
constexpr double onLineTolerance = 0.001;

void report(const char* file, int line, const char* condition)
{
    MessagingSystem::instance().reportAssertion(file, line, -1, condition);
}

// The direction angle in degrees, taken as 0 above 359.
double chordAngle(const Location& from, const Location& to)
{
    const double angle = Direction2D(from, to).angleDegrees();
    return angle > 359.0 ? 0.0 : angle;
}

Location offsetPoint(const Location& p, double dx, double dy)
{
    return {p.x + dx, p.y + dy};
}

// The vector v mirrored about the unit axis a.
Location mirrorVector(double vx, double vy, double ax, double ay)
{
    const double along = 2.0 * (vx * ax + vy * ay);
    return {along * ax - vx, along * ay - vy};
}

// The signed distance of p from the infinite line of the segment.
double distanceFromLine(const Line& segment, const Location& p)
{
    const Location a = segment.getStart();
    const Location b = segment.getEnd();
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return p.distance(a);
    return ((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

double binomial(int n, int k)
{
    double result = 1.0;
    for (int i = 1; i <= k; ++i)
        result = result * static_cast<double>(n - k + i) / static_cast<double>(i);
    return result;
}

} // namespace

// ---- CtrlPoints -----------------------------------------------------------------------------

int16_t CtrlPoints::which() const
{
    return typeId;
}

int16_t CtrlPoints::recordType() const
{
    return typeId;
}

lobject* CtrlPoints::copy() const
{
    return new CtrlPoints(*this);
}

baseIOStream& CtrlPoints::read(baseIOStream& stream)
{
    lobject::read(stream);
    startHandle.read(stream);
    endHandle.read(stream);
    return stream;
}

baseIOStream& CtrlPoints::write(baseIOStream& stream) const
{
    startHandle.write(stream);
    endHandle.write(stream);
    return stream;
}

// ---- construction -------------------------------------------------------------------------

spline::spline(polyLineS2* source) : mSource(source)
{
    if (source != nullptr) {
        setPicture(source->getPicture(), false);
        setStoredLayer(source->getStoredLayer());
    }
    mAdvanced = PrefMgr::getBoolPref(prefAdvancedSplines) != 0;
}

spline::spline(const spline& other, polyLineS2* source)
    : polyLine(other, true), mSource(source), mTolerance(other.mTolerance), mSmooth(other.mSmooth),
      mAdvanced(other.mAdvanced)
{
    if (source != nullptr) {
        setPicture(source->getPicture(), false);
        setStoredLayer(source->getStoredLayer());
    }
    const std::vector<Line*> targets = sourceSegments();
    size_t next = 0;
    for (CtrlPoints* record : other.mCtrlPoints.getPtrVector()) {
        if (record == nullptr)
            continue;
        if (next >= targets.size())
            break;
        auto clone = std::make_unique<CtrlPoints>(*record);
        clone->segment = targets[next++];
        mCtrlPoints.setAt(mCtrlPoints.count(), clone.release());
    }
    mDirty = true;
}

spline::~spline()
{
    mCtrlPoints.deleteAll();
    if (mSource != nullptr)
        mSource->splineDeleted(this);
}

// ---- identity -----------------------------------------------------------------------------

QV_DEFINE_ACCEPT(spline, polyLine)

int16_t spline::recordType() const
{
    return recordTypeId;
}

lobject* spline::getTopParent()
{
    if (mSource != nullptr)
        return mSource;
    return polyLine::getTopParent();
}

bool spline::isFilled() const
{
    if (mSource != nullptr)
        return mSource->isFilled();
    return polyLine::isFilled();
}

// ---- source helpers -----------------------------------------------------------------------

std::vector<Line*> spline::sourceSegments() const
{
    std::vector<Line*> result;
    if (mSource == nullptr)
        return result;
    const polyLine& own = *mSource;
    const int32_t n = own.getSegmentCount();
    result.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        if (Line* segment = own.segmentAt(i))
            result.push_back(segment);
    return result;
}

bool spline::sourceHas(const Line* segment) const
{
    if (segment == nullptr || mSource == nullptr)
        return false;
    const polyLine& own = *mSource;
    const int32_t n = own.getSegmentCount();
    for (int32_t i = 0; i < n; ++i)
        if (own.segmentAt(i) == segment)
            return true;
    return false;
}

int32_t spline::indexOfRecord(const CtrlPoints* record) const
{
    const std::vector<CtrlPoints*>& entries = mCtrlPoints.getPtrVector();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == record)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t spline::countCtrlPoints() const
{
    int32_t n = 0;
    for (const CtrlPoints* record : mCtrlPoints.getPtrVector())
        if (record != nullptr)
            ++n;
    return n;
}

CtrlPoints* spline::findCtrlPoints(const Line* segment) const
{
    if (segment == nullptr)
        return nullptr;
    for (CtrlPoints* record : mCtrlPoints.getPtrVector())
        if (record != nullptr && record->segment == segment)
            return record;
    return nullptr;
}

// ---- the record ---------------------------------------------------------------------------

baseIOStream& spline::write(baseIOStream& stream) const
{
    // The spline is kept in no object list of its own, and its lines come
    // from the current handles: both are put right before writing.
    auto* self = const_cast<spline*>(this);
    if (getSequence() >= 0) {
        self->setSequence(-1);
        QV_DEBUG_TRACE(traceSequenceOnWrite);
    }
    if (mDirty)
        self->rebuild();
    polyLine::write(stream);
    stream.write8(mTolerance);
    stream.write1(static_cast<uint8_t>(mSmooth ? 1 : 0));
    stream.write1(static_cast<uint8_t>(mAdvanced ? 1 : 0));
    const int32_t records = countCtrlPoints();
    const auto sourceCount = static_cast<int32_t>(sourceSegments().size());
    const int32_t count = std::min(records, sourceCount);
    if (records != sourceCount)
        report(__FILE__, __LINE__, "count == numeric_cast<long>(pp->size())");
    stream.write4(count);
    int32_t written = 0;
    for (const CtrlPoints* record : mCtrlPoints.getPtrVector()) {
        if (written >= count)
            break;
        if (record == nullptr)
            continue;
        record->write(stream);
        ++written;
    }
    return stream;
}

baseIOStream& spline::read(baseIOStream& stream)
{
    polyLine::read(stream);
    const int32_t v = stream.getVersion();
    if (v < 404)
        deleteSegments();
    if (v < 232) {
        setSequence(-1);
        QV_DEBUG_TRACE(traceOldSequence);
    }
    stream.read8(mTolerance);
    if (v < 300)
        stream.skip(24);
    uint8_t b = 0;
    stream.read1(b);
    mSmooth = b != 0;
    if (v > 676) {
        stream.read1(b);
        mAdvanced = b != 0;
    } else {
        mAdvanced = true;
    }
    mCtrlPoints.deleteAll();
    if (v > 403) {
        int32_t count = 0;
        stream.read4(count);
        // Each record takes 32 bytes: a damaged count is refused before
        // anything is allocated for it.
        if (count < 0 || count > maxStoredCtrlPoints || static_cast<int64_t>(count) * 32 > stream.bytesLeft())
            throw baseIOStream::badData;
        const std::vector<Line*> targets = sourceSegments();
        for (int32_t i = 0; i < count; ++i) {
            auto record = std::make_unique<CtrlPoints>();
            record->startHandle.read(stream);
            record->endHandle.read(stream);
            if (static_cast<size_t>(i) >= targets.size())
                continue; // no segment for it: read and dropped
            record->segment = targets[static_cast<size_t>(i)];
            mCtrlPoints.setAt(mCtrlPoints.count(), record.release());
        }
    }
    mDirty = true;
    return stream;
}

void spline::addLegacyCtrlPoints(CtrlPoints* record)
{
    std::unique_ptr<CtrlPoints> owned(record);
    if (!owned)
        return;
    const std::vector<Line*> targets = sourceSegments();
    const auto index = static_cast<size_t>(countCtrlPoints());
    if (index >= targets.size())
        return;
    owned->segment = targets[index];
    mCtrlPoints.setAt(mCtrlPoints.count(), owned.release());
    if (index + 1 == targets.size())
        rebuild();
}

void spline::readTrailingRecords(pictIO& file)
{
    polyLine::readTrailingRecords(file);
    if (file.getVersion() > 403)
        return;
    // One record per source segment at most; any further ones are read and
    // dropped, and a damaged file ends the loop at its last record.
    const auto limit = static_cast<int64_t>(maxStoredCtrlPoints);
    for (int64_t n = 0; n <= limit; ++n) {
        int16_t length = 0;
        if (file.readRecord(length, false) == nullptr)
            return;
        if (file.currentRecordKind() != CtrlPoints::typeId) {
            file.setPushBack(true);
            return;
        }
        auto record = std::make_unique<CtrlPoints>();
        file.readObject(*record);
        addLegacyCtrlPoints(record.release());
    }
}

// ---- drawing ------------------------------------------------------------------------------

void spline::draw(drawingContext& ctx)
{
    if (mDirty)
        rebuild();
    drawSegments(ctx);
}

// ---- transforms ---------------------------------------------------------------------------

void spline::forEachHandle(const std::function<void(Location&)>& apply)
{
    for (CtrlPoints* record : mCtrlPoints.getPtrVector()) {
        if (record == nullptr)
            continue;
        apply(record->startHandle);
        apply(record->endHandle);
    }
}

void spline::moveBy(const Location3& vector)
{
    forEachHandle([&](Location& p) { p.translate(vector.x, vector.y); });
    polyLine::moveBy(vector);
}

void spline::offsetBy(const Direction2D& offset)
{
    forEachHandle([&](Location& p) { p.add(offset); });
    // The lines only: the polyline's offset goes through the virtual move,
    // which would move the handles a second time.
    polyLine::moveBy(Location3(offset.dx(), offset.dy(), 0.0));
}

void spline::transformBy(const transform& t)
{
    forEachHandle([&](Location& p) { p.applyTransform(t); });
    polyLine::transformBy(t);
}

void spline::scaleBy(const Location& about, double xFactor, double yFactor)
{
    forEachHandle([&](Location& p) { p.scaleAbout(about, xFactor, yFactor); });
    polyLine::scaleBy(about, xFactor, yFactor);
}

void spline::mirror(const Segment2D& line)
{
    forEachHandle([&](Location& p) { p.reflectAcross(line); });
    polyLine::mirror(line);
}

void spline::stretch(double origin, double factor, double target)
{
    forEachHandle([&](Location& p) { p.setX(target + factor * (p.x - origin)); });
    polyLine::stretch(origin, factor, target);
}

void spline::reverse(bool keepFirst)
{
    std::vector<CtrlPoints*> entries = mCtrlPoints.getPtrVector();
    for (CtrlPoints* record : entries)
        if (record != nullptr)
            std::swap(record->startHandle, record->endHandle);
    std::reverse(entries.begin(), entries.end());
    mCtrlPoints.clear();
    for (size_t i = 0; i < entries.size(); ++i)
        mCtrlPoints.setAt(static_cast<int32_t>(i), entries[i]);
    polyLine::reverse(keepFirst);
}

void spline::invalidateCaches()
{
    polyLine::invalidateCaches();
    mDirty = true;
}

// ---- handles ------------------------------------------------------------------------------

bool spline::getControlPoints(const Line* segment, Location& start, Location& end) const
{
    const CtrlPoints* record = findCtrlPoints(segment);
    if (record == nullptr)
        return false;
    start = record->startHandle;
    end = record->endHandle;
    return true;
}

void spline::moveControlPoint(const Line* segment, const Direction2D& vector, bool atEnd)
{
    CtrlPoints* record = findCtrlPoints(segment);
    if (record == nullptr)
        return;
    (atEnd ? record->endHandle : record->startHandle).add(vector);
    invalidateCaches();
}

void spline::setControlPoint(const Line* segment, bool atEnd, const Location& point)
{
    CtrlPoints* record = findCtrlPoints(segment);
    if (record == nullptr)
        return;
    const Location vertex = atEnd ? record->segment->getEnd() : record->segment->getStart();
    Location& handle = atEnd ? record->endHandle : record->startHandle;
    const double before = Direction2D(vertex, handle).angleDegrees();
    handle = point;
    const double after = Direction2D(vertex, handle).angleDegrees();
    invalidateCaches();
    if (!mSmooth)
        return;
    const std::vector<CtrlPoints*>& entries = mCtrlPoints.getPtrVector();
    const int32_t at = indexOfRecord(record);
    CtrlPoints* neighbour = nullptr;
    if (atEnd) {
        for (size_t i = static_cast<size_t>(at) + 1; i < entries.size() && neighbour == nullptr; ++i)
            neighbour = entries[i];
    } else {
        for (int32_t i = at - 1; i >= 0 && neighbour == nullptr; --i)
            neighbour = entries[static_cast<size_t>(i)];
    }
    if (neighbour == nullptr) {
        const bool closedSource = mSource != nullptr && mSource->isClosed() && sourceSegments().size() >= 2;
        if (!closedSource)
            return;
        if (atEnd) {
            for (size_t i = 0; i < entries.size() && neighbour == nullptr; ++i)
                neighbour = entries[i];
        } else {
            for (size_t i = entries.size(); i > 0 && neighbour == nullptr; --i)
                neighbour = entries[i - 1];
        }
        if (neighbour == nullptr || neighbour == record)
            return;
    }
    // The neighbour's handle at the shared vertex turns by the same angle.
    Location& other = atEnd ? neighbour->startHandle : neighbour->endHandle;
    const Location otherVertex = atEnd ? neighbour->segment->getStart() : neighbour->segment->getEnd();
    Direction2D arm(otherVertex, other);
    arm.rotateDegrees(after - before);
    other = otherVertex.plus(arm);
}

void spline::resetCtrlPoints(const Line* segment)
{
    CtrlPoints* record = findCtrlPoints(segment);
    if (record == nullptr)
        return;
    const Location start = segment->getStart();
    const Location end = segment->getEnd();
    record->startHandle = offsetPoint(start, handleFraction * (end.x - start.x), handleFraction * (end.y - start.y));
    record->endHandle = offsetPoint(end, handleFraction * (start.x - end.x), handleFraction * (start.y - end.y));
    invalidateCaches();
}

void spline::scaleHandles(const std::vector<double>& factors)
{
    size_t next = 0;
    for (CtrlPoints* record : mCtrlPoints.getPtrVector()) {
        if (record == nullptr)
            continue;
        if (next >= factors.size())
            break;
        const double k = factors[next++];
        const Location start = record->segment->getStart();
        const Location end = record->segment->getEnd();
        Direction2D a(start, record->startHandle);
        Direction2D b(end, record->endHandle);
        a.scaleBy(k);
        b.scaleBy(k);
        record->startHandle = start.plus(a);
        record->endHandle = end.plus(b);
    }
    invalidateCaches();
}

void spline::setHandlesFromRecords(const std::vector<std::pair<Direction2D, Direction2D>>& vectors)
{
    size_t next = 0;
    for (CtrlPoints* record : mCtrlPoints.getPtrVector()) {
        if (record == nullptr)
            continue;
        if (next >= vectors.size())
            break;
        const auto& pair = vectors[next++];
        record->startHandle = record->segment->getStart().plus(pair.first);
        record->endHandle = record->segment->getEnd().plus(pair.second);
    }
    invalidateCaches();
}

void spline::collectTangentHandles(const std::function<void(const Segment2D&)>& sink) const
{
    for (const CtrlPoints* record : mCtrlPoints.getPtrVector()) {
        if (record == nullptr)
            continue;
        const Location start = record->segment->getStart();
        const Location end = record->segment->getEnd();
        sink(Segment2D(start, Direction2D(start, record->startHandle)));
        sink(Segment2D(end, Direction2D(end, record->endHandle)));
    }
}

void spline::setTolerance(double degrees)
{
    mTolerance = degrees;
    rebuild();
}

// ---- the curve ----------------------------------------------------------------------------

Location spline::bezierPoint(const std::vector<Location>& control, double t)
{
    Location result(0.0, 0.0);
    if (control.empty())
        return result;
    const int n = static_cast<int>(control.size()) - 1;
    for (int i = 0; i <= n; ++i) {
        const double weight = binomial(n, i) * std::pow(t, i) * std::pow(1.0 - t, n - i);
        result.x += weight * control[static_cast<size_t>(i)].x;
        result.y += weight * control[static_cast<size_t>(i)].y;
    }
    return result;
}

void spline::appendCurveOf(const Line& segment, const CtrlPoints& record)
{
    const std::vector<Location> control = {segment.getStart(), record.startHandle, record.endHandle,
                                           segment.getEnd()};
    std::vector<Location> samples(static_cast<size_t>(samplesPerSegment) + 1);
    for (int32_t k = 0; k <= samplesPerSegment; ++k)
        samples[static_cast<size_t>(k)] =
            bezierPoint(control, static_cast<double>(k) / static_cast<double>(samplesPerSegment));

    auto emit = [this](const Location& from, const Location& to) {
        auto line = std::make_unique<Line>(Segment2D(from, to));
        if (appendSegment(line.get()) >= 0)
            line.release();
    };
    Location currentStart = samples[0];
    Location currentEnd = samples[1];
    for (int32_t k = 1; k < samplesPerSegment; ++k) {
        const Location& next = samples[static_cast<size_t>(k) + 1];
        if (k == samplesPerSegment - 1) {
            currentEnd = next;
            break;
        }
        const double a = chordAngle(currentStart, currentEnd);
        const double b = chordAngle(samples[static_cast<size_t>(k)], next);
        if (std::fabs(a - b) < mTolerance) {
            currentEnd = next;
        } else {
            emit(currentStart, currentEnd);
            currentStart = samples[static_cast<size_t>(k)];
            currentEnd = next;
        }
    }
    emit(currentStart, currentEnd);
}

void spline::rebuild()
{
    deleteSegments();
    const std::vector<Line*> sources = sourceSegments();
    if (countCtrlPoints() != static_cast<int32_t>(sources.size()))
        dropStaleCtrlPoints();
    if (!mAdvanced)
        mCtrlPoints.deleteAll();
    for (Line* segment : sources)
        if (findCtrlPoints(segment) == nullptr)
            addCtrlPoints(segment);
    for (Line* segment : sources)
        if (const CtrlPoints* record = findCtrlPoints(segment))
            appendCurveOf(*segment, *record);
    if (mSource != nullptr) {
        setClosed(mSource->isClosed());
        if (const ArrowRecord* arrows = mSource->getArrowRecord()) {
            ensureEndData(nullptr);
            if (ArrowRecord* own = getArrowRecord())
                *own = *arrows;
        } else {
            dropArrowRecord();
        }
    }
    polyLine::invalidateCaches();
    if (mSource != nullptr)
        mSource->invalidateCaches();
    mDirty = false;
}

void spline::addCtrlPoints(Line* segment)
{
    if (segment == nullptr)
        return;
    const Location start = segment->getStart();
    const Location end = segment->getEnd();
    auto record = std::make_unique<CtrlPoints>(
        segment, offsetPoint(start, handleFraction * (end.x - start.x), handleFraction * (end.y - start.y)),
        offsetPoint(end, handleFraction * (start.x - end.x), handleFraction * (start.y - end.y)));
    mCtrlPoints.setAt(mCtrlPoints.count(), record.release());
    orderLikeSource();
    smoothJoin(start);
    smoothJoin(end);
    if (mSource != nullptr && !mSource->isClosed())
        mirrorOpenEnds();
}

void spline::orderLikeSource()
{
    std::vector<CtrlPoints*> ordered;
    std::vector<CtrlPoints*> entries = mCtrlPoints.getPtrVector();
    for (Line* segment : sourceSegments()) {
        for (CtrlPoints*& record : entries) {
            if (record != nullptr && record->segment == segment) {
                ordered.push_back(record);
                record = nullptr;
                break;
            }
        }
    }
    // The records left over shape no segment of the source.
    for (CtrlPoints* record : entries)
        delete record;
    mCtrlPoints.clear();
    for (size_t i = 0; i < ordered.size(); ++i)
        mCtrlPoints.setAt(static_cast<int32_t>(i), ordered[i]);
}

void spline::smoothJoin(const Location& point)
{
    Line* incoming = nullptr;
    Line* outgoing = nullptr;
    for (Line* segment : sourceSegments()) {
        if (incoming == nullptr && segment->getEnd().distance(point) < joinTolerance)
            incoming = segment;
        if (outgoing == nullptr && segment->getStart().distance(point) < joinTolerance)
            outgoing = segment;
    }
    if (incoming == nullptr || outgoing == nullptr)
        return;
    CtrlPoints* in = findCtrlPoints(incoming);
    CtrlPoints* out = findCtrlPoints(outgoing);
    const Direction2D u(incoming->getStart(), incoming->getEnd());
    const Direction2D w(outgoing->getStart(), outgoing->getEnd());
    const Location ahead = offsetPoint(point, w.x, w.y);
    const Location behind = offsetPoint(point, -u.x, -u.y);
    const Direction2D tangent(ahead, behind);
    const double length =
        handleFraction * std::min(incoming->getStart().distance(incoming->getEnd()),
                                  outgoing->getStart().distance(outgoing->getEnd()));
    if (in != nullptr)
        in->endHandle = offsetPoint(point, tangent.x * length, tangent.y * length);
    if (out != nullptr)
        out->startHandle = offsetPoint(point, -tangent.x * length, -tangent.y * length);
    invalidateCaches();
}

void spline::mirrorOpenEnds()
{
    const std::vector<Line*> sources = sourceSegments();
    if (sources.size() < 2)
        return;
    if (CtrlPoints* first = findCtrlPoints(sources.front())) {
        const Line& s = *sources.front();
        if (std::fabs(distanceFromLine(s, first->startHandle)) < onLineTolerance) {
            const Direction2D along(s.getStart(), s.getEnd());
            const Location end = s.getEnd();
            const Location v = mirrorVector(first->endHandle.x - end.x, first->endHandle.y - end.y, -along.y, along.x);
            first->startHandle = offsetPoint(s.getStart(), v.x, v.y);
        }
    }
    if (CtrlPoints* last = findCtrlPoints(sources.back())) {
        const Line& s = *sources.back();
        if (std::fabs(distanceFromLine(s, last->endHandle)) < onLineTolerance) {
            const Direction2D along(s.getStart(), s.getEnd());
            const Location start = s.getStart();
            const Location v =
                mirrorVector(last->startHandle.x - start.x, last->startHandle.y - start.y, -along.y, along.x);
            last->endHandle = offsetPoint(s.getEnd(), v.x, v.y);
        }
    }
    invalidateCaches();
}

void spline::smoothAllJoins()
{
    CtrlPoints* previous = nullptr;
    for (CtrlPoints* record : mCtrlPoints.getPtrVector()) {
        if (record == nullptr)
            continue;
        if (previous != nullptr) {
            const Location qEnd = previous->segment->getEnd();
            const Location rStart = record->segment->getStart();
            const Direction2D qArm(qEnd, previous->endHandle);
            const Direction2D rArm(rStart, record->startHandle);
            const double difference = std::fabs(qArm.angleDegrees() - rArm.angleDegrees());
            if (difference < 179.09 || difference > 180.01) {
                const double length = rArm.length;
                record->startHandle = offsetPoint(qEnd, -qArm.x * length, -qArm.y * length);
            }
        }
        previous = record;
    }
    invalidateCaches();
}

void spline::dropStaleCtrlPoints()
{
    bool removed = true;
    while (removed) {
        removed = false;
        for (CtrlPoints* record : mCtrlPoints.getPtrVector()) {
            if (record == nullptr || sourceHas(record->segment))
                continue;
            mCtrlPoints.remove(record);
            delete record;
            smoothAllJoins();
            removed = true;
            break;
        }
    }
    mCtrlPoints.compact();
}
