// Lines as segments of outlines: breaking an outline at a segment's end,
// deleting a segment that is still attached, jogs, replacing a segment,
// the Break Line command inside outlines, and turning a line into an arc.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CadTestSupport.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "error/NotBuilt.h"
#include "polygons/polyLine.h"
#include "polygons/polyLineS2.h"
#include "cad/BoxInterface.h"
#include "cad/LineOwnerData.h"

namespace
{
Line* seg(double x0, double y0, double x1, double y1)
{
    return new Line(Segment2D(Location(x0, y0), Location(x1, y1)));
}

// An outline through the points, listed in the floor's picture.
polyLine* outlineIn(plan& floor, const std::vector<Location>& points, bool closed)
{
    auto* outline = new polyLine();
    floor.getCadPtr()->addCADObject(outline, -1, false);
    const size_t count = closed ? points.size() : points.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        const Location& a = points[i];
        const Location& b = points[(i + 1) % points.size()];
        outline->appendSegment(seg(a.x, a.y, b.x, b.y));
    }
    outline->setClosed(closed);
    return outline;
}

void expectConsistent(const polyLine& p)
{
    for (int32_t i = 0; i < p.getSegmentCount(); ++i) {
        const Line* s = p.segmentAt(i);
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->getSequence(), i);
        EXPECT_EQ(s->getPolyLine(), &p);
    }
}

std::vector<polyLine*> outlinesOf(const picture& owner)
{
    std::vector<polyLine*> found;
    for (CADObject* object : owner.getCADList().getPtrVector())
        if (object != nullptr && object->asPolyLine() != nullptr)
            found.push_back(object->asPolyLine());
    return found;
}

std::vector<Line*> linesOf(const picture& owner)
{
    std::vector<Line*> found;
    for (CADObject* object : owner.getCADList().getPtrVector())
        if (auto* line = dynamic_cast<Line*>(object))
            found.push_back(line);
    return found;
}

const std::vector<Location> square = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
const std::vector<Location> zigzag = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}};
} // namespace

TEST(LineOutlineBreak, ClosedOutlineOpensAndTurnsToTheBreak)
{
    plan floor(nullptr);
    polyLine* outline = outlineIn(floor, square, true);
    std::vector<Line*> before;
    for (int32_t i = 0; i < 4; ++i)
        before.push_back(outline->segmentAt(i));

    std::vector<lobject*> changed;
    EXPECT_EQ(before[2]->breakAtEnd(STARTV, nullptr, &changed), nullptr);
    EXPECT_FALSE(outline->isClosed());
    ASSERT_EQ(outline->getSegmentCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(outline->segmentAt(i), before[static_cast<size_t>((i + 2) % 4)]) << i;
    expectConsistent(*outline);
    EXPECT_EQ(outlinesOf(*floor.getCadPtr()).size(), 1u) << "nothing is made or deleted";
    EXPECT_EQ(changed.size(), 1u);

    // At the seam of a closed outline the break only opens it.
    polyLine* other = outlineIn(floor, square, true);
    Line* first = other->segmentAt(0);
    EXPECT_EQ(first->breakAtEnd(STARTV, nullptr, nullptr), nullptr);
    EXPECT_FALSE(other->isClosed());
    EXPECT_EQ(other->segmentAt(0), first);
    // An open outline has nothing to break at its ends.
    EXPECT_EQ(first->breakAtEnd(STARTV, nullptr, nullptr), nullptr);
    EXPECT_EQ(other->getSegmentCount(), 4);
}

TEST(LineOutlineBreak, TwoSegmentsBecomeTwoLinesAndTheOutlineGoes)
{
    plan floor(nullptr);
    polyLine* outline = outlineIn(floor, {{0, 0}, {1, 0}, {1, 1}}, false);
    const simpleID id = outline->getID();
    Line* a = outline->segmentAt(0);
    Line* b = outline->segmentAt(1);
    std::vector<lobject*> changed;
    std::vector<simpleID> removed;
    EXPECT_EQ(a->breakAtEnd(ENDV, nullptr, &changed, &removed), nullptr);
    EXPECT_TRUE(outlinesOf(*floor.getCadPtr()).empty());
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], id);
    const std::vector<Line*> lines = linesOf(*floor.getCadPtr());
    ASSERT_EQ(lines.size(), 2u);
    for (Line* line : {a, b}) {
        EXPECT_EQ(line->getPolyLine(), nullptr);
        EXPECT_GE(line->getSequence(), 0);
        EXPECT_EQ(floor.getCadPtr()->getCADList().at(line->getSequence()), line);
    }
}

