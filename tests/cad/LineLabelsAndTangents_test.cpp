// Length and angle labels of lines, the position an arrow ties to, and the
// tangent constructions of arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "geometry/DraftUnits.h"
#include "geometry/devTrans.h"
#include "support/RecordingContext.h"
#include "views/VadreView.h"

namespace
{
constexpr double tolerance = 1e-9;

std::vector<qvtest::RecordedCall> textsOf(const qvtest::RecordingContext& ctx)
{
    std::vector<qvtest::RecordedCall> texts;
    for (const qvtest::RecordedCall& call : ctx.calls())
        if (call.kind == "text")
            texts.push_back(call);
    return texts;
}

void expectNear(const Location& actual, const Location& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
}
} // namespace

TEST(LineLabels, LengthAndAngleTextsFollowTheFlags)
{
    struct Case
    {
        const char* label;
        Location a;
        Location b;
        bool lengthFlag;
        bool angleFlag;
        bool alwaysAngle;
        size_t texts;
    };
    for (const Case& c : {Case{"length only", {0, 0}, {100, 0}, true, false, false, 1},
                          Case{"horizontal hides its angle", {0, 0}, {100, 0}, false, true, false, 0},
                          Case{"horizontal angle when always", {0, 0}, {100, 0}, false, true, true, 1},
                          Case{"vertical hides its angle", {0, 0}, {0, 50}, true, true, false, 1},
                          Case{"diagonal shows both", {0, 0}, {60, 60}, true, true, false, 2}}) {
        SCOPED_TRACE(c.label);
        picture owner(nullptr);
        auto* line = new Line(Segment2D(c.a, c.b));
        owner.addCADObject(line, -1, false);
        line->setFlagA7(c.lengthFlag);
        line->setFlagB0(c.angleFlag);
        line->setFlagB1(c.alwaysAngle);
        VadreView view;
        qvtest::RecordingContext ctx;
        ctx.setViewPointer(&view);
        line->draw(ctx);
        EXPECT_EQ(textsOf(ctx).size(), c.texts);
    }

    // Without a plan view no label is drawn.
    picture owner(nullptr);
    auto* line = new Line(Segment2D(Location(0, 0), Location(100, 0)));
    owner.addCADObject(line, -1, false);
    line->setFlagA7(true);
    qvtest::RecordingContext ctx;
    line->draw(ctx);
    EXPECT_TRUE(textsOf(ctx).empty());
}

TEST(LineLabels, TextsSitOnEitherSideOfTheMiddle)
{
    // h = 1 (a nominal inch); the length text 3.25 h to the right of the
    // direction of travel, the angle text 0.15 h to the left, each centred
    // on the middle by its width.
    const Segment2D segment(Location(0, 0), Location(100, 0));
    Line line(segment);
    VadreView view;
    qvtest::RecordingContext ctx;
    ctx.setViewPointer(&view);
    CADObject::LabelTextFormat format;
    format.height = 1.0;
    line.drawLabelTexts(ctx, segment, format, 0, "10'", "45d");
    std::vector<qvtest::RecordedCall> texts = textsOf(ctx);
    ASSERT_EQ(texts.size(), 2u);
    const double w = format.widthOf("10'");
    expectNear(texts[0].points.at(0), Location(50.0 - w / 2.0, -3.25), "length text");
    EXPECT_EQ(texts[0].text, "10'");
    expectNear(texts[1].points.at(0), Location(50.0 - w / 2.0, 0.15), "angle text");

    // Side 1 swaps the offsets; an empty angle text is not drawn.
    ctx.clearCalls();
    line.drawLabelTexts(ctx, segment, format, 1, "10'", "");
    texts = textsOf(ctx);
    ASSERT_EQ(texts.size(), 1u);
    expectNear(texts[0].points.at(0), Location(50.0 - w / 2.0, 0.15), "length text on side 1");
    EXPECT_EQ(ctx.getTextFormat().escapement, 0) << "the context's text format is restored";
}

