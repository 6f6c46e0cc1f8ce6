#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "geometry/Location3.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "polygons/polyLine.h"
#include "../cad/CadTestSupport.h"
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

// ---- the whole record ---------------------------------------------------------------------

TEST(polyLineTest, WholeRecordRoundTripIsByteExact)
{
    auto p = unitSquare(true);
    p->appendSegment(new cirArc({0.0, 0.0}, 1.0, 0.0, 1.0, false));
    p->setAuxSizes(1.5f, 2.0f);
    p->setAuxCode(12);
    p->setFillStyle(1);
    p->setOwnPenSegments(true);
    p->updateBox();
    (void)p->getSignedArea();

    memoryBufferIOStream out;
    writeObject(*p, out, true);
    const std::vector<unsigned char> bytes = out.getData();

    memoryBufferIOStream in;
    in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::unique_ptr<lobject> object(readObject(in, true));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(in.tell(), in.size());
    auto* back = dynamic_cast<polyLine*>(object.get());
    ASSERT_NE(back, nullptr);
    expectConsistent(*back);
    EXPECT_EQ(back->getSegmentCount(), 5);
    EXPECT_TRUE(back->isClosed());
    EXPECT_TRUE(back->getOwnPenSegments());
    EXPECT_EQ(back->getFillStyle(), 1);
    EXPECT_EQ(back->getAuxCode(), 12);
    EXPECT_EQ(back->getFrameAxis().start, p->getFrameAxis().start);
    EXPECT_DOUBLE_EQ(back->getFrameWidth(), p->getFrameWidth());
    EXPECT_EQ(back->segmentAt(4)->which(), cirArc::typeId);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back->segmentAt(i)->getStart(), p->segmentAt(i)->getStart()) << i;
        EXPECT_EQ(back->segmentAt(i)->getEnd(), p->segmentAt(i)->getEnd()) << i;
    }

    memoryBufferIOStream again;
    writeObject(*back, again, true);
    EXPECT_EQ(again.getData(), bytes);
}

TEST(polyLineTest, WholeRecordCutShortIsADamagedRecord)
{
    auto p = unitSquare(true);
    memoryBufferIOStream out;
    p->write(out);
    const std::vector<unsigned char> bytes = out.getData();
    int32_t thrown = 0;
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        memoryBufferIOStream in;
        in.assign(bytes.data(), static_cast<uint32_t>(cut));
        polyLine back;
        try {
            back.read(in);
            // A segment record cut inside its body is dropped by the record
            // reader; the outline keeps the whole segments before it.
            EXPECT_LT(back.getSegmentCount(), 4) << cut;
        } catch (baseIOStream::exception) {
            ++thrown;
        }
        expectConsistent(back);
    }
    EXPECT_GT(thrown, 0);
}

TEST(polyLineTest, CopyWithoutSegmentsKeepsClosedFlagAndBox)
{
    auto p = unitSquare(true);
    p->updateBox();
    p->setFillStyle(1);
    polyLine copy(*p, false);
    EXPECT_EQ(copy.getSegmentCount(), 0);
    EXPECT_TRUE(copy.isClosed());
    EXPECT_EQ(copy.getFrameAxis().start, p->getFrameAxis().start);
    EXPECT_DOUBLE_EQ(copy.getFrameWidth(), 1.0);
    EXPECT_EQ(copy.getFillStyle(), 1);
}

// ---- picking and queries ------------------------------------------------------------------

TEST(polyLineTest, PickingAnswersThroughTheNearestSegment)
{
    const cadtest::PickToleranceScope tolerance(0.25);
    auto square = unitSquare(true);
    FindInfoParameters near(0.25);
    near.point = Location(1.1, 0.5);
    FindInfoResult hit(square.get());
    FindInfoQuery query(near, hit);
    EXPECT_EQ(square->find(query), 1);
    EXPECT_EQ(hit.object, square.get());
    EXPECT_EQ(hit.hitLine, square->segmentAt(2)) << "the right side runs from (1, 1) to (1, 0)";
    EXPECT_NEAR(std::fabs(hit.distance), 0.1, 1e-12);

    FindInfoParameters far(0.25);
    far.point = Location(3.0, 0.5);
    FindInfoResult miss(square.get());
    FindInfoQuery farQuery(far, miss);
    EXPECT_EQ(square->find(farQuery), 0);

    // Inside a filled outline a click in modes 2 and 5 hits it.
    FindInfoParameters inside(0.25);
    inside.point = Location(0.5, 0.5);
    inside.mode = 2;
    FindInfoResult unfilled(square.get());
    square->findNearest(inside, unfilled);
    EXPECT_NEAR(std::fabs(unfilled.distance), 0.5, 1e-12);
    square->setFillStyle(1);
    FindInfoResult filled(square.get());
    square->findNearest(inside, filled);
    EXPECT_LT(filled.distance, 0.25);

    // The extent prefilter declines points far outside the outline.
    FindInfoParameters boxed(0.25);
    boxed.point = Location(5.0, 5.0);
    boxed.extentPrefilter = 1;
    boxed.extentMargin = 0.5;
    FindInfoResult declined(square.get());
    square->findNearest(boxed, declined);
    EXPECT_EQ(declined.distance, DBL_MAX);
    EXPECT_EQ(declined.hitLine, nullptr);
}

