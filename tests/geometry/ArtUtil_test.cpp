#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "geometry/ArtUtil.h"
#include "geometry/DraftUnits.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
// ---- Rounding and clamping --------------------------------------------------

template <typename F>
void expectConversions(const char* name, F convert,
                       const std::vector<std::tuple<double, long long, bool>>& cases)
{
    qvtest::DiagnosticsCapture capture;
    for (const auto& [x, expected, traced] : cases) {
        capture.clear();
        EXPECT_EQ(static_cast<long long>(convert(x)), expected) << name << "(" << x << ")";
        EXPECT_EQ(capture.traces("ArtUtil"), traced ? 1u : 0u) << name << "(" << x << ")";
        if (traced) {
            // The trace names the bound's own line in the module.
            const auto records = capture.records();
            ASSERT_FALSE(records.empty());
            EXPECT_GT(records.back().mLine, 0);
        }
    }
}

TEST(ArtUtilConversions, RoundToShort)
{
    expectConversions("roundToShort", ArtUtil::roundToShort,
                      {{0.5, 1, false},
                       {-0.5, -1, false},
                       {2.5, 3, false},
                       {-2.5, -3, false},
                       {-0.4, 0, false},
                       {0.0, 0, false},
                       {1.4999, 1, false},
                       {32767.0, 32767, false},
                       {32767.4, 32767, true}, // the bound is tested before rounding
                       {32766.6, 32767, false},
                       {1e9, 32767, true},
                       {-32768.0, -32768, false},
                       {-32768.4, -32768, true},
                       {-1e300, -32768, true}});
}

TEST(ArtUtilConversions, RoundToInt)
{
    expectConversions("roundToInt", ArtUtil::roundToInt,
                      {{2.5, 3, false},
                       {-2.5, -3, false},
                       {-0.4, 0, false},
                       {123456.5, 123457, false},
                       {2147483647.0, 2147483647, false},
                       {2147483647.2, 2147483647, true},
                       {1e20, 2147483647, true},
                       {-2147483648.0, -2147483648LL, false},
                       {-2147483648.5, -2147483648LL, true},
                       {-1e20, -2147483648LL, true}});
}

TEST(ArtUtilConversions, TruncateToShort)
{
    expectConversions("truncateToShort", ArtUtil::truncateToShort,
                      {{-1.9, -1, false},
                       {1.9, 1, false},
                       {32767.9, 32767, true},
                       {32767.0, 32767, false},
                       {-32768.0, -32768, false},
                       {-32768.1, -32768, true}});
}

TEST(ArtUtilConversions, RoundToByte)
{
    expectConversions("roundToByte", ArtUtil::roundToByte,
                      {{-0.0001, 0, true},
                       {0.0, 0, false},
                       {0.49, 0, false},
                       {0.5, 1, false},
                       {254.5, 255, false},
                       {255.0, 255, false},
                       {255.4, 255, true},
                       {1000.0, 255, true}});
}

TEST(ArtUtilConversions, NotANumberBecomesZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(ArtUtil::roundToInt(nan), 0);
    EXPECT_EQ(ArtUtil::roundToShort(nan), 0);
    EXPECT_EQ(ArtUtil::truncateToShort(nan), 0);
    EXPECT_EQ(ArtUtil::roundToByte(nan), 0);
    EXPECT_EQ(capture.traces("ArtUtil"), 4u);
}

TEST(ArtUtilConversions, ToFloat)
{
    qvtest::DiagnosticsCapture capture;
    EXPECT_EQ(ArtUtil::toFloat(0.0), 0.0f);
    EXPECT_EQ(ArtUtil::toFloat(1.5), 1.5f);
    EXPECT_EQ(ArtUtil::toFloat(0.1), 0.1f);
    EXPECT_EQ(capture.traces("ArtUtil"), 0u);

    EXPECT_EQ(ArtUtil::toFloat(1e-300), FLT_MIN);
    EXPECT_EQ(ArtUtil::toFloat(-1e-300), -FLT_MIN);
    EXPECT_EQ(ArtUtil::toFloat(1e300), FLT_MAX);
    EXPECT_EQ(ArtUtil::toFloat(-1e300), -FLT_MAX);
    EXPECT_EQ(ArtUtil::toFloat(std::numeric_limits<double>::infinity()), FLT_MAX);
    EXPECT_EQ(capture.traces("ArtUtil"), 5u);

    capture.clear();
    EXPECT_EQ(ArtUtil::toFloat(static_cast<double>(FLT_MIN)), FLT_MIN);
    EXPECT_EQ(ArtUtil::toFloat(static_cast<double>(FLT_MAX)), FLT_MAX);
    EXPECT_EQ(capture.traces("ArtUtil"), 0u);
}

TEST(ArtUtilConversions, TracesOnlyWhileInternalErrorsAreShown)
{
    qvtest::DiagnosticsCapture capture;
    PrefMgr::setBoolPref(200, false);
    EXPECT_EQ(ArtUtil::roundToShort(1e9), 32767);
    EXPECT_EQ(capture.count(), 0u);
}

// ---- Small helpers --------------------------------------------------------------

TEST(ArtUtilHelpers, AddUniquePointer)
{
    int a = 0, b = 0, c = 0;
    int* array[2] = {};
    int16_t count = 0;
    EXPECT_FALSE(ArtUtil::addUniquePointer(&a, array, count, 2));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(ArtUtil::addUniquePointer(&a, array, count, 2)); // duplicate
    EXPECT_TRUE(ArtUtil::addUniquePointer<int>(nullptr, array, count, 2));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(ArtUtil::addUniquePointer(&b, array, count, 2));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(array[1], &b);
    EXPECT_TRUE(ArtUtil::addUniquePointer(&c, array, count, 2)); // full
    EXPECT_EQ(count, 2);
}

