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

void cadDetail::moveToOwner(CadPlanOwner&)
{
    QV_NOT_BUILT("cadDetail::moveToOwner");
}

void cadDetail::forEachObject(const std::function<void(lobject&)>&)
{
    QV_NOT_BUILT("cadDetail::forEachObject");
}

std::string cadDetail::getName() const
{
    QV_NOT_BUILT("cadDetail::getName");
}

cadDetail* cadDetail::detailOf(basePlan*)
{
    QV_NOT_BUILT("cadDetail::detailOf");
}
