// The base of the windows that edit a plan: tool selection, the mouse road
// into the edits, the plan window's commands.
#pragma once

#include "app/mdiWindow.h"

class Edit;

class basePlanWindow : public mdiWindow
{
public:
    using mdiWindow::mdiWindow;
    ~basePlanWindow() override;

    basePlanWindow* asBasePlanWindow() override { return this; }

    // Ends the edit in progress in this window.
    void endEditOf();
    // An edit is under way (a tool holds the mouse or waits for a click).
    bool hasEditInProgress() const;
    // Takes the edit's feedback off the screen.
    void takeDownFeedback();
    // The move edit in progress in the window, null when none.
    Edit* getMoveEdit() const;
};
