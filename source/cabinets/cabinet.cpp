#include "cabinets/cabinet.h"

#include "error/NotBuilt.h"

cabinet::cabinet() = default;

cabinet::cabinet(const cabinet& other) : lobject(other)
{
}

cabinet::~cabinet() = default;

int16_t cabinet::which() const
{
    return typeId;
}

baseIOStream& cabinet::read(baseIOStream&)
{
    QV_NOT_BUILT("cabinet::read");
}

baseIOStream& cabinet::write(baseIOStream&) const
{
    QV_NOT_BUILT("cabinet::write");
}

lobject* cabinet::copy() const
{
    QV_NOT_BUILT("cabinet::copy");
}
