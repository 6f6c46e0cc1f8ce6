#include <gtest/gtest.h>

#include <string>

#include "error/MessagingSystem.h"
#include "geometry/TwoThreeTrans.h"
#include "geometry/devTrans.h"
#include "geometry/devTrans3.h"

namespace {

class MessageWatch
{
public:
    MessageWatch() : mMode(modeLogOnly), mStart(MessagingSystem::instance().history().size()) {}
    bool sawText(const std::string& text) const
    {
        const auto& history = MessagingSystem::instance().history();
        for (size_t i = mStart; i < history.size(); ++i)
            if (history[i].mText.find(text) != std::string::npos)
                return true;
        return false;
    }
    size_t total() const { return MessagingSystem::instance().history().size() - mStart; }

private:
    ScopedMessageMode mMode;
    size_t mStart;
};

} // namespace

TEST(TwoThreeTrans, DefaultHoldsNothing)
{
    const TwoThreeTrans record;
    EXPECT_EQ(record.defTrans, nullptr);
    EXPECT_EQ(record.t2d, nullptr);
    EXPECT_EQ(record.t3d, nullptr);
    EXPECT_EQ(record.flags[0], 0);
    EXPECT_EQ(record.flags[1], 0);
}

TEST(TwoThreeTrans, AnswersByTheDefaultTransform)
{
    devTrans plan(800, 600, 400, 200);
    devTrans3 view(800, 600);

    MessageWatch watch;
    const TwoThreeTrans planView(&plan, &plan, nullptr);
    EXPECT_TRUE(planView.is2D());
    const TwoThreeTrans view3D(&view, &plan, &view);
    EXPECT_FALSE(view3D.is2D());
    EXPECT_EQ(view3D.t3d, &view);
    EXPECT_EQ(watch.total(), 0u);

    // Copied by value: the same transforms.
    const TwoThreeTrans copy = view3D;
    EXPECT_EQ(copy.defTrans, &view);
    EXPECT_EQ(copy.t2d, &plan);
}

TEST(TwoThreeTrans, WrongKindsAreReported)
{
    devTrans plan(800, 600, 400, 200);
    devTrans3 view(800, 600);
    struct Case
    {
        const char* name;
        genTrans* t2d;
        genTrans* t3d;
        const char* report;
    };
    const Case cases[] = {
        {"3D transform as t2d", &view, nullptr, "t2d->is2D()"},
        {"2D transform as t3d", nullptr, &plan, "!t3d->is2D()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageWatch watch;
        const TwoThreeTrans record(&plan, c.t2d, c.t3d);
        EXPECT_TRUE(watch.sawText(c.report));
        EXPECT_EQ(watch.total(), 1u);
        // Construction went on.
        EXPECT_EQ(record.t2d, c.t2d);
        EXPECT_EQ(record.t3d, c.t3d);
    }

    MessageWatch watch;
    const TwoThreeTrans none(nullptr, &plan, nullptr);
    EXPECT_FALSE(none.is2D());
    EXPECT_TRUE(watch.sawText("defTrans != NULL"));
}