TEST(LineLabels, ArrowTiedToAnObjectGivesItsPosition)
{
    Document document;
    picture owner(nullptr);
    auto* target = new Line(Segment2D(Location(0, 0), Location(10, 0)));
    target->setManager(document);
    owner.addCADObject(target, -1, false);
    EXPECT_NEAR(target->getTiedPosition().x, 5.0, tolerance) << "nothing tied: its own position";

    auto* arrow = new Line(Segment2D(Location(20, 20), Location(3, 0)));
    arrow->setManager(document);
    owner.addCADObject(arrow, -1, false);
    arrow->setHasArrow(nullptr, true);
    ASSERT_NE(arrow->getArrowRecord(), nullptr);
    RelativeReference& head = arrow->getArrowRecord()->endReference;
    head.setManager(document);
    head.setTarget(target->getID());
    const Location tied = target->getTiedPosition();
    EXPECT_NEAR(tied.x, 3.0, tolerance);
    EXPECT_NEAR(tied.y, 0.0, tolerance);
}

TEST(LineGeometry, SetLengthAndSegmentDot)
{
    struct Case
    {
        double length;
        Location end;
    };
    for (const Case& c : {Case{5.0, {5, 0}}, Case{-4.0, {-4, 0}}, Case{0.0, {0, 0}}}) {
        Line line(Segment2D(Location(0, 0), Location(10, 0)));
        line.setLength(c.length);
        EXPECT_NEAR(line.getSegment().length(), std::fabs(c.length), tolerance);
        expectNear(line.getEnd(), c.end, "end after setLength");
    }
    const Line a(Segment2D(Location(0, 0), Location(3, 4)));
    const Line b(Segment2D(Location(1, 1), Location(1, 11)));
    const Line c(Segment2D(Location(0, 0), Location(-6, -8)));
    EXPECT_NEAR(a.segmentDot(b), 40.0, tolerance);
    EXPECT_NEAR(a.segmentDot(c), -50.0, tolerance);
    EXPECT_NEAR(b.segmentDot(Line(Segment2D(Location(0, 0), Location(7, 0)))), 0.0, tolerance);
}

TEST(ArcTangents, ContinuationLeavesTheFixedEndAlongItsTangent)
{
    // A quarter circle about the origin from (10, 0) to (0, 10).
    const cirArc arc(Location(0, 0), 10.0, 0.0, M_PI / 2.0, false);
    ASSERT_NEAR(arc.getStart().x, 10.0, 1e-9);
    ASSERT_NEAR(arc.getEnd().y, 10.0, 1e-9);

    struct Case
    {
        const char* label;
        int16_t dragged;
        Location p;
        bool straight;
        bool smooth; // false: p lies behind the fixed end on its tangent
    };
    for (const Case& c : {Case{"end onto the start's tangent", ENDV, {10, 30}, true, true},
                          Case{"end round to a half circle", ENDV, {-10, 0}, false, true},
                          Case{"end inward", ENDV, {4, 6}, false, true},
                          Case{"start onto the end's tangent", STARTV, {25, 10}, true, true},
                          Case{"start behind the end's tangent", STARTV, {-25, 10}, true, false},
                          Case{"start round", STARTV, {0, -10}, false, true}}) {
        SCOPED_TRACE(c.label);
        lobject* slot = new Line();
        Line* made = arc.continueTangent(slot, c.dragged, c.p);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(slot, made) << "the result is in the slot (its old object deleted)";
        std::unique_ptr<Line> owned(made);
        EXPECT_EQ(made->isArc(), !c.straight);
        const int16_t fixed = c.dragged == STARTV ? ENDV : STARTV;
        expectNear(made->getEndPoint(fixed), arc.getEndPoint(fixed), "the fixed end stays");
        expectNear(made->getEndPoint(c.dragged), c.p, "the dragged end reaches p");
        // Smooth at the fixed end: the same direction of travel there (a
        // point behind the end gives the opposite direction on the same line).
        const Direction2D before = arc.unitDirectionAt(fixed);
        const Direction2D after = made->unitDirectionAt(fixed);
        const double sign = c.smooth ? 1.0 : -1.0;
        EXPECT_NEAR(before.x, sign * after.x, 1e-6);
        EXPECT_NEAR(before.y, sign * after.y, 1e-6);
    }
    expectNear(arc.getEnd(), Location(0, 10), "the arc itself is unchanged");
}

