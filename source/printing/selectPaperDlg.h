// selectPaperDlg: the page-setup dialog of a view's plan or layout: the
// paper, its orientation and the printer.
#pragma once

class VadreView;
class printerSetupInfo;
class sheetSetup;

class selectPaperDlg
{
public:
    selectPaperDlg(VadreView* view, sheetSetup& sheet, printerSetupInfo& printer);
    virtual ~selectPaperDlg();
    selectPaperDlg(const selectPaperDlg&) = delete;
    selectPaperDlg& operator=(const selectPaperDlg&) = delete;

    // Shows the dialog: above 0 when the user confirmed it (the sheet and
    // the printer setup then hold the choices), 0 when cancelled.
    virtual int runModal();

private:
    VadreView* mView;
    sheetSetup& mSheet;
    printerSetupInfo& mPrinter;
};
