// cadPlan: a CAD plan sheet, the 2D annotation of a 3D view (cross-section,
// elevation or camera view), owned by a floor or by the document
// (CadPlanOwner). Only the class, its identity and its owner link are here
// so far; the sheet's state, record and behaviour belong to the document
// subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class CadPlanOwner;
class Document;

class cadPlan : public lobject
{
public:
    static constexpr int16_t typeId = 80;

    // A sheet of the document, ready for its read.
    explicit cadPlan(Document* document);
    ~cadPlan() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // The owner that holds the sheet (not owned); null while it has none.
    CadPlanOwner* getOwner() const { return mOwner; }
    void setOwner(CadPlanOwner* owner) { mOwner = owner; }

private:
    CadPlanOwner* mOwner = nullptr;
};
