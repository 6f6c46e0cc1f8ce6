#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "polygons/polyLine.h"
#include "support/RecordingContext.h"

namespace
{

constexpr double kPi = 3.141592653589793;

Line* seg(double x0, double y0, double x1, double y1)
{
    return new Line(Segment2D(Location(x0, y0), Location(x1, y1)));
}

// Every present entry points back with its index; firstFree is sound.
void expectConsistent(const polyLine& p)
{
    const int32_t count = p.getSegmentCount();
    ASSERT_LE(p.getFirstFree(), count);
    for (int32_t i = 0; i < count; ++i) {
        const Line* s = p.segmentAt(i);
        if (i < p.getFirstFree()) {
            ASSERT_NE(s, nullptr) << i;
        }
        if (s != nullptr) {
            EXPECT_EQ(s->getSequence(), i);
            EXPECT_EQ(s->getPolyLine(), &p);
        }
    }
}

std::unique_ptr<polyLine> unitSquare(bool clockwise)
{
    auto p = std::make_unique<polyLine>();
    if (clockwise) {
        p->appendSegment(seg(0, 0, 0, 1));
        p->appendSegment(seg(0, 1, 1, 1));
        p->appendSegment(seg(1, 1, 1, 0));
        p->appendSegment(seg(1, 0, 0, 0));
    } else {
        p->appendSegment(seg(0, 0, 1, 0));
        p->appendSegment(seg(1, 0, 1, 1));
        p->appendSegment(seg(1, 1, 0, 1));
        p->appendSegment(seg(0, 1, 0, 0));
    }
    p->setClosed(true);
    return p;
}

TEST(polyLineTest, IdentityAndDefaults)
{
    polyLine p;
    EXPECT_EQ(p.which(), 36);
    EXPECT_EQ(p.getNameStringId(), 6036);
    EXPECT_EQ(p.getSegmentCount(), 0);
    EXPECT_EQ(p.getFirstFree(), 0);
    EXPECT_FALSE(p.isClosed());
    EXPECT_FLOAT_EQ(p.getAuxSize1(), -1.0f);
    EXPECT_FLOAT_EQ(p.getAuxSize2(), -1.0f);
    EXPECT_EQ(p.asPolyLine(), &p);
    EXPECT_TRUE(p.isLinear());
    std::unique_ptr<lobject> made(createObjectByType(36, nullptr));
    EXPECT_NE(dynamic_cast<polyLine*>(made.get()), nullptr);
}

TEST(polyLineTest, AppendFillsTheFirstEmptyEntry)
{
    polyLine p;
    std::vector<Line*> s;
    for (int i = 0; i < 5; ++i) {
        s.push_back(seg(i, 0, i + 1, 0));
        EXPECT_EQ(p.appendSegment(s.back()), i);
    }
    expectConsistent(p);
    EXPECT_EQ(p.detachSegment(s[2], true), 2);
    EXPECT_EQ(p.getFirstFree(), 2);
    EXPECT_EQ(s[2]->getSequence(), -1);
    EXPECT_EQ(s[2]->getPolyLine(), nullptr);
    EXPECT_EQ(p.getSegmentCount(), 5); // nothing compacted
    // The next append takes entry 2; firstFree then reaches the length.
    EXPECT_EQ(p.appendSegment(s[2]), 2);
    EXPECT_EQ(p.getFirstFree(), 5);
    expectConsistent(p);
}

TEST(polyLineTest, DetachingTheLastCutsTrailingEmptyEntries)
{
    polyLine p;
    std::vector<Line*> s;
    for (int i = 0; i < 5; ++i) {
        s.push_back(seg(i, 0, i + 1, 0));
        p.appendSegment(s.back());
    }
    p.detachSegment(s[2], true);
    p.detachSegment(s[3], true);
    EXPECT_EQ(p.detachSegment(s[4], true), 4);
    EXPECT_EQ(p.getSegmentCount(), 2);
    EXPECT_EQ(p.getFirstFree(), 2);
    expectConsistent(p);
    // A segment not at its recorded index is refused.
    s[2]->setSequence(1);
    EXPECT_EQ(p.detachSegment(s[2], true), -1);
    s[2]->setSequence(-1);
    for (int i = 2; i < 5; ++i)
        delete s[static_cast<size_t>(i)];
}

TEST(polyLineTest, DeletingAnAttachedSegmentLeavesNoPointerBehind)
{
    polyLine p;
    std::vector<Line*> s;
    for (int i = 0; i < 3; ++i) {
        s.push_back(seg(i, 0, i + 1, 0));
        p.appendSegment(s.back());
    }
    delete s[1];
    EXPECT_EQ(p.segmentAt(1), nullptr);
    EXPECT_EQ(p.segmentAt(0), s[0]);
    EXPECT_EQ(p.segmentAt(2), s[2]);
    // The remaining segments are still the outline's own.
    EXPECT_EQ(s[2]->getPolyLine(), &p);
}

TEST(polyLineTest, AppendRefusesAListedSegmentWithoutTouchingIt)
{
    polyLine first;
    polyLine second;
    second.setStoredLayer(17);
    Line* s = seg(0, 0, 1, 0);
    first.appendSegment(s);
    const int32_t layer = s->getStoredLayer();
    EXPECT_EQ(second.appendSegment(s), -1);
    // Still wholly the first polyline's.
    EXPECT_EQ(s->getPolyLine(), &first);
    EXPECT_EQ(s->getSequence(), 0);
    EXPECT_EQ(s->getStoredLayer(), layer);
    EXPECT_EQ(second.getSegmentCount(), 0);
    // Nor insert it, nor take it out.
    EXPECT_EQ(second.insertSegment(s, 0), -1);
    EXPECT_EQ(first.insertSegment(s, 0), -1);
    EXPECT_EQ(first.getSegmentCount(), 1);
    EXPECT_EQ(second.removeSegment(s), -1);
    EXPECT_EQ(second.detachSegment(s, true), -1);
    EXPECT_EQ(s->getPolyLine(), &first);
    EXPECT_EQ(s->getSequence(), 0);
    expectConsistent(first);
}

TEST(polyLineTest, InsertRemoveAndReorderRenumber)
{
    polyLine p;
    std::vector<Line*> s;
    for (int i = 0; i < 5; ++i) {
        s.push_back(seg(i, 0, i + 1, 0));
        p.appendSegment(s.back());
    }
    p.reorderSegments(2);
    const Line* want[] = {s[2], s[3], s[4], s[0], s[1]};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.segmentAt(i), want[i]);
    expectConsistent(p);

