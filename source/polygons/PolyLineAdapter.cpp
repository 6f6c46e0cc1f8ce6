#include "polygons/PolyLineAdapter.h"

#include <algorithm>
#include <cmath>

#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/LineProperties.h"
#include "cad/cirArc.h"
#include "geometry/BoundingBox3D.h"
#include "polygons/PolyBooleanOps.h"
#include "polygons/SegmentGeometry.h"
#include "polygons/polyLineS.h"
#include "polygons/polyLineS2.h"
#include "polygons/spline.h"

namespace
{

PolyOutline outlineOf(const polyLine& outline, int32_t& tag, std::vector<const Line*>* segmentsByTag)
{
    PolyOutline result;
    for (int32_t i = 0; i < outline.getSegmentCount(); ++i) {
        const Line* segment = outline.segmentAt(i);
        if (segment == nullptr)
            continue;
        const auto* arc = dynamic_cast<const cirArc*>(segment);
        if (arc != nullptr) {
            const ArcGeometry& g = arc->getGeometry();
            result.segments.push_back(PolySegment::arc(segment->getStart(), g.center, g.isCounterClockwise(), tag));
        } else {
            result.segments.push_back(PolySegment::line(segment->getStart(), tag));
        }
        if (segmentsByTag != nullptr)
            segmentsByTag->push_back(segment);
        ++tag;
    }
    return result;
}

// A segment from start to end shaped as the piece says, with the template's
// properties when there is one of the same kind.
Line* makeSegment(const PolySegment& piece, const Location& end, const Line* from)
{
    const Segment2D chord(piece.start, end);
    if (piece.isArc) {
        cirArc* arc = nullptr;
        if (const auto* fromArc = dynamic_cast<const cirArc*>(from))
            arc = new cirArc(*fromArc);
        else
            arc = new cirArc();
        arc->setSequence(-1);
        arc->setPolyLine(nullptr);
        arc->setFromChord(chord, piece.center, piece.ccw ? ENDV : STARTV);
        arc->setSegment(chord);
        return arc;
    }
    Line* line = nullptr;
    if (from != nullptr && dynamic_cast<const cirArc*>(from) == nullptr)
        line = from->cloneLine();
    else if (from != nullptr) {
        // A straight piece of an arc's record: a Line with its flag bytes.
        line = new Line(chord);
        line->setLineFlags(from->getLineFlags());
        line->setLineFlags2(from->getLineFlags2());
    } else {
        line = new Line(chord);
    }
    line->setSequence(-1);
    line->setPolyLine(nullptr);
    line->setSegment(chord);
    return line;
}

void fillOutline(polyLine& target, const PolyOutline& loop, const std::vector<const Line*>& segmentsByTag)
{
    for (size_t i = 0; i < loop.size(); ++i) {
        const PolySegment& piece = loop.segments[i];
        const Line* from = piece.tag >= 0 && static_cast<size_t>(piece.tag) < segmentsByTag.size()
                               ? segmentsByTag[static_cast<size_t>(piece.tag)]
                               : nullptr;
        Line* segment = makeSegment(piece, loop.endOf(i), from);
        if (target.appendSegment(segment) < 0)
            delete segment;
    }
    target.setClosed(true);
    target.updateBox();
}

// The shape an outline stands for: the curve of an outline in spline form
// (brought up to date), else the outline itself.
const polyLine& shapeOf(const polyLineS& outline)
{
    if (const auto* special = dynamic_cast<const polyLineS2*>(&outline)) {
        if (spline* curve = special->getActiveSpline()) {
            if (curve->isDirty())
                curve->rebuild();
            return *curve;
        }
    }
    return outline;
}

} // namespace

PolyRegion regionFromPolyLine(const polyLine& outline, int32_t firstTag, std::vector<const Line*>* segmentsByTag)
{
    int32_t tag = firstTag;
    PolyRegion region;
    const auto* withHoles = dynamic_cast<const polyLineS*>(&outline);
    region.outer = outlineOf(withHoles != nullptr ? shapeOf(*withHoles) : outline, tag, segmentsByTag);
    if (withHoles != nullptr && withHoles->isOutermost())
        for (const polyLineS* hole = withHoles->getContained(); hole != nullptr; hole = hole->getContained())
            region.holes.push_back(outlineOf(shapeOf(*hole), tag, segmentsByTag));
    return region;
}

