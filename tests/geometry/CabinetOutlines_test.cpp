// Cabinet outlines at a height: which cabinets take part, the removal of
// shared edges, and the joined outline around cabinets that touch.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <vector>

#include "cabinets/cabinet.h"
#include "error/NotBuilt.h"
#include "geometry/CabinetOutlines.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/lobject.h"
#include "polygons/polyLineS2.h"

namespace
{
// A box cabinet standing on its floor: a counter-clockwise rectangle at
// every height of its range.
class BoxCabinet : public CabinetOutlineSource
{
public:
    BoxCabinet(double x, double y, double w, double d, int32_t id, uint8_t kind = 0)
        : mX(x), mY(y), mW(w), mD(d), mId(id), mKind(kind)
    {
    }

    uint8_t getOutlineKind() const override { return mKind; }
    double getOutlineFloorElevation() const override { return floor; }
    double getOutlineBottomOffset() const override { return bottom; }
    double getOutlineTopOffset() const override { return top; }
    int32_t getOutlineIdentifier() const override { return mId; }
    int32_t getOutlineAtHeight(double, Location* points, int32_t room) const override
    {
        const Location c[4] = {{mX, mY}, {mX + mW, mY}, {mX + mW, mY + mD}, {mX, mY + mD}};
        int32_t n = 0;
        for (int k = 0; k < 4 && n + 2 <= room; ++k) {
            points[n++] = c[k];
            points[n++] = c[(k + 1) % 4];
        }
        ++asked;
        return n;
    }

    double floor = 0.0;
    double bottom = 0.0;
    double top = 36.0 * 16.0;
    mutable int asked = 0;

private:
    double mX, mY, mW, mD;
    int32_t mId;
    uint8_t mKind;
};

double totalLength(const std::vector<ConnectRecord>& records)
{
    double sum = 0.0;
    for (const ConnectRecord& r : records)
        sum += r.segment.length();
    return sum;
}
}

TEST(CabinetOutlines, BackToBackCabinetsLoseTheSharedEdge)
{
    BoxCabinet a(0, 0, 24, 24, 1);
    BoxCabinet b(0, 24, 24, 24, 2);
    const std::vector<const CabinetOutlineSource*> cabinets = {&a, &b};
    std::vector<ConnectRecord> records = cabinetOutlineRecords(cabinets, 2, 100.0, 0);
    EXPECT_EQ(records.size(), 6u);
    EXPECT_NEAR(totalLength(records), 6 * 24.0, 1e-9);
    for (const ConnectRecord& r : records) {
        EXPECT_FALSE(std::fabs(r.segment.start.y - 24) < 1e-9 && std::fabs(r.segment.endPoint(ENDV).y - 24) < 1e-9)
            << "the shared edge is gone";
        EXPECT_EQ(r.link[0], -1);
        EXPECT_NEAR(r.best[1], draftInch / 2, 1e-12);
    }

    const auto outlines = Connect::joinOutlines(records.data(), static_cast<int32_t>(records.size()), 24, 2);
    ASSERT_EQ(outlines.size(), 1u);
    ASSERT_EQ(outlines[0].size(), 4u);
    double perimeter = 0.0;
    for (const JoinedLine& line : outlines[0]) {
        perimeter += line.segment.length();
        EXPECT_TRUE(line.roomLine);
    }
    EXPECT_NEAR(perimeter, 2 * (24.0 + 48.0), 1e-9);

    // The whole collection hands back that outline as one closed polyline
    // (without marking room lines, which belong to the rooms).
    polyLineS2* out[24] = {};
    ASSERT_EQ(collectCabinetOutlines(cabinets, 2, 100.0, 0, out, 24, 0), 1);
    std::unique_ptr<polyLineS2> outline(out[0]);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isClosed());
    EXPECT_EQ(outline->getSegmentCount(), 4);
    EXPECT_NEAR(std::fabs(outline->getSignedArea()), 24.0 * 48.0, 1e-6);
}

