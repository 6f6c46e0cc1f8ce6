#include "schedule/schedule.h"

#include "error/NotBuilt.h"

schedule::~schedule() = default;

int32_t schedule::getColumnKind(int32_t) const
{
    QV_NOT_BUILT("schedule::getColumnKind");
}

std::string schedule::getColumnName(int32_t) const
{
    QV_NOT_BUILT("schedule::getColumnName");
}
