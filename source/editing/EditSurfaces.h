// The edit surfaces of the edit layer: the records that say on which
// surface an edit works.
#pragma once

class Edit;

// Whether the edit's current edit-surface record is one of the three shared
// records of the edit layer (the empty record and the two plan-level
// records), that is, the edit works on the plan itself.
bool isSharedPlanEditSurface(const Edit& edit);
