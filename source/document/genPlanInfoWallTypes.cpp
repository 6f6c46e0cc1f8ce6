// The plan's wall types: the list, the default wall-layer files merged into
// it and wall types brought in from other plans.
#include <cctype>
#include <cstdlib>
#include <set>

#include "document/WallLayerFile.h"
#include "document/genPlanInfo.h"
#include "error/NotBuilt.h"
#include "utility/StrUtils.h"

namespace
{
// Runs of blanks become one blank; leading and trailing blanks go.
std::string normalisedName(const std::string& name)
{
    std::string result;
    bool blank = false;
    for (char c : name) {
        if (c == ' ') {
            blank = true;
            continue;
        }
        if (blank && !result.empty())
            result.push_back(' ');
        blank = false;
        result.push_back(c);
    }
    return result;
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

colorInfo colourOf(const WallLayerFile::Colour& colour)
{
    colorInfo result;
    if (colour.fromPalette)
        result.setFromIndex(colour.paletteIndex, false);
    else
        result.assign(rgbColor(colour.red, colour.green, colour.blue), (colour.defaultFlag & 1u) != 0);
    return result;
}

// A wall type from a description of the file: each layer gives its line
// and the next line lies one thickness further.
WallType wallTypeOf(const WallLayerFile::WallTypeDescription& description)
{
    WallType type;
    type.setName(description.name);
    type.clearLines();
    double offset = 0.0;
    for (const WallLayerFile::Layer& layer : description.layers) {
        WallTypeLayer line;
        line.offset = offset;
        line.wloMaterialID = static_cast<uint16_t>(layer.material);
        line.lineStyle = layer.lineStyle;
        line.lineWeight = layer.lineWeight;
        line.lineColour = colourOf(layer.lineColour);
        line.fill.fillStyle = static_cast<uint16_t>(layer.fillPattern);
        line.fill.color = colourOf(layer.fillColour);
        if (!type.addLine(line))
            break;
        offset += layer.thickness;
    }
    // The interior surface: the look of the last layer's line, no material.
    WallTypeLayer last = type.getLineCount() > 0 ? type.getLine(type.getLineCount() - 1) : WallTypeLayer();
    last.offset = offset;
    last.wloMaterialID = 0x8000;
    type.addLine(last);
    type.setMain(static_cast<size_t>(std::max(0, description.mainLayer)));
    return type;
}
} // namespace

const WallType& genPlanInfo::getWallType(int32_t n)
{
    if (lineHead.empty())
        ensureWallTypes(-1);
    const auto index = static_cast<size_t>(std::abs(static_cast<int64_t>(n)));
    return index < lineHead.size() ? lineHead[index] : WallType::defaultWallType();
}

bool genPlanInfo::isValidWallType(int32_t n) const
{
    return static_cast<size_t>(std::abs(static_cast<int64_t>(n))) < lineHead.size();
}

void genPlanInfo::ensureWallTypes(int32_t version)
{
    const size_t minimum = static_cast<uint32_t>(version) > 938u ? 1 : 6;
    if (lineHead.size() < minimum)
        loadWallTypes(std::string(), false);
    if (lineHead.empty())
        lineHead.emplace_back();
    lineHead.front().upgrade(version, *this);
}

void genPlanInfo::loadWallTypes(const std::string& path, bool replace)
{
    const WallLayerFile::Result result =
        WallLayerFile::read(path.empty() ? WallLayerFile::defaultPath() : path, materialCount());
    if (result.messageCode != 0 || result.format == WallLayerFile::Format::none)
        return;
    std::vector<WallType> loaded;
    loaded.reserve(result.wallTypes.size() + result.storedTypes.size());
    for (const auto& description : result.wallTypes)
        loaded.push_back(wallTypeOf(description));
    // Binary files: each line's material is found in this plan (added when
    // missing); lines whose material the file did not hold keep the number.
    for (size_t t = 0; t < result.storedTypes.size(); ++t) {
        WallType type = result.storedTypes[t];
        const auto& materials = result.storedMaterials[t];
        for (size_t line = 0; line < type.wallTypeLayers.size() && line < materials.size(); ++line) {
            if (materials[line])
                type.wallTypeLayers[line].wloMaterialID = static_cast<uint16_t>(findMaterialIndex(*materials[line]));
        }
        loaded.push_back(std::move(type));
    }
    mergeWallTypes(std::move(loaded), replace);
}

void genPlanInfo::mergeWallTypes(std::vector<WallType> loaded, bool replace)
{
    for (WallType& existing : lineHead)
        existing.setName(normalisedName(existing.getName()));
    for (WallType& type : loaded) {
        for (WallType& existing : lineHead) {
            if (!sameIgnoringCase(existing.getName(), type.getName()))
                continue;
            if (replace) {
                existing.sideLayerOffset = type.sideLayerOffset;
                existing.mainLayerShift = type.mainLayerShift;
                existing._main = type._main;
                existing.setName(type.getName());
                existing.wallTypeLayers = type.wallTypeLayers;
            }
            type.name.clear();
            break;
        }
    }
    for (WallType& type : loaded) {
        if (!type.getName().empty())
            lineHead.push_back(std::move(type));
    }
}

int32_t genPlanInfo::findOrAddWallType(genPlanInfo& other, const WallType& type)
{
    for (size_t i = 0; i < lineHead.size(); ++i) {
        if (lineHead[i].sameAs(*this, other, type))
            return static_cast<int32_t>(i);
    }
    for (size_t i = 0; i < lineHead.size(); ++i) {
        if (lineHead[i].sameLayersAs(*this, other, type))
            return static_cast<int32_t>(i);
    }
    WallType copy(type);
    std::set<std::string> names;
    for (const WallType& existing : lineHead)
        names.insert(existing.getName());
    std::string name = copy.getName();
    StrUtils::makeUniqueName(name, names);
    copy.setName(name);
    copy.remapMaterials(*this, other);
    lineHead.push_back(std::move(copy));
    return static_cast<int32_t>(lineHead.size() - 1);
}
