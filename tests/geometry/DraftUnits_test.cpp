#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "geometry/DraftUnits.h"
#include "geometry/unitConv.h"

namespace
{
struct DraftValues
{
    int16_t metric;
    int16_t divisions;
    double grid;
    double halfGrid;
    double inch;
    double exactInch;
    int16_t foot;
    int16_t subunitsPerInch;
    int16_t areaUnit;
    double volumeUnit;
};

DraftValues current()
{
    return {metricUnits, draftDivisions, draftGrid, draftHalfGrid, draftInch,
            inchToUnit,  draftFoot,      subunitsPerDraftInch, draftAreaUnit, draftVolumeUnit};
}

void expectValues(const DraftValues& expected)
{
    const DraftValues actual = current();
    EXPECT_EQ(actual.metric, expected.metric);
    EXPECT_EQ(actual.divisions, expected.divisions);
    EXPECT_EQ(actual.grid, expected.grid);
    EXPECT_EQ(actual.halfGrid, expected.halfGrid);
    EXPECT_EQ(actual.inch, expected.inch);
    EXPECT_EQ(actual.exactInch, expected.exactInch);
    EXPECT_EQ(actual.foot, expected.foot);
    EXPECT_EQ(actual.subunitsPerInch, expected.subunitsPerInch);
    EXPECT_EQ(actual.areaUnit, expected.areaUnit);
    EXPECT_EQ(actual.volumeUnit, expected.volumeUnit);
}

const DraftValues kImperial = {0, 16, 0.0625, 0.03125, 1.0, 1.0, 12, 16, 144, 466.56};
const DraftValues kMetric = {1, 10, 0.1, 0.05, 2.5, 2.54, 30, 25, 100, 10000.0};

// Every test starts imperial and leaves the system it found.
class DraftUnitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mWasMetric = metricUnits != 0;
        setMetricUnits(false);
    }
    void TearDown() override { setMetricUnits(mWasMetric); }
    bool mWasMetric = false;
};
} // namespace

TEST_F(DraftUnitsTest, SwitchSetsEveryValueOfTheSystem)
{
    expectValues(kImperial);
    EXPECT_TRUE(setMetricUnits(true));
    expectValues(kMetric);
    EXPECT_FALSE(setMetricUnits(true)); // already metric: nothing changes
    expectValues(kMetric);
    EXPECT_TRUE(setMetricUnits(false));
    expectValues(kImperial);
    EXPECT_FALSE(setMetricUnits(false));
    expectValues(kImperial);
}

TEST_F(DraftUnitsTest, AnyNonZeroFlagMeansMetric)
{
    EXPECT_TRUE(setMetricUnits(32));
    expectValues(kMetric);
    EXPECT_FALSE(setMetricUnits(static_cast<int16_t>(-1)));
    EXPECT_TRUE(setMetricUnits(0));
    expectValues(kImperial);
}

TEST_F(DraftUnitsTest, ValuesAgreeWithEachOtherInBothSystems)
{
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        DraftUnitsScope scope(metric);
        EXPECT_DOUBLE_EQ(draftGrid * draftDivisions, 1.0);
        EXPECT_DOUBLE_EQ(draftHalfGrid * 2.0, draftGrid);
        EXPECT_DOUBLE_EQ(draftInch * draftDivisions, subunitsPerDraftInch);
        EXPECT_DOUBLE_EQ(draftInch * 12.0, draftFoot);
    }
}

// The quantities units are the ones the unit table knows by name.
TEST_F(DraftUnitsTest, ValuesAgreeWithTheUnitTable)
{
    unitConv table(std::vector<std::string>{"in"});
    table.addBuiltIns();
    struct Case
    {
        bool metric;
        const char* drafting;
        const char* length;
        const char* area;
        const char* volume;
    };
    for (const Case& c : {Case{false, "in", "in", "sq ft", "0.01 cu yd"}, Case{true, "cm", "cm", "0.01 sq m", "0.01 cu m"}}) {
        SCOPED_TRACE(c.drafting);
        DraftUnitsScope scope(c.metric);
        double value = 0;
        ASSERT_TRUE(table.convert("in", c.length, 1.0, value));
        EXPECT_NEAR(value, inchToUnit, 1e-12);
        ASSERT_TRUE(table.convert(c.area, c.metric ? "sq cm" : "sq in", 1.0, value));
        EXPECT_NEAR(value, draftAreaUnit, 1e-3); // "sq ft" is stored rounded to 0.092903
        ASSERT_TRUE(table.convert(c.volume, c.metric ? "cu cm" : "cu in", 1.0, value));
        EXPECT_NEAR(value, draftVolumeUnit, 1e-9);
    }
}

TEST_F(DraftUnitsTest, ScopeRestoresThePreviousSystem)
{
    {
        DraftUnitsScope outer(true);
        expectValues(kMetric);
        {
            DraftUnitsScope inner(false);
            expectValues(kImperial);
        }
        expectValues(kMetric);
    }
    expectValues(kImperial);

    // Also when the scope is left by an exception.
    try {
        DraftUnitsScope scope(true);
        throw std::runtime_error("read failed");
    } catch (const std::runtime_error&) {
    }
    expectValues(kImperial);
}
