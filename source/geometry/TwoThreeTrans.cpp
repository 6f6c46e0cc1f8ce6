#include "geometry/TwoThreeTrans.h"

#include "error/MessagingSystem.h"
#include "geometry/genTrans.h"

namespace {

void reportFailedCheck(const char* file, int32_t line, const char* condition)
{
    if (MessagingSystem::instance().reportAssertion(file, line, -1, condition))
        breakIntoDebugger();
}

} // namespace

TwoThreeTrans::TwoThreeTrans(genTrans* defaultTransform, genTrans* transform2D, genTrans* transform3D)
    : defTrans(defaultTransform), t2d(transform2D), t3d(transform3D)
{
    if (t2d != nullptr && !t2d->is2D())
        reportFailedCheck(__FILE__, __LINE__, "t2d->is2D()");
    if (t3d != nullptr && t3d->is2D())
        reportFailedCheck(__FILE__, __LINE__, "!t3d->is2D()");
}

bool TwoThreeTrans::is2D() const
{
    if (defTrans == nullptr) {
        reportFailedCheck(__FILE__, __LINE__, "defTrans != NULL");
        return false;
    }
    return defTrans->is2D();
}
