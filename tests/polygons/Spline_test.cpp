#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../cad/CadTestSupport.h"
#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "geometry/Direction2D.h"
#include "geometry/Location3.h"
#include "geometry/Segment2D.h"
#include "objectmodel/baseIOStream.h"
#include "polygons/polyLineS2.h"
#include "polygons/spline.h"

namespace
{

std::unique_ptr<polyLineS2> pathThrough(const std::vector<Location>& points, bool closed)
{
    auto p = std::make_unique<polyLineS2>();
    const size_t n = points.size();
    const size_t count = closed ? n : n - 1;
    for (size_t i = 0; i < count; ++i)
        p->appendSegment(new Line(Segment2D(points[i], points[(i + 1) % n])));
    p->setClosed(closed);
    return p;
}

std::unique_ptr<polyLineS2> squareSpline(bool advanced = true)
{
    auto p = pathThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    p->makeSpline();
    p->getSplinePtr()->setAdvanced(advanced);
    return p;
}

std::vector<Line*> ownSegments(const polyLine& p)
{
    std::vector<Line*> out;
    for (int32_t i = 0; i < p.getSegmentCount(); ++i)
        if (Line* s = p.segmentAt(i))
            out.push_back(s);
    return out;
}

std::vector<Segment2D> curveLines(spline& s)
{
    if (s.isDirty())
        s.rebuild();
    std::vector<Segment2D> out;
    for (Line* line : ownSegments(s))
        out.push_back(line->getSegment());
    return out;
}

double cross(const Location& o, const Location& a, const Location& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double dot(const Location& o, const Location& a, const Location& b)
{
    return (a.x - o.x) * (b.x - o.x) + (a.y - o.y) * (b.y - o.y);
}

void expectNear(const Location& a, const Location& b, double tolerance = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

std::vector<unsigned char> recordOf(const polyLineS2& p)
{
    std::vector<unsigned char> bytes;
    Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
    p.write(out);
    return bytes;
}

// The curve by repeated linear interpolation, independent of the
// Bernstein form the spline uses.
Location deCasteljau(std::vector<Location> points, double t)
{
    for (size_t level = points.size(); level > 1; --level)
        for (size_t i = 0; i + 1 < level; ++i)
            points[i] = Location(points[i].x + t * (points[i + 1].x - points[i].x),
                                 points[i].y + t * (points[i + 1].y - points[i].y));
    return points.front();
}

} // namespace

TEST(Spline, BezierPointMatchesRepeatedInterpolationForAnyDegree)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    for (size_t n = 1; n <= 6; ++n) {
        std::vector<Location> control;
        for (size_t i = 0; i < n; ++i)
            control.emplace_back(coordinate(random), coordinate(random));
        for (double t : {0.0, 0.13, 0.5, 0.77, 1.0})
            expectNear(spline::bezierPoint(control, t), deCasteljau(control, t), 1e-9);
    }
}

TEST(Spline, StraightSourceYieldsOneLinePerSegmentThroughItsVertices)
{
    ScopedMessageMode quiet(modeLogOnly);
    const std::vector<Location> points = {{0, 0}, {10, 0}, {25, 0}, {30, 0}};
    auto p = pathThrough(points, false);
    p->makeSpline();
    ASSERT_TRUE(p->isSpline());
    spline& s = *p->getSplinePtr();
    const std::vector<Segment2D> lines = curveLines(s);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        expectNear(lines[i].start, points[i]);
        expectNear(lines[i].endPoint(ENDV), points[i + 1]);
    }
    EXPECT_FALSE(s.isClosed());
    // Every handle stays on the source's line.
    s.getCtrlPoints().forEach([](const CtrlPoints* r) {
        EXPECT_NEAR(r->startHandle.y, 0.0, 1e-12);
        EXPECT_NEAR(r->endHandle.y, 0.0, 1e-12);
    });
}

