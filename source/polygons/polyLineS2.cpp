#include "polygons/polyLineS2.h"

#include "error/NotBuilt.h"

polyLineS2::~polyLineS2() = default;

polyLineS2* polyLineS2::makeClosedOutline(const JoinedOutline&)
{
    QV_NOT_BUILT("polyLineS2::makeClosedOutline");
}
