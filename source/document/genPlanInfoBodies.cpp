#include "document/genPlanInfoBodies.h"

#include <array>
#include <stdexcept>

#include "document/genPlanInfo.h"
#include "error/NotBuilt.h"
#include "objectmodel/baseIOStream.h"

namespace
{
constexpr size_t bodyCount = static_cast<size_t>(genPlanInfoBody::count);

// The parts the plan-wide defaults hold themselves.
void readMaterials(genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.planMaterials.read(stream);
}

void writeMaterials(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.planMaterials.write(stream);
}

int32_t materialCount(const genPlanInfo& info)
{
    return info.materialCount();
}

void readFilePattern(genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.filePatterns.emplace_back().read(stream);
}

void writeFilePattern(const genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    info.filePatterns.at(static_cast<size_t>(index)).write(stream);
}

int32_t filePatternCount(const genPlanInfo& info)
{
    return info.getFilePatternCount();
}

void readWallType(genPlanInfo& info, baseIOStream& stream, int32_t)
{
    WallType type;
    type.read(stream);
    info.lineHead.push_back(std::move(type));
}

void writeWallType(const genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    info.lineHead.at(static_cast<size_t>(index)).write(stream);
}

int32_t wallTypeCount(const genPlanInfo& info)
{
    return static_cast<int32_t>(info.lineHead.size());
}

std::array<genPlanInfoBodyHooks, bodyCount> builtInHooks()
{
    std::array<genPlanInfoBodyHooks, bodyCount> hooks{};
    hooks[static_cast<size_t>(genPlanInfoBody::materialTable)] = {&readMaterials, &writeMaterials, &materialCount};
    hooks[static_cast<size_t>(genPlanInfoBody::filePattern)] = {&readFilePattern, &writeFilePattern,
                                                               &filePatternCount};
    hooks[static_cast<size_t>(genPlanInfoBody::wallType)] = {&readWallType, &writeWallType, &wallTypeCount};
    return hooks;
}

std::array<genPlanInfoBodyHooks, bodyCount>& table()
{
    static std::array<genPlanInfoBodyHooks, bodyCount> hooks = builtInHooks();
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