TEST(ArtUtilHelpers, CaseCopies)
{
    EXPECT_EQ(ArtUtil::toLower("Room \xC9 12B"), "room \xC9 12b");
    EXPECT_EQ(ArtUtil::toUpper("room \xE9 12b"), "ROOM \xE9 12B");
}

TEST(ArtUtilHelpers, SplitTrailingNumber)
{
    struct Case
    {
        std::string in;
        int value;
        std::string rest;
    };
    const std::vector<Case> cases = {
        {"Wall0", 1, "Wall"}, {"12", 12, ""},        {"", 1, ""},          {"Room", 1, "Room"},
        {"Room5", 5, "Room"}, {"Layer 007", 7, "Layer "}, {"A1b22", 22, "A1b"},
        {"Big99999999999999999999", INT_MAX, "Big"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(ArtUtil::splitTrailingNumber(text), c.value) << c.in;
        EXPECT_EQ(text, c.rest) << c.in;
    }
}

TEST(ArtUtilHelpers, MakeUniqueName)
{
    EXPECT_EQ(ArtUtil::makeUniqueName("Room", {"ROOM"}), "Room2");
    EXPECT_EQ(ArtUtil::makeUniqueName("Room", {"ROOM", "ROOM2"}), "Room3");
    EXPECT_EQ(ArtUtil::makeUniqueName("Room5", {"ROOM5"}), "Room6");
    EXPECT_EQ(ArtUtil::makeUniqueName("room", {"ROOM"}), "room2");
    EXPECT_EQ(ArtUtil::makeUniqueName("Layer0", {"LAYER0"}), "Layer2");
    EXPECT_EQ(ArtUtil::makeUniqueName("Walls", {"WALL"}), "Walls");
    EXPECT_EQ(ArtUtil::makeUniqueName("12", {"12", "13"}), "14");
    EXPECT_EQ(ArtUtil::makeUniqueName("Big99999999999999999999", {"BIG99999999999999999999"}).substr(0, 3), "Big");
}

TEST(ArtUtilHelpers, SplitString)
{
    struct Case
    {
        std::string in;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"a,,b,", {"a", "", "b"}},
        {"a,b", {"a", "b"}},
        {"", {}},
        {",", {""}},
        {",a", {"", "a"}},
        {"abc", {"abc"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces = {"left over"};
        ArtUtil::splitString(c.in, ',', pieces);
        EXPECT_EQ(pieces, c.pieces) << c.in;
    }
}

// Puts the process in a time zone for a scope.
class TimeZoneScope
{
public:
    explicit TimeZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            mPrevious = old;
        else
            mHadNone = true;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (mHadNone)
            unsetenv("TZ");
        else
            setenv("TZ", mPrevious.c_str(), 1);
        tzset();
    }

private:
    std::string mPrevious;
    bool mHadNone = false;
};

TEST(ArtUtilHelpers, FormatDateTime)
{
    TimeZoneScope utc("UTC");
    EXPECT_EQ(ArtUtil::formatDateTime(0), "1/1/1970 12:00:00 AM");
    EXPECT_EQ(ArtUtil::formatDateTime(43200), "1/1/1970 12:00:00 PM");
    EXPECT_EQ(ArtUtil::formatDateTime(1700000000), "11/14/2023 10:13:20 PM");
    EXPECT_EQ(ArtUtil::formatDateTime(1700000000 - 22 * 3600 + 9 * 60 + 5), "11/14/2023 12:22:25 AM");
    {
        TimeZoneScope berlin("Europe/Berlin");
        EXPECT_EQ(ArtUtil::formatDateTime(1700000000), "11/14/2023 11:13:20 PM");
    }
}

// ---- Scopes ----------------------------------------------------------------------

TEST(ArtUtilScopes, RedrawLockCountsAndRedrawsAtZero)
{
    int redraws = 0;
    setDeferredRedrawHandler([&redraws] { ++redraws; });
    const int start = redrawLockCount();
    ASSERT_EQ(start, 0);
    {
        ScopedRedrawLock outer;
        EXPECT_EQ(redrawLockCount(), 1);
        {
            ScopedRedrawLock inner;
            EXPECT_EQ(redrawLockCount(), 2);
        }
        EXPECT_EQ(redraws, 0);
    }
    EXPECT_EQ(redrawLockCount(), 0);
    EXPECT_EQ(redraws, 1);

    // Never below zero, and no redraw for a decrement that changes nothing.
    setRedrawLock(1);
    EXPECT_EQ(redrawLockCount(), 0);
    EXPECT_EQ(redraws, 1);
    setDeferredRedrawHandler(nullptr);
    {
        ScopedRedrawLock lock; // without a handler there is nothing to redraw
    }
    EXPECT_EQ(redrawLockCount(), 0);
}

TEST(ArtUtilScopes, MetricUnitsScopeRestoresTheSystem)
{
    ASSERT_EQ(metricUnits, 0);
    {
        MetricUnitsScope metric(true);
        EXPECT_EQ(metricUnits, 1);
        EXPECT_EQ(draftDivisions, 10);
        {
            MetricUnitsScope imperial(false);
            EXPECT_EQ(metricUnits, 0);
        }
        EXPECT_EQ(metricUnits, 1);
    }
    EXPECT_EQ(metricUnits, 0);
    EXPECT_EQ(draftDivisions, 16);

    try {
        MetricUnitsScope metric(true);
        throw std::runtime_error("plan read failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(metricUnits, 0);
}
}
