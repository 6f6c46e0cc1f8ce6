// The attributes dialog of a drafting object: the panels of the panel set,
// the object's own page in front, under the given title.
#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/attributesDlg.h"

class Edit;
class wxWindow;

template <class Page, class Object>
int32_t runObjectDialog(Edit* edit, wxWindow* parent, uint32_t panelSet, int32_t titleId, Object& object)
{
    attributesDlg dialog(edit, panelSet, parent);
    dialog.setTitle(titleId);
    auto page = std::make_unique<Page>(dialog, object);
    dialog.addPanelFirst(page.release());
    return dialog.runModal();
}
