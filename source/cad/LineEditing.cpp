// Editing of lines: ends, splitting and breaking, and the ties between a
// segment and the outline that owns it.
#include <cmath>
#include <memory>

#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "polygons/polyLine.h"

namespace
{
// Outlines own their segments; their class is built with the polylines.
[[noreturn]] void outlineNotBuilt(const char* name)
{
    QV_NOT_BUILT(name);
}
} // namespace

Line::~Line()
{
    if (mOwnerPolyLine != nullptr) {
        // Deleted while still a segment: its outline lets it go, so no
        // outline is left holding a deleted line.
        polyLine* owner = mOwnerPolyLine;
        try {
            owner->detachSegment(this, false);
        } catch (...) {
            // A destructor must not throw.
        }
        mOwnerPolyLine = nullptr;
    }
}

void Line::setPolyLine(polyLine* owner)
{
    mOwnerPolyLine = owner;
    if (ArrowRecord* record = getArrowRecord()) {
        if (owner == nullptr)
            record->setOwner(*this);
        else
            outlineNotBuilt("polyLine as reference owner");
    }
}

bool Line::isSpline() const
{
    if (mOwnerPolyLine != nullptr)
        outlineNotBuilt("polyLine::isSpline");
    return false;
}

lobject* Line::getParentPolyline() const
{
    if (mOwnerPolyLine != nullptr)
        outlineNotBuilt("polyLine as parent");
    return nullptr;
}

lobject* Line::getTopParent()
{
    if (mOwnerPolyLine != nullptr)
        outlineNotBuilt("polyLine::getTopParent");
    return this;
}

polyLine* Line::getOwnerPolyLine(int32_t) const
{
    return mOwnerPolyLine;
}

void Line::removeFromPlan()
{
    // Segments follow their outline.
    if (mOwnerPolyLine == nullptr)
        CADObject::removeFromPlan();
}

Line* Line::getNeighbourAndEnd(int16_t next, int16_t& end) const
{
    end = next == 1 ? STARTV : ENDV;
    if (mOwnerPolyLine == nullptr)
        return nullptr;
    const int32_t count = mOwnerPolyLine->getSegmentCount();
    const int32_t index = getSequence();
    if (index < 0 || index >= count)
        return nullptr;
    // At the ends of an open outline there is no neighbour.
    if (!mOwnerPolyLine->isClosed() && ((next == 1 && index == count - 1) || (next != 1 && index == 0)))
        return nullptr;
    return mOwnerPolyLine->segmentAt(mOwnerPolyLine->neighbourIndex(index, next == 1 ? 1 : 0));
}

Line* Line::getNeighbour(int16_t next) const
{
    int16_t end = 0;
    return getNeighbourAndEnd(next, end);
}

int32_t Line::neighbourIndex(int16_t next) const
{
    if (mOwnerPolyLine == nullptr)
        return -1;
    // Wraps whether or not the outline is closed.
    return mOwnerPolyLine->neighbourIndex(getSequence(), next == 1 ? 1 : 0);
}

Line* Line::splitAt(const Location& point)
{
    std::unique_ptr<Line> second(cloneLine());
    if (!second)
        return nullptr;
    setEnd(ENDV, point);
    second->setEnd(STARTV, point);
    second->mSegment.start = point;
    if (mOwnerPolyLine != nullptr && mOwnerPolyLine->insertSegment(second.get(), getSequence() + 1) < 0) {
        // The outline refused the second piece: this line keeps its
        // whole length.
        setEnd(ENDV, second->getEndPoint(ENDV));
        return nullptr;
    }
    return second.release();
}

Line* Line::splitWithJog(const Location& point, int32_t)
{
    if (mOwnerPolyLine == nullptr)
        return splitAt(point);
    outlineNotBuilt("polyLine::insertSegment");
}

polyLine* Line::breakAtEnd(int16_t end, Edit*, std::vector<lobject*>*, std::vector<simpleID>*)
{
    int16_t neighbourEnd = 0;
    if (getNeighbourAndEnd(end == STARTV ? 0 : 1, neighbourEnd) == nullptr)
        return nullptr;
    outlineNotBuilt("polyLine::setClosed");
}

void Line::detachFromNeighbours()
{
    breakAtEnd(STARTV, nullptr, nullptr);
    breakAtEnd(ENDV, nullptr, nullptr);
}

void Line::refreshGeometry()
{
    detachFromNeighbours();
}