TEST(polyLineTest, VertexAndReferenceSegmentQueries)
{
    auto square = unitSquare(true);
    double d = 0.0;
    Line* at = nullptr;
    const Location v = square->nearestVertexToLine(Segment2D(Location(2, 0.9), Location(3, 0.9)), d, &at);
    EXPECT_EQ(v, Location(0, 1));
    EXPECT_NEAR(std::fabs(d), 0.1, 1e-12);
    EXPECT_EQ(at, square->segmentAt(1));
    // Clockwise from (0, 0): the left side points up.
    EXPECT_EQ(square->findReferenceSegment(), square->segmentAt(0));

    polyLine open;
    open.appendSegment(seg(5, 0, 5, 4));
    open.appendSegment(seg(5, 4, 2, 4));
    open.appendSegment(seg(2, 4, 2, 0));
    EXPECT_EQ(open.findReferenceSegment(), open.segmentAt(2));
    EXPECT_EQ(square->getPosition(), Location(0.5, 0.5));
}

TEST(polyLineTest, SegmentFlagsOwnerDataAndFrame)
{
    // The no-reconnect flag stays only where the outline runs straight on.
    polyLine p;
    p.appendSegment(seg(0, 0, 1, 0));
    p.appendSegment(seg(1, 0, 2, 0));
    p.appendSegment(seg(2, 0, 2, 1));
    p.appendSegment(seg(2, 1, 2, 1.00000001));
    p.appendSegment(seg(2, 1.00000001, 2, 3));
    for (int32_t i = 0; i < 5; ++i)
        p.segmentAt(i)->setLineFlag(4, true);
    p.segmentAt(3)->setLineFlag(4, false);
    p.clearUnconnectedFlags();
    EXPECT_TRUE(p.segmentAt(0)->getLineFlag(4));
    EXPECT_TRUE(p.segmentAt(1)->getLineFlag(4));
    EXPECT_TRUE(p.segmentAt(2)->getLineFlag(4)) << "continued across a tiny segment";
    EXPECT_TRUE(p.segmentAt(4)->getLineFlag(4));
    polyLine corner;
    corner.appendSegment(seg(0, 0, 1, 0));
    corner.appendSegment(seg(1, 0, 1, 1));
    corner.segmentAt(0)->setLineFlag(4, true);
    corner.clearUnconnectedFlags();
    EXPECT_FALSE(corner.segmentAt(0)->getLineFlag(4));

    // Owner data of other kinds goes; the kind asked for stays.
    p.segmentAt(0)->ensureTreadEdge();
    p.segmentAt(1)->ensureTrussPolyEdge();
    p.deleteOtherOwnerData(utilityTreadEdge);
    EXPECT_NE(p.segmentAt(0)->getUtility(), nullptr);
    EXPECT_EQ(p.segmentAt(1)->getUtility(), nullptr);

    p.setAuxSizes(3.0f, 4.0f);
    p.adoptSegments(true);
    EXPECT_EQ(p.getAuxSize1(), -1.0f);
    EXPECT_EQ(p.segmentAt(4)->getPolyLine(), &p);
    EXPECT_DOUBLE_EQ(p.getFrameAxis().length(), 3.0);

    Location3 x;
    Location3 y;
    Location3 z;
    double height = -1.0;
    double top = -1.0;
    p.getFrameAxes(x, y, z, height, top);
    EXPECT_EQ(x.x, 1.0);
    EXPECT_EQ(y.y, 1.0);
    EXPECT_EQ(z.z, 1.0);
    EXPECT_EQ(height, 0.0);
    EXPECT_EQ(top, 0.0);
}

TEST(polyLineTest, LayerGoesToEverySegment)
{
    auto square = unitSquare(true);
    square->setLayer(12);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(square->segmentAt(i)->getStoredLayer(), 12) << i;
    EXPECT_EQ(square->getStoredLayer(), 12);
    EXPECT_FALSE(square->refersTo(simpleID()));
}