    Line* extra = seg(9, 9, 10, 10);
    EXPECT_EQ(p.insertSegment(extra, -3), 0);
    EXPECT_EQ(p.segmentAt(0), extra);
    expectConsistent(p);
    EXPECT_EQ(p.removeSegment(s[4]), 3);
    EXPECT_EQ(p.getSegmentCount(), 5);
    EXPECT_EQ(p.getFirstFree(), 5);
    expectConsistent(p);
    delete s[4];
    EXPECT_EQ(p.removeAndDeleteSegment(extra), 0);
    expectConsistent(p);
    EXPECT_EQ(p.removeSegmentAt(-1, true), -1);
    EXPECT_EQ(p.neighbourIndex(0, 0), 3);
    EXPECT_EQ(p.neighbourIndex(3, 1), 0);
}

TEST(polyLineTest, CopiesAndSegmentOwnership)
{
    auto square = unitSquare(true);
    polyLine deep(*square, true);
    EXPECT_EQ(deep.getSegmentCount(), 4);
    EXPECT_TRUE(deep.isClosed());
    EXPECT_TRUE(deep.isSameGeometry(*square));
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(deep.segmentAt(i), square->segmentAt(i));
    expectConsistent(deep);

    polyLine shallow(*square, false);
    EXPECT_EQ(shallow.getSegmentCount(), 0);
    EXPECT_TRUE(shallow.isClosed());

    // Moving segments between polylines: taken out first, then appended.
    polyLine other;
    other.takeSegmentsFrom(*square, nullptr, 0, 1);
    EXPECT_EQ(square->getSegmentCount(), 0);
    EXPECT_EQ(other.getSegmentCount(), 4);
    expectConsistent(other);
}

