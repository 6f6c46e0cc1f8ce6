// The proximity search records and the fill record.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "CadTestSupport.h"
#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "cad/LineProperties.h"
#include "document/plan.h"
#include "geometry/DraftUnits.h"
#include "app/PrefMgr.h"
#include "layers/LayerSet.h"
#include "objectmodel/baseIOStream.h"

namespace
{
// An object whose find answer is set by the test.
class FixedAnswer : public Line
{
public:
    explicit FixedAnswer(double distance) : mDistance(distance) {}
    int32_t find(FindInfoQuery& query) override
    {
        query.result.distance = mDistance;
        query.result.hitCode = 2;
        return 1;
    }
    double mDistance;
};

FindInfoParameters searchIn(plan& floor, double tolerance)
{
    FindInfoParameters parameters(tolerance);
    parameters.plan = &floor;
    parameters.layers = &getDefaultLayerSet();
    return parameters;
}
} // namespace

TEST(FindInfoParameters, AnswersAreSortedAndDeduplicated)
{
    plan floor(nullptr);
    FixedAnswer a(0.5);
    FixedAnswer b(-0.2);
    FixedAnswer c(0.5);
    FindInfoParameters parameters = searchIn(floor, 1.0);
    parameters.consider(&a);
    parameters.consider(&a); // the same answer again
    EXPECT_EQ(parameters.getResults().size(), 1u);
    parameters.consider(&b);
    parameters.consider(&c);
    ASSERT_EQ(parameters.getResults().size(), 3u);
    EXPECT_EQ(parameters.getResults()[0].object, &b);
    EXPECT_EQ(parameters.getResults()[1].object, &c) << "a later answer goes before an equal one";
    EXPECT_EQ(parameters.getResults()[2].object, &a);

    a.mDistance = 0.7;
    parameters.consider(&a);
    EXPECT_EQ(parameters.getResults().size(), 4u) << "a clearly different distance is a new answer";
}

TEST(FindInfoParameters, ToleranceFiltersAndTheListLimit)
{
    plan floor(nullptr);
    FixedAnswer exact(1.0);
    FixedAnswer outside(1.0000001);
    FixedAnswer near(0.1);
    FindInfoParameters parameters = searchIn(floor, 1.0);
    parameters.consider(&exact);
    parameters.consider(&outside);
    ASSERT_EQ(parameters.getResults().size(), 1u);
    EXPECT_EQ(parameters.getResults()[0].object, &exact) << "an answer at the tolerance is accepted";

    FindInfoParameters limited = searchIn(floor, 1.0);
    limited.maxResults = 1;
    limited.consider(&exact);
    limited.consider(&near);
    ASSERT_EQ(limited.getResults().size(), 1u);
    EXPECT_EQ(limited.getResults()[0].object, &near);

    std::vector<lobject*> excluded{&near};
    FindInfoParameters excluding = searchIn(floor, 1.0);
    excluding.exclusions = &excluded;
    excluding.filter = [&exact](const lobject& object) { return &object != &exact; };
    excluding.consider(&near);
    excluding.consider(&exact);
    EXPECT_TRUE(excluding.getResults().empty());

    FindInfoParameters noLayers(1.0);
    noLayers.plan = &floor;
    noLayers.consider(&near);
    EXPECT_TRUE(noLayers.getResults().empty()) << "a search without a layer set accepts nothing";
}

TEST(FindInfoParameters, CopiesShareTheirResultsAndTakeFirstEmptiesThem)
{
    plan floor(nullptr);
    FixedAnswer a(0.3);
    FindInfoParameters parameters = searchIn(floor, 1.0);
    FindInfoParameters copy = parameters;
    copy.consider(&a);
    ASSERT_EQ(parameters.getResults().size(), 1u);

    FindInfoResult first;
    parameters.takeFirst(first);
    EXPECT_EQ(first.object, &a);
    EXPECT_DOUBLE_EQ(first.distance, 0.3);
    FindInfoResult none;
    parameters.takeFirst(none);
    EXPECT_EQ(none.object, nullptr);
    EXPECT_EQ(none.distance, DBL_MAX);
    EXPECT_EQ(none.hitCode, 3);
}

