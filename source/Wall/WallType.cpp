#include "Wall/WallType.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/StringTable.h"
#include "document/genPlanInfo.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"
#include "materials/matDesc.h"
#include "objectmodel/baseIOStream.h"

namespace
{
std::string defaultName()
{
    if (const std::string* text = StringTable::program().find(WallType::nameStringId))
        return *text;
    return " Adjustable Thickness Wall";
}

// Versions of the stream form.
constexpr int32_t firstWithBaseRecord = 300;
constexpr int32_t lastWithFixedName = 1003;
constexpr int32_t firstWithLongLineArray = 340;
constexpr int32_t firstWithOptionBytes = 613;
constexpr int32_t firstWithSideOffset = 617;
constexpr int32_t firstWithMainShift = 1076;
constexpr int32_t lastWithDegenerateReset = 1462;
constexpr int32_t lastWithSingleLayerFlag = 1364;
constexpr size_t fixedNameBytes = 64;
constexpr double degenerateThickness = 0.00001;

// Line records.
constexpr int32_t firstWithWideMaterial = 226;
constexpr int32_t firstWithWideStyle = 900;
constexpr int32_t lastWithZeroWeightByLayer = 1030;
constexpr int32_t firstWithColourRecords = 332;
constexpr int32_t lastWithFillStyle = 1264;
constexpr int32_t firstWithDoubleOffset = 1317;
constexpr int32_t firstWithOwnColourFlag = 1023;
constexpr int32_t lastWithOptionB = 1364;
constexpr int32_t lastWithoutExtras = 1373;

// The half fine unit of offsets before 1317.
double halfFineUnit()
{
    return metricUnits != 0 ? 0.05 : 0.03125;
}

int16_t readWidthByVersion(baseIOStream& stream, bool wide)
{
    if (wide) {
        int16_t value = 0;
        stream.read2(value);
        return value;
    }
    uint8_t value = 0;
    stream.read1(value);
    return value;
}
} // namespace

// ---- line records -------------------------------------------------------------------------------

void WallTypeLayer::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v >= firstWithDoubleOffset) {
        stream.read8(offset);
    } else {
        int16_t halves = 0;
        stream.read2(halves);
        offset = halves * halfFineUnit();
    }
    if (v >= firstWithWideMaterial) {
        stream.readValue(wloMaterialID);
    } else {
        uint8_t material = 0;
        stream.read1(material);
        wloMaterialID = material;
    }
    const bool wide = v >= firstWithWideStyle;
    lineWeight = readWidthByVersion(stream, wide);
    if (v <= lastWithZeroWeightByLayer && lineWeight == 0)
        lineWeight = -1;
    lineStyle = readWidthByVersion(stream, wide);
    if (v <= lastWithZeroWeightByLayer && lineStyle == 255)
        lineStyle = -1;
    uint8_t lineIndex = 255;
    if (v < firstWithColourRecords)
        stream.read1(lineIndex);
    if (v <= lastWithFillStyle) {
        int16_t style = readWidthByVersion(stream, wide);
        if (!wide && style == 255)
            style = 0;
        fill.fillStyle = static_cast<uint16_t>(style);
    }
    if (v < firstWithColourRecords) {
        uint8_t fillIndex = 255;
        stream.read1(fillIndex);
        lineColour.setFromIndex(lineIndex, false);
        fill.color.setFromIndex(fillIndex, false);
    } else {
        lineColour.read(stream);
        if (v <= lastWithFillStyle)
            fill.color.read(stream);
    }
    if (v > lastWithFixedName)
        stream.read1(optionA);
    if (v > lastWithOptionB)
        stream.read1(optionB);
    if (v > lastWithFillStyle)
        fill.read(stream);
    if (v > lastWithoutExtras) {
        stream.read8(extraValue);
        stream.read1(byteC);
        stream.read1(byteD);
    }
    if (v < firstWithOwnColourFlag) {
        lineColour.useDefault = false;
        if (lineStyle == -1)
            lineStyle = 0;
    }
}

void WallTypeLayer::write(baseIOStream& stream) const
{
    stream.write8(offset);
    stream.writeValue(wloMaterialID);
    stream.write2(lineWeight);
    stream.write2(lineStyle);
    lineColour.write(stream);
    stream.write1(optionA);
    stream.write1(optionB);
    fill.write(stream);
    stream.write8(extraValue);
    stream.write1(byteC);
    stream.write1(byteD);
}

bool WallTypeLayer::equals(const genPlanInfo& own, const genPlanInfo& otherInfo, const WallTypeLayer& other) const
{
    if (lineStyle != other.lineStyle || lineWeight != other.lineWeight)
        return false;
    const matDesc* mine = own.getDefaultMaterial(wloMaterialID);
    if (mine == nullptr)
        throwBadPointerException("Wall/walltype", 118, "lhsGenInfo.getMatDesc(wloMaterialID)");
    const matDesc* theirs = otherInfo.getDefaultMaterial(other.wloMaterialID);
    if (theirs == nullptr)
        throwBadPointerException("Wall/walltype", 118, "rhsGenInfo.getMatDesc(rhs.wloMaterialID)");
    if (!mine->equals(*theirs))
        return false;
    return offset == other.offset && lineColour == other.lineColour && optionA == other.optionA &&
           optionB == other.optionB && fill == other.fill && extraValue == other.extraValue &&
           byteC == other.byteC && byteD == other.byteD;
}

