#include "Platform/foundationLevel.h"

#include "error/NotBuilt.h"

void resetFoundationSelection(lobject*)
{
    QV_NOT_BUILT("foundation::resetSelection");
}

void updatePlatformsForFoundation(Document&, plan&)
{
    QV_NOT_BUILT("platForm::updateForFoundation");
}
