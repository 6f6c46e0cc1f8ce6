#include "Roof/RoofIterator.h"

#include "error/NotBuilt.h"

RoofIterator::RoofIterator(Document*, int16_t, int32_t)
{
    QV_NOT_BUILT("RoofIterator::RoofIterator");
}

Roof* RoofIterator::next()
{
    QV_NOT_BUILT("RoofIterator::next");
}
