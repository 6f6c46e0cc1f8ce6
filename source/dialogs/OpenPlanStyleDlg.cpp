#include "dialogs/OpenPlanStyleDlg.h"

#include "error/NotBuilt.h"

OpenPlanStyleDlg::OpenPlanStyleDlg(VadreView* view, const std::string& category) : mView(view), mCategory(category) {}

bool OpenPlanStyleDlg::runModal()
{
    (void)mView;
    QV_NOT_BUILT("OpenPlanStyleDlg::runModal");
}

std::string OpenPlanStyleDlg::getChosenPath() const { QV_NOT_BUILT("OpenPlanStyleDlg::getChosenPath"); }