TEST(polyLineTest, ReplaceSegmentKeepsThePlace)
{
    auto square = unitSquare(true);
    Line* old = square->segmentAt(1);
    Line* fresh = seg(0, 1, 1, 1);
    square->replaceSegment(fresh, old);
    EXPECT_EQ(square->segmentAt(1), fresh);
    EXPECT_EQ(old->getPolyLine(), nullptr);
    EXPECT_EQ(old->getSequence(), -1);
    expectConsistent(*square);
    delete old;
}

TEST(polyLineTest, SignedAreaAndOrientation)
{
    auto cw = unitSquare(true);
    auto ccw = unitSquare(false);
    EXPECT_NEAR(cw->getSignedArea(), 1.0, 1e-12);
    EXPECT_NEAR(ccw->getSignedArea(), -1.0, 1e-12);
    EXPECT_TRUE(ccw->isAreaValid());
    EXPECT_TRUE(ccw->normalizeOrientation());
    EXPECT_NEAR(ccw->getSignedArea(), 1.0, 1e-12);
    expectConsistent(*ccw);
    cw->orientNegative();
    EXPECT_NEAR(cw->getSignedArea(), -1.0, 1e-12);
    // A change of the list drops the cached area.
    cw->appendSegment(seg(0, 0, 0, 0));
    EXPECT_FALSE(cw->isAreaValid());
}

TEST(polyLineTest, AreaWithArcs)
{
    // A semicircle from (1, 0) to (-1, 0) and the diameter back.
    for (bool clockwise : {false, true}) {
        polyLine p;
        // Counter-clockwise over the top, or clockwise under the bottom.
        auto* arc = clockwise ? new cirArc({0.0, 0.0}, 1.0, 0.0, kPi, true)
                              : new cirArc({0.0, 0.0}, 1.0, 0.0, kPi, false);
        p.appendSegment(arc);
        p.appendSegment(seg(-1, 0, 1, 0));
        p.setClosed(true);
        // Over the top the outline runs counter-clockwise (negative); under
        // the bottom clockwise (positive).
        EXPECT_NEAR(p.getSignedAreaRaw(), clockwise ? kPi / 2 : -kPi / 2, 1e-9);
        EXPECT_NEAR(arcSegmentArea(*arc), kPi / 2, 1e-9);
    }
    // A quarter circle: the segment area is the sector less the triangle.
    const cirArc quarter({0.0, 0.0}, 2.0, 0.0, kPi / 2, false);
    EXPECT_NEAR(arcSegmentArea(quarter), kPi - 2.0, 1e-9);
    // Its complement (three quarters) on the same chord: sector plus triangle.
    const cirArc major({0.0, 0.0}, 2.0, kPi / 2, 0.0, false);
    EXPECT_NEAR(arcSegmentArea(major), 3.0 * kPi + 2.0, 1e-9);
}

