// Settings dialogs the main frame opens: the start-up options and the
// custom paper sizes.
#pragma once

class wxWindow;

// The start-up options dialog: the menu form (true) or the automatic form
// shown when the program starts without a document (false).
void showStartupOptions(bool menuForm);

// The custom paper-size dialog, run modally over the owner.
class customizePaperDlg
{
public:
    explicit customizePaperDlg(wxWindow* owner);
    int runModal();

private:
    wxWindow* mOwner;
};
