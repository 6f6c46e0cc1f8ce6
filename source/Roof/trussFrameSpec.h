// trussFrameSpec: the plan's truss framing defaults; the plan-wide defaults
// hold two of them, created on demand, and store their bodies in their
// record. The class comes with the roof framing subsystem.
#pragma once

#include <cstdint>

class Document;
class baseIOStream;

class trussFrameSpec
{
public:
    explicit trussFrameSpec(Document* document);
    ~trussFrameSpec();

    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // The framing's flag word; bit 17 shows the truss labels.
    uint32_t getFlagWord() const;
};