std::unique_ptr<polyLineS> polyLineFromRegion(const PolyRegion& region, const polyLineS& classFrom,
                                              const std::vector<const Line*>& segmentsByTag)
{
    std::unique_ptr<polyLineS> outer(static_cast<polyLineS*>(classFrom.cloneWithoutSegments()));
    outer->deleteContained();
    fillOutline(*outer, region.outer, segmentsByTag);
    for (const PolyOutline& loop : region.holes) {
        std::unique_ptr<polyLineS> hole(static_cast<polyLineS*>(classFrom.cloneWithoutSegments()));
        hole->deleteContained();
        fillOutline(*hole, loop, segmentsByTag);
        if (outer->addContained(hole.get(), true))
            hole.release();
    }
    return outer;
}

std::shared_ptr<polyLineS> polyLineFromRegion(const PolyRegion& region, const polyLineS& propertiesFrom)
{
    std::vector<const Line*> segmentsByTag;
    regionFromPolyLine(propertiesFrom, 0, &segmentsByTag);
    return std::shared_ptr<polyLineS>(polyLineFromRegion(region, propertiesFrom, segmentsByTag).release());
}

// ---- the operations on outline objects ---------------------------------------------------

namespace
{

// The operands of one engine run: their segments by tag, and the first tag
// of each operand.
struct OperandTable
{
    std::vector<const polyLine*> operands;
    std::vector<int32_t> firstTags;
    std::vector<const Line*> byTag;
    std::vector<PolyRegion> regions;

    void add(const polyLine& operand)
    {
        operands.push_back(&operand);
        firstTags.push_back(static_cast<int32_t>(byTag.size()));
        regions.push_back(regionFromPolyLine(operand, static_cast<int32_t>(byTag.size()), &byTag));
    }
    // The operand a tag belongs to; -1 for a tag of no operand.
    int operandOf(int32_t tag) const
    {
        if (tag < 0 || static_cast<size_t>(tag) >= byTag.size())
            return -1;
        const auto it = std::upper_bound(firstTags.begin(), firstTags.end(), tag);
        return static_cast<int>(it - firstTags.begin()) - 1;
    }
};

// The outline data a result loop takes: the one operand all its segments
// came from when that operand has the class of the first operand, else the
// first operand.
const polyLine& templateOfLoop(const PolyOutline& loop, const OperandTable& table)
{
    const polyLine& first = *table.operands.front();
    int only = -1;
    for (const PolySegment& piece : loop.segments) {
        const int k = table.operandOf(piece.tag);
        if (k < 0 || (only >= 0 && k != only))
            return first;
        only = k;
    }
    if (only < 0)
        return first;
    const polyLine& candidate = *table.operands[static_cast<size_t>(only)];
    return candidate.which() == first.which() ? candidate : first;
}

// An empty outline of the template's class with its outline data; a
// polyline that has no hole chain gives a plain polyLineS.
std::unique_ptr<polyLineS> emptyOutlineLike(const polyLine& pattern)
{
    if (dynamic_cast<const polyLineS*>(&pattern) != nullptr) {
        std::unique_ptr<polyLineS> made(static_cast<polyLineS*>(pattern.cloneWithoutSegments()));
        made->deleteContained();
        return made;
    }
    return std::make_unique<polyLineS>();
}

std::unique_ptr<polyLineS> outlineFromResult(const PolyRegion& region, const OperandTable& table)
{
    std::unique_ptr<polyLineS> outer = emptyOutlineLike(templateOfLoop(region.outer, table));
    fillOutline(*outer, region.outer, table.byTag);
    for (const PolyOutline& loop : region.holes) {
        std::unique_ptr<polyLineS> hole = emptyOutlineLike(templateOfLoop(loop, table));
        fillOutline(*hole, loop, table.byTag);
        // Holes of results are not filled.
        hole->setFill(LineProperties());
        if (outer->addContained(hole.get(), true))
            hole.release();
    }
    outer->invalidateCaches();
    return outer;
}

// What one operation made: the outlines, and whether the engine ran (its
// results replace the caller's list; the shortcut paths append).
struct OpOutcome
{
    bool ok = true;
    bool engineRan = false;
    OwnedPolyLines outlines;
};

OpOutcome fromEngine(PolyOpResult&& engine, const OperandTable& table, std::string* why)
{
    OpOutcome outcome;
    outcome.engineRan = true;
    outcome.ok = engine.ok;
    if (!engine.ok) {
        if (why != nullptr)
            *why = engine.message.empty() ? std::string("polygon operation failed") : engine.message;
        return outcome;
    }
    for (const PolyRegion& region : engine.regions)
        outcome.outlines.push_back(outlineFromResult(region, table));
    return outcome;
}

bool deliver(OpOutcome&& outcome, SharedPolyLines& result)
{
    if (outcome.engineRan)
        result.clear();
    for (auto& outline : outcome.outlines)
        result.push_back(std::shared_ptr<polyLineS>(outline.release()));
    return outcome.ok;
}

std::vector<const polyLine*> present(const std::vector<const polyLine*>& operands)
{
    std::vector<const polyLine*> out;
    for (const polyLine* operand : operands)
        if (operand != nullptr)
            out.push_back(operand);
    return out;
}

void flattenSpline(polyLineS& outline)
{
    if (auto* special = dynamic_cast<polyLineS2*>(&outline))
        if (special->isSpline())
            special->convertSplineToSegments();
}

} // namespace

