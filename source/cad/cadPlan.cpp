#include "cad/cadPlan.h"

#include "error/NotBuilt.h"

cadPlan::cadPlan(Document*) {}

cadPlan::~cadPlan() = default;

int16_t cadPlan::which() const
{
    return typeId;
}

baseIOStream& cadPlan::read(baseIOStream&)
{
    QV_NOT_BUILT("cadPlan::read");
}

baseIOStream& cadPlan::write(baseIOStream&) const
{
    QV_NOT_BUILT("cadPlan::write");
}
