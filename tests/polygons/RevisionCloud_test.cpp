#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "polygons/RevisionCloud.h"
#include "support/MessageCounts.h"

namespace
{

// A cloud over the rectangle, its base outline running clockwise.
std::unique_ptr<RevisionCloud> cloudOver(double x0, double y0, double x1, double y1)
{
    auto cloud = std::make_unique<RevisionCloud>();
    const Location c[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (int i = 0; i < 4; ++i)
        cloud->appendSegment(new Line(Segment2D(c[i], c[(i + 1) % 4])));
    cloud->setClosed(true);
    return cloud;
}

struct ArcShape
{
    Location start;
    Location end;
    Location centre;
    bool counterClockwise;
};

std::vector<ArcShape> arcsOf(const RevisionCloud& cloud)
{
    std::vector<ArcShape> out;
    const polyLine& arcs = *cloud.getArcOutline();
    for (int32_t i = 0; i < arcs.getSegmentCount(); ++i) {
        const auto* arc = dynamic_cast<const cirArc*>(arcs.segmentAt(i));
        if (arc == nullptr)
            continue;
        out.push_back({arc->getStart(), arc->getEnd(), arc->getGeometry().center,
                       arc->getGeometry().isCounterClockwise()});
    }
    return out;
}

void expectSameArcs(const std::vector<ArcShape>& a, const std::vector<ArcShape>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].end.x, b[i].end.x, 1e-12) << i;
        EXPECT_NEAR(a[i].end.y, b[i].end.y, 1e-12) << i;
        EXPECT_NEAR(a[i].centre.x, b[i].centre.x, 1e-9) << i;
        EXPECT_NEAR(a[i].centre.y, b[i].centre.y, 1e-9) << i;
        EXPECT_EQ(a[i].counterClockwise, b[i].counterClockwise) << i;
    }
}

std::vector<unsigned char> recordOf(const RevisionCloud& cloud)
{
    std::vector<unsigned char> bytes;
    Dyn_BuffIOStream out(bytes, baseIOStream::currentVersion, baseIOStream::streamWrite);
    cloud.writeCloudFields(out);
    return bytes;
}

// The cloud fields with the given mode and arc count and plain values.
std::vector<unsigned char> cloudFields(uint16_t mode, uint32_t count)
{
    RevisionCloud model;
    model.setNumArcs(count);
    std::vector<unsigned char> bytes = recordOf(model);
    bytes[0] = static_cast<unsigned char>(mode & 0xFF);
    bytes[1] = static_cast<unsigned char>(mode >> 8);
    return bytes;
}

} // namespace

// The arc count of every size mode, with the bounds of the computed modes.
TEST(RevisionCloud, ArcCountFollowsTheSizeMode)
{
    ScopedMessageMode quiet(modeLogOnly);
    struct Case
    {
        const char* name;
        double width, height;
        int32_t mode;
        uint32_t numArcs;
        double arcLength;
        uint32_t expectedArcs;
        double expectedLength;
    };
    const Case cases[] = {
        // sqrt(80) * 15 / 16 + 3 = 11.38...
        {"automatic", 20, 20, 0, 15, 80, 11, 80.0 / 11.0},
        {"by length 45/10 + 0.5", 10, 12.5, 1, 15, 10, 5, 10},
        {"by length ties to even", 10, 10, 1, 15, 10, 4, 10},
        {"by length 0", 10, 10, 1, 15, 0, 3, 0},
        {"by length, at most 1000", 1000, 1000, 1, 15, 1, 1000, 1},
        {"by count below 3 is automatic", 20, 20, 2, 2, 0, 11, 80.0 / 11.0},
        {"by count is not bounded", 20, 20, 2, 5000, 0, 5000, 80.0 / 5000.0},
    };
    for (const Case& c : cases) {
        auto cloud = cloudOver(0, 0, c.width, c.height);
        cloud->setSizeMode(c.mode);
        cloud->setNumArcs(c.numArcs);
        cloud->setArcLength(c.arcLength);
        cloud->computeNumArcs();
        EXPECT_EQ(cloud->getNumArcs(), c.expectedArcs) << c.name;
        EXPECT_NEAR(cloud->getArcLength(), c.expectedLength, 1e-12) << c.name;
    }
}

// On a layout the automatic count is eight times denser.
TEST(RevisionCloud, LayoutDocumentsGetDenserClouds)
{
    ScopedMessageMode quiet(modeLogOnly);
    Document document;
    document.setIsLayout(true);
    plan sheet(&document);
    RevisionCloud* cloud = cloudOver(0, 0, 20, 20).release();
    sheet.getCadPtr()->addCADObject(cloud, -1, false);
    cloud->computeNumArcs();
    EXPECT_EQ(cloud->getNumArcs(), 70u); // sqrt(80) * 120 / 16 + 3 = 70.08...
}

