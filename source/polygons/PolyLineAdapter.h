// Conversions between the outline classes (polyLineS and its subclasses)
// and the polygon engine's region values, and the engine's operations on
// outline objects.
//
// An outline in spline form is taken as its curve (the spline's lines).
//
// A region segment's tag is the index of the outline segment it came from
// (the holes continue the count); the outlines made from results take every
// segment's kind, flag bytes and owner data from that segment, so per-edge
// data survives the operations. The operands are never changed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "polygons/PolyRegion.h"

class Line;
class polyLineS;

// The region of an outline with its hole chain. Tags start at firstTag; the
// segments are appended to segmentsByTag (when given) in tag order.
PolyRegion regionFromPolyLine(const polyLineS& outline, int32_t firstTag = 0,
                              std::vector<const Line*>* segmentsByTag = nullptr);
// A new outline of the template's class with its hole chain, taking its
// segment properties from the template's segments by tag.
std::shared_ptr<polyLineS> polyLineFromRegion(const PolyRegion& region, const polyLineS& propertiesFrom);
// The same, with the segments of several operands by tag.
std::unique_ptr<polyLineS> polyLineFromRegion(const PolyRegion& region, const polyLineS& classFrom,
                                              const std::vector<const Line*>& segmentsByTag);

struct PolyLineOpResult
{
    bool ok = true;
    std::string message;
    std::vector<std::unique_ptr<polyLineS>> outlines;
};

// What lies inside every operand; the outlines take the first's class.
PolyLineOpResult intersectOutlines(const std::vector<const polyLineS*>& operands);
// What lies inside any operand.
PolyLineOpResult unionOutlines(const std::vector<const polyLineS*>& operands);
// What lies inside the subject and outside every removal outline.
PolyLineOpResult subtractOutlines(const polyLineS& subject, const std::vector<const polyLineS*>& removals);
// Replaces the outlines by their union. When the engine fails the list is
// left exactly as it was (no outline is deleted) and false is answered.
bool mergeAllOutlines(std::vector<std::unique_ptr<polyLineS>>& outlines, std::string* message = nullptr);
