#include "schedule/legacyScheduleList.h"

#include "error/NotBuilt.h"

namespace legacyScheduleList
{
void read(baseIOStream&, genPlanInfo&)
{
    QV_NOT_BUILT("schedule::readLegacyScheduleList");
}
} // namespace legacyScheduleList