TEST(polyLineTest, ReverseWithAndWithoutKeepFirst)
{
    auto p = unitSquare(true);
    std::vector<Line*> s;
    for (int i = 0; i < 4; ++i)
        s.push_back(p->segmentAt(i));
    p->reverse(true);
    EXPECT_EQ(p->segmentAt(0), s[0]);
    EXPECT_EQ(p->segmentAt(1), s[3]);
    EXPECT_EQ(p->segmentAt(2), s[2]);
    EXPECT_EQ(p->segmentAt(3), s[1]);
    expectConsistent(*p);
    EXPECT_NEAR(p->getCachedArea(), -1.0, 1e-12);

    auto q = unitSquare(true);
    std::vector<Line*> t;
    for (int i = 0; i < 4; ++i)
        t.push_back(q->segmentAt(i));
    q->reverse(false);
    EXPECT_EQ(q->segmentAt(0), t[3]);
    EXPECT_EQ(q->segmentAt(3), t[0]);
    // Each segment runs the other way and the outline stays connected.
    for (int i = 0; i < 4; ++i) {
        const Location e = q->segmentAt(i)->getEnd();
        const Location n = q->segmentAt((i + 1) % 4)->getStart();
        EXPECT_NEAR(e.distance(n), 0.0, 1e-12);
    }
    EXPECT_NEAR(q->getSignedAreaRaw(), -1.0, 1e-12);
}

TEST(polyLineTest, LengthExtentAndBox)
{
    polyLine empty;
    empty.updateBox();
    EXPECT_DOUBLE_EQ(empty.getFrameWidth(), 0.0);
    EXPECT_DOUBLE_EQ(empty.getFrameAxis().start.x, 0.0);

    polyLine p;
    p.appendSegment(seg(0, 0, 4, 0));
    p.appendSegment(new cirArc({4.0, 2.0}, 2.0, -kPi / 2, kPi / 2, false));
    EXPECT_NEAR(p.getTotalLength(), 4.0 + 2.0 * kPi, 1e-12);
    p.updateBox();
    EXPECT_NEAR(p.getFrameWidth(), 6.0, 1e-9);
    EXPECT_NEAR(p.getFrameAxis().start.x, 3.0, 1e-9);
    EXPECT_NEAR(p.getFrameAxis().direction.length, 4.0, 1e-9);
    double rect[4];
    p.getBoxRect(rect);
    EXPECT_NEAR(rect[0], 0.0, 1e-9);
    EXPECT_NEAR(rect[1], 4.0, 1e-9);
    EXPECT_NEAR(rect[2], 6.0, 1e-9);
    EXPECT_NEAR(rect[3], 0.0, 1e-9);
    EXPECT_TRUE(p.boxOverlapsLine(Line(Segment2D(Location(5, 1), Location(9, 1))), 0.0));
    EXPECT_FALSE(p.boxOverlapsLine(Line(Segment2D(Location(7, 1), Location(9, 1))), 0.0));
}

TEST(polyLineTest, GeometryQueries)
{
    polyLine open;
    open.appendSegment(seg(0, 0, 10, 0));
    open.appendSegment(seg(10, 0, 10, 10));
    double along = 0.0;
    Line* hit = nullptr;
    Location c = open.closestPoint({-5.0, 1.0}, along, &hit, true);
    EXPECT_NEAR(c.x, -5.0, 1e-12); // the first segment extends
    EXPECT_EQ(hit, open.segmentAt(0));
    c = open.closestPoint({-5.0, 1.0}, along, &hit, false);
    EXPECT_NEAR(c.x, 0.0, 1e-12);
    c = open.closestPoint({10.0, 15.0}, along, &hit, true);
    EXPECT_NEAR(c.y, 15.0, 1e-12);
    EXPECT_NEAR(along, 25.0, 1e-12);

    Line* at = nullptr;
    const Location beyond = open.pointAtLength(25.0, &at);
    EXPECT_NEAR(beyond.y, 15.0, 1e-12);
    EXPECT_EQ(at, open.segmentAt(1));
    const Location mid = open.pointAtLength(5.0, &at);
    EXPECT_NEAR(mid.x, 5.0, 1e-12);

    const Segment2D last = open.getAxis(-1);
    EXPECT_NEAR(last.start.x, 10.0, 1e-12);
    EXPECT_NEAR(last.direction.y, 1.0, 1e-12);

    auto square = unitSquare(true);
    EXPECT_TRUE(square->isPointInside({0.5, 0.5}));
    EXPECT_FALSE(square->isPointInside({1.5, 0.5}));
    EXPECT_TRUE(square->isPointInside({0.5, 0.999}));
    EXPECT_TRUE(square->isPointNear({1.05, 0.5}, 0.1));
    EXPECT_FALSE(square->isPointNear({1.5, 0.5}, 0.1));
    const Location centre = square->getCenterPoint();
    EXPECT_NEAR(centre.x, 0.5, 1e-12);
    EXPECT_NEAR(centre.y, 0.5, 1e-12);
}