bool Line::detachAndReport(Edit* edit, std::set<lobject*>& changed)
{
    bool presenceChanged = false;
    for (int16_t end : {STARTV, ENDV}) {
        const bool before = getNeighbour(end == STARTV ? 0 : 1) != nullptr;
        std::vector<lobject*> list;
        breakAtEnd(end, edit, &list);
        changed.insert(list.begin(), list.end());
        const bool after = getNeighbour(end == STARTV ? 0 : 1) != nullptr;
        presenceChanged = presenceChanged || before != after;
    }
    return presenceChanged;
}

Line* Line::breakAtPoint(LineBreakRequest& request)
{
    const double tolerance = getPickTolerance();
    if (!request.skipOnLineTest) {
        FindInfoParameters parameters(tolerance);
        parameters.point = request.point;
        FindInfoResult answer(this);
        findInfo(parameters, answer);
        if (std::fabs(answer.distance) > tolerance)
            return nullptr;
    }
    const Location& point = request.point;
    const bool atStart = point.nearlyEquals(getStart(), 1000.0);
    const bool atEnd = point.nearlyEquals(getEnd(), 1000.0);
    if (!atStart && !atEnd) {
        if (distanceAlongFrom(STARTV, point) < 0.0 || distanceAlongFrom(ENDV, point) < 0.0)
            return nullptr;
        if (mOwnerPolyLine != nullptr)
            outlineNotBuilt("polyLine::insertSegment");
        if (!request.breakOutline) {
            // A standalone line becomes the first segment of a new outline.
            outlineNotBuilt("polyLine::polyLine");
        }
        std::unique_ptr<Line> second(cloneLine());
        if (!second)
            return nullptr;
        setEnd(ENDV, point);
        second->setEnd(STARTV, point);
        second->mSegment.start = point;
        second->setLineFlag(4, true);
        Line* piece = second.release();
        if (picture* owner = getPicture())
            owner->addCADObject(piece, -1, true);
        return piece;
    }
    if (!request.breakOutline || mOwnerPolyLine == nullptr)
        return nullptr;
    outlineNotBuilt("polyLine::canBeOpened");
}

void Line::replaceWith(Line& other)
{
    if (&other == this)
        return;
    other.copyGeometryFrom(*this);
    if (mOwnerPolyLine != nullptr)
        outlineNotBuilt("polyLine::replaceSegment");
    picture* owner = getPicture();
    const int32_t index = getSequence();
    if (owner == nullptr || index < 0)
        return;
    owner->removeCADObject(this, true);
    if (other.getPicture() != nullptr && other.getSequence() >= 0)
        other.getPicture()->removeCADObject(&other, true);
    owner->addCADObject(&other, index, true);
}

void Line::cleanUpOwner(int32_t)
{
    if (mOwnerPolyLine == nullptr)
        return;
    const bool wasLocked = getLineFlag(1);
    setLineFlag(1, true);
    try {
        outlineNotBuilt("polyLine::cleanUp");
    } catch (...) {
        if (!wasLocked)
            setLineFlag(1, false);
        throw;
    }
}

void Line::moveEdgeBy(int32_t kind, double distance)
{
    if (kind >= 2) {
        // The end moves by -distance along the line's direction.
        const int16_t end = kind == 2 ? STARTV : ENDV;
        Location target = getEndPoint(end);
        target.translate(-distance * mSegment.direction.x, -distance * mSegment.direction.y);
        extendToPoint(end, target);
        return;
    }
    if (mOwnerPolyLine == nullptr)
        return;
    outlineNotBuilt("polyLine::offsetEdge");
}

void Line::dragEnd(lobject*& out, int16_t end, const Location& point, int32_t kind)
{
    if (kind == 2) {
        convertToArc(out, point);
        return;
    }
    setEnd(end, point);
}

cirArc* Line::convertToArc(lobject*&, const Location&)
{
    QV_NOT_BUILT("cirArc::cirArc");
}

void Line::buildOutlinePolyLine(lobject*&) const
{
    QV_NOT_BUILT("polyLineS2::polyLineS2");
}

void Line::collectIntersections(const lobject& other, std::vector<Location>& points) const
{
    if (getOutlinePointCount() > 100 || other.numEdges() > 100)
        return;
    Location buffer[10];
    const int32_t found = intersectWith(other, buffer, 10, nullptr);
    for (int32_t index = 0; index < found && index < 10; ++index) {
        if (std::isfinite(buffer[index].x) && std::isfinite(buffer[index].y))
            points.push_back(buffer[index]);
    }
}