TEST(Spline, ClosedSourceGetsOneRecordPerSegmentWithSmoothJoins)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline();
    spline& s = *p->getSplinePtr();
    const std::vector<Line*> segments = ownSegments(*p);
    ASSERT_EQ(s.countCtrlPoints(), 4);
    for (size_t i = 0; i < segments.size(); ++i) {
        const CtrlPoints* record = s.getCtrlPoints().at(static_cast<int32_t>(i));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->segment, segments[i]) << "records follow the source's order";
    }
    for (size_t i = 0; i < segments.size(); ++i) {
        const CtrlPoints* in = s.findCtrlPoints(segments[i]);
        const CtrlPoints* out = s.findCtrlPoints(segments[(i + 1) % segments.size()]);
        const Location vertex = segments[i]->getEnd();
        // Opposite handles of equal length (35% of the shorter side).
        EXPECT_NEAR(cross(vertex, in->endHandle, out->startHandle), 0.0, 1e-9) << "join " << i;
        EXPECT_LT(dot(vertex, in->endHandle, out->startHandle), 0.0) << "join " << i;
        EXPECT_NEAR(vertex.distance(in->endHandle), 3.5, 1e-9);
        EXPECT_NEAR(vertex.distance(out->startHandle), 3.5, 1e-9);
    }
    // The curve runs through every vertex and bulges out of the square.
    const std::vector<Segment2D> lines = curveLines(s);
    EXPECT_GT(lines.size(), 4u);
    EXPECT_LE(lines.size(), 400u);
    for (Line* segment : segments) {
        bool found = false;
        for (const Segment2D& line : lines)
            found = found || line.start.distance(segment->getStart()) < 1e-9;
        EXPECT_TRUE(found);
    }
    EXPECT_TRUE(s.isClosed());
    EXPECT_GT(std::fabs(p->getSignedAreaRaw()), 100.0);
    EXPECT_TRUE(p->isPointInside(Location(-0.5, 5.0))) << "inside the curve, outside the square";
}

TEST(Spline, LargerToleranceMergesMoreChords)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline();
    spline& s = *p->getSplinePtr();
    size_t previous = SIZE_MAX;
    for (double tolerance : {0.5, 2.0, 5.0, 20.0}) {
        s.setTolerance(tolerance);
        EXPECT_FALSE(s.isDirty());
        const size_t count = curveLines(s).size();
        EXPECT_LE(count, previous) << "tolerance " << tolerance;
        EXPECT_LE(count, 4u * spline::samplesPerSegment);
        previous = count;
    }
}

TEST(Spline, AdvancedKeepsEditedHandlesAndPlainSplinesReturnToDefaults)
{
    ScopedMessageMode quiet(modeLogOnly);
    for (bool advanced : {true, false}) {
        auto p = squareSpline(advanced);
        spline& s = *p->getSplinePtr();
        Line* first = ownSegments(*p).front();
        Location start;
        Location end;
        ASSERT_TRUE(s.getControlPoints(first, start, end));
        const Location moved(start.x + 4.0, start.y + 1.0);
        s.setControlPoint(first, false, moved);
        s.rebuild();
        ASSERT_TRUE(s.getControlPoints(first, start, end));
        if (advanced)
            expectNear(start, moved);
        else
            EXPECT_GT(start.distance(moved), 1.0) << "fresh handles after every rebuild";
    }
}

TEST(Spline, SettingAHandleTurnsTheNeighbourOnlyWhenSmooth)
{
    ScopedMessageMode quiet(modeLogOnly);
    struct Case
    {
        const char* name;
        bool smooth;
        size_t segment; // the handle's segment
        bool atEnd;
        size_t neighbour; // the segment whose handle across the vertex turns
    };
    const Case cases[] = {
        {"end handle, smooth", true, 0, true, 1},
        {"start handle, smooth", true, 2, false, 1},
        {"end of the last wraps to the first", true, 3, true, 0},
        {"start of the first wraps to the last", true, 0, false, 3},
        {"not smooth", false, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = squareSpline();
        spline& s = *p->getSplinePtr();
        s.setSmooth(c.smooth);
        const std::vector<Line*> segments = ownSegments(*p);
        Line* own = segments[c.segment];
        Line* other = segments[c.neighbour];
        const Location vertex = c.atEnd ? own->getEnd() : own->getStart();
        const CtrlPoints* ownRecord = s.findCtrlPoints(own);
        const CtrlPoints* otherRecord = s.findCtrlPoints(other);
        const Location handle = c.atEnd ? ownRecord->endHandle : ownRecord->startHandle;
        const Location otherBefore = c.atEnd ? otherRecord->startHandle : otherRecord->endHandle;

        // Turn the handle by 30 degrees about its vertex.
        Direction2D arm(vertex, handle);
        arm.rotateDegrees(30.0);
        s.setControlPoint(own, c.atEnd, vertex.plus(arm));

        const Location otherAfter = c.atEnd ? otherRecord->startHandle : otherRecord->endHandle;
        if (!c.smooth) {
            expectNear(otherAfter, otherBefore);
            continue;
        }
        Direction2D expected(vertex, otherBefore);
        expected.rotateDegrees(30.0);
        expectNear(otherAfter, vertex.plus(expected), 1e-9);
        EXPECT_NEAR(vertex.distance(otherAfter), vertex.distance(otherBefore), 1e-9) << "length kept";
    }
}

TEST(Spline, ReversingTwiceGivesTheSameHandlesAndCurve)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline();
    spline& s = *p->getSplinePtr();
    Line* first = ownSegments(*p).front();
    s.moveControlPoint(first, Direction2D(1.0, 2.0), true);
    std::vector<std::pair<Location, Location>> handles;
    s.getCtrlPoints().forEach([&](const CtrlPoints* r) { handles.emplace_back(r->startHandle, r->endHandle); });
    const std::vector<Segment2D> before = curveLines(s);

    p->reverse(false);
    // Reversed once: the record order and the handles of each record swap.
    const CtrlPoints* lastRecord = s.getCtrlPoints().at(3);
    expectNear(lastRecord->startHandle, handles.front().second);
    expectNear(lastRecord->endHandle, handles.front().first);
    EXPECT_EQ(lastRecord->segment, first);

    p->reverse(false);
    std::vector<std::pair<Location, Location>> again;
    s.getCtrlPoints().forEach([&](const CtrlPoints* r) { again.emplace_back(r->startHandle, r->endHandle); });
    ASSERT_EQ(again.size(), handles.size());
    for (size_t i = 0; i < handles.size(); ++i) {
        expectNear(again[i].first, handles[i].first);
        expectNear(again[i].second, handles[i].second);
    }
    const std::vector<Segment2D> after = curveLines(s);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        expectNear(after[i].start, before[i].start, 1e-9);
        expectNear(after[i].endPoint(ENDV), before[i].endPoint(ENDV), 1e-9);
    }
}