TEST(polyLineTest, SelfIntersection)
{
    auto square = unitSquare(true);
    EXPECT_FALSE(square->isSelfIntersecting());
    polyLine eight;
    eight.appendSegment(seg(0, 0, 2, 2));
    eight.appendSegment(seg(2, 2, 2, 0));
    eight.appendSegment(seg(2, 0, 0, 2));
    eight.appendSegment(seg(0, 2, 0, 0));
    eight.setClosed(true);
    Line* a = nullptr;
    Line* b = nullptr;
    Location p;
    ASSERT_TRUE(eight.findSelfIntersection(a, b, p));
    EXPECT_NEAR(p.x, 1.0, 1e-12);
    EXPECT_NEAR(p.y, 1.0, 1e-12);
    EXPECT_TRUE((a == eight.segmentAt(0) && b == eight.segmentAt(2)) ||
                (a == eight.segmentAt(2) && b == eight.segmentAt(0)));
    // An arc dipping across the opposite side is caught.
    polyLine bulge;
    bulge.appendSegment(seg(0, 0, 10, 0));
    bulge.appendSegment(seg(10, 0, 10, 5));
    auto* arc = new cirArc();
    ASSERT_TRUE(arc->setFromChordAndPoint(Segment2D(Location(10, 5), Location(0, 5)), {5.0, -3.0}));
    bulge.appendSegment(arc);
    bulge.appendSegment(seg(0, 5, 0, 0));
    bulge.setClosed(true);
    EXPECT_TRUE(bulge.isSelfIntersecting());
    // Bulging outward, the arc only shares its two vertices.
    auto* outward = new cirArc();
    ASSERT_TRUE(outward->setFromChordAndPoint(Segment2D(Location(10, 5), Location(0, 5)), {5.0, 8.0}));
    bulge.replaceSegment(outward, arc);
    delete arc;
    EXPECT_FALSE(bulge.isSelfIntersecting());
}

TEST(polyLineTest, ListMaintenance)
{
    polyLine one;
    one.appendSegment(seg(0, 0, 5, 0));
    one.close();
    EXPECT_TRUE(one.isClosed());
    ASSERT_EQ(one.getSegmentCount(), 2);
    EXPECT_NEAR(one.segmentAt(1)->getEnd().x, 0.0, 1e-12);
    EXPECT_NEAR(one.segmentAt(1)->getStart().x, 5.0, 1e-12);

    polyLine gappy;
    gappy.appendSegment(seg(0, 0, 1, 0));
    gappy.appendSegment(seg(2, 0, 3, 0));
    gappy.appendSegment(seg(3, 0, 4, 0));
    EXPECT_TRUE(gappy.bridgeGaps(0.0));
    EXPECT_EQ(gappy.getSegmentCount(), 4);
    EXPECT_NEAR(gappy.segmentAt(1)->getStart().x, 1.0, 1e-12);
    EXPECT_NEAR(gappy.segmentAt(1)->getEnd().x, 2.0, 1e-12);
    expectConsistent(gappy);
    EXPECT_FALSE(gappy.bridgeGaps(0.0));

    polyLine gaps2;
    gaps2.appendSegment(seg(0, 0, 1, 0));
    gaps2.appendSegment(seg(2, 0, 2, 2));
    gaps2.setClosed(true);
    gaps2.fillGaps();
    EXPECT_EQ(gaps2.getSegmentCount(), 4);
    expectConsistent(gaps2);

    // Same outline from another vertex: not the same geometry, but a match.
    auto a = unitSquare(true);
    auto b = std::make_unique<polyLine>();
    b->appendSegment(seg(0, 1, 1, 1));
    b->appendSegment(seg(1, 1, 1, 0));
    b->appendSegment(seg(1, 0, 0, 0));
    b->appendSegment(seg(0, 0, 0, 1));
    b->setClosed(true);
    EXPECT_FALSE(a->isSameGeometry(*b));
    EXPECT_TRUE(a->matchesWithin(*b, 0.001));
    EXPECT_TRUE(a->hasVertexAtX(1.0));
    EXPECT_FALSE(a->hasVertexAtX(0.5));

    a->swapSegments(0, 3);
    expectConsistent(*a);
}