// The seed comes from the first vertex once and then stays; the arcs it
// gives fill the outline exactly and come back the same on every rebuild.
TEST(RevisionCloud, SeededArcsAreReproducibleAndCloseTheOutline)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto cloud = cloudOver(100, 50, 140, 80);
    cloud->rebuildArcs();
    EXPECT_EQ(cloud->getSeed(), 46652u); // |31 * 50 + 451 * 100| + 2
    const std::vector<ArcShape> first = arcsOf(*cloud);
    ASSERT_EQ(first.size(), cloud->getNumArcs());
    ASSERT_GE(first.size(), 3u);
    EXPECT_TRUE(cloud->getArcOutline()->isClosed());
    EXPECT_TRUE(cloud->getArcOutline()->getFlagA(5));
    // Consecutive arcs join and the last one ends where the first began.
    for (size_t i = 0; i < first.size(); ++i) {
        const Location& next = first[(i + 1) % first.size()].start;
        EXPECT_NEAR(first[i].end.x, next.x, 1e-9) << i;
        EXPECT_NEAR(first[i].end.y, next.y, 1e-9) << i;
    }

    cloud->rebuildArcs();
    expectSameArcs(arcsOf(*cloud), first);

    // Moving the outline keeps the seed, so the arcs keep their sequence.
    auto twin = cloudOver(100, 50, 140, 80);
    twin->setSeed(cloud->getSeed());
    twin->rebuildArcs();
    expectSameArcs(arcsOf(*twin), first);
    cloud->moveBy(Location3(5, 0, 0));
    cloud->rebuildArcs();
    EXPECT_EQ(cloud->getSeed(), 46652u);
}

// The generator is the published MT19937 and each draw is one 32-bit word
// scaled to [-1, 1): the first chord of a cloud ends where the weights
// drawn that way put it.
TEST(RevisionCloud, ArcLengthsFollowTheMersenneTwisterSequence)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto cloud = cloudOver(0, 0, 0.0 + 40, 40); // perimeter 160
    cloud->setSeed(12345);
    cloud->setSizeMode(RevisionCloud::fromArcCount);
    cloud->setNumArcs(4);
    cloud->rebuildArcs();
    const std::vector<ArcShape> arcs = arcsOf(*cloud);
    ASSERT_EQ(arcs.size(), 4u);

    std::mt19937 engine(12345u);
    std::vector<double> weights;
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double r1 = -1.0 + static_cast<double>(engine()) / 4294967296.0 * 2.0;
        engine(); // the bulge draw
        weights.push_back(std::pow(4.0, r1 * 0.4) * 40.0);
        sum += weights.back();
    }
    const double along = 160.0 * weights[0] / sum;
    // The outline runs up the left side first (clockwise from the origin).
    Location expected(0.0, along);
    if (along > 40.0)
        expected = Location(along - 40.0, 40.0);
    EXPECT_NEAR(arcs[0].end.x, expected.x, 1e-9);
    EXPECT_NEAR(arcs[0].end.y, expected.y, 1e-9);
}

// Arcs bulge outwards: the middle of each arc lies left of its chord, the
// outer side of an outline walked clockwise. Inverted (the reverse command)
// they bulge inwards; reversing twice gives the same arcs back.
TEST(RevisionCloud, ArcsBulgeOutwardsUnlessInverted)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto cloud = cloudOver(0, 0, 60, 40);
    cloud->rebuildArcs();
    ASSERT_GT(cloud->getSignedArea(), 0.0) << "walked clockwise";
    const std::vector<ArcShape> outward = arcsOf(*cloud);
    // Which side of its chord the middle of each arc lies on: +1 left.
    auto sides = [&] {
        std::vector<int> out;
        const polyLine& arcs = *cloud->getArcOutline();
        for (int32_t i = 0; i < arcs.getSegmentCount(); ++i) {
            const auto* arc = dynamic_cast<const cirArc*>(arcs.segmentAt(i));
            const Location a = arc->getStart();
            const Location b = arc->getEnd();
            const Location m = arc->pointAtDistance(arc->getSegmentLength() / 2.0, false);
            const double cross = (b.x - a.x) * (m.y - a.y) - (b.y - a.y) * (m.x - a.x);
            out.push_back(cross > 0.0 ? 1 : -1);
        }
        return out;
    };
    ASSERT_FALSE(outward.empty());
    for (const ArcShape& a : outward)
        EXPECT_FALSE(a.counterClockwise);
    for (int side : sides())
        EXPECT_EQ(side, 1);
    EXPECT_TRUE(cloud->reverseDirection());
    EXPECT_TRUE(cloud->isInverted());
    for (const ArcShape& a : arcsOf(*cloud))
        EXPECT_TRUE(a.counterClockwise);
    for (int side : sides())
        EXPECT_EQ(side, -1);
    cloud->reverseDirection();
    expectSameArcs(arcsOf(*cloud), outward);
}

