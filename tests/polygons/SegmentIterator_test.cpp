#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/Line.h"
#include "polygons/PolyLineSegmentIterator.h"
#include "polygons/polyLine.h"

namespace
{

// An outline of n segments; segment i runs from (i, 0) to (i + 1, 0), so
// its start x names it.
std::unique_ptr<polyLine> chain(int n, bool closed)
{
    auto p = std::make_unique<polyLine>();
    for (int i = 0; i < n; ++i)
        p->appendSegment(new Line(Segment2D(Location(i, 0), Location(i + 1, 0))));
    p->setClosed(closed);
    return p;
}

std::vector<int> walk(PolyLineSegmentIterator& it, int limit = 50)
{
    std::vector<int> seen;
    for (int i = 0; i < limit; ++i) {
        Line* s = it.nextLine();
        if (s == nullptr)
            break;
        seen.push_back(static_cast<int>(s->getStart().x));
    }
    return seen;
}

struct WalkCase
{
    bool closed;
    int start;
    int16_t direction;
    std::vector<int> expected;
};

} // namespace

TEST(PolyLineSegmentIterator, WalksForwardAndBackwardOnOpenAndClosedOutlines)
{
    const WalkCase cases[] = {
        {true, 2, 0, {2, 3, 0, 1}},
        {true, 2, 1, {2, 1, 0, 3}},
        {true, 0, 0, {0, 1, 2, 3}},
        {true, 3, 4, {3, 2, 1, 0}}, // any nonzero code walks backward
        {false, 2, 0, {2, 3}},
        {false, 2, 1, {2, 1, 0}},
        {false, 0, 1, {0}},
    };
    for (const WalkCase& c : cases) {
        auto p = chain(4, c.closed);
        PolyLineSegmentIterator it(p->segmentAt(c.start), c.direction);
        EXPECT_EQ(walk(it), c.expected) << "closed " << c.closed << " start " << c.start << " dir " << c.direction;
        // The walk stays ended.
        EXPECT_EQ(it.next(), nullptr);
        EXPECT_EQ(it.next(), nullptr);
        EXPECT_EQ(p->getSegmentCount(), 4);
    }
}

TEST(PolyLineSegmentIterator, SkipsEmptyPlacesAndEndsWhenTheEmptyStartComesRound)
{
    auto p = chain(5, true);
    Line* second = p->segmentAt(1);
    Line* fourth = p->segmentAt(3);
    ASSERT_GE(p->detachSegment(second, false), 0);
    ASSERT_GE(p->detachSegment(fourth, false), 0);
    ASSERT_EQ(p->segmentAt(1), nullptr);
    PolyLineSegmentIterator it(p->segmentAt(0), 0);
    EXPECT_EQ(walk(it), (std::vector<int>{0, 2, 4}));

    // Started just before an empty place: the empty place is the first one
    // visited, and the walk still ends when it comes back to it.
    PolyLineSegmentIterator fromEmpty(p->segmentAt(0), 0);
    fromEmpty.startAt(p->segmentAt(2), 0);
    EXPECT_EQ(walk(fromEmpty), (std::vector<int>{2, 4, 0}));
    delete second;
    delete fourth;
}

TEST(PolyLineSegmentIterator, LoneSegmentOnceAndNoSegmentNothing)
{
    Line lone(Segment2D(Location(7, 0), Location(8, 0)));
    PolyLineSegmentIterator it(&lone, 0);
    EXPECT_EQ(it.next(), &lone);
    EXPECT_EQ(it.next(), nullptr);
    PolyLineSegmentIterator none(nullptr, 0);
    EXPECT_EQ(none.next(), nullptr);
    PolyLineSegmentIterator fresh;
    EXPECT_FALSE(fresh.isForward());
    EXPECT_EQ(fresh.next(), nullptr);
}

TEST(PolyLineSegmentIterator, ConsumingWalkEmptiesTheOutlineAndOpensIt)
{
    for (int start : {0, 2}) {
        auto p = chain(4, true);
        PolyLineSegmentIterator it(p->segmentAt(start), 0);
        it.consuming = 1;
        std::vector<std::unique_ptr<Line>> taken;
        for (Line* s = it.nextLine(); s != nullptr && taken.size() < 10; s = it.nextLine()) {
            EXPECT_EQ(s->getPolyLine(), nullptr);
            taken.emplace_back(s);
        }
        std::vector<int> seen;
        for (auto& s : taken)
            seen.push_back(static_cast<int>(s->getStart().x));
        // Opening the outline ends the walk at its last place: from the
        // start segment forward, then nothing wraps.
        if (start == 0) {
            EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
            EXPECT_EQ(p->getSegmentCount(), 0);
        } else {
            EXPECT_EQ(seen, (std::vector<int>{2, 3}));
            EXPECT_EQ(p->getSegmentCount(), 2);
        }
        EXPECT_FALSE(p->isClosed());
    }
}
