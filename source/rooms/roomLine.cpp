#include "rooms/roomLine.h"

#include "error/NotBuilt.h"

roomLine::roomLine()
{
    QV_NOT_BUILT("roomLine::roomLine");
}

roomLine::~roomLine() = default;
