#include "electrical/ElectricalUtil.h"

#include "error/NotBuilt.h"

void ElectricalUtil::readCollection(baseIOStream&, plan&, std::list<Electrical*>&)
{
    QV_NOT_BUILT("ElectricalUtil::readCollection");
}
