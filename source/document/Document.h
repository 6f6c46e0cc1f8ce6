// Document: a plan or layout document (its floors, its plan-wide defaults,
// its identity table). Only the services the floors call are declared here
// so far; the document model adds the rest.
#pragma once

#include <cstdint>

#include "objectmodel/idManager.h"

class genPlanInfo;
class plan;

class Document : public managedDocument
{
public:
    Document() = default;
    ~Document() override;

    Document* asDocument() override { return this; }

    // The floor with the number, or null when the document has none.
    virtual plan* getFloorPlan(int16_t floorNumber) const;
    // The plan-wide defaults of the document.
    virtual genPlanInfo* getGenInfo() const;
};
