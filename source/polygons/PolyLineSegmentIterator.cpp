#include "polygons/PolyLineSegmentIterator.h"

#include "cad/Line.h"
#include "polygons/polyLine.h"

PolyLineSegmentIterator::PolyLineSegmentIterator(Line* segment, int16_t direction)
{
    reset();
    directionCode = direction;
    startAt(segment, direction);
}

void PolyLineSegmentIterator::reset()
{
    owner = nullptr;
    loneSegment = nullptr;
    placeCount = -1;
    directionCode = 4;
    firstIndex = -1;
    currentIndex = -1;
    consuming = 0;
    finished = false;
}

void PolyLineSegmentIterator::startAt(Line* segment, int16_t direction)
{
    consuming = 0;
    finished = false;
    directionCode = direction;
    if (segment == nullptr) {
        currentIndex = 0;
        owner = nullptr;
        return;
    }
    owner = segment->getPolyLine();
    if (owner != nullptr) {
        placeCount = owner->getSegmentCount();
        currentIndex = segment->getSequence() + (isForward() ? -1 : 1);
        firstIndex = -1;
        return;
    }
    loneSegment = segment;
    currentIndex = -1;
}

CADObject* PolyLineSegmentIterator::next()
{
    if (owner == nullptr) {
        if (currentIndex == -1) {
            currentIndex = 0;
            return loneSegment;
        }
        return nullptr;
    }
    if (finished)
        return nullptr;
    placeCount = owner->getSegmentCount();
    const bool closed = owner->isClosed();
    // Every pass of the loop visits one place; placeCount + 1 passes see
    // every place and the start again, so a list of empty places ends too.
    for (int32_t guard = 0; guard <= placeCount + 1; ++guard) {
        if (placeCount == 0)
            return nullptr;
        if (isForward()) {
            ++currentIndex;
            if (currentIndex >= placeCount) {
                if (!closed) {
                    currentIndex = placeCount;
                    return nullptr;
                }
                currentIndex = 0;
            }
        } else {
            --currentIndex;
            if (currentIndex < 0) {
                if (!closed) {
                    currentIndex = -1;
                    return nullptr;
                }
                currentIndex = placeCount - 1;
            }
        }
        if (closed && currentIndex == firstIndex) {
            if (isForward())
                currentIndex = placeCount;
            finished = true;
            return nullptr;
        }
        if (firstIndex == -1)
            firstIndex = currentIndex;
        Line* segment = owner->segmentAt(currentIndex);
        if (segment == nullptr)
            continue;
        if (consuming != 0) {
            // Removing closes up the whole list: every empty place before
            // this one goes as well.
            int32_t emptyBefore = 0;
            for (int32_t i = 0; i < currentIndex; ++i)
                if (owner->segmentAt(i) == nullptr)
                    ++emptyBefore;
            owner->removeSegmentAt(currentIndex, true);
            currentIndex -= emptyBefore;
            if (isForward())
                --currentIndex;
            placeCount = owner->getSegmentCount();
            owner->setClosed(false);
        }
        return segment;
    }
    return nullptr;
}

Line* PolyLineSegmentIterator::nextLine()
{
    return static_cast<Line*>(next());
}
