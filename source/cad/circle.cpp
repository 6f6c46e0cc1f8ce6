#include "cad/circle.h"

#include "error/NotBuilt.h"

Location circle::getCenter() const
{
    QV_NOT_BUILT("circle::getCenter");
}

double circle::getRadius() const
{
    QV_NOT_BUILT("circle::getRadius");
}
