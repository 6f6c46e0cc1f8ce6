// The interface through which an object reports its materials-list rows.
// An object takes part in the materials list through a materials-list
// component; this form holds none, so it answers as an object without one.
#pragma once

#include <string>

class materialListAPI
{
public:
    virtual ~materialListAPI();

    // Whether the object has a materials-list component.
    virtual bool hasMaterialListComponent() const;
    // One text field of the object's prototype materials-list row; empty
    // when the object has no materials-list component.
    virtual std::string getDescriptionText(int field) const;
    // Drops the cached state of the materials-list component (nothing
    // without one).
    virtual void clearMaterialListCache();
};
