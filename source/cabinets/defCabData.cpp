#include "cabinets/defCabData.h"

#include "error/NotBuilt.h"

defCabData::defCabData() = default;

defCabData::~defCabData() = default;

int16_t defCabData::which() const
{
    return typeId;
}

baseIOStream& defCabData::read(baseIOStream&)
{
    QV_NOT_BUILT("defCabData::read");
}

baseIOStream& defCabData::write(baseIOStream&) const
{
    QV_NOT_BUILT("defCabData::write");
}
