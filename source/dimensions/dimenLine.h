// dimenLine: a dimension line of a plan.
// Only the class and its identity are here so far; its state, record and
// behaviour belong to its own subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;

class dimenLine : public lobject
{
public:
    static constexpr int16_t typeId = 24;

    // kind 0 is an ordinary dimension line.
    dimenLine(Document* document, int32_t kind);
    ~dimenLine() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};
