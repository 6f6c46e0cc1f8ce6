#include "cad/cadDetail.h"

#include "error/NotBuilt.h"

cadDetail::cadDetail(Document*) {}

cadDetail::~cadDetail() = default;

int16_t cadDetail::which() const
{
    return typeId;
}

baseIOStream& cadDetail::read(baseIOStream&)
{
    QV_NOT_BUILT("cadDetail::read");
}

baseIOStream& cadDetail::write(baseIOStream&) const
{
    QV_NOT_BUILT("cadDetail::write");
}