std::unique_ptr<polyLineS> flattenedCopy(const polyLine& outline)
{
    std::unique_ptr<polyLineS> made;
    if (const auto* withHoles = dynamic_cast<const polyLineS*>(&outline)) {
        lobject* copied = withHoles->copy();
        made.reset(dynamic_cast<polyLineS*>(copied));
        if (made == nullptr) {
            delete copied;
            made = std::make_unique<polyLineS>(outline);
        }
    } else {
        made = std::make_unique<polyLineS>(outline);
    }
    made->setClosed(outline.isClosed());
    flattenSpline(*made);
    for (polyLineS* hole = made->getFirstHole(); hole != nullptr; hole = hole->getContained())
        flattenSpline(*hole);
    made->updateBox();
    return made;
}

bool polyLineBoxesDisjoint(const std::vector<const polyLine*>& outlines)
{
    if (outlines.size() == 1)
        return false;
    std::vector<BoundingBox3D> kept;
    for (const polyLine* outline : outlines) {
        if (outline == nullptr)
            continue;
        BoundingBox3D box;
        box.setEmpty();
        outline->getExtent(nullptr, box);
        // An outline without a usable box is left to the engine.
        if (!box.isValid() || !std::isfinite(box.minX) || !std::isfinite(box.minY) || !std::isfinite(box.maxX) ||
            !std::isfinite(box.maxY))
            return false;
        box.minX -= kDcelPointTolerance / 2.0;
        box.minY -= kDcelPointTolerance / 2.0;
        box.maxX += kDcelPointTolerance / 2.0;
        box.maxY += kDcelPointTolerance / 2.0;
        for (const BoundingBox3D& other : kept)
            if (box.overlaps2D(other))
                return false;
        kept.push_back(box);
    }
    return true;
}

namespace
{

OpOutcome intersectionOf(const std::vector<const polyLine*>& operands, std::string* why)
{
    OpOutcome outcome;
    const std::vector<const polyLine*> list = present(operands);
    if (list.empty())
        return outcome;
    if (list.size() == 1) {
        outcome.outlines.push_back(flattenedCopy(*list.front()));
        return outcome;
    }
    if (polyLineBoxesDisjoint(list))
        return outcome;
    OperandTable table;
    for (const polyLine* operand : list)
        table.add(*operand);
    return fromEngine(intersectPolyLines(table.regions), table, why);
}

OpOutcome unionOf(const std::vector<const polyLine*>& operands, std::string* why)
{
    OpOutcome outcome;
    const std::vector<const polyLine*> list = present(operands);
    if (list.size() <= 1 || polyLineBoxesDisjoint(list)) {
        for (const polyLine* operand : list)
            outcome.outlines.push_back(flattenedCopy(*operand));
        return outcome;
    }
    OperandTable table;
    for (const polyLine* operand : list)
        table.add(*operand);
    return fromEngine(unionPolyLines(table.regions), table, why);
}

OpOutcome differenceOf(const polyLine* subject, const std::vector<const polyLine*>& removals, std::string* why)
{
    OpOutcome outcome;
    outcome.engineRan = true; // the list is emptied on every path
    if (subject == nullptr)
        return outcome;
    const std::vector<const polyLine*> cuts = present(removals);
    std::vector<const polyLine*> all{subject};
    all.insert(all.end(), cuts.begin(), cuts.end());
    if (cuts.empty() || polyLineBoxesDisjoint(all)) {
        outcome.outlines.push_back(flattenedCopy(*subject));
        return outcome;
    }
    OperandTable table;
    for (const polyLine* operand : all)
        table.add(*operand);
    const std::vector<PolyRegion> cutRegions(table.regions.begin() + 1, table.regions.end());
    return fromEngine(subtractPolyLines(table.regions.front(), cutRegions), table, why);
}

void copyInto(const OwnedPolyLines& made, OwnedPolyLines& result)
{
    for (const auto& outline : made)
        result.push_back(std::unique_ptr<polyLineS>(dynamic_cast<polyLineS*>(outline->copy())));
}

PolyLineOpResult asResult(OpOutcome&& outcome, std::string&& message)
{
    PolyLineOpResult result;
    result.ok = outcome.ok;
    result.message = std::move(message);
    result.outlines = std::move(outcome.outlines);
    return result;
}

std::vector<const polyLine*> widen(const std::vector<const polyLineS*>& operands)
{
    return {operands.begin(), operands.end()};
}

} // namespace

