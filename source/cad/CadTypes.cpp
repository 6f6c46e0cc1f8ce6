#include "cad/CadTypes.h"

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "polygons/polyLine.h"

void registerCadTypes()
{
    registerLineTypes();
    registerArcTypes();
    registerPolyLineTypes();
}
