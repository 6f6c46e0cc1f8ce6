// platForm: a floor platform (the floor and ceiling structure of a room area).
// Only the class and its identity are here so far; its state, record and
// behaviour belong to its own subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;
class Location;

class platForm : public lobject
{
public:
    static constexpr int16_t typeId = 52;

    platForm();
    ~platForm() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // The platform's kind: 1 a ceiling, 2 a floor, 3 a floor taken from the
    // floor below.
    int16_t getKind() const;
    // The elevation of the platform's top.
    double getElevation() const;
    // True when the outline contains the point and none of its holes does.
    bool containsPoint(const Location& point) const;
    // The platform's flag bits 0 to 9 (bits 0 and 1 mark floor openings).
    uint32_t getFlags() const;
};