TEST(FindInfoParameters, ShrunkToleranceStepsTowardZero)
{
    FindInfoParameters parameters(2.0);
    const double once = std::nextafter(2.0, 0.0);
    EXPECT_EQ(parameters.getShrunkTolerance(1), once);
    EXPECT_EQ(parameters.getShrunkTolerance(2), std::nextafter(once, 0.0));
    EXPECT_EQ(parameters.getShrunkTolerance(0), 2.0);
}

TEST(LineProperties, DefaultsFollowTheUnitSystem)
{
    {
        DraftUnitsScope imperial(false);
        LineProperties fill;
        EXPECT_EQ(fill.spacing, 32);
        EXPECT_EQ(fill.extraValue, 1);
        EXPECT_EQ(fill.fillStyle, 0);
    }
    {
        DraftUnitsScope metric(true);
        LineProperties fill;
        EXPECT_EQ(fill.spacing, 50);
    }
}

TEST(LineProperties, StreamFormBeforeAndFromVersion1103)
{
    LineProperties fill;
    fill.spacing = 20;
    fill.angle = 45;
    fill.fillStyle = 21;
    fill.extraValue = 7;
    fill.color.color = rgbColor(9, 8, 7);
    fill.color.useDefault = false;
    fill.flags = 0x03;
    memoryBufferIOStream out;
    fill.write(out);
    const std::vector<unsigned char> bytes = out.getData();
    ASSERT_EQ(bytes.size(), 12u);

    LineProperties current;
    memoryBufferIOStream in(1103);
    in.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    current.read(in);
    EXPECT_EQ(current.flags, 0x03);
    EXPECT_EQ(current.extraValue, 7);
    EXPECT_EQ(current.fillStyle, 21);
    EXPECT_EQ(current.angle, 45);
    EXPECT_EQ(in.tell(), 12);

    LineProperties older;
    memoryBufferIOStream oldIn(1102);
    oldIn.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    older.read(oldIn);
    EXPECT_EQ(older.flags, 0x01) << "only the transparency bit before 1103";
    EXPECT_EQ(older.extraValue, 1);
    EXPECT_EQ(oldIn.tell(), 10);
}

TEST(LineProperties, EqualityAndCopies)
{
    LineProperties a;
    a.fillStyle = 1;
    a.color.color = rgbColor(1, 2, 3);
    LineProperties b(a);
    EXPECT_TRUE(a == b);
    b.extraValue = 2;
    EXPECT_FALSE(a == b);
    LineProperties c;
    c = a;
    EXPECT_TRUE(c == a);
    c.setNoFillOrSolid(true);
    EXPECT_EQ(c.fillStyle, 0);
    EXPECT_EQ(c.getColorSource(), a.color.useDefault ? 1 : 0);
}

TEST(LineProperties, AlternateColourIsTheDrawingBackground)
{
    constexpr int backgroundPreference = 8;
    rgbColor& background = PrefMgr::instance().color(backgroundPreference);
    const rgbColor saved = background;
    background = rgbColor(40, 50, 60);

    LineProperties fill;
    fill.color = colorInfo(rgbColor(1, 2, 3), true);
    EXPECT_EQ(fill.getColor(), colorInfo(rgbColor(1, 2, 3), true)) << "the stored colour without bit 1";
    fill.flags = 0x02;
    EXPECT_EQ(fill.getColor(), colorInfo(rgbColor(40, 50, 60), false));
    background = rgbColor(7, 7, 7);
    EXPECT_EQ(fill.getColor(), colorInfo(rgbColor(7, 7, 7), false)) << "asked each time, not kept";
    background = saved;
}