TEST(Spline, TransformsMoveHandlesAndCurveWithTheOutline)
{
    ScopedMessageMode quiet(modeLogOnly);
    struct Case
    {
        const char* name;
        std::function<void(polyLineS2&)> apply;
        std::function<Location(const Location&)> map;
    };
    const Segment2D axis(Location(0, 20), Location(1, 20));
    const Case cases[] = {
        {"move by a 3D vector", [](polyLineS2& p) { p.moveBy(Location3(3, -2, 5)); },
         [](const Location& q) { return Location(q.x + 3, q.y - 2); }},
        {"offset", [](polyLineS2& p) { p.offsetBy(Direction2D(-1.5, 4.0)); },
         [](const Location& q) { return Location(q.x - 1.5, q.y + 4); }},
        {"scale about a point", [](polyLineS2& p) { p.scaleBy(Location(1, 1), 2.0, 0.5); },
         [](const Location& q) { return Location(1 + 2.0 * (q.x - 1), 1 + 0.5 * (q.y - 1)); }},
        {"mirror", [&](polyLineS2& p) { p.mirror(axis); },
         [](const Location& q) { return Location(q.x, 40 - q.y); }},
        {"stretch along x", [](polyLineS2& p) { p.stretch(2.0, 3.0, 7.0); },
         [](const Location& q) { return Location(7.0 + 3.0 * (q.x - 2.0), q.y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = squareSpline();
        spline& s = *p->getSplinePtr();
        std::vector<std::pair<Location, Location>> before;
        s.getCtrlPoints().forEach([&](const CtrlPoints* r) { before.emplace_back(r->startHandle, r->endHandle); });
        c.apply(*p);
        std::vector<std::pair<Location, Location>> after;
        s.getCtrlPoints().forEach([&](const CtrlPoints* r) { after.emplace_back(r->startHandle, r->endHandle); });
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            expectNear(after[i].first, c.map(before[i].first), 1e-9);
            expectNear(after[i].second, c.map(before[i].second), 1e-9);
        }
        // The rebuilt curve starts at the moved vertices.
        s.rebuild();
        expectNear(curveLines(s).front().start, ownSegments(*p).front()->getStart(), 1e-9);
    }
    auto p = squareSpline();
    p->moveBy(Location3(0, 0, 5));
    EXPECT_EQ(p->getElevation(), 5.0);
}

TEST(Spline, RecordRoundTripsByteExactWithEditedHandles)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline();
    spline& s = *p->getSplinePtr();
    s.setSmooth(false);
    s.setTolerance(3.0);
    const std::vector<Line*> segments = ownSegments(*p);
    s.setControlPoint(segments[1], true, Location(11.5, 14.25));
    const std::vector<unsigned char> bytes = recordOf(*p);

    std::vector<unsigned char> input = bytes;
    Dyn_BuffIOStream in(input, baseIOStream::currentVersion, baseIOStream::streamRead);
    polyLineS2 back;
    back.read(in);
    EXPECT_EQ(in.bytesLeft(), 0);
    ASSERT_TRUE(back.isSpline());
    spline* read = back.getSplinePtr();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getOwner(), &back);
    EXPECT_EQ(read->getTolerance(), 3.0);
    EXPECT_FALSE(read->isSmooth());
    EXPECT_TRUE(read->isAdvanced());
    const std::vector<Line*> readSegments = ownSegments(back);
    ASSERT_EQ(read->countCtrlPoints(), 4);
    for (size_t i = 0; i < 4; ++i) {
        const CtrlPoints* a = s.findCtrlPoints(segments[i]);
        const CtrlPoints* b = read->findCtrlPoints(readSegments[i]);
        ASSERT_NE(b, nullptr) << "record " << i << " names the read outline's segment";
        expectNear(b->startHandle, a->startHandle, 0.0);
        expectNear(b->endHandle, a->endHandle, 0.0);
    }
    EXPECT_EQ(recordOf(back), bytes);
}