TEST(LineOutlineBreak, SingleEndSegmentBecomesALine)
{
    plan floor(nullptr);
    polyLine* outline = outlineIn(floor, zigzag, false);
    Line* last = outline->segmentAt(4);
    Line* beforeLast = outline->segmentAt(3);
    EXPECT_EQ(beforeLast->breakAtEnd(ENDV, nullptr, nullptr), nullptr);
    EXPECT_EQ(outline->getSegmentCount(), 4);
    expectConsistent(*outline);
    EXPECT_EQ(last->getPolyLine(), nullptr);
    EXPECT_EQ(floor.getCadPtr()->getCADList().at(last->getSequence()), last);

    Line* first = outline->segmentAt(0);
    EXPECT_EQ(outline->segmentAt(1)->breakAtEnd(STARTV, nullptr, nullptr), nullptr);
    EXPECT_EQ(first->getPolyLine(), nullptr);
    EXPECT_EQ(outline->getSegmentCount(), 3);
    expectConsistent(*outline);
}

TEST(LineOutlineBreak, MiddleBreakMovesTheRestIntoACopy)
{
    plan floor(nullptr);
    polyLine* outline = outlineIn(floor, zigzag, false);
    outline->setAuxCode(9);
    Line* third = outline->segmentAt(2);
    Line* fourth = outline->segmentAt(3);
    // The pieces are split and listed before their clean-up, which comes
    // with the outline clean-up passes.
    EXPECT_THROW(third->breakAtEnd(ENDV, nullptr, nullptr), NotBuiltError);
    const std::vector<polyLine*> outlines = outlinesOf(*floor.getCadPtr());
    ASSERT_EQ(outlines.size(), 2u);
    polyLine* copy = outlines[0] == outline ? outlines[1] : outlines[0];
    EXPECT_EQ(outline->getSegmentCount(), 3);
    EXPECT_EQ(outline->segmentAt(2), third);
    ASSERT_EQ(copy->getSegmentCount(), 2);
    EXPECT_EQ(copy->segmentAt(0), fourth);
    EXPECT_EQ(copy->getAuxCode(), 9) << "the copy keeps the outline's attributes";
    expectConsistent(*outline);
    expectConsistent(*copy);
}

TEST(LineOutlineDelete, AttachedSegmentOfAPlanLeavesValidPieces)
{
    plan floor(nullptr);
    polyLine* outline = outlineIn(floor, square, true);
    Line* doomed = outline->segmentAt(1);
    Line* kept = outline->segmentAt(2);
    delete doomed;
    // Opened and turned at the deleted segment: the other three stay in one
    // open outline.
    const std::vector<polyLine*> outlines = outlinesOf(*floor.getCadPtr());
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0], outline);
    EXPECT_FALSE(outline->isClosed());
    ASSERT_EQ(outline->getSegmentCount(), 3);
    EXPECT_EQ(outline->segmentAt(0), kept);
    expectConsistent(*outline);

    // Of an open outline of three, deleting the end segment leaves two.
    polyLine* open = outlineIn(floor, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false);
    delete open->segmentAt(2);
    ASSERT_EQ(open->getSegmentCount(), 2);
    expectConsistent(*open);
}

TEST(LineOutlineDelete, SegmentOfAnOutlineWithoutPlanOnlyLeaves)
{
    polyLine outline;
    std::vector<Line*> s;
    for (int i = 0; i < 3; ++i) {
        s.push_back(seg(i, 0, i + 1, 0));
        outline.appendSegment(s.back());
    }
    delete s[1];
    EXPECT_EQ(outline.segmentAt(1), nullptr);
    EXPECT_EQ(s[0]->getPolyLine(), &outline);
    EXPECT_EQ(s[2]->getPolyLine(), &outline);
}

TEST(LineOutlineEdit, JogReplaceAndLayer)
{
    polyLine outline;
    outline.appendSegment(seg(0, 0, 10, 0));
    outline.appendSegment(seg(10, 0, 10, 5));
    Line* bottom = outline.segmentAt(0);
    Line* second = bottom->splitWithJog(Location(4, 0), 1);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(outline.getSegmentCount(), 4);
    Line* jog = outline.segmentAt(1);
    EXPECT_EQ(outline.segmentAt(2), second);
    EXPECT_EQ(jog->getStart(), Location(4, 0));
    EXPECT_DOUBLE_EQ(jog->getLength(), 0.0);
    // Along the right normal of a line pointing along +x: -y.
    EXPECT_DOUBLE_EQ(jog->getSegment().direction.y, -1.0);
    expectConsistent(outline);

    auto* replacement = new Line();
    second->replaceWith(*replacement);
    EXPECT_EQ(outline.segmentAt(2), replacement);
    EXPECT_EQ(replacement->getPolyLine(), &outline);
    EXPECT_EQ(replacement->getStart(), Location(4, 0));
    EXPECT_EQ(second->getPolyLine(), nullptr);
    EXPECT_EQ(second->getSequence(), -1);
    delete second;
    expectConsistent(outline);

    // A segment answers its outline's layer, whatever it stores itself.
    Line* last = outline.segmentAt(3);
    outline.setStoredLayer(23);
    EXPECT_NE(last->getStoredLayer(), 23);
    EXPECT_EQ(last->getLayer(), 23);
}

