#include "dialogs/attributesDlg.h"

#include "error/NotBuilt.h"

attributesDlg::attributesDlg(Edit* edit, wxWindow* parent, int32_t dialogId)
    : mEdit(edit), mParent(parent), mDialogId(dialogId)
{
    QV_NOT_BUILT("attributesDlg::attributesDlg");
}

attributesDlg::~attributesDlg() = default;

int32_t attributesDlg::runModal()
{
    QV_NOT_BUILT("attributesDlg::runModal");
}