TEST(Spline, DamagedHandleCountIsRefusedBeforeAllocating)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline();
    const std::vector<unsigned char> bytes = recordOf(*p);
    // The count is the last field before the four 32-byte handle records.
    const size_t countAt = bytes.size() - 4 * 32 - 4;
    const int32_t damaged[] = {-1, 5, 0x7fffffff, 1000000};
    for (int32_t count : damaged) {
        SCOPED_TRACE(count);
        std::vector<unsigned char> input = bytes;
        for (int i = 0; i < 4; ++i)
            input[countAt + static_cast<size_t>(i)] = static_cast<unsigned char>((static_cast<uint32_t>(count) >> (8 * i)) & 0xff);
        Dyn_BuffIOStream in(input, baseIOStream::currentVersion, baseIOStream::streamRead);
        polyLineS2 back;
        EXPECT_THROW(back.read(in), baseIOStream::exception);
    }
    // A smaller count is read: the segments without a record get default
    // handles at the next rebuild.
    std::vector<unsigned char> input(bytes.begin(), bytes.end() - 32);
    input[countAt] = 3;
    Dyn_BuffIOStream in(input, baseIOStream::currentVersion, baseIOStream::streamRead);
    polyLineS2 back;
    back.read(in);
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_EQ(back.getSplinePtr()->countCtrlPoints(), 3);
    back.getSplinePtr()->rebuild();
    EXPECT_EQ(back.getSplinePtr()->countCtrlPoints(), 4);
}

TEST(Spline, WritingRebuildsSoEverySegmentHasItsRecord)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline();
    spline& s = *p->getSplinePtr();
    s.rebuild();
    // A source segment appended after the last rebuild has no record yet;
    // writing rebuilds first, so the record count matches again.
    p->appendSegment(new Line(Segment2D(Location(10, 0), Location(5, -5))));
    const size_t before = MessagingSystem::instance().history().size();
    const std::vector<unsigned char> bytes = recordOf(*p);
    EXPECT_EQ(s.countCtrlPoints(), 5);
    EXPECT_EQ(MessagingSystem::instance().history().size(), before) << "counts agree after the rebuild";
    std::vector<unsigned char> input = bytes;
    Dyn_BuffIOStream in(input, baseIOStream::currentVersion, baseIOStream::streamRead);
    polyLineS2 back;
    back.read(in);
    EXPECT_EQ(back.getSplinePtr()->countCtrlPoints(), 5);
}

