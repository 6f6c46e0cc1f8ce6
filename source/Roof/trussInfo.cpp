#include "Roof/trussInfo.h"

#include "error/NotBuilt.h"

trussInfo::trussInfo()
{
    QV_NOT_BUILT("trussInfo::trussInfo");
}

trussInfo::~trussInfo() = default;
