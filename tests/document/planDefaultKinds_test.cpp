#include <gtest/gtest.h>

#include <list>
#include <stdexcept>

#include "document/plan.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
class Prototype : public lobject
{
public:
    explicit Prototype(int16_t type) : mType(type) {}
    int16_t which() const override { return mType; }
    int16_t mType;
};

size_t reportsOf(const qvtest::DiagnosticsCapture& capture, int32_t code)
{
    size_t count = 0;
    for (const MessageRecord& record : capture.records())
        count += record.mCode == code ? 1 : 0;
    return count;
}
} // namespace

TEST(PlanCoreDefaultKinds, KindCodesOfObjectsWithoutSettings)
{
    struct Case {
        int16_t type;
        int16_t code;
    };
    for (const Case& item : {Case{10, 3}, Case{70, 10}, Case{255, 14}, Case{118, 16}, Case{43, 30}, Case{30, 0},
                             Case{77, 0}}) {
        EXPECT_EQ(plan::getDefaultKind(Prototype(item.type)), item.code) << item.type;
    }
    EXPECT_TRUE(plan::isSameDefaultKind(Prototype(10), Prototype(10)));
    EXPECT_FALSE(plan::isSameDefaultKind(Prototype(10), Prototype(70)));
    EXPECT_FALSE(plan::isSameDefaultKind(Prototype(77), Prototype(77)));
}

TEST(PlanCoreDefaultKinds, LaterPrototypeReplacesTheListedOneInPlace)
{
    qvtest::DiagnosticsCapture capture;
    plan floor(nullptr);
    auto* light = new Prototype(70);
    auto* firstWindow = new Prototype(10);
    auto* secondWindow = new Prototype(10);
    floor.registerObjectKind(firstWindow, false);
    floor.registerObjectKind(light, false);
    EXPECT_EQ(floor.getDefaultObjects(), (std::list<lobject*>{firstWindow, light}));
    EXPECT_EQ(floor.getDiscardArray(), nullptr);

    floor.registerObjectKind(secondWindow, false);
    EXPECT_EQ(floor.getDefaultObjects(), (std::list<lobject*>{secondWindow, light}));
    ASSERT_NE(floor.getDiscardArray(), nullptr);
    EXPECT_EQ(floor.getDiscardArray()->at(0), firstWindow);
    EXPECT_EQ(reportsOf(capture, 314007701), 1u);
    EXPECT_FALSE(floor.isKindRegistered(3));
}

TEST(PlanCoreDefaultKinds, RecordedKindSendsLaterPrototypesToTheDiscardArray)
{
    qvtest::DiagnosticsCapture capture;
    plan floor(nullptr);
    auto* first = new Prototype(255);
    auto* second = new Prototype(255);
    floor.registerObjectKind(first, true);
    EXPECT_TRUE(floor.isKindRegistered(14));
    floor.registerObjectKind(second, true);
    EXPECT_EQ(floor.getDefaultObjects(), (std::list<lobject*>{first}));
    ASSERT_NE(floor.getDiscardArray(), nullptr);
    EXPECT_EQ(floor.getDiscardArray()->at(0), second);
    EXPECT_EQ(reportsOf(capture, 314007701), 0u);
    // Both are deleted with the floor (the sanitizer build checks it).
}

TEST(PlanCoreDefaultKinds, ReplaceInListNeedsTheOldValue)
{
    std::list<int> values = {1, 2, 3, 2};
    replaceInList(values, 2, 9);
    EXPECT_EQ(values, (std::list<int>{1, 9, 3, 2}));
    try {
        replaceInList(values, 5, 9);
        FAIL() << "no exception";
    } catch (const std::domain_error& error) {
        EXPECT_STREQ(error.what(), "Value not found in list.");
    }
}
