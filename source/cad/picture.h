// picture: the CAD container of a plan (its 2D drafting objects, CAD
// points and line-label settings). Only the class, its identity and its
// owner are here so far; the CAD list, the record and the behaviour belong
// to the drafting subsystem and are added with it. Plans create and read
// their own pictures: the factory never makes one.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class basePlan;

class picture : public lobject
{
public:
    // The id the picture answers and writes in a record of its own.
    static constexpr int16_t typeId = 98;

    explicit picture(basePlan* owner);
    ~picture() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // Appends a CAD object (a text or callout of an older file) to the
    // picture, which takes it.
    virtual void addCADObject(lobject* object);

    basePlan* getOwner() const { return mOwner; }

private:
    basePlan* mOwner;
};
