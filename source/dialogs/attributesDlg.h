// attributesDlg: the object specification dialog of a selection, with its
// property pages; run modally.
#pragma once

#include <cstdint>

class Edit;
class wxWindow;

class attributesDlg
{
public:
    // The dialog (its resource id) on the selected entries of the edit.
    attributesDlg(Edit* edit, wxWindow* parent, int32_t dialogId);
    virtual ~attributesDlg();
    attributesDlg(const attributesDlg&) = delete;
    attributesDlg& operator=(const attributesDlg&) = delete;

    // Runs the dialog; the answer of the button that closed it.
    virtual int32_t runModal();

private:
    Edit* mEdit;
    wxWindow* mParent;
    int32_t mDialogId;
};
