// The record of the roof master: the roof sections of a plan and their
// settings. The roofs add it with their other records.
#include "objectmodel/SmallPersistentClasses.h"

#include "error/NotBuilt.h"

baseIOStream& roofMaster::read(baseIOStream&)
{
    QV_NOT_BUILT("roofMaster::read");
}

baseIOStream& roofMaster::write(baseIOStream&) const
{
    QV_NOT_BUILT("roofMaster::write");
}
