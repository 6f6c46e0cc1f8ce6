#include "cabinets/cabinet.h"

#include "error/NotBuilt.h"

cabinet::cabinet() = default;

// A copy is a new cabinet: it has no slot and no number of its own yet.
cabinet::cabinet(const cabinet& other) : lobject(other), mCabinetKind(other.mCabinetKind)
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

bool cabinet::isInFirstNumberingSeries() const
{
    QV_NOT_BUILT("cabinet::isInFirstNumberingSeries");
}

bool cabinet::isInSecondNumberingSeries() const
{
    QV_NOT_BUILT("cabinet::isInSecondNumberingSeries");
}

void cabinet::updateConnections()
{
    QV_NOT_BUILT("cabinet::updateConnections");
}

void cabinet::repairAfterRead(int32_t)
{
    QV_NOT_BUILT("cabinet::repairAfterRead");
}

const CabinetOutlineSource* cabinet::getOutlineSource() const
{
    QV_NOT_BUILT("cabinet::getOutlineAtHeight");
}
