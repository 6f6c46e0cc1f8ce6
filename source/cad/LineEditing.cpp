// Editing of lines: ends, splitting and breaking, and the ties between a
// segment and the outline that owns it.
#include <cmath>
#include <memory>

#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "Roof/roofParms.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "polygons/polyLine.h"
#include "polygons/polyLineS2.h"

namespace
{
// A segment taken out of its outline becomes a drafting line of the plan.
void makeStandalone(Line* segment, basePlan* target, std::vector<lobject*>* changed)
{
    segment->attachToPlan(target);
    if (changed != nullptr)
        changed->push_back(segment);
}

// An outline that a break empties goes: its identity is recorded, then it
// is deleted.
void dropEmptyOutline(polyLine* owner, std::vector<simpleID>* removedIds)
{
    if (removedIds != nullptr)
        removedIds->push_back(owner->getID());
    delete owner;
}
} // namespace

Line::~Line()
{
    if (mOwnerPolyLine == nullptr)
        return;
    if (mOwnerPolyLine->getBasePlanPtr() == nullptr) {
        // An outline of no plan has nowhere to put the pieces of a break:
        // it only lets this line go.
        try {
            mOwnerPolyLine->detachSegment(this, false);
        } catch (...) {
        }
        mOwnerPolyLine = nullptr;
        return;
    }
    // Deleted while still a segment of a plan's outline: the outline is
    // broken at both ends of this line, which leaves it alone in an outline
    // of its own; it leaves that one and deletes it. The pieces before and
    // after stay valid objects of the plan.
    try {
        breakAtEnd(STARTV, nullptr, nullptr);
    } catch (...) {
        // A destructor must not throw; the detach below still runs.
    }
    try {
        if (mOwnerPolyLine != nullptr)
            breakAtEnd(ENDV, nullptr, nullptr);
    } catch (...) {
    }
    polyLine* owner = mOwnerPolyLine;
    if (owner == nullptr)
        return;
    try {
        owner->detachSegment(this, true);
    } catch (...) {
    }
    mOwnerPolyLine = nullptr;
    // Only an outline that held nothing but this line is deleted.
    bool empty = true;
    for (int32_t index = 0; index < owner->getSegmentCount(); ++index)
        empty = empty && owner->segmentAt(index) == nullptr;
    if (empty)
        delete owner;
}

void Line::setPolyLine(polyLine* owner)
{
    mOwnerPolyLine = owner;
    if (ArrowRecord* record = getArrowRecord()) {
        if (owner == nullptr)
            record->setOwner(*this);
        else
            record->setOwner(*owner);
    }
}

bool Line::isSpline() const
{
    return mOwnerPolyLine != nullptr && mOwnerPolyLine->isSpline();
}

lobject* Line::getParentPolyline() const
{
    return mOwnerPolyLine;
}

