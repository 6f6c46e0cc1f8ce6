#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/Location.h"
#include "geometry/Segment2D.h"
#include "objectmodel/RelativeReference.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"
#include "objectmodel/lobject.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
// A target whose attach points and main segment can be moved and turned.
class Target : public lobject, public managedObject<>
{
public:
    std::vector<Location> points;
    Direction2D axis{1.0, 0.0, 1.0};

    void getAttachPoints(std::vector<Location>& out) const override
    {
        out.insert(out.end(), points.begin(), points.end());
    }
    Segment2D getMessageLocation() const override
    {
        return Segment2D(points.empty() ? Location() : points.front(), axis);
    }
    void shift(double dx, double dy)
    {
        for (Location& p : points)
            p = Location(p.x + dx, p.y + dy);
    }
    // Turns the points and the axis about a pivot.
    void turn(const Location& pivot, double radians)
    {
        const double c = std::cos(radians), s = std::sin(radians);
        for (Location& p : points) {
            const double x = p.x - pivot.x, y = p.y - pivot.y;
            p = Location(pivot.x + c * x - s * y, pivot.y + s * x + c * y);
        }
        axis.rotate(radians);
    }
};

class Owner : public lobject, public RelativeReferenceOwner
{
public:
    bool canOwn = true;
    int followed = 0;
    int changes = 0;
    bool canBeRelativeReferenceOwner() const override { return canOwn; }
    bool followTarget(lobject&) override
    {
        ++followed;
        return true;
    }
    int32_t changed(int32_t) override
    {
        ++changes;
        return 0;
    }
};

void expectNear(const Location& actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

class RelativeReferenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        target.points = {Location(0, 0), Location(10, 0)};
        target.setManager(document);
        owner.setManager(document);
    }

    managedDocument document;
    Target target;
    Owner owner;
};
} // namespace

TEST(RelativeReferenceRegistryTest, OwnersAscendingWithoutFlags)
{
    RelativeReferenceRegistry registry;
    registry.add(simpleID(5), simpleID(9));
    registry.add(simpleID(5).flagged(), simpleID(2).flagged());
    registry.add(simpleID(5), simpleID(-1));
    registry.add(simpleID(7), simpleID(1));
    const std::vector<simpleID> owners = registry.getOwners(simpleID(5));
    ASSERT_EQ(owners.size(), 3u);
    EXPECT_EQ(owners[0].getValue(), 2); // stored without the new flag
    EXPECT_EQ(owners[1].getValue(), 9);
    EXPECT_EQ(owners[2].getValue(), -1); // -1 sorts last
    registry.remove(simpleID(5), simpleID(9).flagged());
    EXPECT_EQ(registry.getOwners(simpleID(5)).size(), 2u);
    EXPECT_TRUE(registry.getOwners(simpleID(3)).empty());
    registry.remove(simpleID(3), simpleID(1)); // nothing to remove
}

TEST_F(RelativeReferenceTest, DefaultsAndUnsetReference)
{
    RelativeReference ref;
    EXPECT_FALSE(ref.hasManager());
    EXPECT_TRUE(ref.getTargetID().isNull());
    EXPECT_TRUE(ref.getOwnerID().isNull());
    EXPECT_TRUE(ref.getSnapToPoint());
    EXPECT_FALSE(ref.isSet());
    EXPECT_FALSE(ref.getTarget());
    expectNear(ref.getPosition(), 0, 0);
}

TEST_F(RelativeReferenceTest, AttachOnAPointSnapsWithZeroOffset)
{
    for (bool snap : {true, false}) {
        RelativeReference ref;
        ref.setSnapToPoint(snap);
        ref.attach(target, owner, Location(10, 1e-10), false);
        EXPECT_TRUE(ref.isSet());
        EXPECT_TRUE(ref.refersTo(target));
        EXPECT_FALSE(ref.refersTo(owner));
        EXPECT_EQ(ref.getOwnerID(), owner.getID());
        EXPECT_EQ(ref.getPointIndex(), 1);
        EXPECT_EQ(ref.getOffset().length, 0.0);
        EXPECT_EQ(ref.getSnapToPoint(), snap);
        expectNear(ref.getPosition(), 10, 0);
    }
}

