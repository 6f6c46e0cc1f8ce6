// The part of an object that ties it to the architectural block holding
// it (a cabinet run, a group of plan objects).
#pragma once

class lobject;

class ArchitecturalBlockComponent
{
public:
    virtual ~ArchitecturalBlockComponent() = default;

    // The architectural block that holds the object; null when it is free.
    lobject* getOwner() const;
};
