#include "polygons/PolyOpDiagnostics.h"

#include <memory>

#include "objectmodel/baseIOStream.h"
#include "platform/NativeMessageBox.h"
#include "polygons/PolyLineAdapter.h"
#include "polygons/polyLineS.h"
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

void throwPolyLineOpFailure(const char* message)
{
    throw DCELException(message);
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

void PolyOpDebugInfo::write(baseIOStream& stream) const
{
    stream.write4(int32_t{100});
    stream.write4(static_cast<int32_t>(stream.getVersion()));
    stream.write4(static_cast<int32_t>(mKind));
    stream.write4(static_cast<int32_t>(mDescription.size()));
    stream.write(mDescription.c_str(), static_cast<uint32_t>(mDescription.size() + 1));
    const polyLineS propertiesFrom;
    for (const std::vector<PolyRegion>* list : {&mFirst, &mSecond}) {
        stream.write4(static_cast<int32_t>(list->size()));
        for (const PolyRegion& region : *list) {
            std::shared_ptr<polyLineS> outline = polyLineFromRegion(region, propertiesFrom);
            outline->write(stream);
        }
    }
}

void PolyOpDebugInfo::writeFile(const std::string& path) const
{
    std::unique_ptr<fileIOStream> stream;
    try {
        stream = std::make_unique<fileIOStream>(path, 1537, baseIOStream::streamWrite, true);
        if (!stream->isOpen())
            return;
    } catch (...) {
        return;
    }
    try {
        write(*stream);
        stream->close();
    } catch (...) {
        platform::showNativeMessageBox("PolyOpDebugInfo Write Error\n\tCould not write file " + path,
                                       "PolyOpDebugInfo Write Error", platform::MessageBoxIcon::none, platform::MessageBoxButtons::ok,
                                       platform::boxResultOK);
    }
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
