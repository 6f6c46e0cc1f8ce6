#include "electrical/plight.h"

#include "error/NotBuilt.h"

plight::plight(Document* document) : Electrical(document) {}

plight::~plight() = default;

int16_t plight::which() const
{
    return typeId;
}

baseIOStream& plight::read(baseIOStream&)
{
    QV_NOT_BUILT("plight::read");
}

baseIOStream& plight::write(baseIOStream&) const
{
    QV_NOT_BUILT("plight::write");
}

int32_t plight::getFloorNumber() const
{
    QV_NOT_BUILT("plight::getFloorNumber");
}
