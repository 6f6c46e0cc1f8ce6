#include "dimensions/dimenLine.h"

#include "error/NotBuilt.h"
#include "geometry/Direction2D.h"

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

void dimenLine::updateAttached(int32_t, lobject*, basePlan*)
{
    QV_NOT_BUILT("dimenLine::updateAttached");
}

void dimenLine::drawContents(drawingContext&, const Location&, const Direction2D&, int32_t, double, const colorInfo&)
{
    QV_NOT_BUILT("dimenLine::drawContents");
}

bool dimenLine::isBoxMark(int32_t)
{
    QV_NOT_BUILT("dimenLine::isBoxMark");
}

Direction2D dimenLine::getReferenceDirection() const
{
    QV_NOT_BUILT("dimenLine::getReferenceDirection");
}