TEST_F(RelativeReferenceTest, EqualDistancesTakeTheFirstPoint)
{
    RelativeReference ref;
    ref.setSnapToPoint(false);
    ref.attach(target, owner, Location(5, 3), false);
    EXPECT_EQ(ref.getPointIndex(), 0);
    expectNear(ref.getPosition(), 5, 3);
}

TEST_F(RelativeReferenceTest, UserAttachAwayFromPointsLeavesSnapping)
{
    RelativeReference ref;
    ASSERT_TRUE(ref.getSnapToPoint());
    ref.attach(target, owner, Location(12, 2), false);
    EXPECT_FALSE(ref.getSnapToPoint());
    EXPECT_EQ(ref.getPointIndex(), 1);
    EXPECT_NEAR(ref.getOffset().length, std::sqrt(8.0), 1e-12);
    expectNear(ref.getPosition(), 12, 2);

    // An internal attach keeps snapping and drops the offset.
    RelativeReference internal;
    internal.attach(target, owner, Location(12, 2), true);
    EXPECT_TRUE(internal.getSnapToPoint());
    expectNear(internal.getPosition(), 10, 0);
}

TEST_F(RelativeReferenceTest, FollowsAMovedAndRotatedTarget)
{
    RelativeReference ref;
    ref.setSnapToPoint(false);
    ref.attach(target, owner, Location(12, 0), false); // 2 to the right of point 1

    target.shift(5, 5);
    expectNear(ref.getPosition(), 17, 5);

    // A quarter turn about the attach point turns the offset with it.
    target.turn(Location(15, 5), std::numbers::pi / 2);
    expectNear(ref.getPosition(), 15, 7);
}

TEST_F(RelativeReferenceTest, IndexPastTheEndUsesTheLastPoint)
{
    target.points = {Location(0, 0), Location(10, 0), Location(20, 0)};
    RelativeReference ref;
    ref.attach(target, owner, Location(20, 0), false);
    ASSERT_EQ(ref.getPointIndex(), 2);
    target.points.pop_back();
    expectNear(ref.getPosition(), 10, 0);
    target.points.clear();
    expectNear(ref.getPosition(), 0, 0);
}

TEST_F(RelativeReferenceTest, DeletedTargetLeavesNoDanglingPointer)
{
    RelativeReference ref;
    {
        Target temporary;
        temporary.points = {Location(3, 4)};
        temporary.setManager(document);
        ref.attach(temporary, owner, Location(3, 4), false);
        expectNear(ref.getPosition(), 3, 4);
    }
    EXPECT_FALSE(ref.getTarget());
    expectNear(ref.getPosition(), 0, 0);
    ref.reanchorAt(Location(1, 1)); // nothing to anchor at
    expectNear(ref.getPosition(), 0, 0);
}

TEST_F(RelativeReferenceTest, UnregisteredTargetOrBadOwner)
{
    qvtest::DiagnosticsCapture capture;
    Target loose;
    loose.points = {Location(1, 1)};
    RelativeReference ref;
    ref.attach(loose, owner, Location(1, 1), false);
    EXPECT_FALSE(ref.isSet());

    owner.canOwn = false;
    ref.attach(target, owner, Location(0, 0), false);
    EXPECT_EQ(capture.assertions("ownerObj.canBeRelativeReferenceOwner()"), 1u);
}

TEST_F(RelativeReferenceTest, ReanchorAndUpdateLineEnd)
{
    RelativeReference ref;
    ref.attach(target, owner, Location(0, 0), false);
    ASSERT_TRUE(ref.getSnapToPoint());

    // The line runs from its start near x=9 to the reference end; the
    // snapped end moves to the attach point nearest the other end.
    Segment2D line(Location(9, 3), Location(0, 0));
    EXPECT_TRUE(ref.updateLineEnd(line, 1));
    EXPECT_EQ(ref.getPointIndex(), 1);
    expectNear(line.start, 9, 3);
    expectNear(line.endPoint(1), 10, 0);
    EXPECT_FALSE(ref.updateLineEnd(line, 1)); // already there

    Segment2D reversed(Location(1, 1), Location(-4, 1));
    EXPECT_TRUE(ref.updateLineEnd(reversed, 0)); // nearest the far end: point 0
    expectNear(reversed.start, 0, 0);
    expectNear(reversed.endPoint(1), -4, 1);
}

