#include <gtest/gtest.h>

#include <array>

#include "geometry/Clr2Matl.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
// Material id of colour index i: 100 + i, with -1 for colour 7.
std::array<int16_t, Clr2Matl::colorCount> table()
{
    std::array<int16_t, Clr2Matl::colorCount> ids{};
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<int16_t>(100 + i);
    ids[7] = -1;
    return ids;
}

class Clr2MatlTest : public ::testing::Test
{
protected:
    void SetUp() override { Clr2Matl::instance().reset(); }
    void TearDown() override { Clr2Matl::instance().reset(); }
    Clr2Matl& map = Clr2Matl::instance();
};
}

TEST_F(Clr2MatlTest, PendingFieldsConvertWhenTheTableArrives)
{
    EXPECT_FALSE(map.isLoaded());
    int16_t early = 0;
    int16_t missing = 0;
    map.mapColor(5, &early);
    map.mapColor(7, &missing);
    EXPECT_EQ(early, 5) << "holds the colour index until the table is set";
    EXPECT_EQ(map.pendingCount(), 2u);

    map.setTable(table());
    EXPECT_TRUE(map.isLoaded());
    EXPECT_EQ(map.pendingCount(), 0u);
    EXPECT_EQ(early, 105);
    EXPECT_EQ(missing, -1);

    // After the table a field converts at once, to the same id.
    int16_t late = 0;
    map.mapColor(5, &late);
    EXPECT_EQ(late, 105);
    EXPECT_EQ(map.pendingCount(), 0u);
    int16_t last = 0;
    map.mapColor(39, &last);
    EXPECT_EQ(last, 139);
}

TEST_F(Clr2MatlTest, IndexAbove39IsTracedAndNotQueued)
{
    qvtest::DiagnosticsCapture capture;
    int16_t field = 3;
    map.mapColor(40, &field);
    EXPECT_EQ(field, -32768);
    EXPECT_EQ(map.pendingCount(), 0u);
    map.mapColor(255, &field);
    EXPECT_EQ(field, -32768);
    EXPECT_EQ(capture.traces("Clr2Matl"), 2u);

    // convert leaves a value outside 0..39 and traces it.
    map.setTable(table());
    int16_t odd = 41;
    map.convert(&odd);
    EXPECT_EQ(odd, 41);
    EXPECT_EQ(capture.traces("Clr2Matl"), 3u);
}

TEST_F(Clr2MatlTest, NullFieldIsAnAssertion)
{
    qvtest::DiagnosticsCapture capture;
    map.mapColor(3, nullptr);
    EXPECT_EQ(capture.assertions("material != NULL"), 1u);
    EXPECT_EQ(map.pendingCount(), 0u);
}

TEST_F(Clr2MatlTest, ResetDiscardsPendingFields)
{
    int16_t first = 0;
    map.mapColor(2, &first);
    map.reset();
    EXPECT_EQ(map.pendingCount(), 0u);
    map.setTable(table());
    EXPECT_EQ(first, 2) << "the first file's field is not converted";

    // A reset also forgets the table: the next file queues again.
    map.reset();
    int16_t second = 0;
    map.mapColor(2, &second);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(map.pendingCount(), 1u);
}

TEST_F(Clr2MatlTest, RetargetFollowsMovedFields)
{
    int16_t oldPlace = 0;
    int16_t other = 0;
    map.mapColor(4, &oldPlace);
    map.mapColor(4, &other);
    int16_t newPlace = oldPlace; // the reader moves the object
    map.retarget(&oldPlace, &newPlace);
    oldPlace = -5;
    map.setTable(table());
    EXPECT_EQ(newPlace, 104);
    EXPECT_EQ(oldPlace, -5) << "the old address is no longer written";
    EXPECT_EQ(other, 104);
}

TEST_F(Clr2MatlTest, RawTableForm)
{
    const auto ids = table();
    int16_t field = 0;
    map.mapColor(0, &field);
    map.setTable(ids.data());
    EXPECT_EQ(field, 100);
}