TEST(Spline, CopiesCarryTheSplineLinkedToTheirOwnSegments)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline();
    spline& s = *p->getSplinePtr();
    s.setControlPoint(ownSegments(*p)[2], false, Location(12, 12));
    std::unique_ptr<polyLineS2> copy(dynamic_cast<polyLineS2*>(p->copy()));
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isSpline());
    spline* c = copy->getSplinePtr();
    ASSERT_NE(c, &s);
    EXPECT_EQ(c->getOwner(), copy.get());
    const std::vector<Line*> own = ownSegments(*copy);
    const std::vector<Line*> original = ownSegments(*p);
    for (size_t i = 0; i < own.size(); ++i) {
        const CtrlPoints* a = s.findCtrlPoints(original[i]);
        const CtrlPoints* b = c->findCtrlPoints(own[i]);
        ASSERT_NE(b, nullptr);
        expectNear(b->startHandle, a->startHandle, 0.0);
        expectNear(b->endHandle, a->endHandle, 0.0);
    }
    // The copy for a plan of an outline in spline form is a plain special
    // outline that keeps the curve.
    p->setKind(3);
    p->setMaterialIndex(12);
    std::unique_ptr<lobject> forPlan(p->copyForPlan());
    auto* planCopy = dynamic_cast<polyLineS2*>(forPlan.get());
    ASSERT_NE(planCopy, nullptr);
    EXPECT_TRUE(planCopy->isSpline());
    EXPECT_EQ(planCopy->getKind(), 0);
    EXPECT_EQ(planCopy->getStoredMaterialIndex(), polyLineS2::noMaterialIndex);
    // Without segments and spline the copy drops the form.
    std::unique_ptr<polyLine> bare(p->cloneWithoutSegments());
    auto* bareS2 = dynamic_cast<polyLineS2*>(bare.get());
    ASSERT_NE(bareS2, nullptr);
    EXPECT_FALSE(bareS2->isSpline());
    EXPECT_EQ(bareS2->getSplinePtr(), nullptr);
}

TEST(Spline, ConvertingToSegmentsKeepsTheCurveAsStraightLines)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline();
    const std::vector<Segment2D> curve = curveLines(*p->getSplinePtr());
    p->convertSplineToSegments();
    EXPECT_FALSE(p->isSpline());
    EXPECT_EQ(p->getSplinePtr(), nullptr);
    const std::vector<Line*> segments = ownSegments(*p);
    ASSERT_EQ(segments.size(), curve.size());
    for (size_t i = 0; i < curve.size(); ++i) {
        EXPECT_FALSE(segments[i]->isArc());
        expectNear(segments[i]->getStart(), curve[i].start, 0.0);
        expectNear(segments[i]->getEnd(), curve[i].endPoint(ENDV), 1e-12);
    }
    // A second call on an outline without spline changes nothing.
    p->convertSplineToSegments();
    EXPECT_EQ(ownSegments(*p).size(), curve.size());
}

TEST(Spline, DeletedSplineClearsTheOutlinesForm)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline();
    p->setSpline(nullptr);
    EXPECT_EQ(p->getSplinePtr(), nullptr);
    EXPECT_EQ(p->getActiveSpline(), nullptr);
    EXPECT_EQ(&p->getDrawnOutline(), p.get());

    // A spline that dies on its own tells its outline.
    auto q = squareSpline();
    delete q->getSplinePtr();
    EXPECT_FALSE(q->isSpline());
    EXPECT_EQ(q->getSplinePtr(), nullptr);

    // A stranger's spline is reported and leaves the outline's own alone.
    auto r = squareSpline();
    spline* own = r->getSplinePtr();
    const size_t before = MessagingSystem::instance().history().size();
    spline stranger(nullptr);
    r->splineDeleted(&stranger);
    EXPECT_GT(MessagingSystem::instance().history().size(), before);
    EXPECT_EQ(r->getSplinePtr(), own);
    EXPECT_TRUE(r->isSpline());
}

TEST(Spline, HandleRecordsFollowTheSourcesSegments)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline();
    spline& s = *p->getSplinePtr();
    // A removed source segment loses its record at the next rebuild.
    Line* gone = ownSegments(*p)[1];
    p->removeAndDeleteSegment(gone);
    s.rebuild();
    const std::vector<Line*> segments = ownSegments(*p);
    ASSERT_EQ(s.countCtrlPoints(), static_cast<int32_t>(segments.size()));
    for (size_t i = 0; i < segments.size(); ++i)
        EXPECT_EQ(s.getCtrlPoints().at(static_cast<int32_t>(i))->segment, segments[i]);

    // Handle vectors scaled per record; a negative factor reverses them.
    std::vector<std::pair<Location, Location>> before;
    s.getCtrlPoints().forEach([&](const CtrlPoints* r) { before.emplace_back(r->startHandle, r->endHandle); });
    s.scaleHandles({2.0, -1.0, 1.0});
    for (size_t i = 0; i < segments.size(); ++i) {
        const double k = i == 0 ? 2.0 : (i == 1 ? -1.0 : 1.0);
        const Location a = segments[i]->getStart();
        const CtrlPoints* r = s.getCtrlPoints().at(static_cast<int32_t>(i));
        expectNear(r->startHandle,
                   Location(a.x + k * (before[i].first.x - a.x), a.y + k * (before[i].first.y - a.y)), 1e-9);
    }

    // Handles from vectors, and the tangent segments handed back.
    s.setHandlesFromRecords({{Direction2D(1, 0), Direction2D(0, -2)}});
    const CtrlPoints* first = s.getCtrlPoints().at(0);
    expectNear(first->startHandle, segments[0]->getStart().plus(Direction2D(1, 0)));
    expectNear(first->endHandle, segments[0]->getEnd().plus(Direction2D(0, -2)));
    std::vector<Segment2D> tangents;
    s.collectTangentHandles([&](const Segment2D& t) { tangents.push_back(t); });
    ASSERT_EQ(tangents.size(), 2 * segments.size());
    expectNear(tangents[0].start, segments[0]->getStart());
    EXPECT_NEAR(tangents[0].length(), 1.0, 1e-12);
    expectNear(tangents[1].endPoint(ENDV), first->endHandle, 1e-12);

    // Reset handles lie on the chord at 35% from each end.
    s.resetCtrlPoints(segments[0]);
    const Location a = segments[0]->getStart();
    const Location b = segments[0]->getEnd();
    expectNear(first->startHandle, Location(a.x + 0.35 * (b.x - a.x), a.y + 0.35 * (b.y - a.y)));
    expectNear(first->endHandle, Location(b.x + 0.35 * (a.x - b.x), b.y + 0.35 * (a.y - b.y)));
}