TEST(LineOutlineEdit, BreakLineInsideAnOutlineAndAStandaloneLine)
{
    const cadtest::PickToleranceScope tolerance(0.5);
    plan floor(nullptr);
    polyLine* outline = outlineIn(floor, zigzag, false);
    Line* first = outline->segmentAt(0);
    LineBreakRequest inside;
    inside.point = Location(0.5, 0);
    Line* piece = first->breakAtPoint(inside);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(outline->segmentAt(1), piece);
    EXPECT_TRUE(piece->getLineFlag(4));
    EXPECT_EQ(outline->getSegmentCount(), 6);
    expectConsistent(*outline);

    // A standalone line broken without the break flag becomes an outline
    // of two segments in its place.
    auto* line = seg(0, 5, 10, 5);
    floor.getCadPtr()->addCADObject(line, -1, false);
    LineBreakRequest make;
    make.point = Location(3, 5);
    Line* second = line->breakAtPoint(make);
    ASSERT_NE(second, nullptr);
    polyLine* made = line->getPolyLine();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getSegmentCount(), 2);
    EXPECT_EQ(made->segmentAt(1), second);
    EXPECT_EQ(made->getArrowRecord(), nullptr);
    EXPECT_GE(made->getSequence(), 0);
    EXPECT_EQ(floor.getCadPtr()->getCADList().at(made->getSequence()), made);
    expectConsistent(*made);
}

TEST(LineOutlineEdit, ConvertToArcReplacesTheSlot)
{
    lobject* slot = seg(0, 0, 10, 0);
    auto* line = static_cast<Line*>(slot);
    line->setLineStyle(3);
    cirArc* arc = line->convertToArc(slot, Location(5, 5));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(slot, arc);
    EXPECT_EQ(arc->getLineStyleRaw(), 3);
    EXPECT_NEAR(arc->getRadius(), 5.0, 1e-9);
    EXPECT_EQ(arc->getStart(), Location(0, 0));

    // A point on the line's own straight line bends nothing.
    lobject* straight = seg(0, 0, 10, 0);
    EXPECT_EQ(static_cast<Line*>(straight)->convertToArc(straight, Location(20, 0)), nullptr);
    delete straight;
    delete slot;
}

TEST(LineOutlineEdit, OutlinesMadeFromALineAndABox)
{
    Line line(Segment2D(Location(0, 0), Location(4, 0)));
    lobject* slot = nullptr;
    line.buildOutlinePolyLine(slot);
    auto* there = dynamic_cast<polyLineS2*>(slot);
    ASSERT_NE(there, nullptr);
    ASSERT_EQ(there->getSegmentCount(), 2);
    EXPECT_EQ(there->segmentAt(0)->getStart(), Location(0, 0));
    EXPECT_EQ(there->segmentAt(1)->getStart(), Location(4, 0));
    EXPECT_EQ(there->segmentAt(1)->getEnd(), Location(0, 0));
    delete slot;

    BoxInterface box;
    box.setAxis(Location(0, 0), Location(10, 0));
    box.setWidth(4.0);
    std::unique_ptr<lobject> made(box.makeOutlinePolyLine());
    auto* outline = dynamic_cast<polyLineS2*>(made.get());
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isClosed());
    ASSERT_EQ(outline->getSegmentCount(), 4);
    std::vector<Location> corners;
    box.getCornerPoints(corners);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(outline->segmentAt(i)->getStart(), corners[static_cast<size_t>(i)]) << i;
}

TEST(LineOwnerKinds, RecordsAnswerTheirKind)
{
    const platEd platform;
    const treadEdge tread;
    const trussPolyEdge truss;
    EXPECT_EQ(utilityKindOf(&platform), utilityPlatEd);
    EXPECT_EQ(utilityKindOf(&tread), utilityTreadEdge);
    EXPECT_EQ(utilityKindOf(&truss), utilityTrussPolyEdge);
    EXPECT_EQ(utilityKindOf(nullptr), utilityNone);
    Line line(Segment2D(Location(0, 0), Location(1, 0)));
    line.ensureTrussPolyEdge();
    EXPECT_EQ(line.getUtilityType(), utilityTrussPolyEdge);
    line.ensureTreadEdge();
    EXPECT_EQ(line.getUtilityType(), utilityTreadEdge) << "a record of another kind is replaced";
}
