#include "printing/selectPaperDlg.h"

#include "error/NotBuilt.h"

selectPaperDlg::selectPaperDlg(VadreView* view, sheetSetup& sheet, printerSetupInfo& printer)
    : mView(view), mSheet(sheet), mPrinter(printer)
{
}

selectPaperDlg::~selectPaperDlg() = default;

int selectPaperDlg::runModal()
{
    QV_NOT_BUILT("selectPaperDlg::runModal");
}
