// foundation: the foundation defaults of a floor in older files.
// Only the class and its identity are here so far; its state, record and
// behaviour belong to its own subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;

class foundation : public lobject
{
public:
    static constexpr int16_t typeId = 29;

    foundation();
    ~foundation() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};
