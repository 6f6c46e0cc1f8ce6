// PolyLineSegmentIterator: the walk over the segments of an outline.
//
// Started at a segment, it answers that segment first and then its
// successors forward (direction code 0) or backward (any other code). A
// closed outline wraps around and the walk ends before the start segment
// comes round again; an open one ends at its last (forward) or first
// (backward) place. Empty places of the segment list are skipped. A segment
// that belongs to no outline is answered once. The consuming form takes
// every segment it answers out of the outline (which then becomes open).
//
// A plain value without heap work; the outline and its segments must
// outlive it.
#pragma once

#include <cstdint>

class CADObject;
class Line;
class polyLine;

class PolyLineSegmentIterator
{
public:
    PolyLineSegmentIterator() { reset(); }
    PolyLineSegmentIterator(Line* segment, int16_t directionCode);

    void reset();
    void startAt(Line* segment, int16_t directionCode);
    // The next segment, or null at the end of the walk.
    CADObject* next();
    // The same as a Line (every segment of an outline is one).
    Line* nextLine();

    polyLine* getOwner() const { return owner; }
    int32_t getCurrentIndex() const { return currentIndex; }
    int32_t getFirstIndex() const { return firstIndex; }
    bool isForward() const { return directionCode == 0; }

    // Nonzero: every segment answered is taken out of the owner. Callers
    // that move all segments of one outline into another set it right after
    // construction.
    int16_t consuming = 0;

private:
    polyLine* owner = nullptr;
    CADObject* loneSegment = nullptr;
    int32_t placeCount = -1;
    int16_t directionCode = 4;
    int32_t firstIndex = -1;
    int32_t currentIndex = -1;
    // The walk came back to its start: every further call answers null.
    bool finished = false;
};
