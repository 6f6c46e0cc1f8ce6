// dialogPanel: one page of a tabbed object dialog. The panel fills the
// page's controls, answers the dialog's questions about the page and writes
// the page's values back to the edited objects. The object dialogs own
// their panels.
#pragma once

class dialogPanel
{
public:
    virtual ~dialogPanel() = default;
};
