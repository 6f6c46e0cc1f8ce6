#include <gtest/gtest.h>

#include <vector>

#include "cabinets/cabinet.h"
#include "document/SeriesNumbering.h"
#include "document/plan.h"

namespace
{
struct Numbered {
    int32_t series;
    int32_t number;
};

void numberAll(std::vector<Numbered>& items)
{
    std::vector<Numbered*> pointers;
    for (Numbered& item : items)
        pointers.push_back(&item);
    pointers.push_back(nullptr);
    assignSeriesNumbers<Numbered>(
        pointers, [](const Numbered& item) { return item.series; },
        [](const Numbered& item) { return item.number; }, [](Numbered& item, int32_t number) { item.number = number; });
}
} // namespace

TEST(PlanCoreNumbering, UnnumberedObjectsFillTheGapsOfTheirSeries)
{
    std::vector<Numbered> items = {{0, 0}, {0, -1}, {1, -1}, {0, 2}, {0, -1}, {-1, -1}, {1, 0}, {1, -1}};
    numberAll(items);
    EXPECT_EQ(items[1].number, 1); // the gap between 0 and 2
    EXPECT_EQ(items[4].number, 3);
    EXPECT_EQ(items[2].number, 1); // series 1 has 0 already
    EXPECT_EQ(items[7].number, 2);
    EXPECT_EQ(items[5].number, -1); // no series: left alone
    EXPECT_EQ(items[0].number, 0);
    EXPECT_EQ(items[3].number, 2);
}

TEST(PlanCoreNumbering, CameraNumbersFollowTheGreatest)
{
    EXPECT_EQ(nextCameraNumber({}), 1);
    EXPECT_EQ(nextCameraNumber({0}), 1);
    EXPECT_EQ(nextCameraNumber({1, 7, 3}), 8);
}

TEST(PlanCoreNumbering, AddCabinetTakesTheFirstFreeSlot)
{
    plan floor(nullptr);
    EXPECT_EQ(floor.addCabinet(nullptr), -1);
    auto* first = new cabinet();
    auto* second = new cabinet();
    EXPECT_EQ(floor.addCabinet(first), 0);
    EXPECT_EQ(floor.addCabinet(second), 1);
    floor.getCabinets().setAt(0, nullptr);
    delete first;
    auto* third = new cabinet();
    EXPECT_EQ(floor.addCabinet(third), 0);
}
