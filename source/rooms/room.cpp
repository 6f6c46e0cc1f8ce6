#include "rooms/room.h"

#include "error/NotBuilt.h"

room::room() = default;

room::~room() = default;

int16_t room::which() const
{
    return typeId;
}

std::vector<Location> room::getOutlinePoints() const
{
    QV_NOT_BUILT("room::getOutlinePoints");
}

bool room::isExcluded() const
{
    QV_NOT_BUILT("room::isExcluded");
}

int32_t room::getCeilingHeightFor(const room&, const void*, int32_t)
{
    QV_NOT_BUILT("room::getCeilingHeightFor");
}

int32_t room::getFloorHeightFor(const room&, const void*, int32_t)
{
    QV_NOT_BUILT("room::getFloorHeightFor");
}

std::vector<room*> room::roomsOf(const plan&)
{
    QV_NOT_BUILT("room::roomsOf");
}

void room::unlinkRoomLines()
{
    QV_NOT_BUILT("room::unlinkRoomLines");
}

int32_t room::getNumber() const
{
    QV_NOT_BUILT("room::getNumber");
}

int16_t room::getRoomParValue(int32_t) const
{
    QV_NOT_BUILT("room::getRoomParValue");
}

int16_t room::getRoomKind() const
{
    QV_NOT_BUILT("room::getRoomKind");
}

roomParam& room::getOwnRoomParams()
{
    QV_NOT_BUILT("room::getOwnRoomParams");
}

int32_t room::getLabelTextId() const
{
    QV_NOT_BUILT("room::getLabelTextId");
}

std::string room::getTypeName() const
{
    QV_NOT_BUILT("room::getTypeName");
}

void room::setUsesTypeName(bool)
{
    QV_NOT_BUILT("room::setUsesTypeName");
}

void room::setName(const std::string&)
{
    QV_NOT_BUILT("room::setName");
}

bool room::hasRoomRecord() const
{
    QV_NOT_BUILT("room::hasRoomRecord");
}

double room::getFloorElevation() const
{
    QV_NOT_BUILT("room::getFloorElevation");
}
