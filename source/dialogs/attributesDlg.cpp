#include "dialogs/attributesDlg.h"

#include "app/ResourceStrings.h"
#include "error/NotBuilt.h"

attributesDlg::attributesDlg(Edit* edit, wxWindow* parent, int32_t dialogId)
    : mEdit(edit), mParent(parent), mDialogId(dialogId)
{
    QV_NOT_BUILT("attributesDlg::attributesDlg");
}

attributesDlg::attributesDlg(Edit* edit, uint32_t panelSet, wxWindow* parent)
    : mEdit(edit), mParent(parent), mPanelSet(panelSet)
{
}

attributesDlg::~attributesDlg() = default;

int32_t attributesDlg::runModal()
{
    QV_NOT_BUILT("attributesDlg::runModal");
}

void attributesDlg::setTitle(int32_t textId)
{
    mTitle = getResString(textId);
}

void attributesDlg::addPanelFirst(dialogPanel* panel)
{
    if (panel != nullptr)
        mPanels.insert(mPanels.begin(), std::unique_ptr<dialogPanel>(panel));
}

dialogPanel* attributesDlg::getPanel(size_t index) const
{
    return index < mPanels.size() ? mPanels[index].get() : nullptr;
}