TEST(Spline, LegacyHandleRecordsLinkBySegmentIndex)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = pathThrough({{0, 0}, {0, 10}, {10, 10}}, false);
    auto made = std::make_unique<spline>(p.get());
    spline& s = *made;
    p->setFlags(static_cast<uint16_t>(p->getFlags() | polyLineS2::splineFlag));
    p->setSpline(made.release());
    const std::vector<Line*> segments = ownSegments(*p);
    s.addLegacyCtrlPoints(new CtrlPoints(nullptr, Location(0, 4), Location(1, 8)));
    EXPECT_TRUE(s.isDirty()) << "not rebuilt before every segment has its record";
    s.addLegacyCtrlPoints(new CtrlPoints(nullptr, Location(3, 11), Location(7, 11)));
    ASSERT_EQ(s.countCtrlPoints(), 2);
    EXPECT_EQ(s.getCtrlPoints().at(0)->segment, segments[0]);
    EXPECT_EQ(s.getCtrlPoints().at(1)->segment, segments[1]);
    EXPECT_FALSE(s.isDirty()) << "rebuilt once complete";
    // One more than the source has segments is dropped.
    s.addLegacyCtrlPoints(new CtrlPoints(nullptr, Location(9, 9), Location(9, 9)));
    EXPECT_EQ(s.countCtrlPoints(), 2);
}

TEST(Spline, ResettingTangentsChecksFormAndSegment)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto plain = pathThrough({{0, 0}, {0, 10}, {10, 10}}, false);
    EXPECT_THROW(plain->resetSplineTangents(0), ArtException);
    auto p = squareSpline();
    EXPECT_THROW(p->resetSplineTangents(9), ArtException);
    spline& s = *p->getSplinePtr();
    Line* first = ownSegments(*p).front();
    s.setControlPoint(first, false, Location(-5, -5));
    p->resetSplineTangents(0);
    Location start;
    Location end;
    ASSERT_TRUE(s.getControlPoints(first, start, end));
    EXPECT_LT(start.distance(first->getStart()), 5.0) << "the edited handle is replaced";
}

// A vertex moved by an edit takes the two handles beside it along; the
// other handles stay.
TEST(Spline, MovedVertexTakesItsHandlesAlong)
{
    ScopedMessageMode quiet(modeLogOnly);
    struct Case
    {
        int32_t index;
        int32_t before; // the segment that ends at the vertex
    };
    for (const Case c : {Case{2, 1}, Case{0, 3}}) {
        auto p = squareSpline(true);
        spline* curve = p->getSplinePtr();
        const std::vector<Line*> segments = ownSegments(*p);
        std::vector<std::pair<Location, Location>> before;
        for (Line* s : segments) {
            Location a, b;
            ASSERT_TRUE(curve->getControlPoints(s, a, b));
            before.emplace_back(a, b);
        }
        const Location shift(1.5, -0.5);
        p->vertexMoved(c.index, shift);
        for (size_t k = 0; k < segments.size(); ++k) {
            Location a, b;
            ASSERT_TRUE(curve->getControlPoints(segments[k], a, b));
            const bool startMoves = static_cast<int32_t>(k) == c.index;
            const bool endMoves = static_cast<int32_t>(k) == c.before;
            expectNear(a, startMoves ? Location(before[k].first.x + 1.5, before[k].first.y - 0.5) : before[k].first);
            expectNear(b, endMoves ? Location(before[k].second.x + 1.5, before[k].second.y - 0.5) : before[k].second);
        }
        EXPECT_TRUE(curve->isDirty()) << "the curve is rebuilt from the moved handles";
    }
    // Not in spline form: nothing to move, nothing made.
    auto plain = pathThrough({{0, 0}, {0, 10}, {10, 10}}, false);
    plain->vertexMoved(1, Location(1, 1));
    EXPECT_EQ(plain->getSplinePtr(), nullptr);
}

