// ViewFilter: a predicate over views that tests one option bit of a view
// (the option bits are kept by the plan the view shows) and a flag of the
// view's window. Objects hand one out to say in which views they are drawn.
#pragma once

#include <cstdint>

class VadreView;

class ViewFilter
{
public:
    // Which windows pass.
    enum class WindowTest
    {
        live,   // a view whose window is valid
        live2D, // a valid window that draws the plan in 2D (not a 3D window)
    };
    // No option is tested.
    static constexpr int32_t noOption = -1;

    ViewFilter(int32_t option, bool wanted, WindowTest window);

    // Whether the view passes: its window passes the window test and, when
    // an option is given, the view's option has the wanted value.
    bool operator()(const VadreView& view) const;

    int32_t option() const { return mOption; }
    bool wanted() const { return mWanted; }
    WindowTest windowTest() const { return mWindow; }

    // The views in which plan objects are drawn: every live window that
    // draws the plan in 2D, whatever its options.
    static const ViewFilter& planViews();

private:
    int32_t mOption;
    bool mWanted;
    WindowTest mWindow;
};
