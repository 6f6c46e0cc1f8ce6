#include "cad/picture.h"

#include "error/NotBuilt.h"

picture::picture(basePlan* owner) : mOwner(owner) {}

picture::~picture() = default;

int16_t picture::which() const
{
    return typeId;
}

baseIOStream& picture::read(baseIOStream&)
{
    QV_NOT_BUILT("picture::read");
}

baseIOStream& picture::write(baseIOStream&) const
{
    QV_NOT_BUILT("picture::write");
}

void picture::addCADObject(lobject*)
{
    QV_NOT_BUILT("picture::addCADObject");
}