lobject* Line::getTopParent()
{
    if (mOwnerPolyLine != nullptr)
        return mOwnerPolyLine->getTopParent();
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

Line* Line::splitWithJog(const Location& point, int32_t side)
{
    Line* second = splitAt(point);
    if (second == nullptr || mOwnerPolyLine == nullptr)
        return second;
    std::unique_ptr<Line> jog(cloneLine());
    if (!jog)
        return second;
    const Direction2D normal = side < 0 ? getLeftNormal() : getRightNormal();
    jog->setSegment(Segment2D(point, Direction2D(normal.x, normal.y, 0.0)));
    jog->setSequence(-1);
    if (mOwnerPolyLine->insertSegment(jog.get(), second->getSequence()) >= 0)
        (void)jog.release();
    return second;
}

polyLine* Line::breakAtEnd(int16_t end, Edit*, std::vector<lobject*>* changed, std::vector<simpleID>* removedIds)
{
    int16_t neighbourEnd = 0;
    Line* neighbour = getNeighbourAndEnd(end == STARTV ? 0 : 1, neighbourEnd);
    if (neighbour == nullptr)
        return nullptr;
    polyLine* owner = mOwnerPolyLine;
    const int32_t count = owner->getSegmentCount();
    const int32_t index = getSequence();
    auto noteChanged = [changed](lobject* object) {
        if (changed != nullptr)
            changed->push_back(object);
    };

    // On the seam of a closed outline the break only opens it.
    if (owner->isClosed() && ((index == 0 && end == STARTV) || (index == count - 1 && end == ENDV))) {
        owner->setClosed(false);
        noteChanged(owner);
        return nullptr;
    }
    // The first segment of the second part.
    const int32_t k = end == STARTV ? index : neighbour->getSequence();
    if (owner->isClosed()) {
        // Opened, and turned so that the break lies on the seam.
        owner->setClosed(false);
        owner->reorderSegments(k);
        noteChanged(owner);
        return nullptr;
    }

    basePlan* target = owner->getBasePlanPtr();
    if (owner->isSplittable() && (k == 1 || k == count - 1)) {
        // A single segment split off at either end becomes a line; of two
        // segments both do and the outline goes.
        Line* single = owner->segmentAt(k == 1 ? 0 : count - 1);
        owner->removeSegment(single);
        makeStandalone(single, target, changed);
        if (count == 2) {
            Line* other = owner->segmentAt(0);
            if (other != nullptr)
                owner->removeSegment(other);
            dropEmptyOutline(owner, removedIds);
            if (other != nullptr)
                makeStandalone(other, target, changed);
        } else {
            noteChanged(owner);
        }
        return nullptr;
    }

    // The segments from k on move to a copy of the outline.
    std::unique_ptr<polyLine> copy(owner->cloneWithoutSegments());
    copy->deleteSegments();
    while (owner->getSegmentCount() > k) {
        Line* moving = owner->segmentAt(k);
        if (moving == nullptr)
            break;
        owner->removeSegment(moving);
        copy->appendSegment(moving);
    }
    polyLine* second = copy.release();
    second->attachToPlan(target);
    noteChanged(owner);
    noteChanged(second);
    for (polyLine* piece : {owner, second}) {
        piece->removeDegenerateSegments(2.220446049250313e-12, 0.0, 0.0, false);
        piece->cleanUp(0);
    }
    return second;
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
            return breakSegmentAtPoint(request);
        if (!request.breakOutline && getPicture() != nullptr && getSequence() >= 0)
            return breakIntoNewOutline(request);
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
    if (!request.breakOutline || mOwnerPolyLine == nullptr || !mOwnerPolyLine->isSplittable())
        return nullptr;
    const int16_t end = request.end == ENDV ? ENDV : STARTV;
    Line* neighbour = getNeighbour(end == ENDV ? 1 : 0);
    if (neighbour != nullptr) {
        std::vector<lobject*> changedObjects;
        breakAtEnd(end, request.edit, &changedObjects);
        request.changed = request.changed || !changedObjects.empty();
    }
    return end == ENDV ? neighbour : this;
}

Line* Line::breakSegmentAtPoint(LineBreakRequest& request)
{
    const Location point = request.point;
    polyLine* owner = mOwnerPolyLine;
    Line* second = splitAt(point);
    if (second == nullptr)
        return nullptr;
    if (request.breakOutline && owner->isSplittable()) {
        std::vector<lobject*> changedObjects;
        breakAtEnd(ENDV, request.edit, &changedObjects);
        request.changed = request.changed || !changedObjects.empty();
    } else if (request.breakOutline) {
        // An outline that may not be opened gets a zero-length marker
        // segment across the break instead.
        std::unique_ptr<Line> marker(second->cloneLine());
        if (marker) {
            const Direction2D& d = second->getSegment().direction;
            marker->setSegment(Segment2D(point, Direction2D(d.y, -d.x, 0.0)));
            marker->setLineFlag(2, true);
            marker->setSequence(-1);
            if (owner->insertSegment(marker.get(), second->getSequence()) >= 0)
                (void)marker.release();
        }
    }
    second->setLineFlag(4, true);
    return second;
}

Line* Line::breakIntoNewOutline(LineBreakRequest& request)
{
    const Location point = request.point;
    picture* owner = getPicture();
    auto outline = std::make_unique<polyLine>();
    outline->copyAttributes(*this);
    outline->dropArrowRecord();
    const int32_t index = getSequence();
    owner->removeCADObject(this, true);
    owner->addCADObject(outline.get(), -1, true);
    polyLine* made = outline.release();
    if (made->appendSegment(this) < 0) {
        // Still listed elsewhere: the line stays as it was.
        owner->removeCADObject(made, true);
        delete made;
        owner->addCADObject(this, index, true);
        return nullptr;
    }
    Line* second = splitAt(point);
    if (second == nullptr)
        return nullptr;
    second->setLineFlag(4, true);
    return second;
}

void Line::replaceWith(Line& other)
{
    if (&other == this)
        return;
    other.copyGeometryFrom(*this);
    if (mOwnerPolyLine != nullptr) {
        // Takes this line's place in the outline.
        polyLine* outline = mOwnerPolyLine;
        const int32_t at = getSequence();
        if (other.getPicture() != nullptr && other.getSequence() >= 0 && other.getPolyLine() == nullptr)
            other.getPicture()->removeCADObject(&other, true);
        if (other.getPolyLine() != nullptr)
            other.getPolyLine()->removeSegment(&other);
        outline->detachSegment(this, true);
        other.setSequence(-1);
        outline->insertSegment(&other, at);
        return;
    }
    picture* owner = getPicture();
    const int32_t index = getSequence();
    if (owner == nullptr || index < 0)
        return;
    owner->removeCADObject(this, true);
    if (other.getPicture() != nullptr && other.getSequence() >= 0)
        other.getPicture()->removeCADObject(&other, true);
    owner->addCADObject(&other, index, true);
}

void Line::rebuild3DWithDependents()
{
    CADObject::rebuild3DWithDependents();
    const bool gable = getFlagA(3);
    const bool bounding = getFlagA(1) || getFlagA(2);
    if (!gable && !bounding)
        return;
    Document* document = getDocument();
    roofParms* settings = document != nullptr ? document->getRoofParms() : nullptr;
    if (settings == nullptr)
        return;
    if (gable && (settings->getFlags() & 0x20u) != 0) {
        document->invalidateFloorsCeilings();
        document->invalidateRoofs();
    }
    if (bounding && settings->getLineOption() != 0)
        document->invalidateFloorsCeilings();
}

void Line::cleanUpOwner(int32_t flags)
{
    if (mOwnerPolyLine == nullptr)
        return;
    const bool wasLocked = getLineFlag(1);
    setLineFlag(1, true);
    try {
        mOwnerPolyLine->cleanUp(flags);
    } catch (...) {
        if (!wasLocked)
            setLineFlag(1, false);
        throw;
    }
    if (!wasLocked)
        setLineFlag(1, false);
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
    mOwnerPolyLine->offsetEdge(getSequence(), distance);
}

void Line::dragEnd(lobject*& out, int16_t end, const Location& point, int32_t kind)
{
    if (kind == 2) {
        convertToArc(out, point);
        return;
    }
    setEnd(end, point);
}

cirArc* Line::convertToArc(lobject*& slot, const Location& point)
{
    auto arc = std::make_unique<cirArc>();
    arc->copyGeometryFrom(*this);
    // A point on the line's own straight line bends nothing: no arc.
    if (!arc->setFromChordAndPoint(getSegment(), point))
        return nullptr;
    cirArc* made = arc.release();
    lobject* old = slot;
    slot = made;
    if (old != made)
        delete old;
    return made;
}

void Line::buildOutlinePolyLine(lobject*& slot) const
{
    // The line there and back.
    auto outline = std::make_unique<polyLineS2>();
    std::unique_ptr<Line> there(cloneLine());
    std::unique_ptr<Line> back(cloneLine());
    if (!there || !back)
        return;
    back->reverse();
    there->setSequence(-1);
    back->setSequence(-1);
    if (outline->appendSegment(there.get()) >= 0)
        (void)there.release();
    if (outline->appendSegment(back.get()) >= 0)
        (void)back.release();
    polyLineS2* made = outline.release();
    lobject* old = slot;
    slot = made;
    if (old != made)
        delete old;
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