TEST(polyLineTest, MovesAndTransforms)
{
    auto p = unitSquare(true);
    p->moveBy(Location3(2.0, 3.0, 0.0));
    EXPECT_NEAR(p->segmentAt(0)->getStart().x, 2.0, 1e-12);
    EXPECT_NEAR(p->segmentAt(0)->getStart().y, 3.0, 1e-12);
    EXPECT_NEAR(p->getSignedArea(), 1.0, 1e-12);
    p->scaleBy({2.0, 3.0}, 2.0, 2.0);
    EXPECT_NEAR(p->getSignedArea(), 4.0, 1e-12);
    // Mirroring keeps the sign of a closed outline's area.
    p->mirror(Segment2D(Location(0, 0), Location(0, 1)));
    EXPECT_NEAR(p->getSignedArea(), 4.0, 1e-12);
    EXPECT_NEAR(p->getSignedAreaRaw(), 4.0, 1e-12);
    expectConsistent(*p);
    // The frame follows a move.
    auto q = unitSquare(true);
    q->moveBy(Location3(10.0, 0.0, 0.0));
    EXPECT_NEAR(q->getFrameAxis().start.x, 10.5, 1e-12);

    // Scaling to a frame maps straight segments and refuses arcs.
    auto r = unitSquare(true);
    EXPECT_TRUE(r->scaleToFrame(1.0, 1.0, 2.0, 3.0));
    EXPECT_NEAR(r->segmentAt(0)->getStart().x, -2.0, 1e-12);
    EXPECT_NEAR(r->segmentAt(0)->getStart().y, -3.0, 1e-12);
    EXPECT_NEAR(r->getSignedAreaRaw(), 6.0, 1e-12);
    r->appendSegment(new cirArc({0.0, 0.0}, 1.0, 0.0, 1.0, false));
    const Location before = r->segmentAt(0)->getStart();
    EXPECT_FALSE(r->scaleToFrame(0.0, 0.0, 5.0, 5.0));
    EXPECT_NEAR(r->segmentAt(0)->getStart().x, before.x, 1e-12);
}

TEST(polyLineTest, DrawsOneContinuousPath)
{
    // A closed outline starting with a straight segment draws it last, as
    // the closing line; arcs draw themselves.
    polyLine p;
    p.appendSegment(seg(0, 0, 4, 0));
    p.appendSegment(new cirArc({4.0, 2.0}, 2.0, -kPi / 2, kPi / 2, false));
    p.appendSegment(seg(4, 4, 0, 4));
    p.appendSegment(seg(0, 4, 0, 0));
    p.setClosed(true);
    Line* hidden = p.segmentAt(2);
    qvtest::RecordingContext ctx;
    p.draw(ctx);
    std::vector<std::string> kinds;
    for (const auto& c : ctx.calls())
        if (c.kind == "line" || c.kind == "arc")
            kinds.push_back(c.kind);
    const std::vector<std::string> want = {"arc", "line", "line", "line"};
    EXPECT_EQ(kinds, want);
    const auto& last = ctx.calls().back();
    ASSERT_EQ(last.points.size(), 2u);
    EXPECT_NEAR(last.points[0].x, 0.0, 1e-12); // from the last end ...
    EXPECT_NEAR(last.points[1].x, 4.0, 1e-12); // ... to the first segment's end

    // A segment with line flag 0 is not drawn unless the outline shows all.
    hidden->setLineFlags(0x01);
    ctx.clearCalls();
    p.draw(ctx);
    int lines = 0;
    for (const auto& c : ctx.calls())
        lines += c.kind == "line" ? 1 : 0;
    EXPECT_EQ(lines, 2);
    p.setFlagA(3, true);
    ctx.clearCalls();
    p.draw(ctx);
    lines = 0;
    for (const auto& c : ctx.calls())
        lines += c.kind == "line" ? 1 : 0;
    EXPECT_EQ(lines, 3);
}

