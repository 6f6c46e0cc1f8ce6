// Edit: an edit session on the objects of a view: its selection, its
// current object and its cursor.
#pragma once

#include <cstdint>

class lobject;
class Location;
class dimenLine;
class drawingContext;
class genPlanInfo;

class Edit
{
public:
    virtual ~Edit();

    // Puts a new entry for the object into the selection (at the front when
    // it is the edit's current object) and brings the cursor up to date.
    virtual void addToSelection(lobject& object);

    // The drawing context of the edit's view.
    drawingContext& getContext() const;
    // The plan point the edit works at.
    Location getEditPoint() const;
    // The part of the object the edit concerns (a segment of an outline,
    // for instance), or null.
    lobject* getEditedPart() const;
    // The handle the edit drags (-1 none).
    int32_t getHandleIndex() const;
    // The plan-wide defaults of the edit's plan, or null.
    genPlanInfo* getGenInfo() const;
    // Hands a temporary dimension line to the edit, which shows it and
    // deletes it when the edit ends.
    void addDimension(dimenLine* line);

    // ---- what the plan window asks of its edits ---------------------------------
    // Takes the edit's feedback off the screen.
    void hideFeedback();
    // The edit may not be interrupted now (a drag that must finish first).
    bool mustNotInterrupt() const;
    // The edit is inside its own press (its pressing state bit 0x800).
    bool isPressing() const;
    // Arms the edit for the next press.
    void armForPress();
    // Moves the hover point (device pixels) that the handle tests use.
    void setHoverPoint(int32_t x, int32_t y);
    // The tool the edit was made for, and the tool to return to when it ends.
    int32_t getToolId() const;
    int32_t getReturnTool() const;
    void setReturnTool(int32_t toolId);
    // The edit's drag is under way.
    bool isDragging() const;
    // The edit reports itself finished (its done flag).
    bool isFinished() const;
    void setTransient(bool transient);
    // Releases the capture, ends the edit, posts the undo step, deletes it
    // and clears the pointer.
    static void dispose(Edit*& edit);
    // The edit's handles while it drags, and the mouse capture of its window.
    void hideHandles();
    void showHandles();
    void captureMouse();
};