TEST(CabinetOutlines, SideBySideWithPartialOverlapKeepsTheOuterParts)
{
    // b is shorter and stands beside a, covering the middle of a's right
    // edge: a's right edge keeps its two ends, b's left edge goes.
    BoxCabinet a(0, 0, 24, 36, 1);
    BoxCabinet b(24, 6, 12, 24, 2);
    const std::vector<const CabinetOutlineSource*> cabinets = {&a, &b};
    std::vector<ConnectRecord> records = cabinetOutlineRecords(cabinets, 2, 100.0, 0);
    EXPECT_EQ(records.size(), 8u);
    EXPECT_NEAR(totalLength(records), 2 * (24 + 36) + 2 * (12 + 24) - 2 * 24.0, 1e-9);
    const auto outlines = Connect::joinOutlines(records.data(), static_cast<int32_t>(records.size()), 24, 0);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].size(), 8u);
}

TEST(CabinetOutlines, SmallOverlapsKeepBothEdgesWhole)
{
    // Facing edges that overlap by 0.3 (less than half a nominal inch).
    BoxCabinet a(0, 0, 24, 24, 1);
    BoxCabinet b(23.7, 24, 24, 24, 2);
    const std::vector<const CabinetOutlineSource*> cabinets = {&a, &b};
    std::vector<ConnectRecord> records = cabinetOutlineRecords(cabinets, 2, 100.0, 0);
    ASSERT_EQ(records.size(), 8u);
    for (const ConnectRecord& r : records)
        EXPECT_NEAR(r.segment.length(), 24.0, 1e-9);
}

TEST(CabinetOutlines, OnlyCabinetsOfTheKindAtTheHeight)
{
    BoxCabinet low(0, 0, 24, 24, 1);
    low.top = 30.0 * 16.0;
    BoxCabinet wall(0, 0, 24, 12, 2);
    wall.bottom = 54.0 * 16.0;
    wall.top = 84.0 * 16.0;
    BoxCabinet otherKind(100, 0, 24, 24, 3, 2);
    BoxCabinet upstairs(200, 0, 24, 24, 4);
    upstairs.floor = 120.0;
    const std::vector<const CabinetOutlineSource*> cabinets = {&low, &wall, &otherKind, &upstairs};

    std::vector<ConnectRecord> records = cabinetOutlineRecords(cabinets, 4, 36.0 * 16.0, 0);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(low.asked, 0);
    EXPECT_EQ(otherKind.asked, 0);

    records = cabinetOutlineRecords(cabinets, 4, 20.0 * 16.0, 0);
    ASSERT_EQ(records.size(), 4u);
    for (const ConnectRecord& r : records)
        EXPECT_EQ(r.owner, 1);
    records = cabinetOutlineRecords(cabinets, 4, 120.0 * 16.0 + 10.0, 0);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].owner, 4);
    records = cabinetOutlineRecords(cabinets, 4, 10.0, 2);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].owner, 3);
}

TEST(CabinetOutlines, PointRoomIsBoundedByTheListCount)
{
    // One object in the list gives room for 24 points, asked while fewer
    // than 12 are stored: two cabinets of 8 points each, the second not.
    BoxCabinet a(0, 0, 24, 24, 1);
    BoxCabinet b(100, 0, 24, 24, 2);
    const std::vector<const CabinetOutlineSource*> cabinets = {&a, &b};
    std::vector<ConnectRecord> records = cabinetOutlineRecords(cabinets, 1, 100.0, 0);
    EXPECT_EQ(records.size(), 8u);
    BoxCabinet c(200, 0, 24, 24, 3);
    const std::vector<const CabinetOutlineSource*> three = {&a, &b, &c};
    records = cabinetOutlineRecords(three, 1, 100.0, 0);
    EXPECT_EQ(records.size(), 8u);
    EXPECT_EQ(c.asked, 0);
    EXPECT_TRUE(cabinetOutlineRecords(three, 0, 100.0, 0).empty());
}

TEST(CabinetOutlines, PlanListsLookOnlyAtCabinets)
{
    std::list<lobject*> empty;
    polyLineS2* out[24] = {};
    EXPECT_EQ(collectCabinetOutlines(empty, 100.0, 0, out, 24, 2), 0);

    // Objects that are not cabinets are passed over.
    class PlainObject : public lobject
    {
    };
    PlainObject plain;
    std::list<lobject*> objects = {&plain};
    EXPECT_EQ(collectCabinetOutlines(objects, 100.0, 0, out, 24, 2), 0);

    // A cabinet is asked for its outline, which its own module answers.
    cabinet box;
    objects.push_back(&box);
    EXPECT_THROW(collectCabinetOutlines(objects, 100.0, 0, out, 24, 2), NotBuiltError);
}
