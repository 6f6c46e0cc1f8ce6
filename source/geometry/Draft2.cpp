#include "geometry/Draft2.h"

#include "drawing/drawingContext.h"

void drawCircleMarker(drawingContext& context, const Location& centre, double radius)
{
    const rgbColor black;
    drawingContext::penScope pen(&context, 0, black, context.getCurrentLineWeight());
    context.drawCurve(centre, radius, 0, black, 40, 0, 0, 1);
}
