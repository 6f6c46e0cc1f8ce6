#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/windowItem.h"
#include "error/MessagingSystem.h"
#include "layers/clampToRange.h"
#include "materials/spreadSheet.h"

namespace
{
// The number of "vmin <= vmax" reports made while the call ran.
template <typename F>
int rangeReports(F&& call)
{
    MessagingSystem& messaging = MessagingSystem::instance();
    ScopedMessageMode logOnly(modeLogOnly);
    const size_t before = messaging.history().size();
    call();
    int count = 0;
    for (size_t i = before; i < messaging.history().size(); ++i) {
        const MessageRecord& record = messaging.history()[i];
        if (record.mText.find("vmin <= vmax") != std::string::npos) {
            EXPECT_EQ(record.mLine, 244);
            ++count;
        }
    }
    return count;
}
} // namespace

TEST(ClampToRange, ClampsAndReportsReversedRanges)
{
    struct Case
    {
        float value, vmin, vmax, expected;
        int reports;
    };
    const Case cases[] = {
        {5, 0, 10, 5, 0}, {-1, 0, 10, 0, 0}, {11, 0, 10, 10, 0}, {3, 3, 3, 3, 0},
        // Reversed: vmin is tested first, then vmax.
        {5, 10, 0, 10, 1}, {20, 10, 0, 0, 1},
    };
    for (const Case& c : cases) {
        float result = 0;
        EXPECT_EQ(rangeReports([&] { result = clampToRange(c.value, c.vmin, c.vmax); }), c.reports) << c.value;
        EXPECT_EQ(result, c.expected) << c.value << " in " << c.vmin << " .. " << c.vmax;
    }
}

TEST(ClampToRange, ABoundThatIsNotANumberIsReported)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float result = 0;
    EXPECT_EQ(rangeReports([&] { result = clampToRange(5, nan, 10); }), 1);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(rangeReports([&] { result = clampToRange(12, 0, nan); }), 1);
    EXPECT_EQ(result, 12);
}

TEST(SpreadSheetIndex, MapsOnlyIndicesInsideTheTable)
{
    spreadSheet sheet;
    EXPECT_EQ(sheet.mapIndex(13), 13);
    sheet.mIndexTable = {100, 101, 102, 103};
    EXPECT_EQ(sheet.mapIndex(0), 0);
    EXPECT_EQ(sheet.mapIndex(1), 101);
    EXPECT_EQ(sheet.mapIndex(3), 103);
    EXPECT_EQ(sheet.mapIndex(4), 4);
    EXPECT_EQ(sheet.mapIndex(-2), -2);
}

namespace
{
class OwnCursorItem : public windowItem
{
public:
    int32_t onSetCursor(void*, int32_t, int32_t) override { return 77; }
};
} // namespace

TEST(DialogItemDefaults, AnswerTheStandardAnswerForBothMessages)
{
    windowItem own;
    own.mResult = 42;
    // An item with its own window leaves the decision to the default
    // window procedure.
    EXPECT_EQ(own.onHitTest(3, 4), 1);
    EXPECT_EQ(own.onSetCursor(nullptr, 1, 0x200), 1);

    int control = 0;
    windowItem attached;
    attached.mAttachedWindow = &control;
    attached.mResult = 42;
    // A control taken over keeps the answer its own procedure gave.
    EXPECT_EQ(attached.onHitTest(3, 4), 42);
    EXPECT_EQ(attached.onSetCursor(nullptr, 1, 0x200), 42);
    attached.mResult = -2;
    EXPECT_EQ(attached.onHitTest(0, 0), -2);

    OwnCursorItem custom;
    windowItem& asItem = custom;
    EXPECT_EQ(asItem.onSetCursor(nullptr, 1, 0x200), 77);
    EXPECT_EQ(asItem.onHitTest(0, 0), 1);
}
