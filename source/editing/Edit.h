// Edit: an edit session on the objects of a view: its selection, its
// current object and its cursor.
#pragma once

class lobject;

class Edit
{
public:
    virtual ~Edit();

    // Puts a new entry for the object into the selection (at the front when
    // it is the edit's current object) and brings the cursor up to date.
    virtual void addToSelection(lobject& object);
};
