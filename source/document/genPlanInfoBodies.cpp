#include "document/genPlanInfoBodies.h"

#include <array>
#include <stdexcept>

#include "error/NotBuilt.h"

namespace
{
constexpr size_t bodyCount = static_cast<size_t>(genPlanInfoBody::count);

std::array<genPlanInfoBodyHooks, bodyCount>& table()
{
    static std::array<genPlanInfoBodyHooks, bodyCount> hooks{};
    return hooks;
}

size_t indexOf(genPlanInfoBody body)
{
    const auto i = static_cast<size_t>(body);
    if (i >= bodyCount)
        throw std::out_of_range("genPlanInfo body");
    return i;
}

const char* const names[bodyCount] = {
    "managedObject::read",   "subDocInfo::read",       "framingColours::read", "Backdrop::read",
    "materialsListFile::read", "sym3DDxf::read",        "WallType::read",       "filePattern::read",
    "materialTable::read",   "trussFrameSpec::read",   "MainLayerGroup::read", "activityLog::read",
    "gridRecord::read",      "gridRecord::read",       "layerSetDefaults::read", "userInfo::read",
    "userInfo::read",        "lineTypeTable::read",    "dimensionSettings::read", "LengthFormat::read",
    "textEntryStrings::read",
};
} // namespace

namespace genPlanInfoBodies
{
genPlanInfoBodyHooks registerHooks(genPlanInfoBody body, const genPlanInfoBodyHooks& hooks)
{
    genPlanInfoBodyHooks& slot = table()[indexOf(body)];
    const genPlanInfoBodyHooks previous = slot;
    slot = hooks;
    return previous;
}

const genPlanInfoBodyHooks& hooksOf(genPlanInfoBody body)
{
    return table()[indexOf(body)];
}

const char* nameOf(genPlanInfoBody body)
{
    return names[indexOf(body)];
}

void read(genPlanInfoBody body, genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    const genPlanInfoBodyHooks& hooks = hooksOf(body);
    if (hooks.read == nullptr)
        QV_NOT_BUILT(nameOf(body));
    hooks.read(info, stream, index);
}

void write(genPlanInfoBody body, const genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    const genPlanInfoBodyHooks& hooks = hooksOf(body);
    if (hooks.write == nullptr)
        QV_NOT_BUILT(nameOf(body));
    hooks.write(info, stream, index);
}

int32_t count(genPlanInfoBody body, const genPlanInfo& info)
{
    const genPlanInfoBodyHooks& hooks = hooksOf(body);
    if (hooks.count == nullptr)
        QV_NOT_BUILT(nameOf(body));
    return hooks.count(info);
}
} // namespace genPlanInfoBodies