// The clean-up brings the curve up to date with the segments it has now.
TEST(Spline, FinishingTheCleanUpFollowsTheSegments)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline(true);
    spline* curve = p->getSplinePtr();
    Line* gone = p->segmentAt(3);
    p->detachSegment(gone, false);
    delete gone;
    p->segmentAt(2)->setEnd(ENDV, Location(0, 0));
    EXPECT_EQ(p->finishCleanUp(), 0);
    EXPECT_FALSE(curve->isDirty());
    EXPECT_EQ(curve->countCtrlPoints(), 3);
    for (Line* s : ownSegments(*p))
        EXPECT_NE(curve->findCtrlPoints(s), nullptr);
}

// When the outline is offset, each segment's handles keep their directions
// and grow in proportion to their segment.
TEST(Spline, HandlesGrowWithTheirSegmentsAfterAnOffset)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = squareSpline(true);
    spline* curve = p->getSplinePtr();
    // Some handles edited, so the vectors are not all alike.
    Line* first = p->segmentAt(0);
    curve->setControlPoint(first, false, Location(-1.0, 2.0));
    const polyLineS2::HandleSnapshot before = p->captureSplineHandles();
    ASSERT_EQ(before.vectors.size(), 4u);
    ASSERT_EQ(before.lengths.size(), 4u);

    // The square grows by 1 on every side: every side goes from 10 to 12.
    const Location grown[4] = {{-1, -1}, {-1, 11}, {11, 11}, {11, -1}};
    const std::vector<Line*> segments = ownSegments(*p);
    for (size_t k = 0; k < 4; ++k) {
        segments[k]->setEnd(STARTV, grown[k]);
        segments[k]->setEnd(ENDV, grown[(k + 1) % 4]);
    }
    p->restoreSplineHandlesScaled(before);
    EXPECT_FALSE(curve->isDirty());
    for (size_t k = 0; k < 4; ++k) {
        Location a, b;
        ASSERT_TRUE(curve->getControlPoints(segments[k], a, b));
        const auto& [startVector, endVector] = before.vectors[k];
        const Location start = segments[k]->getStart();
        const Location end = segments[k]->getEnd();
        expectNear(a, Location(start.x + 1.2 * startVector.length * startVector.x,
                               start.y + 1.2 * startVector.length * startVector.y));
        expectNear(b, Location(end.x + 1.2 * endVector.length * endVector.x, end.y + 1.2 * endVector.length * endVector.y));
    }

    // Without a spline there is nothing to keep.
    auto plain = pathThrough({{0, 0}, {0, 10}, {10, 10}}, false);
    EXPECT_TRUE(plain->captureSplineHandles().vectors.empty());
    plain->restoreSplineHandlesScaled(before);
    EXPECT_EQ(plain->getSplinePtr(), nullptr);
}

// Assigning one outline in spline form to another that has its own spline
// keeps the spline form, with a copy of the other's curve on this outline's
// segments; assigning a plain outline drops the form.
TEST(Spline, AssignmentReplacesTheSplineAndKeepsTheForm)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto target = squareSpline();
    auto source = pathThrough({{0, 0}, {0, 20}, {20, 20}, {20, 0}}, true);
    source->makeSpline();
    source->getSplinePtr()->setControlPoint(ownSegments(*source)[1], false, Location(25, 25));

    target->assign(*source);
    ASSERT_TRUE(target->isSpline());
    spline* s = target->getSplinePtr();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s, source->getSplinePtr());
    EXPECT_EQ(s->getOwner(), target.get());
    const std::vector<Segment2D> a = curveLines(*s);
    const std::vector<Segment2D> b = curveLines(*source->getSplinePtr());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        expectNear(a[i].start, b[i].start);
        expectNear(a[i].endPoint(1), b[i].endPoint(1));
    }
    // Writing in spline form needs the spline: the record is complete.
    const size_t before = MessagingSystem::instance().history().size();
    recordOf(*target);
    EXPECT_EQ(MessagingSystem::instance().history().size(), before);

    auto plain = pathThrough({{0, 0}, {0, 5}, {5, 5}}, true);
    target->assign(*plain);
    EXPECT_FALSE(target->isSpline());
    EXPECT_EQ(target->getSplinePtr(), nullptr);
}

