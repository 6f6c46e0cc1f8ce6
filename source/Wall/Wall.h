// Wall: the walls of a floor plan (straight and curved walls, railings,
// beams). Only the class and its identity are here so far; the wall's
// state, record, geometry and behaviour belong to the walls subsystem and
// are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Wall : public lobject
{
public:
    static constexpr int16_t typeId = 6;

    // A default wall, ready for its read.
    Wall();
    Wall(const Wall& other);
    Wall& operator=(const Wall&) = delete;
    ~Wall() override;

    QV_DECLARE_ACCEPT();

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    lobject* copy() const override;
    // A wall has three children: its two sides and its layer set.
    int32_t getChildCount() const override;
    // 6008 or 6006, chosen by the wall's kind.
    int32_t getHelpTopicId() const override;
};

// The curved wall of older files (record type 8). It is read into a wall
// of its own class and answers, and is written, as a wall.
class cirWall_v11 : public Wall
{
public:
    static constexpr int16_t recordTypeId = 8;

    cirWall_v11();
    ~cirWall_v11() override;
};
