// opening: doors, windows and the other openings placed in a wall. Here:
// the class, its identity and its side value (the side of the wall the
// opening swings or faces to, 0 to 4). Its geometry, record and behaviour
// belong to the openings subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class opening : public lobject
{
public:
    ~opening() override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    int16_t getSide() const { return mSide; }
    void setSide(int16_t side) { mSide = side; }
    // Recomputes the side from the opening's position in its wall.
    virtual void updateSide();
    // Fits the opening's heights to its wall again.
    void refitToWall();

protected:
    opening();

private:
    int16_t mSide = 0;
};

// A door (type id 9).
class door : public opening
{
public:
    static constexpr int16_t typeId = 9;

    door();
    ~door() override;

    int16_t which() const override;
};
