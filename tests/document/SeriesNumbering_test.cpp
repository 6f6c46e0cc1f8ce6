#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "PlanTestDoubles.h"
#include "cabinets/cabinet.h"
#include "document/SeriesNumbering.h"
#include "document/plan.h"
#include "render3d/camera.h"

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

// ---- cameras placed on floors ------------------------------------------------------------------

namespace
{
using FloorCamera = qvtest::TestCamera;

std::vector<int32_t> numbersOn(const plan& floor)
{
    std::vector<int32_t> numbers;
    for (const camera* listed : floor.getCameras())
        numbers.push_back(listed->getNumber());
    return numbers;
}
} // namespace

TEST(PlanCoreCameras, PlacedCamerasAreNumberedAfterTheGreatest)
{
    FloorCamera first(0), kept(7), next(0), renumbered(3);
    for (FloorCamera* shown : {&first, &kept, &next, &renumbered})
        shown->setHasView(true); // kept alive by their views, not the floor
    plan floor(nullptr);
    floor.addCamera(&first, false);
    EXPECT_EQ(first.getNumber(), 1) << "an unnumbered camera on an empty floor";
    floor.addCamera(&kept, false);
    EXPECT_EQ(kept.getNumber(), 7) << "a camera with a number keeps it";
    floor.addCamera(&next, false);
    EXPECT_EQ(next.getNumber(), 8);
    floor.addCamera(&renumbered, true);
    EXPECT_EQ(renumbered.getNumber(), 9);
    EXPECT_EQ(numbersOn(floor), (std::vector<int32_t>{1, 7, 8, 9}));
    EXPECT_EQ(renumbered.getPlan(), &floor);
}

TEST(PlanCoreCameras, PlacingACameraTakesItOffItsPreviousFloor)
{
    FloorCamera moving(0), staying(0);
    moving.setHasView(true);
    staying.setHasView(true);
    plan one(nullptr), two(nullptr);
    one.addCamera(&staying, false);
    one.addCamera(&moving, false);
    EXPECT_EQ(moving.getNumber(), 2);
    two.addCamera(&moving, false);
    EXPECT_EQ(numbersOn(one), (std::vector<int32_t>{1}));
    EXPECT_EQ(numbersOn(two), (std::vector<int32_t>{2})) << "its number travels with it";
    EXPECT_EQ(moving.getPlan(), &two);

    // Placing it again on its own floor keeps one entry.
    two.addCamera(&moving, true);
    EXPECT_EQ(two.getCameras().size(), 1u);
    EXPECT_EQ(moving.getNumber(), 1);
}

TEST(PlanCoreCameras, CameraWithTheSameNumberReplacesTheListedOne)
{
    int deletions = 0;
    FloorCamera other(5), unrelated(6), newer(4);
    for (FloorCamera* shown : {&other, &unrelated, &newer})
        shown->setHasView(true);
    plan floor(nullptr);
    auto* old = new FloorCamera(4, &deletions);
    old->setHasView(true);
    old->setViewSlot(2);
    floor.addCamera(old, false);
    floor.addCamera(&other, false);

    EXPECT_FALSE(floor.replaceCameraWithSameNumber(&unrelated));
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(unrelated.getPlan(), nullptr);

    EXPECT_TRUE(floor.replaceCameraWithSameNumber(&newer));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(floor.getCameras(), (std::list<camera*>{&newer, &other}));
    EXPECT_EQ(newer.getPlan(), &floor);
    floor.clearContents();
    EXPECT_EQ(newer.getPlan(), nullptr);
    EXPECT_EQ(deletions, 1) << "a camera with a view outlives the floor's clearing";
}
