// Union, intersection and difference of closed regions with straight and
// arced edges and holes, and the triangulation of a closed point list.
//
// The operands are never changed. A failed engine run is tried again with
// the problem turned by 19 and then 41 degrees, then once more unturned;
// when every attempt fails the failure is told on the debugger output and
// handed to the caller: ok is false, message says why and the result holds
// nothing (never a partial answer that looks complete).
#pragma once

#include <string>
#include <vector>

#include "polygons/PolyOpDiagnostics.h"
#include "polygons/PolyRegion.h"

struct PolyOpResult
{
    bool ok = true;
    std::string message;
    std::vector<PolyRegion> regions;
    // Engine attempts made (0 when the box test answered).
    int attempts = 0;
};

struct PolyTriangulationResult
{
    bool ok = true;
    std::string message;
    std::vector<PolyTriangle> triangles;
    int attempts = 0;
};

// Every box (grown by half the point tolerance) is apart from every other.
// One region: false; none: true.
bool polyLineBoxesDisjoint(const std::vector<const PolyRegion*>& regions);

// What lies inside every operand.
PolyOpResult intersectPolyLines(const std::vector<PolyRegion>& operands);
// What lies inside any operand.
PolyOpResult unionPolyLines(const std::vector<PolyRegion>& operands);
// What lies inside the subject and outside every removal region.
PolyOpResult subtractPolyLines(const PolyRegion& subject, const std::vector<PolyRegion>& removals);
// What lies inside every region of a and outside every region of b.
PolyOpResult intersectDifferencePolyLines(const std::vector<PolyRegion>& a, const std::vector<PolyRegion>& b);

// Replaces the list with the union of its regions. On failure the list is
// left exactly as it was and false is returned.
bool mergeAllPolyLines(std::vector<PolyRegion>& regions, std::string* message = nullptr);

// Triangles covering the closed point list (either direction; crossing
// outlines are resolved first), in the caller's coordinates.
PolyTriangulationResult triangulatePolyLine(const std::vector<Location>& points);
// Triangles of one region with holes (straight edges only).
PolyTriangulationResult triangulateRegion(const PolyRegion& region);

// One engine attempt, without the box test or retries (retry number 0..3
// picks the rotation). Raises DCELException on failure.
std::vector<PolyRegion> runPolyOpAttempt(PolyOpType kind, const std::vector<PolyRegion>& a,
                                         const std::vector<PolyRegion>& b, int retry);
