// Stand-ins for the bodies of the plan-wide defaults record that parts of
// the program not built yet own: each writes a tag and reading checks it,
// so that a body read at the wrong place fails. Used by tests and
// benchmarks that save and open whole documents.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "document/genPlanInfo.h"
#include "document/genPlanInfoBodies.h"
#include "error/NotBuilt.h"
#include "objectmodel/baseIOStream.h"

namespace qvtest
{
inline constexpr int32_t genPlanInfoBodyTag = 0x51D0C000;

inline void writeBodyTag(const genPlanInfo&, baseIOStream& stream, int32_t)
{
    stream.write4(genPlanInfoBodyTag);
}

inline void readBodyTag(genPlanInfo&, baseIOStream& stream, int32_t index)
{
    if (index != genPlanInfoLegacy::body)
        return;
    int32_t tag = 0;
    stream.read4(tag);
    if (tag != genPlanInfoBodyTag)
        throw baseIOStream::badData;
}

inline int32_t noBodyEntries(const genPlanInfo&)
{
    return 0;
}

// A body whose hooks are registered and that writes a new record without
// reaching a part of the program that is not built yet.
inline bool writesWithoutMissingParts(genPlanInfoBody body)
{
    const genPlanInfoBodyHooks hooks = genPlanInfoBodies::hooksOf(body);
    if (hooks.read == nullptr || hooks.write == nullptr)
        return false;
    genPlanInfo probe(nullptr, false);
    memoryBufferIOStream stream;
    try {
        if (hooks.count == nullptr || hooks.count(probe) > 0)
            hooks.write(probe, stream, 0);
    } catch (const NotBuiltError&) {
        return false;
    }
    return true;
}

// Registers the tag stand-ins for the bodies the test picks (by default
// every body that cannot be written yet) and puts the hooks back after.
class ScopedBodyStandIns
{
public:
    explicit ScopedBodyStandIns(const std::function<bool(genPlanInfoBody)>& needsStandIn =
                                    [](genPlanInfoBody body) { return !writesWithoutMissingParts(body); })
    {
        for (int32_t i = 0; i < static_cast<int32_t>(genPlanInfoBody::count); ++i) {
            const auto body = static_cast<genPlanInfoBody>(i);
            if (needsStandIn(body))
                mPrevious.emplace_back(
                    body, genPlanInfoBodies::registerHooks(body, {&readBodyTag, &writeBodyTag, &noBodyEntries}));
        }
    }
    ~ScopedBodyStandIns()
    {
        for (auto entry = mPrevious.rbegin(); entry != mPrevious.rend(); ++entry)
            genPlanInfoBodies::registerHooks(entry->first, entry->second);
    }
    ScopedBodyStandIns(const ScopedBodyStandIns&) = delete;
    ScopedBodyStandIns& operator=(const ScopedBodyStandIns&) = delete;

private:
    std::vector<std::pair<genPlanInfoBody, genPlanInfoBodyHooks>> mPrevious;
};
} // namespace qvtest
