#include <gtest/gtest.h>

#include <memory>

#include "document/Document.h"
#include "document/plan.h"
#include "objectmodel/ViewFilter.h"
#include "objectmodel/lobject.h"
#include "views/VadreView.h"

namespace
{
class PlainObject : public lobject
{
};

// A view of a floor of a document of its own; live when detached.
struct FloorView
{
    FloorView()
    {
        document->ensureGenInfo();
        view.VadreViewBase::setDocument(document);
        view.setPlan(&floor);
        view.setType(vwPLAN);
    }
    ~FloorView() { view.VadreViewBase::setDocument(nullptr); }

    std::shared_ptr<Document> document = std::make_shared<Document>();
    VadreView view;
    plan floor{document.get()};
};
} // namespace

TEST(ViewFilter, TestsTheWindowAndTheViewsOption)
{
    constexpr int32_t option = 15;
    const ViewFilter anyOption(ViewFilter::noOption, false, ViewFilter::WindowTest::live);
    const ViewFilter optionSet(option, true, ViewFilter::WindowTest::live2D);
    const ViewFilter optionClear(option, false, ViewFilter::WindowTest::live2D);
    struct Case
    {
        const char* name;
        bool live;
        bool optionOn;
        bool any;
        bool set;
        bool clear;
    };
    const Case cases[] = {
        {"no window", false, false, false, false, false},
        {"no window, option on", false, true, false, false, false},
        {"live, option off", true, false, true, false, true},
        {"live, option on", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloorView fixture;
        fixture.view.setDetached(c.live);
        fixture.floor.setOption(option, c.optionOn);
        ASSERT_EQ(fixture.view.getOption(option), c.optionOn);
        EXPECT_EQ(anyOption(fixture.view), c.any);
        EXPECT_EQ(optionSet(fixture.view), c.set);
        EXPECT_EQ(optionClear(fixture.view), c.clear);
        EXPECT_EQ(ViewFilter::planViews()(fixture.view), c.live) << "plan views pass whatever their options";
    }
}

TEST(ViewFilter, ObjectsShareThePlanViewsPredicate)
{
    PlainObject a;
    PlainObject b;
    EXPECT_EQ(&a.getViewFilter(), &b.getViewFilter()) << "one shared predicate";
    EXPECT_EQ(ViewFilter::planViews().option(), ViewFilter::noOption);
    EXPECT_EQ(ViewFilter::planViews().windowTest(), ViewFilter::WindowTest::live2D);

    FloorView fixture;
    EXPECT_FALSE(a.getViewFilter()(fixture.view)) << "a view without a window shows nothing";
    fixture.view.setDetached(true);
    EXPECT_TRUE(a.getViewFilter()(fixture.view));
    // A view without a plan has no options set, and still draws.
    fixture.view.setPlan(nullptr);
    EXPECT_TRUE(a.getViewFilter()(fixture.view));
    EXPECT_FALSE(ViewFilter(3, true, ViewFilter::WindowTest::live)(fixture.view));
}
