#include "dimensions/dimenLine.h"

#include <cmath>

#include "dimensions/MarkShapes.h"
#include "drawing/drawingContext.h"
#include "error/NotBuilt.h"
#include "geometry/Direction2D.h"
#include "geometry/Segment2D.h"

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

void dimenLine::drawContents(drawingContext& ctx, const Location& point, const Direction2D& direction, int32_t kind,
                             double size, const colorInfo& color)
{
    const Segment2D where(point, Direction2D(direction.x, direction.y, 1.0));
    drawMarkShape(ctx, ctx.getBasePlan(), where, kind, static_cast<int32_t>(std::lround(size)), color, true);
}

bool dimenLine::isBoxMark(int32_t kind)
{
    return markShapes::isBoxStyle(kind);
}

Direction2D dimenLine::getReferenceDirection() const
{
    QV_NOT_BUILT("dimenLine::getReferenceDirection");
}

Direction2D dimenLine::getOffsetDirection() const
{
    QV_NOT_BUILT("dimenLine::getOffsetDirection");
}

double dimenLine::getOffsetValue() const
{
    QV_NOT_BUILT("dimenLine::getOffsetValue");
}

void dimenLine::remapReferences(const std::map<const lobject*, lobject*>&)
{
    // The line's marks and their references come with the dimension lines.
    QV_NOT_BUILT("dimenLine::remapReferences");
}

Direction2D dimenLine::getDirection() const
{
    QV_NOT_BUILT("dimenLine::getDirection");
}

double dimenLine::signedDistanceTo(const Location&) const
{
    QV_NOT_BUILT("dimenLine::signedDistanceTo");
}

double dimenLine::getLength() const
{
    QV_NOT_BUILT("dimenLine::getLength");
}

bool dimenLine::crossesLine(const Segment2D&, Location&, double) const
{
    QV_NOT_BUILT("dimenLine::crossesLine");
}

double dimenLine::getSearchDistance()
{
    QV_NOT_BUILT("dimenLine::getSearchDistance");
}

void dimenLine::addDimensionPoint(VadreView&, lobject&, int32_t)
{
    QV_NOT_BUILT("dimenLine::addDimensionPoint");
}

bool dimenLine::isShownInView(const VadreView*) const
{
    QV_NOT_BUILT("dimenLine::isShownInView");
}

dimenMark* dimenLine::createMarkFor(const lobject&, int32_t)
{
    QV_NOT_BUILT("dimenLine::createMarkFor");
}
