#include "objectmodel/ViewFilter.h"

#include "views/VadreView.h"

ViewFilter::ViewFilter(int32_t option, bool wanted, WindowTest window)
    : mOption(option), mWanted(wanted), mWindow(window)
{
}

bool ViewFilter::operator()(const VadreView& view) const
{
    if (!view.isWindowValid())
        return false;
    if (mWindow == WindowTest::live2D && view.is3DView())
        return false;
    return mOption == noOption || view.getOption(mOption) == mWanted;
}

const ViewFilter& ViewFilter::planViews()
{
    static const ViewFilter filter(noOption, false, WindowTest::live2D);
    return filter;
}
