#include "geometry/CommandData.h"

#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"

uint32_t CommandData::kindBit(int32_t kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 6:
    case 9:
    case 14:
        return uint32_t{1} << kind;
    default:
        QV_DEBUG_TRACE(314007960u);
        return 0;
    }
}

void CommandData::buildTable()
{
    QV_NOT_BUILT("CommandData::buildTable");
}

void CommandData::enableForViewKind(int32_t)
{
    QV_NOT_BUILT("CommandData::enableForViewKind");
}

uint32_t CommandData::getFlags(int32_t)
{
    QV_NOT_BUILT("CommandData::getFlags");
}
