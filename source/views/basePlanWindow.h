// The base of the windows that edit a plan: the window's edit stack, tool
// selection, ending and finishing edits, the plan window's commands.
#pragma once

#include <cstdint>
#include <memory>

#include "app/mdiWindow.h"

class Edit;
class EditInfo;
class EditingOverlayWindow;

class basePlanWindow : public mdiWindow
{
public:
    basePlanWindow(basePlan* planObject, std::shared_ptr<Document> document, const genTrans* transform,
                   int kindFlags);
    ~basePlanWindow() override;

    basePlanWindow* asBasePlanWindow() override { return this; }

    // ---- the edit stack ------------------------------------------------------------
    EditInfo& getEditInfo() { return *mEditInfo; }
    const EditInfo& getEditInfo() const { return *mEditInfo; }
    // The tool of the top level of the stack (-1: none), and setting it.
    int32_t getEditMode() const;
    void setEditMode(int32_t mode);
    // The floating window with the current edit's controls; null while the
    // window is not active.
    EditingOverlayWindow* getEditingOverlay() const { return mEditingOverlay; }

    // Ends the edit in progress in this window.
    void endEditOf() { endEdit(); }
    // The window has a current edit.
    bool hasEditInProgress() const;
    // Takes the current edit's feedback off the screen.
    void takeDownFeedback();
    // The move edit (the drag in progress) of the window, null when none.
    Edit* getMoveEdit() const;

    // ---- tools -------------------------------------------------------------------------
    // Makes the command the window's tool; with endFirst the edit in
    // progress ends first unless the tool runs on top of it (pan, zoom).
    bool selectTool(int32_t toolId, bool endFirst);
    // Ends the active edit (nothing while it must not be interrupted or is
    // inside its own press).
    virtual void endEdit();
    // Disposes the active edit and returns to the tool it recorded.
    void finishActiveEdit();
    // Ends the active edits of the sticky pan tool.
    void endPanEdits();
    // The window shows a newly opened view (a sheet's 3D view).
    void afterOpen();
    // Brings the terrain commands of the main frame's menu bar up to date;
    // with useAnswer, hasTerrain replaces the plan's own answer.
    void updateFrameTerrainMenus(bool useAnswer, bool hasTerrain);

    // The tools that run on top of the edit in progress (pan, sticky pan,
    // copy region as picture, zoom) and the tools that leave it running
    // (zoom, calculate from room).
    static bool isTemporaryTool(int32_t toolId);
    static bool isNoEndTool(int32_t toolId);

    // The device point of the object of the last context request; (-1, -1)
    // when none.
    int32_t contextPointX() const { return mContextPoint[0]; }
    int32_t contextPointY() const { return mContextPoint[1]; }

private:
    std::unique_ptr<EditInfo> mEditInfo;
    int32_t mContextPoint[2] = {-1, -1};
    EditingOverlayWindow* mEditingOverlay = nullptr;
};

// Ends the edit of the window when it is a plan window; without a window,
// the edit of the active plan view's window.
void endEditOf(mdiWindow* window);
