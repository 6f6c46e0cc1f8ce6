#include "polygons/PolyLineAdapter.h"

#include "error/NotBuilt.h"

PolyRegion regionFromPolyLine(const polyLineS& /*outline*/)
{
    QV_NOT_BUILT("polyLineS");
}

std::shared_ptr<polyLineS> polyLineFromRegion(const PolyRegion& /*region*/, const polyLineS& /*propertiesFrom*/)
{
    QV_NOT_BUILT("polyLineS");
}