// A copy keeps the settings and the seed, except the default tool's seed 1,
// which the copy replaces by its own; the arcs are not copied but rebuilt.
TEST(RevisionCloud, CopiesKeepTheirSeedButNotTheDefaultToolsSeed)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<RevisionCloud> tool(RevisionCloud::makeDefault());
    EXPECT_EQ(tool->getSeed(), 1u);
    EXPECT_EQ(tool->getSegmentCount(), 4);
    EXPECT_GE(tool->getSignedArea(), 0.0);
    std::unique_ptr<RevisionCloud> fromTool(static_cast<RevisionCloud*>(tool->copy()));
    EXPECT_EQ(fromTool->getSeed(), 0u);
    EXPECT_EQ(fromTool->getSegmentCount(), 4);

    auto cloud = cloudOver(100, 50, 140, 80);
    cloud->setInverted(true);
    cloud->setBulges(0.1, 0.2);
    cloud->rebuildArcs();
    std::unique_ptr<RevisionCloud> copied(static_cast<RevisionCloud*>(cloud->copy()));
    EXPECT_EQ(copied->getSeed(), 46652u);
    EXPECT_TRUE(copied->isInverted());
    EXPECT_EQ(copied->getMinBulge(), 0.1);
    EXPECT_EQ(copied->getArcOutline()->getSegmentCount(), 0);
    copied->rebuildArcs();
    expectSameArcs(arcsOf(*copied), arcsOf(*cloud));
    EXPECT_EQ(copied->which(), RevisionCloud::typeId);
    EXPECT_EQ(copied->getNameStringId(), 6077);
}

// The record round-trips every field; a bad mode or an arc count no drawing
// needs is refused with the record message before anything is generated.
TEST(RevisionCloud, RecordRoundTripsAndDamagedCountsAreRefused)
{
    ScopedMessageMode quiet(modeLogOnly);
    auto cloud = cloudOver(0, 0, 10, 10);
    cloud->setSizeMode(RevisionCloud::fromArcLength);
    cloud->setNumArcs(7);
    cloud->setArcLength(3.25);
    cloud->setLengthVariation(0.5);
    cloud->setBulges(0.2, 0.45);
    cloud->setInverted(true);
    cloud->setSeed(99);
    const std::vector<unsigned char> bytes = recordOf(*cloud);
    ASSERT_EQ(bytes.size(), 2u + 4 + 8 * 4 + 1 + 4);
    {
        std::vector<unsigned char> input = bytes;
        Dyn_BuffIOStream in(input, baseIOStream::currentVersion, baseIOStream::streamRead);
        RevisionCloud back;
        back.readCloudFields(in);
        EXPECT_EQ(recordOf(back), bytes);
    }
    // A mode outside 0..2 is written as 0.
    cloud->setSizeMode(7);
    EXPECT_EQ(recordOf(*cloud)[0], 0);

    struct Case
    {
        uint16_t mode;
        uint32_t count;
        bool refused;
    };
    const Case cases[] = {{3, 15, true},
                          {2, RevisionCloud::maxStoredArcs, false},
                          {2, RevisionCloud::maxStoredArcs + 1, true},
                          {2, 0xFFFFFFFFu, true}};
    for (const Case& c : cases) {
        std::vector<unsigned char> input = cloudFields(c.mode, c.count);
        Dyn_BuffIOStream in(input, baseIOStream::currentVersion, baseIOStream::streamRead);
        RevisionCloud back;
        const size_t before = MessagingSystem::instance().history().size();
        if (!c.refused) {
            EXPECT_NO_THROW(back.readCloudFields(in)) << c.count;
            EXPECT_EQ(back.getNumArcs(), c.count);
            continue;
        }
        try {
            back.readCloudFields(in);
            ADD_FAILURE() << "accepted mode " << c.mode << " count " << c.count;
        } catch (baseIOStream::exception e) {
            EXPECT_EQ(e, baseIOStream::badData);
        }
        EXPECT_EQ(qvtest::reportsSince(before, static_cast<int32_t>(RevisionCloud::msgBadRecord)), 1u);
        EXPECT_EQ(back.getNumArcs(), 15u) << "the damaged count is not kept";
    }
}

// The factory makes clouds; an empty outline gives no arcs and no crash.
TEST(RevisionCloud, FactoryMadeCloudWithoutOutlineHasNoArcs)
{
    ScopedMessageMode quiet(modeLogOnly);
    std::unique_ptr<lobject> made(createObjectByType(RevisionCloud::typeId, nullptr));
    auto* cloud = dynamic_cast<RevisionCloud*>(made.get());
    ASSERT_NE(cloud, nullptr);
    cloud->rebuildArcs();
    EXPECT_EQ(cloud->getArcOutline()->getSegmentCount(), 0);
    EXPECT_EQ(cloud->asPolyLine(), cloud->getArcOutline());
}
