#include "layers/GeneratePolylines.h"

#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "polygons/polyLineS.h"
#include "geometry/Location3.h"

// ---- outlines ----------------------------------------------------------------------------

double JoinedOutline::signedArea() const
{
    double sum = 0.0;
    const size_t n = segments.size();
    for (size_t k = 0; k < n; ++k) {
        const Location& a = segments[k].start;
        const Location& b = segments[(k + 1) % n].start;
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

void JoinedOutline::reverse()
{
    std::reverse(segments.begin(), segments.end());
    for (OutlineSegment& segment : segments) {
        std::swap(segment.start, segment.end);
        segment.reversed = !segment.reversed;
    }
}

void JoinedOutline::makeCounterClockwise()
{
    if (closed && signedArea() < 0.0)
        reverse();
}

namespace
{
// b continues a straight on: both run the same way and the joint lies
// within tolerance of the segment from a's start to b's end.
bool continues(const OutlineSegment& a, const OutlineSegment& b, double tolerance)
{
    const double ax = a.end.x - a.start.x;
    const double ay = a.end.y - a.start.y;
    const double bx = b.end.x - b.start.x;
    const double by = b.end.y - b.start.y;
    if (ax * bx + ay * by <= 0.0)
        return false;
    const double cx = b.end.x - a.start.x;
    const double cy = b.end.y - a.start.y;
    const double length = std::sqrt(cx * cx + cy * cy);
    if (!(length > 0.0))
        return false;
    const double offset = std::fabs((a.end.x - a.start.x) * cy - (a.end.y - a.start.y) * cx) / length;
    return offset <= tolerance;
}
} // namespace

void JoinedOutline::mergeContinuingSegments(double tolerance)
{
    bool merged = true;
    while (merged && segments.size() > 1) {
        merged = false;
        const size_t n = segments.size();
        const size_t pairs = closed ? n : n - 1;
        for (size_t k = 0; k < pairs; ++k) {
            const size_t next = (k + 1) % n;
            if (!continues(segments[k], segments[next], tolerance))
                continue;
            if (closed && n <= 2)
                break;
            segments[k].end = segments[next].end;
            segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(next));
            merged = true;
            break;
        }
    }
}

// ---- the engine --------------------------------------------------------------------------

GeneratePolylineEngine::GeneratePolylineEngine(std::vector<JoinSegment>* lines, double toleranceValue)
    : PointAdjacentEngine(false), mLines(lines), mLinks(lines ? lines->size() : 0)
{
    tolerance = toleranceValue;
}

void GeneratePolylineEngine::addSegmentRecords()
{
    records.reserve(records.size() + mLines->size() * 2);
    for (size_t i = 0; i < mLines->size(); ++i) {
        const JoinSegment& segment = (*mLines)[i];
        for (int end = 0; end < 2; ++end) {
            const Location point = segment.endPoint(end);
            AdjacentVertex record;
            record.set(Location3(point.x, point.y, 0.0), static_cast<int32_t>(i), 0, nullptr, -1);
            records.push_back(record);
        }
    }
}

bool GeneratePolylineEngine::isApart(int32_t a, int32_t b) const
{
    const int32_t i = records[static_cast<size_t>(a)].owner;
    const int32_t k = records[static_cast<size_t>(b)].owner;
    if (i == k)
        return true;
    const JoinSegment& first = (*mLines)[static_cast<size_t>(i)];
    const JoinSegment& second = (*mLines)[static_cast<size_t>(k)];
    if (first.lineStyle != second.lineStyle)
        return true;
    if (first.layer != second.layer)
        return true;
    if (first.colorIsDefault != second.colorIsDefault || first.color.rgbDiffers(second.color))
        return true;
    return first.lineWeight != second.lineWeight;
}

bool GeneratePolylineEngine::areApart(int32_t i, int32_t j) const
{
    // The pairing is a prefilter: joinLines measures the ends again.
    return isApart(i, j);
}

void GeneratePolylineEngine::onAdjacent(int32_t i, int32_t j, const int32_t* cluster)
{
    link(i, j, cluster);
}

void GeneratePolylineEngine::link(int32_t a, int32_t b, const int32_t*)
{
    joinLines(records[static_cast<size_t>(a)].owner, records[static_cast<size_t>(b)].owner);
}

bool GeneratePolylineEngine::joinLines(int32_t a, int32_t b)
{
    const JoinSegment& first = (*mLines)[static_cast<size_t>(a)];
    const JoinSegment& second = (*mLines)[static_cast<size_t>(b)];
    static constexpr int kPairs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (const auto& pair : kPairs) {
        if (first.endPoint(pair[0]).distance(second.endPoint(pair[1])) < tolerance &&
            joinAtEnds(a, b, pair[0], pair[1]))
            break;
    }
    return true;
}

bool GeneratePolylineEngine::joinAtEnds(int32_t a, int32_t b, int endA, int endB)
{
    if (a == b)
        return false;
    EndLink& atA = mLinks[static_cast<size_t>(a)][endA];
    EndLink& atB = mLinks[static_cast<size_t>(b)][endB];
    // A segment end takes one neighbour only.
    if (atA.segment >= 0 || atB.segment >= 0)
        return false;
    atA = EndLink{b, static_cast<int8_t>(endB)};
    atB = EndLink{a, static_cast<int8_t>(endA)};
    return true;
}

bool GeneratePolylineEngine::isJoined(int32_t segment) const
{
    const auto& links = mLinks[static_cast<size_t>(segment)];
    return links[0].segment >= 0 || links[1].segment >= 0;
}

std::vector<JoinedOutline> GeneratePolylineEngine::gatherOutlines(bool dropFree) const
{
    std::vector<JoinedOutline> outlines;
    std::vector<char> gathered(mLines->size(), 0);
    const int32_t count = static_cast<int32_t>(mLines->size());
    for (int32_t i = 0; i < count; ++i) {
        if (gathered[static_cast<size_t>(i)])
            continue;
        if (!isJoined(i)) {
            gathered[static_cast<size_t>(i)] = 1;
            if (dropFree)
                continue;
            JoinedOutline single;
            single.segments.push_back(OutlineSegment{i, false, (*mLines)[static_cast<size_t>(i)].start(),
                                                     (*mLines)[static_cast<size_t>(i)].end()});
            outlines.push_back(std::move(single));
            continue;
        }
        // Walk back from i's start to the first segment of the chain (or
        // round the loop back to i).
        int32_t first = i;
        int entry = 0;
        bool closed = false;
        for (int32_t steps = 0; steps <= count; ++steps) {
            const EndLink& back = mLinks[static_cast<size_t>(first)][entry];
            if (back.segment < 0)
                break;
            first = back.segment;
            entry = 1 - back.end;
            if (first == i) {
                closed = true;
                entry = 0;
                break;
            }
        }
        JoinedOutline outline;
        outline.closed = closed;
        int32_t current = first;
        for (int32_t steps = 0; steps < count; ++steps) {
            gathered[static_cast<size_t>(current)] = 1;
            const JoinSegment& segment = (*mLines)[static_cast<size_t>(current)];
            const int exit = 1 - entry;
            outline.segments.push_back(
                OutlineSegment{current, entry == 1, segment.endPoint(entry), segment.endPoint(exit)});
            const EndLink& next = mLinks[static_cast<size_t>(current)][exit];
            if (next.segment < 0 || next.segment == first)
                break;
            current = next.segment;
            entry = next.end;
        }
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

// ---- whole runs --------------------------------------------------------------------------

std::vector<JoinedOutline> generateOutlines(std::vector<JoinSegment>& lines, bool closeOpen, bool closedOnly,
                                            bool simplify)
{
    std::vector<JoinedOutline> result;
    if (lines.empty())
        return result;
    GeneratePolylineEngine engine(&lines, GeneratePolylineEngine::wallTolerance);
    engine.addSegmentRecords();
    engine.process();
    std::vector<JoinedOutline> gathered = engine.gatherOutlines(closedOnly);
    lines.clear();

    for (JoinedOutline& outline : gathered) {
        if (closedOnly && !outline.closed) {
            if (!closeOpen || outline.segments.size() < 2)
                continue;
            OutlineSegment closing;
            closing.source = -1;
            closing.start = outline.segments.back().end;
            closing.end = outline.segments.front().start;
            outline.segments.push_back(closing);
            outline.closed = true;
        }
        if (outline.closed)
            outline.makeCounterClockwise();
        if (simplify)
            outline.mergeContinuingSegments(GeneratePolylineEngine::wallTolerance);
        result.push_back(std::move(outline));
    }
    return result;
}

std::vector<std::shared_ptr<polyLineS>> generatePolylines(std::vector<Line*>& lines, bool closeOpen, bool closedOnly,
                                                          bool simplify)
{
    // The properties that decide a join, read once from every segment.
    std::vector<JoinSegment> records;
    records.reserve(lines.size());
    for (const Line* line : lines) {
        JoinSegment record;
        if (line != nullptr) {
            record.geometry = line->getSegment();
            record.lineStyle = line->getEffectiveLineStyle(nullptr);
            record.layer = line->getLayer();
            record.color = line->getColor();
            record.colorIsDefault = line->getColor().isDefault();
            record.lineWeight = static_cast<int16_t>(line->getLineWeightRaw());
        }
        records.push_back(record);
    }
    const std::vector<Line*> sources = lines;
    std::vector<JoinedOutline> outlines = generateOutlines(records, closeOpen, closedOnly, simplify);

    std::vector<std::shared_ptr<polyLineS>> result;
    for (const JoinedOutline& outline : outlines) {
        auto copy = std::make_shared<polyLineS>();
        // The segments of one outline share their layer; the outline keeps
        // it and hands it to the segments it takes.
        for (const OutlineSegment& piece : outline.segments) {
            if (piece.source >= 0 && static_cast<size_t>(piece.source) < sources.size() &&
                sources[static_cast<size_t>(piece.source)] != nullptr) {
                copy->setStoredLayer(sources[static_cast<size_t>(piece.source)]->getStoredLayer());
                break;
            }
        }
        for (const OutlineSegment& piece : outline.segments) {
            const Line* source = piece.source >= 0 && static_cast<size_t>(piece.source) < sources.size()
                                     ? sources[static_cast<size_t>(piece.source)]
                                     : nullptr;
            Line* segment = source != nullptr ? Line::clone(*source) : new Line();
            segment->setSequence(-1);
            Segment2D geometry(piece.start, piece.end);
            if (!(piece.start.distance(piece.end) > 0.0))
                geometry = Segment2D(piece.start, Direction2D(0.0, 1.0, 0.0));
            segment->setSegment(geometry);
            if (copy->appendSegment(segment) < 0)
                delete segment;
        }
        copy->setClosed(outline.closed);
        result.push_back(std::move(copy));
    }
    // Every segment handed in is owned by the call and deleted here.
    for (Line* line : sources)
        delete line;
    lines.clear();
    return result;
}
