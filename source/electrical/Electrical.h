// Electrical: an electrical object (outlet, switch, fixture, light).
// Only the class and its identity are here so far; its state, record and
// behaviour belong to its own subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;

class Electrical : public lobject
{
public:
    static constexpr int16_t typeId = 21;

    explicit Electrical(Document* document);
    ~Electrical() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // The object's number on its floor; -1 when it has none yet.
    int32_t getNumber() const { return mNumber; }
    void setNumber(int32_t number) { mNumber = number; }

private:
    int32_t mNumber = -1;
};
