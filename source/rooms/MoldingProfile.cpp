#include "rooms/MoldingProfile.h"

#include "error/NotBuilt.h"

lobject* MoldingProfile::readEmbedded(baseIOStream&)
{
    QV_NOT_BUILT("MoldingProfile::readEmbedded");
}
