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
class polyLine;
class polyLineS;

// The region of an outline with its hole chain (a plain polyline has no
// holes). Tags start at firstTag; the segments are appended to
// segmentsByTag (when given) in tag order.
PolyRegion regionFromPolyLine(const polyLine& outline, int32_t firstTag = 0,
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

// ---- the operations on outline objects ---------------------------------------------------
//
// Operands are outline objects of any polyline class (null entries are
// passed over); results are new closed outlines with their hole chains,
// shared by the caller. Operands whose boxes (their extents grown by half
// the engine's point tolerance; touching counts as overlapping) are apart
// never reach the engine: a union then answers a flattened copy of every
// operand, an intersection nothing.
//
// An outline made by the engine takes the class and the outline data
// (material, kind, elevation ...) of the first operand; when all of its
// segments come from one operand of that same class, it takes that
// operand's data instead. Every segment keeps the properties (flag bytes,
// owner data, layer, style) of the operand segment it lies on. The holes
// of results are not filled.
//
// Every form answers false when the engine failed on every attempt: the
// result list is then left empty (never a partial answer) and why, when
// given, says what went wrong. The shortcut paths append to the list; the
// engine paths empty it first.

using SharedPolyLines = std::vector<std::shared_ptr<polyLineS>>;
using OwnedPolyLines = std::vector<std::unique_ptr<polyLineS>>;

// A copy with its holes; an outline in spline form (and each such hole)
// is given the spline's straight segments instead of its own. A plain
// polyline becomes a polyLineS.
std::unique_ptr<polyLineS> flattenedCopy(const polyLine& outline);

// Every box (grown by half the point tolerance) is apart from every other.
// One outline: false; none: true.
bool polyLineBoxesDisjoint(const std::vector<const polyLine*>& outlines);

bool intersectPolyLines(const std::vector<const polyLine*>& operands, SharedPolyLines& result,
                        std::string* why = nullptr);
// The same, the results copied into a list of owned outlines.
bool intersectPolyLinesToList(const std::vector<const polyLine*>& operands, OwnedPolyLines& result,
                              std::string* why = nullptr);
bool intersectPolyLinesInto(const polyLine& a, const polyLine& b, SharedPolyLines& result, std::string* why = nullptr);
// The intersection of the two outlines is not empty.
bool polyLinesIntersect(const polyLine& a, const polyLine& b);

bool unionPolyLines(const std::vector<const polyLine*>& operands, SharedPolyLines& result,
                    std::string* why = nullptr);
bool unionPolyLinesToList(const std::vector<const polyLine*>& operands, OwnedPolyLines& result,
                          std::string* why = nullptr);
bool unionPolyLinesInto(const polyLine& a, const polyLine& b, SharedPolyLines& result, std::string* why = nullptr);

// The subject less every removal outline. The result list is emptied first.
bool subtractPolyLines(const polyLine* subject, const std::vector<const polyLine*>& removals, SharedPolyLines& result,
                       std::string* why = nullptr);
bool subtractPolyLinesInto(const polyLine& a, const polyLine& b, SharedPolyLines& result, std::string* why = nullptr);

// Replaces a list of two or more owned outlines (raw pointers the caller
// deletes) by their union. When the engine fails, or the union of outlines
// with area comes back empty, the list is left exactly as it was (nothing
// deleted) and false is answered.
bool mergeAllPolyLines(std::vector<polyLine*>& outlines, std::string* why = nullptr);
