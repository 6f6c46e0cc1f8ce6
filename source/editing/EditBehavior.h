// EditBehavior: one kind of interactive edit (move, resize, copy ...) run by
// an edit session; it keeps the list of objects its edit changed.
#pragma once

#include <vector>

class lobject;

class EditBehavior
{
public:
    virtual ~EditBehavior();

    // The objects changed by the edit so far, in the order they changed.
    virtual std::vector<lobject*>* getChangeList();
};
