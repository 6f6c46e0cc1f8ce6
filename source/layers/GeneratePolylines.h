// Joining loose straight segments into outlines.
//
// GeneratePolylineEngine finds, through the shared point adjacency engine,
// the segment ends that coincide and joins those whose segments agree in
// line style, layer, colour and line weight. generateOutlines runs it over a
// list of segments, gathers the chains, optionally closes or drops open
// ones, and answers them as outlines of oriented segments.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Location.h"
#include "geometry/Segment2D.h"
#include "geometry/rgbColor.h"
#include "utility/PointAdjacentEngine.h"

class Line;
class polyLineS;

// One loose segment with the properties that must agree for a join.
struct JoinSegment
{
    Segment2D geometry;
    // The effective line style (16-bit).
    int16_t lineStyle = 0;
    int32_t layer = 0;
    rgbColor color{0, 0, 0};
    // The colour stands for the default (layer) colour.
    bool colorIsDefault = false;
    // The stored line weight; -1 means "by layer" and is compared as stored.
    int16_t lineWeight = -1;

    JoinSegment() = default;
    JoinSegment(const Location& from, const Location& to) : geometry(from, to) {}
    Location start() const { return geometry.start; }
    Location end() const { return geometry.endPoint(1); }
    // The start (end 0) or the end (end 1).
    Location endPoint(int end) const { return end == 0 ? start() : this->end(); }
};

// One segment of a joined outline, in the outline's direction.
struct OutlineSegment
{
    // Index of the segment in the list that was joined; -1 for a segment
    // that closes an open chain.
    int32_t source = -1;
    // The segment runs from its end point to its start point in the outline.
    bool reversed = false;
    Location start;
    Location end;
};

struct JoinedOutline
{
    std::vector<OutlineSegment> segments;
    bool closed = false;

    // Twice the signed area of the closed polygon through the segment
    // starts (positive when counter-clockwise).
    double signedArea() const;
    // Reverses a clockwise closed outline.
    void makeCounterClockwise();
    void reverse();
    // Merges neighbouring segments that continue one another in a straight
    // line (the joint lies within tolerance of the merged segment).
    void mergeContinuingSegments(double tolerance);
};

class GeneratePolylineEngine : public PointAdjacentEngine
{
public:
    static constexpr double wallTolerance = 0.0001;
    static constexpr double fineTolerance = 0.000001;

    // The neighbour at one end of a segment.
    struct EndLink
    {
        int32_t segment = -1;
        int8_t end = 0;
    };

    // The segments are not owned and must outlive the engine.
    GeneratePolylineEngine(std::vector<JoinSegment>* lines, double tolerance);

    // Two records per segment, its start and then its end, each carrying
    // the segment's index.
    void addSegmentRecords();

    // True when the ends of records a and b must not be joined: the same
    // segment, or segments that differ in line style, layer, colour or
    // line weight.
    bool isApart(int32_t a, int32_t b) const;
    // Joins the segments of two adjacent records.
    void link(int32_t a, int32_t b, const int32_t* group);
    // Joins the first pair of ends of A and B that lie closer than the
    // tolerance and are both still free. Always answers true.
    bool joinLines(int32_t a, int32_t b);
    // Joins end endA of A to end endB of B unless either already has a
    // neighbour; true when joined.
    bool joinAtEnds(int32_t a, int32_t b, int endA, int endB);

    bool areApart(int32_t i, int32_t j) const override;
    void onAdjacent(int32_t i, int32_t j, const int32_t* cluster) override;

    const EndLink& neighbour(int32_t segment, int end) const { return mLinks[static_cast<size_t>(segment)][end]; }
    bool isJoined(int32_t segment) const;

    // The chains, gathered in segment order: each joined segment brings its
    // outline once (oriented so that its first segment in the list runs
    // forwards); a free segment becomes a one-segment open outline unless
    // dropFree is set.
    std::vector<JoinedOutline> gatherOutlines(bool dropFree) const;

private:
    std::vector<JoinSegment>* mLines;
    std::vector<std::array<EndLink, 2>> mLinks;
};

// Joins the segments (tolerance 0.0001). closedOnly drops open chains
// unless closeOpen closes those of at least 2 segments with a new segment
// from the last end to the first start; closed outlines are made
// counter-clockwise; simplify merges segments that continue one another.
// The list is emptied. The order of the outlines follows the segment list.
std::vector<JoinedOutline> generateOutlines(std::vector<JoinSegment>& lines, bool closeOpen, bool closedOnly,
                                            bool simplify);

// The same over plan Line objects, answering polyLineS outlines.
std::vector<std::shared_ptr<polyLineS>> generatePolylines(std::vector<Line*>& lines, bool closeOpen,
                                                          bool closedOnly, bool simplify);
