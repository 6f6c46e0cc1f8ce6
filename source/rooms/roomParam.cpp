#include "rooms/roomParam.h"

#include "error/NotBuilt.h"

roomParam::roomParam(int32_t) {}

roomParam::~roomParam() = default;

int16_t roomParam::which() const
{
    return typeId;
}

baseIOStream& roomParam::read(baseIOStream&)
{
    QV_NOT_BUILT("roomParam::read");
}

baseIOStream& roomParam::write(baseIOStream&) const
{
    QV_NOT_BUILT("roomParam::write");
}
