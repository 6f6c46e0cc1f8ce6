#include "Wall/WallType.h"

#include "app/StringTable.h"
#include "document/genPlanInfo.h"
#include "materials/matDesc.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"

namespace
{
std::string defaultName()
{
    if (const std::string* text = StringTable::program().find(WallType::nameStringId))
        return *text;
    return " Adjustable Thickness Wall";
}
} // namespace

WallType::WallType()
{
    setName(defaultName());
    WallTypeLayer outer;
    WallTypeLayer inner;
    inner.offset = metricUnits != 0 ? 10.0 : 4.0;
    wallTypeLayers = {outer, inner};
}

WallType::~WallType() = default;

baseIOStream& WallType::read(baseIOStream&)
{
    QV_NOT_BUILT("WallType::read");
}

baseIOStream& WallType::write(baseIOStream&) const
{
    QV_NOT_BUILT("WallType::write");
}

void WallType::setName(const std::string& text)
{
    name = text.size() > maxNameLength ? text.substr(0, maxNameLength) : text;
}

const WallTypeLayer& WallType::getLine(size_t index) const
{
    static const WallTypeLayer defaultLine;
    return index < wallTypeLayers.size() ? wallTypeLayers[index] : defaultLine;
}

bool WallType::addLine(const WallTypeLayer& line)
{
    if (wallTypeLayers.size() >= maxLines) {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, codeTooManyLines);
        return false;
    }
    wallTypeLayers.push_back(line);
    return true;
}

void WallType::setMain(size_t index)
{
    if (index >= getLineCount()) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "_main >= 0 && _main < getLineCount()");
        // Layer lookups count from the main index: keep it on a line.
        index = getLineCount() > 0 ? getLineCount() - 1 : 0;
    }
    _main = static_cast<uint8_t>(index);
}

bool WallType::sameAs(const genPlanInfo&, const genPlanInfo&, const WallType&) const
{
    QV_NOT_BUILT("WallType::sameAs");
}

bool WallType::sameLayersAs(const genPlanInfo&, const genPlanInfo&, const WallType&) const
{
    QV_NOT_BUILT("WallType::sameLayersAs");
}

void WallType::remapMaterials(genPlanInfo&, genPlanInfo&)
{
    QV_NOT_BUILT("WallType::remapMaterials");
}

void WallType::upgrade(int32_t version, genPlanInfo& info)
{
    // -1 stands for the newest version.
    const auto v = static_cast<uint32_t>(version);
    if (v <= 1104) {
        for (WallTypeLayer& line : wallTypeLayers)
            line.lineWeight = -1;
        for (WallTypeLayer& line : wallTypeLayers)
            line.lineColour.useDefault = true;
        for (WallTypeLayer& line : wallTypeLayers)
            line.lineStyle = -1;
    }
    if (v <= 1471 && _main < wallTypeLayers.size()) {
        WallTypeLayer& mainLayer = wallTypeLayers[_main];
        const matDesc* material = info.getDefaultMaterial(mainLayer.wloMaterialID);
        if (material == nullptr || material->mType != 0)
            mainLayer.wloMaterialID = 0x8000;
    }
}

const WallType& WallType::defaultWallType()
{
    static const WallType type;
    return type;
}