TEST(ArcTangents, DragKindsOfAnArcEnd)
{
    cirArc arc(Location(0, 0), 10.0, 0.0, M_PI / 2.0, false);
    lobject* slot = nullptr;
    // Kind 0 slides the end along the circle toward the point.
    arc.dragEnd(slot, ENDV, Location(-20, 20), 0);
    EXPECT_EQ(slot, nullptr);
    expectNear(arc.getEnd(), Location(-10.0 / std::sqrt(2.0), 10.0 / std::sqrt(2.0)), "kind 0");
    // Kind 2 hands back the tangent continuation.
    arc.dragEnd(slot, ENDV, Location(10, 30), 2);
    ASSERT_NE(slot, nullptr);
    std::unique_ptr<lobject> owned(slot);
    EXPECT_EQ(owned->which(), Line::typeId);
}

TEST(ArcTangents, TangentPolygonOfQuarterAndHalfCircles)
{
    std::pair<Line*, Line*> lines;
    int32_t flags = -1;
    Line* extra = nullptr;

    const cirArc quarter(Location(0, 0), 10.0, 0.0, M_PI / 2.0, false);
    ASSERT_FALSE(quarter.buildTangentLines(lines, flags, extra));
    std::unique_ptr<Line> first(lines.first);
    std::unique_ptr<Line> second(lines.second);
    EXPECT_EQ(extra, nullptr);
    EXPECT_EQ(flags, 0);
    expectNear(first->getStart(), Location(10, 0), "quarter: first starts at the start");
    expectNear(first->getEnd(), Location(10, 10), "quarter: the corner of the square");
    expectNear(second->getStart(), Location(10, 10), "quarter: second leaves the corner");
    expectNear(second->getEnd(), Location(0, 10), "quarter: second ends at the end");
    EXPECT_TRUE(first->getFlagA(4));
    EXPECT_FALSE(first->isArc());

    const cirArc half(Location(0, 0), 10.0, 0.0, M_PI, false);
    ASSERT_FALSE(half.buildTangentLines(lines, flags, extra));
    first.reset(lines.first);
    second.reset(lines.second);
    std::unique_ptr<Line> middle(extra);
    ASSERT_NE(middle, nullptr);
    expectNear(first->getEnd(), Location(10, 10.1), "half: first corner");
    expectNear(middle->getStart(), Location(10, 10.1), "half: apex line from the first corner");
    expectNear(middle->getEnd(), Location(-10, 10.1), "half: apex line to the second corner");
    expectNear(second->getEnd(), Location(-10, 0), "half: the end");
    EXPECT_TRUE(middle->getFlagA(4));
}

TEST(PictureScale, ScreenPixelsPerInchOverTheViewScale)
{
    devTrans one(100.0, 100.0, 100.0, 100.0);
    devTrans two(200.0, 200.0, 100.0, 100.0);
    ASSERT_GT(one.getAbsScale(), 0.0);
    picture::setPictureScale(one);
    const double atOne = picture::getPictureScale();
    EXPECT_GT(atOne, 0.0);
    picture::setPictureScale(two);
    EXPECT_NEAR(picture::getPictureScale(), atOne * one.getAbsScale() / two.getAbsScale(), 1e-9);
    devTrans flat(0.0, 0.0, 100.0, 100.0);
    if (flat.getAbsScale() == 0.0) {
        picture::setPictureScale(flat);
        EXPECT_NEAR(picture::getPictureScale(), atOne * one.getAbsScale() / two.getAbsScale(), 1e-9)
            << "a zero scale leaves the value";
    }
}
