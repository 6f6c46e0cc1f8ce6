#include "dialogs/metaDlg.h"

#include "error/NotBuilt.h"

metaDlg::metaDlg(VadreView* view, double& sizeInches, double& ratio, int32_t& option, int32_t& resolution)
    : mView(view), mSize(sizeInches), mRatio(ratio), mOption(option), mResolution(resolution)
{
}

metaDlg::~metaDlg() = default;

bool metaDlg::runModal()
{
    QV_NOT_BUILT("metaDlg::runModal");
}
