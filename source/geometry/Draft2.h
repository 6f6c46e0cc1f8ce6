// Small drafting routines shared by the plan objects: markers, texts along
// segments, regular polygons and the size code of doors and windows. They
// draw through a drawingContext in plan coordinates.
#pragma once

#include "geometry/Location.h"

class drawingContext;

// A black circle of the given radius about centre, drawn with the context's
// curve drawing inside a pen scope.
void drawCircleMarker(drawingContext& context, const Location& centre, double radius);
