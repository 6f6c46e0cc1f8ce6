#include "dimensions/dimenLine.h"

#include "error/NotBuilt.h"

dimenLine::dimenLine(Document*, int32_t) {}

dimenLine::~dimenLine() = default;

int16_t dimenLine::which() const
{
    return typeId;
}

baseIOStream& dimenLine::read(baseIOStream&)
{
    QV_NOT_BUILT("dimenLine::read");
}

baseIOStream& dimenLine::write(baseIOStream&) const
{
    QV_NOT_BUILT("dimenLine::write");
}
