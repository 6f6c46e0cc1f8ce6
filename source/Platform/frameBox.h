// frameBox: a framing member of a picture (joists, rafters, posts, beams),
// drawn as a box along its axis. The framing builders make and fill them;
// the floor operations read the members below.
#pragma once

#include <cstdint>

#include "cad/BoxInterface.h"
#include "geometry/Location.h"

class frameBox : public BoxInterface
{
public:
    static constexpr int16_t typeId = 68;

    frameBox() = default;
    ~frameBox() override;

    // The two placement flags: the member sits on the lower side, on the
    // upper side of its level.
    virtual bool getLowerSideFlag() const;
    virtual bool getUpperSideFlag() const;
    // The elevation of the member's base.
    virtual double getElevation() const;
    // The point of the plan the member stands on.
    virtual Location getPosition() const;
};
