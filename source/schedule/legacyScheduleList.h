// The schedule list of plans of versions 605 to 942: schedules stored by
// kind inside the plan-wide defaults record. The default schedules are
// copied from it. Schedules come with the text subsystem.
#pragma once

class baseIOStream;
class genPlanInfo;

namespace legacyScheduleList
{
// Reads the list (u32 count, then per entry an i32 kind and a schedule
// body) and makes default objects 17 to 22 copies of its schedules of
// kinds 9, 10, 15, 19, 20 and 21.
void read(baseIOStream& stream, genPlanInfo& info);
} // namespace legacyScheduleList