// ---- the record (the polyline's own fields) ----------------------------------------------

std::vector<unsigned char> writeOwn(const polyLine& p)
{
    std::vector<unsigned char> bytes;
    Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
    p.writeOwnFields(out);
    return bytes;
}

TEST(polyLineTest, OwnFieldsRoundTripIsByteExact)
{
    auto p = unitSquare(true);
    p->appendSegment(new cirArc({0.0, 0.0}, 1.0, 0.0, 1.0, false));
    p->setAuxSizes(2.5f, 3.5f);
    p->setAuxCode(77);
    (void)p->getSignedArea();
    const std::vector<unsigned char> bytes = writeOwn(*p);
    // aux sizes, code, area, flags (closed, area valid as bit 3), count.
    float a1 = 0.0f;
    std::memcpy(&a1, bytes.data(), 4);
    EXPECT_FLOAT_EQ(a1, 2.5f);
    EXPECT_EQ(bytes[20], 0x01 | 0x08);
    int32_t count = 0;
    std::memcpy(&count, bytes.data() + 21, 4);
    EXPECT_EQ(count, 5);

    std::vector<unsigned char> input = bytes;
    Dyn_BuffIOStream in(input, baseIOStream::currentVersion, baseIOStream::streamRead);
    polyLine back;
    back.readOwnFields(in, 0);
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_EQ(back.getSegmentCount(), 5);
    EXPECT_TRUE(back.isClosed());
    EXPECT_TRUE(back.isAreaValid());
    EXPECT_EQ(back.getAuxCode(), 77);
    EXPECT_EQ(back.segmentAt(4)->which(), 40);
    expectConsistent(back);
    EXPECT_EQ(writeOwn(back), bytes);
}

TEST(polyLineTest, OwnFieldsOfOldVersions)
{
    // Version 925: closed flag and own-pen flag from the legacy word, no
    // area; the count and segments follow with check words (950 and below 974).
    {
        std::vector<unsigned char> bytes;
        Dyn_BuffIOStream out(bytes, 925, baseIOStream::streamWrite);
        out.write4(1.0f);
        out.write4(2.0f);
        out.write4(int32_t{5});
        out.write4(int32_t{0}); // no segments
        Dyn_BuffIOStream in(bytes, 925, baseIOStream::streamRead);
        polyLine p;
        p.readOwnFields(in, 0x0041);
        EXPECT_EQ(in.bytesLeft(), 0);
        EXPECT_TRUE(p.isClosed());
        EXPECT_TRUE(p.getOwnPenSegments());
        EXPECT_FALSE(p.isAreaValid());
    }
    // Version 1238: the flag byte but no area; area valid stays clear.
    {
        std::vector<unsigned char> bytes;
        Dyn_BuffIOStream out(bytes, 1238, baseIOStream::streamWrite);
        out.write4(1.0f);
        out.write4(2.0f);
        out.write4(int32_t{5});
        out.write1(0x09);
        out.write4(int32_t{0});
        Dyn_BuffIOStream in(bytes, 1238, baseIOStream::streamRead);
        polyLine p;
        p.readOwnFields(in, 0);
        EXPECT_EQ(in.bytesLeft(), 0);
        EXPECT_TRUE(p.isClosed());
        EXPECT_FALSE(p.isAreaValid());
    }
    // Version 899: a 16-bit code; below 412 six bytes more; below 404 the
    // legacy code and no segment list.
    {
        std::vector<unsigned char> bytes;
        Dyn_BuffIOStream out(bytes, 350, baseIOStream::streamWrite);
        out.write2(int16_t{-3});
        out.write2(int16_t{9});
        out.write4(1.0f);
        out.write4(2.0f);
        out.write2(int16_t{-7});
        for (int i = 0; i < 6; ++i)
            out.write1(0);
        Dyn_BuffIOStream in(bytes, 350, baseIOStream::streamRead);
        polyLine p;
        p.readOwnFields(in, 0);
        EXPECT_EQ(in.bytesLeft(), 0);
        EXPECT_EQ(p.getLegacyCode(), -3);
        EXPECT_EQ(p.getAuxCode(), -7);
    }
}

