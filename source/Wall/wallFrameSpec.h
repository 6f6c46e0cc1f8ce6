// wallFrameSpec: the plan's wall framing defaults (stud spacing, plates,
// headers and the framing of openings). The plan-wide defaults hold one,
// created on demand. The framing itself comes with the framing subsystem.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;

class wallFrameSpec : public lobject
{
public:
    static constexpr int16_t typeId = 227;

    // The framing defaults of a document.
    explicit wallFrameSpec(Document* document);
    ~wallFrameSpec() override;

    int16_t which() const override { return typeId; }

    // Plans before version 1484 kept the framing values of openings here:
    // the three 16-bit opening framing values of the framing defaults (as
    // read from the plan) go to the prototype (a door or window of the
    // plan-wide defaults).
    static void copyOpeningFraming(const lobject& framing, lobject& opening);
};
