#include "geometry/NumericHelpers.h"

#include "error/MessagingSystem.h"

void reportClampBoundsReversed()
{
    if (MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "vmin <= vmax"))
        breakIntoDebugger();
}
