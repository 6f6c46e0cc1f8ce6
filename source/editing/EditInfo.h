// EditInfo: the stack of edit sessions of one plan window. Each level keeps
// its current edit, the move edit that owns the mouse drag in progress and
// the tool the level runs; a view tool (pan, zoom) pushes a level so that the
// edit underneath survives. The stack is never empty.
#pragma once

#include <cstdint>
#include <vector>

class Edit;
class basePlanWindow;

struct EditInfoEntry
{
    Edit* edit = nullptr;
    Edit* moveEdit = nullptr;
    int32_t mode = -1;
};

class EditInfo
{
public:
    // One level without edits and without a tool; empty history.
    EditInfo();
    EditInfo(const EditInfo&) = default;
    EditInfo& operator=(const EditInfo&) = default;

    // ---- the top level -------------------------------------------------------------
    Edit* getCurrentEdit() const;
    // The old current edit is not ended.
    void setCurrentEdit(Edit* edit);
    void clearCurrentEdit();
    Edit* getEMove() const;
    // Makes the edit the top level's move edit: with toggleHandles its
    // handles hide while it drags; the edit takes the mouse capture. Null
    // clears the slot (showing the old move edit's handles again with
    // toggleHandles). The old move edit is not ended.
    void setEMove(Edit* edit, bool toggleHandles);
    int32_t getTopMode() const;
    // Sets the top level's tool when it differs; answers the top level
    // (null when the stack is empty).
    EditInfoEntry* setTopMode(int32_t mode);
    // The current edit, else the move edit, else null.
    Edit* getActiveEdit() const;

    size_t levelCount() const { return mEntries.size(); }
    const std::vector<int32_t>& toolHistory() const { return mToolHistory; }
    int32_t historyIndex() const { return mHistoryIndex; }

    // ---- tools and the edits' life (the editing core) -----------------------------
    // Starts the tool in the window: a new tool edit on the top level (a
    // temporary tool pushes a level first), recorded in the history.
    bool startTool(basePlanWindow& window, int32_t toolId, int32_t mode);
    // When the active edit reports itself finished: pops its level (when
    // more than one), disposes it and selects the tool it recorded.
    bool endFinishedEdit(basePlanWindow& window);
    // Ends an active transient edit and removes its level (never the last).
    bool popTransientEdit(basePlanWindow& window);

private:
    // The index of the top level; an empty stack is reported (the line is
    // the accessor's) and answers -1.
    int topIndex(int line) const;

    std::vector<EditInfoEntry> mEntries;
    std::vector<int32_t> mToolHistory;
    int32_t mHistoryIndex = -1;
    bool mNavigating = false;
    int32_t mLastMousePoint[2] = {0, 0};
    bool mReady = true;
};
