#include "cad/oval.h"

#include "error/NotBuilt.h"

double oval::getEndRadius() const
{
    QV_NOT_BUILT("oval::getEndRadius");
}

double oval::getSideRadius() const
{
    QV_NOT_BUILT("oval::getSideRadius");
}
