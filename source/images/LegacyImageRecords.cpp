#include "images/LegacyImageRecords.h"

#include "error/NotBuilt.h"

std::string readStringRecord(pictIO&, bool)
{
    QV_NOT_BUILT("readStringRecord");
}

std::string fixLegacyImagePath(const std::string&)
{
    QV_NOT_BUILT("fixLegacyImagePath");
}
