#include "materials/matList.h"

#include "error/NotBuilt.h"

basePlan* matList::getPlan() const
{
    QV_NOT_BUILT("matList::getPlan");
}

void matExtra::read(baseIOStream&)
{
    QV_NOT_BUILT("matExtra::read");
}

void matExtra::write(baseIOStream&) const
{
    QV_NOT_BUILT("matExtra::write");
}

bool acquireMaterialsManager()
{
    QV_NOT_BUILT("matCache::acquire");
}

void releaseMaterialsManager()
{
    QV_NOT_BUILT("matCache::release");
}
