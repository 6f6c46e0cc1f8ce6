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
};
