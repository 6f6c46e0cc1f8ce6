// Finding, among many 3D points, the pairs that lie within a small distance
// of each other: touching end points of lines, meeting vertices of faces,
// corners of neighbouring outlines.
//
// A derived class fills `records`, sets `tolerance` and is called back with
// every pair that the engine finds adjacent. Each point gets two keys, its
// distances to the two opposite corners of the bounding box of all points:
// two points closer than the tolerance differ by at most the tolerance in
// both keys, so after sorting by the first key only runs of records with
// nearly the same first key are compared, and within a run only pairs with
// nearly the same second key reach the exact test.
//
// A run holds at most 64 records and is measured from its first member, so
// records within tolerance of each other that fall into different runs are
// not compared: the search trades completeness in dense clusters for a
// bounded cost.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/Location3.h"
#include "geometry/Segment3D.h"

class Face;

// One point record: a plain value kept in a contiguous vector.
struct AdjacentVertex
{
    static constexpr uint16_t markedFlag = 0x0001;

    // The derived class's number (for faces the floor number), -1 for none.
    int32_t tag = -1;
    // Bit 0: marked (compactMarked keeps only marked records).
    uint16_t flags = 0;
    // The index of the point in its outline or face.
    int16_t vertexIndex = 0;
    // Distance to maxCorner (sorting) and to minCorner (filtering), or in
    // line mode the distances of the corners to the line through the point.
    double key1 = 0.0;
    double key2 = 0.0;
    // max(abs(x), abs(y), abs(z)) of the point.
    double largestCoordinate = 0.0;
    // The derived class's number (for faces the face's index in its store,
    // for lines the line's index in a local list).
    int32_t owner = 0;
    Location3 point;
    // Unit vector along the edge that starts at the point; zero when there
    // is no edge or it has length 0.
    Location3 direction;
    double edgeLength = 0.0;

    // Stores the point with its owner, vertex index and tag; keys and flags
    // 0. With an edge vector, direction is that vector made unit length
    // (zero for a zero vector) and edgeLength its length; without one (null)
    // both are zero.
    AdjacentVertex& set(const Location3& point, int32_t owner, int16_t vertexIndex, const Location3* edge,
                        int32_t tag);
    // Vertex vertexIndex of a 3D face with the edge to the next vertex (the
    // first after the last): owner is the face's index in its store, tag its
    // floor number. An index outside the face throws std::out_of_range.
    AdjacentVertex& setFromFace(const Face& face, int16_t vertexIndex);
    // The point and edge again from the record's own vertex index, for a
    // face whose vertices changed; owner, tag, flags and keys stay.
    AdjacentVertex& refreshFromFace(const Face& face);
    // The edge as a plane or line: start at the point, delta the unit
    // direction.
    Edge3D asUnitEdge3D() const { return Edge3D(direction, point); }

    bool isMarked() const { return (flags & markedFlag) != 0; }
    void setMarked(bool marked)
    {
        flags = static_cast<uint16_t>(marked ? (flags | markedFlag) : (flags & ~markedFlag));
    }
};

class PointAdjacentEngine
{
public:
    // The most records one run compares with each other.
    static constexpr int maxRunLength = 64;

    // lineMode: keys and the exact test measure distances to the line
    // through a point along its direction instead of to the point.
    explicit PointAdjacentEngine(bool lineMode);
    virtual ~PointAdjacentEngine();

    PointAdjacentEngine(const PointAdjacentEngine&) = delete;
    PointAdjacentEngine& operator=(const PointAdjacentEngine&) = delete;

    // The exact test of a pair that passed both key filters. Points: their
    // distance is at least the tolerance. Line mode: the part of
    // point(i) - point(j) perpendicular to direction(i) is at least the
    // tolerance long (only record i's direction counts). A pair with a
    // coordinate that is not a number is apart.
    virtual bool areApart(int32_t i, int32_t j) const;
    // The derived class's reaction to an adjacent pair i, j (i before j in
    // the sorted records). cluster lists the record indexes of the current
    // run and ends with -1.
    virtual void onAdjacent(int32_t i, int32_t j, const int32_t* cluster) = 0;

    // False when there are no records. Otherwise computes the keys and sorts
    // the records (unless `prepared`), sweeps from record 0 (from
    // restartIndex when the records were compacted), then, as long as
    // onAdjacent asks for a restart, sweeps again from that record; true.
    bool process();
    // Called from onAdjacent: ends the current sweep and resumes at index.
    void setRestart(int32_t index) { restartIndex = index; }
    // Keeps the marked records (and up to four unmarked ones before the
    // first marked one), in order; the next process resumes after those
    // without computing keys or sorting again. True when any was marked.
    bool compactMarked();

    std::vector<AdjacentVertex> records;
    double tolerance = 0.0;
    Location3 maxCorner;
    Location3 minCorner;
    Location3 centre;
    const bool lineMode;
    bool prepared = false;
    int32_t restartIndex = -1;

protected:
    // Bounding box, centre and keys, then the records sorted by key1.
    void prepare();
    void sweep(int32_t start);

private:
    int32_t mCluster[maxRunLength + 1];
};
