#include "openings/opening.h"

#include "error/NotBuilt.h"

opening::opening() = default;

opening::~opening() = default;

baseIOStream& opening::read(baseIOStream&)
{
    QV_NOT_BUILT("opening::read");
}

baseIOStream& opening::write(baseIOStream&) const
{
    QV_NOT_BUILT("opening::write");
}

void opening::updateSide()
{
    QV_NOT_BUILT("opening::updateSide");
}

door::door() = default;

door::~door() = default;

int16_t door::which() const
{
    return typeId;
}

void opening::refitToWall()
{
    QV_NOT_BUILT("opening::refitToWall");
}
