#include "geometry/Draft2.h"

#include "error/NotBuilt.h"

void drawCircleMarker(drawingContext& /*context*/, const Location& /*centre*/, double /*radius*/)
{
    // Needs the drawing context's curve drawing and pen scopes.
    QV_NOT_BUILT("drawCircleMarker");
}
