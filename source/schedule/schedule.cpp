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

int16_t schedule::getKindWord() const
{
    QV_NOT_BUILT("schedule::getKindWord");
}

uint32_t schedule::getColumnFlags() const
{
    QV_NOT_BUILT("schedule::getColumnFlags");
}

void schedule::setColumnFlags(uint32_t)
{
    QV_NOT_BUILT("schedule::setColumnFlags");
}

void schedule::applyLegacyLabel(const objectLabel&)
{
    QV_NOT_BUILT("schedule::applyLegacyLabel");
}
