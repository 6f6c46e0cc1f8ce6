#include "cad/cadBlock.h"

#include "error/NotBuilt.h"

void cadBlock::forEachObject(lobject&, const std::function<void(lobject&)>&)
{
    QV_NOT_BUILT("cadBlock::forEachObject");
}

void cadBlock::forEachCADObject(const std::function<void(const CADObject&)>&) const
{
    QV_NOT_BUILT("cadBlock::forEachCADObject");
}

std::unique_ptr<lobject> cadBlock::readBody(baseIOStream&)
{
    QV_NOT_BUILT("cadBlock::read");
}

std::unique_ptr<lobject> cadBlock::fromRecordFile(pictIO&, int16_t)
{
    QV_NOT_BUILT("cadBlock::cadBlock(pictIO)");
}