WallType::WallType()
{
    setName(defaultName());
    WallTypeLayer outer;
    WallTypeLayer inner;
    inner.offset = metricUnits != 0 ? 10.0 : 4.0;
    wallTypeLayers = {outer, inner};
}

WallType::~WallType() = default;

// ---- wall types -----------------------------------------------------------------------------------

size_t WallType::getLayerCount() const
{
    if (wallTypeLayers.empty()) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "!wallTypeLayers.empty()");
        return 0;
    }
    return wallTypeLayers.size() - 1;
}

bool WallType::isDegenerate() const
{
    return wallTypeLayers.empty() || getTotalThickness() <= degenerateThickness;
}

void WallType::resetToDefaultLines()
{
    WallTypeLayer outer;
    WallTypeLayer inner;
    inner.offset = metricUnits != 0 ? 10.0 : 4.0;
    wallTypeLayers = {outer, inner};
    _main = 0;
    sideLayerOffset = 0;
    mainLayerShift = 0;
}

baseIOStream& WallType::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v >= firstWithBaseRecord)
        lobject::read(stream);
    if (v > lastWithFixedName) {
        std::string text;
        stream.readString(text);
        setName(text);
    } else {
        std::array<char, fixedNameBytes> bytes{};
        stream.readBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        setName(std::string(bytes.data(), strnlen(bytes.data(), bytes.size())));
    }
    uint8_t storedCount = 0;
    if (v <= lastWithFixedName)
        stream.read1(storedCount);
    stream.read1(_main);
    if (v < firstWithBaseRecord)
        stream.skip(1);

    wallTypeLayers.clear();
    if (v > lastWithFixedName) {
        int32_t count = 0;
        stream.read4(count);
        if (count < 0 || static_cast<size_t>(count) > maxLines)
            throw baseIOStream::badData;
        for (int32_t i = 0; i < count; ++i)
            wallTypeLayers.emplace_back().read(stream);
    } else {
        // A fixed array of line records; the count byte says how many are
        // in use (limited to the array).
        const size_t arraySize = v < firstWithLongLineArray ? 8 : maxLines;
        const size_t used = std::min<size_t>(storedCount, arraySize);
        for (size_t i = 0; i < arraySize; ++i) {
            WallTypeLayer line;
            line.read(stream);
            if (i < used)
                wallTypeLayers.push_back(line);
        }
    }
    if (v >= firstWithOptionBytes && v <= lastWithFixedName) {
        std::array<uint8_t, maxLines> options{};
        stream.readBytes(options.data(), static_cast<uint32_t>(options.size()));
        for (size_t i = 0; i < wallTypeLayers.size() && i < options.size(); ++i)
            wallTypeLayers[i].optionA = options[i];
    }
    sideLayerOffset = 0;
    if (v >= firstWithSideOffset)
        stream.read2(sideLayerOffset);
    mainLayerShift = 0;
    if (v >= firstWithMainShift)
        stream.read2(mainLayerShift);

    if (v <= lastWithDegenerateReset && isDegenerate())
        resetToDefaultLines();
    if (v <= lastWithSingleLayerFlag && wallTypeLayers.size() == 2)
        wallTypeLayers[0].optionB = 1;
    return stream;
}

baseIOStream& WallType::write(baseIOStream& stream) const
{
    if (isDegenerate()) {
        WallType reset(*this);
        reset.resetToDefaultLines();
        return reset.write(stream);
    }
    lobject::write(stream);
    stream.writeString(name);
    stream.write1(_main);
    stream.write4(static_cast<int32_t>(wallTypeLayers.size()));
    for (const WallTypeLayer& line : wallTypeLayers)
        line.write(stream);
    stream.write2(sideLayerOffset);
    stream.write2(mainLayerShift);
    return stream;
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

bool WallType::layersEqual(const genPlanInfo& source, const genPlanInfo& destination, const WallType& other) const
{
    if (wallTypeLayers.size() != other.wallTypeLayers.size())
        return false;
    for (size_t i = 0; i < wallTypeLayers.size(); ++i) {
        if (!wallTypeLayers[i].equals(source, destination, other.wallTypeLayers[i]))
            return false;
    }
    return true;
}

bool WallType::sameLayersAs(const genPlanInfo& source, const genPlanInfo& destination, const WallType& other) const
{
    return sideLayerOffset == other.sideLayerOffset && mainLayerShift == other.mainLayerShift &&
           _main == other._main && layersEqual(source, destination, other);
}

bool WallType::sameAs(const genPlanInfo& source, const genPlanInfo& destination, const WallType& other) const
{
    return sameLayersAs(source, destination, other) && name == other.name;
}

void WallType::remapMaterials(genPlanInfo& destination, genPlanInfo& source)
{
    for (WallTypeLayer& line : wallTypeLayers) {
        auto material = static_cast<int16_t>(line.wloMaterialID);
        destination.remapMaterialIndex(material, source);
        line.wloMaterialID = static_cast<uint16_t>(material);
        auto pattern = static_cast<int16_t>(line.fill.fillStyle);
        genPlanInfo::remapPatternNumber(pattern, source, destination);
        line.fill.fillStyle = static_cast<uint16_t>(pattern);
    }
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
