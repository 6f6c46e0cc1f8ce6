#include "polygons/PolyOpDiagnostics.h"

#include "error/NotBuilt.h"
#include "platform/Debugger.h"

namespace
{
int gFailureCount = 0;
}

const std::string& reportPolyLineOpAssert(bool condition, const std::string& message)
{
    if (!condition)
        throw DCELException(message);
    return message;
}

PolyOpDebugInfo::PolyOpDebugInfo(const std::vector<PolyRegion>& first, PolyOpType kind, const std::string& description)
    : mKind(kind), mDescription(description), mFirst(first)
{
}

PolyOpDebugInfo::PolyOpDebugInfo(const std::vector<PolyRegion>& first, const std::vector<PolyRegion>& second,
                                 PolyOpType kind, const std::string& description)
    : mKind(kind), mDescription(description), mFirst(first), mSecond(second)
{
}

std::string PolyOpDebugInfo::failureText() const
{
    return std::string("PolyLine Operation Exception\n\n") +
           "An error has occurred while performing polyline operations." +
           "The operation won't be completed, but you may be able to continue.\n\n" + "Description: " +
           mDescription + "\n";
}

void PolyOpDebugInfo::writeFile(const std::string& /*path*/) const
{
    QV_NOT_BUILT("PolyOpDebugInfo::writeFile");
}

void showPolyLineOpException(const PolyOpDebugInfo& record)
{
    ++gFailureCount;
    platform::debugOutput(record.failureText());
}

void reportPolyLineOpFailure(const std::string& description, const std::vector<PolyRegion>& first, PolyOpType kind)
{
    showPolyLineOpException(PolyOpDebugInfo(first, kind, description));
}

void reportPolyLineOpFailure(const std::string& description, const std::vector<PolyRegion>& first,
                             const std::vector<PolyRegion>& second, PolyOpType kind)
{
    showPolyLineOpException(PolyOpDebugInfo(first, second, kind, description));
}

int polyOpFailureCount()
{
    return gFailureCount;
}