bool intersectPolyLines(const std::vector<const polyLine*>& operands, SharedPolyLines& result, std::string* why)
{
    return deliver(intersectionOf(operands, why), result);
}

bool intersectPolyLinesToList(const std::vector<const polyLine*>& operands, OwnedPolyLines& result, std::string* why)
{
    OpOutcome outcome = intersectionOf(operands, why);
    copyInto(outcome.outlines, result);
    return outcome.ok;
}

bool intersectPolyLinesInto(const polyLine& a, const polyLine& b, SharedPolyLines& result, std::string* why)
{
    return intersectPolyLines({&a, &b}, result, why);
}

bool polyLinesIntersect(const polyLine& a, const polyLine& b)
{
    SharedPolyLines found;
    return intersectPolyLinesInto(a, b, found) && !found.empty();
}

bool unionPolyLines(const std::vector<const polyLine*>& operands, SharedPolyLines& result, std::string* why)
{
    return deliver(unionOf(operands, why), result);
}

bool unionPolyLinesToList(const std::vector<const polyLine*>& operands, OwnedPolyLines& result, std::string* why)
{
    OpOutcome outcome = unionOf(operands, why);
    copyInto(outcome.outlines, result);
    return outcome.ok;
}

bool unionPolyLinesInto(const polyLine& a, const polyLine& b, SharedPolyLines& result, std::string* why)
{
    return unionPolyLines({&a, &b}, result, why);
}

bool subtractPolyLines(const polyLine* subject, const std::vector<const polyLine*>& removals, SharedPolyLines& result,
                       std::string* why)
{
    return deliver(differenceOf(subject, removals, why), result);
}

bool subtractPolyLinesInto(const polyLine& a, const polyLine& b, SharedPolyLines& result, std::string* why)
{
    return subtractPolyLines(&a, {&b}, result, why);
}

PolyLineOpResult intersectOutlines(const std::vector<const polyLineS*>& operands)
{
    std::string message;
    return asResult(intersectionOf(widen(operands), &message), std::move(message));
}

PolyLineOpResult unionOutlines(const std::vector<const polyLineS*>& operands)
{
    std::string message;
    return asResult(unionOf(widen(operands), &message), std::move(message));
}

PolyLineOpResult subtractOutlines(const polyLineS& subject, const std::vector<const polyLineS*>& removals)
{
    std::string message;
    return asResult(differenceOf(&subject, widen(removals), &message), std::move(message));
}

bool mergeAllOutlines(std::vector<std::unique_ptr<polyLineS>>& outlines, std::string* message)
{
    std::vector<polyLine*> list;
    for (auto& outline : outlines)
        list.push_back(outline.get());
    std::vector<polyLine*> merged = list;
    if (!mergeAllPolyLines(merged, message))
        return false;
    // The originals are gone; the list takes the union.
    for (auto& outline : outlines)
        (void)outline.release();
    outlines.clear();
    for (polyLine* outline : merged)
        outlines.push_back(std::unique_ptr<polyLineS>(dynamic_cast<polyLineS*>(outline)));
    return true;
}

bool mergeAllPolyLines(std::vector<polyLine*>& outlines, std::string* why)
{
    std::vector<const polyLine*> operands;
    double area = 0.0;
    for (polyLine* outline : outlines)
        if (outline != nullptr) {
            operands.push_back(outline);
            area += std::fabs(outline->getSignedAreaRaw());
        }
    if (operands.size() < 2)
        return true;
    OpOutcome outcome = unionOf(operands, why);
    if (!outcome.ok)
        return false;
    OwnedPolyLines& united = outcome.outlines;
    if (united.empty() && area > 0.0) {
        if (why != nullptr)
            *why = "the union of the outlines came back empty";
        return false;
    }
    for (polyLine* outline : outlines)
        delete outline;
    outlines.clear();
    for (auto& outline : united)
        outlines.push_back(outline.release());
    return true;
}