// The segment queries of the drawn shape answer from the curve in spline
// form and from the own list otherwise; the list access keeps answering the
// own segments.
TEST(Spline, DrawnSegmentQueriesAnswerFromTheCurveInSplineForm)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto p = pathThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    const std::vector<Line*> own = ownSegments(*p);
    EXPECT_EQ(p->drawnSegmentCount(), 4);
    EXPECT_EQ(p->drawnSegmentAt(2), own[2]);
    EXPECT_EQ(p->firstDrawnSegment(), own.front());
    EXPECT_EQ(p->lastDrawnSegment(), own.back());

    p->makeSpline();
    // A handle pulled off the chord makes the curve of that side bend.
    p->getSplinePtr()->setControlPoint(own[1], false, Location(3, 14));
    spline& s = *p->getSplinePtr();
    s.rebuild();
    const std::vector<Line*> curve = ownSegments(s);
    ASSERT_GT(curve.size(), own.size());
    EXPECT_EQ(p->drawnSegmentCount(), s.getSegmentCount());
    // Callers that only know a polyline get the curve as well.
    const polyLine& seenAsPolyline = *p;
    EXPECT_EQ(seenAsPolyline.drawnSegmentCount(), s.getSegmentCount());
    EXPECT_EQ(seenAsPolyline.lastDrawnSegment(), curve.back());
    EXPECT_EQ(p->drawnSegmentAt(0), curve.front());
    EXPECT_EQ(p->drawnSegmentAt(static_cast<int32_t>(curve.size()) - 1), curve.back());
    EXPECT_EQ(p->drawnSegmentAt(static_cast<int32_t>(curve.size())), nullptr);
    EXPECT_EQ(p->firstDrawnSegment(), curve.front());
    EXPECT_EQ(p->lastDrawnSegment(), curve.back());
    EXPECT_EQ(p->getSegmentCount(), 4);
    EXPECT_EQ(p->segmentAt(2), own[2]);

    p->convertSplineToSegments();
    EXPECT_EQ(p->drawnSegmentCount(), p->getSegmentCount());
    EXPECT_EQ(p->drawnSegmentAt(0), p->segmentAt(0));
}

// In spline form the curve decides a pick: a point on the curve well away
// from the control polygon hits (with the curve's distance), a point on the
// control polygon away from the curve does not.
TEST(Spline, PickingFollowsTheCurve)
{
    ScopedMessageMode quiet(modeLogOnly);
    const cadtest::PickToleranceScope tolerance(0.1);
    auto p = pathThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    p->makeSpline();
    const std::vector<Line*> own = ownSegments(*p);
    // The top side bulges upward.
    p->getSplinePtr()->setControlPoint(own[1], false, Location(3.5, 16));
    p->getSplinePtr()->setControlPoint(own[1], true, Location(6.5, 16));
    p->getSplinePtr()->rebuild();
    // The highest point of the curve lies above the middle of the side.
    double highest = -1e9;
    Location peak;
    for (Line* line : ownSegments(*p->getSplinePtr()))
        if (line->getStart().y > highest) {
            highest = line->getStart().y;
            peak = line->getStart();
        }
    ASSERT_GT(highest, 11.0);

    auto pick = [&](const Location& point, FindInfoResult& hit) {
        FindInfoParameters near(0.1);
        near.point = point;
        FindInfoQuery query(near, hit);
        return p->find(query);
    };
    FindInfoResult onCurve(p.get());
    EXPECT_EQ(pick(Location(peak.x, peak.y + 0.05), onCurve), 1);
    EXPECT_LT(std::fabs(onCurve.distance), 0.1);
    FindInfoResult onPolygon(p.get());
    EXPECT_EQ(pick(Location(5.0, 10.0), onPolygon), 0);
    // Without the spline the control polygon is the outline again.
    p->convertSplineToSegments();
    auto square = pathThrough({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true);
    FindInfoResult plain(square.get());
    FindInfoParameters near(0.1);
    near.point = Location(5.0, 10.02);
    FindInfoQuery query(near, plain);
    EXPECT_EQ(square->find(query), 1);
}