TEST_F(RelativeReferenceTest, SwitchingSnapReattachesAtCurrentPosition)
{
    RelativeReference ref;
    ref.setSnapToPoint(false);
    ref.attach(target, owner, Location(11, 0), false);
    ref.setSnapToPoint(true);
    EXPECT_TRUE(ref.getSnapToPoint());
    EXPECT_EQ(ref.getOffset().length, 0.0);
    expectNear(ref.getPosition(), 10, 0);
}

TEST_F(RelativeReferenceTest, AssignmentNotifiesOwnerAndSwapExchanges)
{
    RelativeReference source;
    source.attach(target, owner, Location(10, 0), false);
    RelativeReference copy;
    copy.setManager(document);
    copy = source;
    EXPECT_EQ(owner.followed, 1);
    EXPECT_EQ(copy.getTargetID(), target.getID());
    EXPECT_NE(copy.getStoredID(), source.getStoredID());

    RelativeReference copied(source, false);
    EXPECT_TRUE(copied.hasManager());
    EXPECT_TRUE(copied.getOwnerID().isNull());
    expectNear(copied.getPosition(), 10, 0);

    RelativeReference other;
    other.swap(copied);
    EXPECT_EQ(other.getTargetID(), target.getID());
    EXPECT_TRUE(copied.getTargetID().isNull());

    owner.markChanged();
    EXPECT_EQ(owner.changes, 1);

    copy.clear();
    EXPECT_FALSE(copy.isSet());
    EXPECT_TRUE(copy.getSnapToPoint());
}

TEST_F(RelativeReferenceTest, StreamRoundTripAndOlderVersions)
{
    RelativeReference source;
    source.setSnapToPoint(false);
    source.attach(target, owner, Location(12, 1), false);

    memoryBufferIOStream stream;
    source.write(stream);
    stream.seek(0);
    RelativeReference read;
    stream.setManagedDocument(&document);
    read.read(stream);
    EXPECT_EQ(stream.bytesLeft(), 0);
    EXPECT_EQ(read.getOwnerID(), owner.getID());
    EXPECT_EQ(read.getTargetID(), target.getID());
    EXPECT_EQ(read.getPointIndex(), 1);
    EXPECT_EQ(read.getOffset(), source.getOffset());
    EXPECT_FALSE(read.getSnapToPoint());

    // Version 1235 has no owner; 1068 no snap flag either.
    for (int32_t version : {1235, 1068}) {
        memoryBufferIOStream old(version);
        old.write4(int32_t{-1}).write4(int32_t{3}).write4(int32_t{1});
        Direction2D(1, 0, 2).write(old);
        Direction2D(1, 0, 1).write(old);
        if (version > 1068)
            old.write1(uint8_t{0});
        old.seek(0);
        RelativeReference ref;
        ref.read(old);
        EXPECT_EQ(old.bytesLeft(), 0) << version;
        EXPECT_TRUE(ref.getOwnerID().isNull());
        EXPECT_EQ(ref.getTargetID().getValue(), 3);
        EXPECT_EQ(ref.getSnapToPoint(), version == 1068);
    }
}

TEST_F(RelativeReferenceTest, FixupIDsDropsMissingOwners)
{
    qvtest::DiagnosticsCapture capture;
    RelativeReference loose;
    loose.setTarget(simpleID(4));
    loose.fixupIDs();
    EXPECT_TRUE(loose.getTargetID().isNull());
    EXPECT_TRUE(loose.getOwnerID().isNull());

    RelativeReference ref;
    ref.attach(target, owner, Location(0, 0), false);
    ref.fixupIDs();
    EXPECT_EQ(ref.getOwnerID(), owner.getID());
    EXPECT_EQ(ref.getTargetID(), target.getID());

    owner.canOwn = false;
    ref.fixupIDs();
    EXPECT_TRUE(ref.getOwnerID().isNull());
    size_t dropped = 0;
    for (const MessageRecord& record : capture.records())
        dropped += record.mCode == 272032273 ? 1 : 0;
    EXPECT_EQ(dropped, 1u);
    EXPECT_EQ(ref.getTargetID(), target.getID());
}
