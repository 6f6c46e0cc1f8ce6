// Points along an outline, arcs added to it, its polyLineS copy and the
// arrow ends that follow other objects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "editing/Edit.h"
#include "geometry/DraftUnits.h"
#include "geometry/devTrans.h"
#include "support/RecordingContext.h"
#include "cad/cirArc.h"
#include "document/Document.h"
#include "error/NotBuilt.h"
#include "polygons/polyLine.h"
#include "polygons/polyLineS.h"

namespace
{
// Records the area fills it is asked for.
class FillRecorder : public qvtest::RecordingContext
{
public:
    struct Fill
    {
        std::vector<Location> points;
        int32_t pattern;
        double spacing;
        double angle;
        bool transparent;
    };
    void fillArea(const std::vector<Location>& points, int32_t pattern, double spacing, double angle,
                  const rgbColor&, double, double, bool transparent) override
    {
        fills.push_back({points, pattern, spacing, angle, transparent});
    }
    std::vector<Fill> fills;
};

std::unique_ptr<polyLine> square(double side)
{
    auto outline = std::make_unique<polyLine>();
    const Location corners[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
    for (int i = 0; i < 4; ++i)
        outline->appendSegment(new Line(Segment2D(corners[i], corners[(i + 1) % 4])));
    outline->setClosed(true);
    return outline;
}
} // namespace

TEST(polyLineAlong, PointAtFractionFollowsTheOutlineForwards)
{
    std::unique_ptr<polyLine> outline = square(10.0);
    Line* s0 = outline->segmentAt(0);
    Line* s1 = outline->segmentAt(1);
    Line* s2 = outline->segmentAt(2);
    Line* s3 = outline->segmentAt(3);
    struct Case
    {
        const char* label;
        Line* from;
        Location p1;
        Line* to;
        Location p2;
        double f;
        Location expected;
        Line* segment;
    };
    // Path (2,0) -> (10,0) -> (10,10) -> (8,10): 8 + 10 + 2 = 20 long.
    for (const Case& c : {Case{"middle of a three-segment path", s0, {2, 0}, s2, {8, 10}, 0.5, {10, 2}, s1},
                          Case{"start", s0, {2, 0}, s2, {8, 10}, 0.0, {2, 0}, s0},
                          Case{"end", s0, {2, 0}, s2, {8, 10}, 1.0, {8, 10}, s2},
                          Case{"within one segment", s1, {10, 2}, s1, {10, 6}, 0.25, {10, 3}, s1},
                          Case{"wrapping past the first segment", s3, {0, 5}, s0, {5, 0}, 0.5, {0, 0}, s3},
                          Case{"fraction beyond 1 is clamped", s0, {2, 0}, s0, {6, 0}, 3.0, {6, 0}, s0}}) {
        SCOPED_TRACE(c.label);
        Line* segment = nullptr;
        const Location at = outline->pointAtFraction(c.from, c.p1, c.to, c.p2, c.f, &segment);
        EXPECT_NEAR(at.x, c.expected.x, 1e-9);
        EXPECT_NEAR(at.y, c.expected.y, 1e-9);
        EXPECT_EQ(segment, c.segment);
    }
    // A segment of another outline is never reached: the start point.
    Line stray(Segment2D(Location(50, 50), Location(60, 50)));
    const Location at = outline->pointAtFraction(s0, Location(2, 0), &stray, Location(55, 50), 0.5, nullptr);
    EXPECT_NEAR(at.x, 2.0, 1e-9);
}

TEST(polyLineAlong, ArcsAreAddedBeforeASegmentOrAtTheEnd)
{
    std::unique_ptr<polyLine> outline = square(10.0);
    Line* s1 = outline->segmentAt(1);
    cirArc* out = reinterpret_cast<cirArc*>(0x1);
    EXPECT_EQ(outline->addArc(out, s1, nullptr), nullptr);
    EXPECT_EQ(out, nullptr) << "a null arc is only stored";
    EXPECT_EQ(outline->getSegmentCount(), 4);

    auto* arc = new cirArc(Location(5, 0), 5.0, M_PI, 0.0, true);
    EXPECT_EQ(outline->addArc(out, s1, arc), arc);
    EXPECT_EQ(out, arc);
    EXPECT_EQ(outline->segmentAt(1), arc);
    EXPECT_EQ(s1->getSequence(), 2);
    EXPECT_EQ(arc->getPolyLine(), outline.get());

    auto* last = new cirArc(Location(0, 5), 5.0, M_PI / 2.0, -M_PI / 2.0, false);
    outline->addArc(out, nullptr, last);
    EXPECT_EQ(outline->segmentAt(outline->getSegmentCount() - 1), last);

    std::unique_ptr<polyLine> copy(outline->makePolyLineSCopy());
    EXPECT_EQ(copy->which(), polyLineS::typeId);
    ASSERT_EQ(copy->getSegmentCount(), outline->getSegmentCount());
    EXPECT_TRUE(copy->segmentAt(1)->isArc());
    EXPECT_NE(copy->segmentAt(1), outline->segmentAt(1)) << "the copy has segments of its own";
}

TEST(polyLineAlong, ArrowEndsFollowTheirTarget)
{
    Document document;
    Line target(Segment2D(Location(30, 0), Location(30, 10)));
    target.setManager(document);

    auto outline = std::make_unique<polyLine>();
    outline->appendSegment(new Line(Segment2D(Location(0, 0), Location(10, 0))));
    outline->appendSegment(new Line(Segment2D(Location(10, 0), Location(20, 5))));
    EXPECT_FALSE(outline->reattachEnds(target)) << "no arrow record";

    outline->ensureEndData(nullptr);
    ASSERT_NE(outline->getArrowRecord(), nullptr);
    EXPECT_FALSE(outline->reattachEnds(target)) << "no reference to the target";

    RelativeReference& head = outline->getArrowRecord()->endReference;
    head.setManager(document);
    head.setTarget(target.getID());
    Line* last = outline->segmentAt(1);
    const Location aim = head.getPosition();
    // Something moves, so the outline's clean-up runs afterwards.
    try {
        outline->reattachEnds(target);
        ADD_FAILURE() << "the clean-up was expected to be reached";
    } catch (const NotBuiltError& error) {
        EXPECT_EQ(error.name(), "polyLine::cleanUp");
    }
    EXPECT_NEAR(last->getEnd().x, aim.x, 1e-9);
    EXPECT_NEAR(last->getEnd().y, aim.y, 1e-9);
    // The neighbour still meets the moved segment.
    EXPECT_NEAR(outline->segmentAt(0)->getEnd().x, last->getStart().x, 1e-9);
    EXPECT_NEAR(outline->segmentAt(0)->getEnd().y, last->getStart().y, 1e-9);
}

TEST(polyLineFill, ClosedFilledOutlinesFillThroughTheirCache)
{
    FillRecorder ctx;
    std::unique_ptr<polyLine> outline = square(10.0);
    outline->draw(ctx);
    EXPECT_TRUE(ctx.fills.empty()) << "not filled";

    LineProperties fill = outline->getFill();
    fill.fillStyle = 1;
    fill.angle = 45;
    fill.spacing = 32;
    fill.flags = 0x01;
    outline->setFill(fill);
    outline->draw(ctx);
    ASSERT_EQ(ctx.fills.size(), 1u);
    EXPECT_EQ(ctx.fills[0].points.size(), 4u);
    EXPECT_EQ(ctx.fills[0].pattern, 1);
    EXPECT_NEAR(ctx.fills[0].spacing, 32 * (metricUnits != 0 ? 0.1 : 0.0625), 1e-12);
    EXPECT_EQ(ctx.fills[0].angle, 45.0);
    EXPECT_TRUE(ctx.fills[0].transparent);
    EXPECT_EQ(outline->getFillCache().size(), 1u);

    ctx.fills.clear();
    ctx.setSkipsFills(true);
    outline->draw(ctx);
    EXPECT_TRUE(ctx.fills.empty()) << "a context that skips fills";
    ctx.setSkipsFills(false);

    outline->setClosed(false);
    outline->draw(ctx);
    EXPECT_TRUE(ctx.fills.empty()) << "an open outline";
}

TEST(polyLineFill, ArcsAreFacetedForTheScale)
{
    // A circle of radius 10 from two half arcs.
    auto outline = std::make_unique<polyLine>();
    outline->appendSegment(new cirArc(Location(0, 0), 10.0, 0.0, M_PI, false));
    outline->appendSegment(new cirArc(Location(0, 0), 10.0, M_PI, 2.0 * M_PI, false));
    outline->setClosed(true);
    LineProperties fill = outline->getFill();
    fill.fillStyle = 1;
    outline->setFill(fill);

    size_t counts[2] = {0, 0};
    int step = 0;
    for (double deviceSize : {20.0, 2000.0}) {
        FillRecorder ctx;
        ctx.setDeviceTransform(devTrans(deviceSize, deviceSize, 20.0, 20.0));
        const double t = 8.0 / ctx.lengthToDevice(1.0);
        outline->draw(ctx);
        ASSERT_EQ(ctx.fills.size(), 1u);
        const std::vector<Location>& points = ctx.fills[0].points;
        counts[step++] = points.size();
        for (const Location& p : points)
            EXPECT_NEAR(std::hypot(p.x, p.y), 10.0, 1e-9) << "every point lies on the circle";
        for (size_t i = 0; i < points.size(); ++i) {
            const Location& a = points[i];
            const Location& b = points[(i + 1) % points.size()];
            const double chordMiddle = std::hypot((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
            EXPECT_LE(10.0 - chordMiddle, t + 1e-9) << "no chord strays further than the tolerance";
        }
    }
    EXPECT_GT(counts[1], counts[0]) << "zooming in rebuilds the cache finer";
}

TEST(polyLineEditable, OnlyClosedOuterOutlinesAskTheEdit)
{
    Edit edit;
    std::unique_ptr<polyLine> outline = square(10.0);
    outline->setClosed(false);
    EXPECT_FALSE(outline->isPlanEditable(&edit)) << "open";
    outline->setClosed(true);
    EXPECT_FALSE(outline->isPlanEditable(nullptr)) << "no edit";
    try {
        outline->isPlanEditable(&edit);
        ADD_FAILURE() << "the edit's view was expected to be asked";
    } catch (const NotBuiltError& error) {
        EXPECT_EQ(error.name(), "Edit::getContext");
    }
}
