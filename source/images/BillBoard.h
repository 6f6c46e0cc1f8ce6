// BillBoard: an image placed upright in the plan (people, plants, cars).
// Only the class and its identity are here so far; its state, record and
// behaviour belong to its own subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;

class BillBoard : public lobject
{
public:
    static constexpr int16_t typeId = 66;

    explicit BillBoard(Document* document);
    ~BillBoard() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
};
