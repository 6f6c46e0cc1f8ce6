// The toolbar manager: the toolbars of every mode, their buttons and the
// active tool.
#pragma once

class ToolbarMgr
{
public:
    // Builds the toolbars (a start-up step).
    void initialize();
    // The toolbar button of the command is shown pressed.
    bool isButtonDown(int commandId) const;
    // Makes the command the active tool (-1: the last tool of the current
    // mode).
    void setActiveTool(int commandId);
    // Shows the toolbar when it is hidden, hides it when it is shown
    // (command 415).
    void toggleToolbar();
};

// The process-wide toolbar manager.
ToolbarMgr& getToolbarMgr();
