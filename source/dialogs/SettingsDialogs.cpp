#include "dialogs/SettingsDialogs.h"

#include "error/NotBuilt.h"

void showStartupOptions(bool) { QV_NOT_BUILT("showStartupOptions"); }

customizePaperDlg::customizePaperDlg(wxWindow* owner) : mOwner(owner) {}

int customizePaperDlg::runModal()
{
    (void)mOwner;
    QV_NOT_BUILT("customizePaperDlg::runModal");
}
