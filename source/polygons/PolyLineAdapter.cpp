#include "polygons/PolyLineAdapter.h"

#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "polygons/PolyBooleanOps.h"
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

PolyLineOpResult outlinesOf(PolyOpResult&& engine, const polyLineS& classFrom,
                            const std::vector<const Line*>& segmentsByTag)
{
    PolyLineOpResult result;
    result.ok = engine.ok;
    result.message = std::move(engine.message);
    if (!result.ok)
        return result;
    for (const PolyRegion& region : engine.regions)
        result.outlines.push_back(polyLineFromRegion(region, classFrom, segmentsByTag));
    return result;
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

PolyRegion regionFromPolyLine(const polyLineS& outline, int32_t firstTag, std::vector<const Line*>* segmentsByTag)
{
    int32_t tag = firstTag;
    PolyRegion region;
    region.outer = outlineOf(shapeOf(outline), tag, segmentsByTag);
    if (outline.isOutermost())
        for (const polyLineS* hole = outline.getContained(); hole != nullptr; hole = hole->getContained())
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

namespace
{
std::vector<PolyRegion> regionsOf(const std::vector<const polyLineS*>& operands, std::vector<const Line*>& byTag)
{
    std::vector<PolyRegion> regions;
    for (const polyLineS* operand : operands)
        if (operand != nullptr)
            regions.push_back(regionFromPolyLine(*operand, static_cast<int32_t>(byTag.size()), &byTag));
    return regions;
}

const polyLineS* firstOf(const std::vector<const polyLineS*>& operands)
{
    for (const polyLineS* operand : operands)
        if (operand != nullptr)
            return operand;
    return nullptr;
}
} // namespace

PolyLineOpResult intersectOutlines(const std::vector<const polyLineS*>& operands)
{
    const polyLineS* first = firstOf(operands);
    if (first == nullptr)
        return {};
    std::vector<const Line*> byTag;
    std::vector<PolyRegion> regions = regionsOf(operands, byTag);
    return outlinesOf(intersectPolyLines(regions), *first, byTag);
}

PolyLineOpResult unionOutlines(const std::vector<const polyLineS*>& operands)
{
    const polyLineS* first = firstOf(operands);
    if (first == nullptr)
        return {};
    std::vector<const Line*> byTag;
    std::vector<PolyRegion> regions = regionsOf(operands, byTag);
    return outlinesOf(unionPolyLines(regions), *first, byTag);
}

PolyLineOpResult subtractOutlines(const polyLineS& subject, const std::vector<const polyLineS*>& removals)
{
    std::vector<const Line*> byTag;
    PolyRegion subjectRegion = regionFromPolyLine(subject, 0, &byTag);
    std::vector<PolyRegion> removalRegions = regionsOf(removals, byTag);
    return outlinesOf(subtractPolyLines(subjectRegion, removalRegions), subject, byTag);
}

bool mergeAllOutlines(std::vector<std::unique_ptr<polyLineS>>& outlines, std::string* message)
{
    std::vector<const polyLineS*> operands;
    for (const auto& outline : outlines)
        if (outline != nullptr)
            operands.push_back(outline.get());
    if (operands.size() < 2)
        return true;
    PolyLineOpResult merged = unionOutlines(operands);
    if (!merged.ok) {
        if (message != nullptr)
            *message = merged.message;
        return false;
    }
    outlines = std::move(merged.outlines);
    return true;
}
