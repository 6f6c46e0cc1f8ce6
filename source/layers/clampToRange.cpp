#include "layers/clampToRange.h"

#include "error/MessagingSystem.h"

float clampToRange(float value, float vmin, float vmax)
{
    // Written so that a bound that is not a number fails the check too.
    if (!(vmin <= vmax)) {
        if (MessagingSystem::instance().reportAssertion("artmath", 244, -1, "vmin <= vmax"))
            breakIntoDebugger();
    }
    if (value < vmin)
        return vmin;
    if (value > vmax)
        return vmax;
    return value;
}