TEST(polyLineTest, DamagedCountsAndSegmentRecords)
{
    for (int32_t n : {-1, 2000000000, 50}) {
        std::vector<unsigned char> bytes;
        Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
        out.write4(1.0f);
        out.write4(2.0f);
        out.write4(int32_t{0});
        out.write8(0.0);
        out.write1(0);
        out.write4(n);
        Dyn_BuffIOStream in(bytes, baseIOStream::currentVersion, baseIOStream::streamRead);
        polyLine p;
        EXPECT_ANY_THROW(p.readOwnFields(in, 0));
    }
}

TEST(polyLineTest, DeletingThePolylineDeletesItsSegmentsOnce)
{
    // Under the address sanitizer a double delete or a leak fails the run.
    auto p = unitSquare(true);
    p->deleteSegments();
    EXPECT_EQ(p->getSegmentCount(), 0);
    auto q = unitSquare(false);
    Line* kept = q->segmentAt(0);
    q->removeSegment(kept);
    q.reset();
    EXPECT_EQ(kept->getPolyLine(), nullptr);
    delete kept;
}

} // namespace

TEST(polyLineTest, SegmentsFindTheirNeighbours)
{
    auto square = unitSquare(false);
    Line* first = square->segmentAt(0);
    Line* last = square->segmentAt(3);
    int16_t end = -1;
    // Closed: the ends wrap round.
    EXPECT_EQ(first->getNeighbourAndEnd(0, end), last);
    EXPECT_EQ(end, ENDV);
    EXPECT_EQ(last->getNeighbourAndEnd(1, end), first);
    EXPECT_EQ(end, STARTV);
    EXPECT_EQ(first->getNeighbour(1), square->segmentAt(1));

    // Open: no neighbour past the ends, but the index still wraps.
    square->setClosed(false);
    EXPECT_EQ(last->getNeighbour(1), nullptr);
    EXPECT_EQ(first->getNeighbour(0), nullptr);
    EXPECT_EQ(last->neighbourIndex(1), 0);
    EXPECT_EQ(first->neighbourIndex(0), 3);

    // A plain line has none.
    Line loose(Segment2D(Location(0, 0), Location(1, 0)));
    EXPECT_EQ(loose.getNeighbour(1), nullptr);
    EXPECT_EQ(loose.neighbourIndex(1), -1);
}

TEST(polyLineTest, SplittingASegmentInsertsTheSecondPieceAfterIt)
{
    auto square = unitSquare(false);
    Line* bottom = square->segmentAt(0);
    Line* second = bottom->splitAt(Location(0.25, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(square->getSegmentCount(), 5);
    EXPECT_EQ(square->segmentAt(1), second);
    EXPECT_EQ(second->getPolyLine(), square.get());
    EXPECT_EQ(bottom->getEndPoint(ENDV), Location(0.25, 0));
    EXPECT_EQ(second->getEndPoint(STARTV), Location(0.25, 0));
    EXPECT_EQ(second->getEndPoint(ENDV), Location(1, 0));
    expectConsistent(*square);
}
