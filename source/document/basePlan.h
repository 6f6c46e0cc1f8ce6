// basePlan: the common base of floor plans and sub-documents (CAD sheets
// and details). Only what the object base needs is here so far: the class
// itself with its identity part, its record (the identity record, then the
// common object record) and the few plan services the object base calls.
// The plan model adds the rest when it is built.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"
#include "objectmodel/managedObject.h"

class Document;
class genPlanInfo;

class basePlan : public lobject, public managedObject<>
{
public:
    // Unregistered; a plan registers with its document when it is given
    // one.
    basePlan();
    explicit basePlan(managedDocument* document);
    basePlan(const basePlan&) = delete;
    basePlan& operator=(const basePlan&) = delete;
    ~basePlan() override;

    // Every concrete plan has a type id of its own.
    int16_t which() const override = 0;

    // From version 1062 the identity record; for older versions the
    // identity is taken from the stream's document when it has one. Then
    // the common object record.
    baseIOStream& read(baseIOStream& stream) override;
    // The identity record, then the common object record. Nothing of the
    // plan's own members is written here.
    baseIOStream& write(baseIOStream& stream) const override;

    // The document the plan belongs to (the owner of its identity), or
    // null.
    Document* getDocPtr() const;
    // The plan-wide defaults of the plan's document, or null.
    virtual genPlanInfo* getGenInfo() const;
    // Asks the document to redraw one object (mode, erase).
    virtual void redrawObject(lobject* object, int32_t mode, bool erase);
    // Refreshes the plan after objects moved between floors.
    virtual void refresh();
};
