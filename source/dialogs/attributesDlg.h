// attributesDlg: the object specification dialog of a selection, with its
// property pages; run modally.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialogPanel.h"

class Edit;
class wxWindow;

class attributesDlg
{
public:
    // The dialog (its resource id) on the selected entries of the edit.
    attributesDlg(Edit* edit, wxWindow* parent, int32_t dialogId);
    // The dialog on the edit's selection with the panels of the set (bits of
    // the panels present).
    attributesDlg(Edit* edit, uint32_t panelSet, wxWindow* parent);
    virtual ~attributesDlg();
    attributesDlg(const attributesDlg&) = delete;
    attributesDlg& operator=(const attributesDlg&) = delete;

    // Runs the dialog; the answer of the button that closed it.
    virtual int32_t runModal();

    // The dialog's title: the resource text of the id.
    void setTitle(int32_t textId);
    const std::string& getTitle() const { return mTitle; }

    // Puts the panel in front of the others, so its page comes first; the
    // dialog owns it from now on (null is ignored).
    void addPanelFirst(dialogPanel* panel);
    size_t getPanelCount() const { return mPanels.size(); }
    dialogPanel* getPanel(size_t index) const;

    Edit* getEdit() const { return mEdit; }
    wxWindow* getParent() const { return mParent; }
    uint32_t getPanelSet() const { return mPanelSet; }

private:
    Edit* mEdit;
    wxWindow* mParent;
    int32_t mDialogId = -1;
    uint32_t mPanelSet = 0;
    std::string mTitle;
    std::vector<std::unique_ptr<dialogPanel>> mPanels;
};
