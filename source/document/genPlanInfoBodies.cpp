#include "document/genPlanInfoBodies.h"

#include <array>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "Roof/trussFrameSpec.h"
#include "Text/textEntryStrings.h"
#include "app/PrefMgr.h"
#include "dimensions/DimensionDefaults.h"
#include "document/genPlanInfo.h"
#include "error/NotBuilt.h"
#include "images/PictureFiles.h"
#include "layers/LayerGroup.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"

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

namespace L = genPlanInfoLegacy;

// The preference that holds the designer's details for new plans.
constexpr int designerPreference = 176;

void readIdentity(genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    if (index == L::body) {
        info.managedObject<>::read(stream);
    } else if (managedDocument* document = stream.getManagedDocument()) {
        // Files before the stored identity: the defaults join the reading
        // document.
        info.setManager(*document);
    }
}

void writeIdentity(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.managedObject<>::write(stream);
}

void readSubDocInfo(genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    subDocInfo& part = info.getSubDocInfo();
    switch (index) {
    case L::body:
        part.read(stream);
        return;
    case L::subDocDimensionLine: {
        DimensionDefaults defaults = part.getDimensionDefaultsInfo();
        defaults.setStyleByte(info.legacyDimensionWeight);
        defaults.setStyleValue(info.legacyDimensionStyle);
        part.setDimensionDefaults(defaults);
        return;
    }
    case L::subDocDimensionColour: {
        rgbColor colour;
        colour.readRGB(stream);
        DimensionDefaults defaults = part.getDimensionDefaultsInfo();
        defaults.setStyleColor(colour);
        part.setDimensionDefaults(defaults);
        return;
    }
    case L::subDocFromOptions: {
        DimensionDefaults defaults = part.getDimensionDefaultsInfo();
        defaults.updateFromOptionBits(info.getOptionBits().words());
        part.setDimensionDefaults(defaults);
        return;
    }
    case L::subDocOlderExtra:
        part.readOlderExtra(stream);
        return;
    default:
        throw std::out_of_range("subDocInfo body");
    }
}

void writeSubDocInfo(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.getSubDocInfo().write(stream);
}

void readMainLayerGroup(genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.getMainLayerGroup().read(stream);
}

void writeMainLayerGroup(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.getMainLayerGroup().write(stream);
}

void readViewLayerSets(genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.viewLayerSets.read(stream);
}

void writeViewLayerSets(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.viewLayerSets.write(stream);
}

void readDesignerInfo(genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    if (index == L::body)
        info.designerInfo.read(stream);
    else
        info.designerInfo = *static_cast<const userInfo*>(PrefMgr::instance().object(designerPreference));
}

void writeDesignerInfo(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.designerInfo.write(stream);
}

void readClientInfo(genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    if (index == L::body)
        info.clientInfo.read(stream);
    else
        info.clientInfo = userInfo();
}

void writeClientInfo(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.clientInfo.write(stream);
}

void readLineTypes(genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    if (index == L::body) {
        info.lineTypes.readLineStyleTable(stream);
    } else {
        // Files before the table carry no styles: those of their version.
        info.lineTypes.clear();
        info.lineTypes.ensureDefaultLineStyles(stream.getVersion());
    }
    info.lineTypesChanged();
}

void writeLineTypes(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.lineTypes.writeLineStyleTable(stream);
}

void readGrid(genPlanInfoGrid& grid, baseIOStream& stream)
{
    grid.read(stream);
}

void readSnapGrid(genPlanInfo& info, baseIOStream& stream, int32_t)
{
    readGrid(info.getSnapGrid(), stream);
}

void writeSnapGrid(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.snapGrid.write(stream);
}

void readReferenceGrid(genPlanInfo& info, baseIOStream& stream, int32_t)
{
    readGrid(info.getReferenceGrid(), stream);
}

void writeReferenceGrid(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.referenceGrid.write(stream);
}

// The sessions; a stream that keeps open sessions as they are (undo files)
// does not close them.
void readActivityLog(genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    if (index == L::closeOpenSessions)
        activitySession::closeOpenSessions(info.activityLog, false);
    else
        activitySession::readSessions(stream, info.activityLog);
}

void writeActivityLog(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    activitySession::writeSessions(stream, info.activityLog);
}

// Files before 1497 keep the defaults.
void readDimensionSettings(genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    if (index == L::body)
        info.dimensionSettings.read(stream);
    else
        info.dimensionSettings = EditDimensionOptions();
}

void writeDimensionSettings(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.dimensionSettings.write(stream);
}

// The two truss framing defaults, made when missing before their bodies
// are read.
void readTrussFraming(genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.ensureTrussFraming();
    for (const auto& spec : info.trussFraming)
        spec->read(stream);
}

void writeTrussFraming(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    for (const auto& spec : info.trussFraming)
        spec->write(stream);
}

int32_t trussFramingPresent(const genPlanInfo& info)
{
    return info.trussFraming.empty() ? 0 : 1;
}

// The framing colours; older files carry a colour and a flag word in the
// record itself.
void readFramingColours(genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    framingColorRecord& record = info.framingColours;
    switch (index) {
    case L::body:
        record.read(stream);
        return;
    case L::framingLegacyColour: {
        rgbColor colour;
        colour.readRGB(stream);
        record.setColor(colour);
        return;
    }
    case L::framingFlagWord: {
        const auto w = static_cast<uint16_t>(info.legacyFlagWord);
        record.setFlag(0, (w & 0x04u) != 0);
        record.setFlag(1, (w & 0x08u) != 0);
        record.setFlag(2, (w & 0x12u) != 0);
        record.setFlag(3, (w & 0x40u) != 0);
        if ((w & 0x02u) == 0)
            record.setValue(6, 0);
        if ((w & 0x10u) == 0)
            record.setValue(0, 0);
        return;
    }
    case L::framingReset:
        record.setColor(framingColorRecord::defaultFramingColor());
        for (size_t flag = 0; flag < 4; ++flag)
            record.setFlag(flag, false);
        return;
    case L::framingThirdFlag:
        record.setFlag(2, true);
        return;
    default:
        throw std::out_of_range("framing colours body");
    }
}

void writeFramingColours(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.framingColours.write(stream);
}

// The backdrop; files before 1401 keep its file name and flag in the
// record itself.
void readBackdrop(genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    Backdrop& backdrop = info.backdrop;
    switch (index) {
    case L::body:
        backdrop.read(stream);
        return;
    case L::backdropLegacyName: {
        std::string name;
        stream.readString(name);
        // Undo files keep names as they were written.
        if (!name.empty() && stream.isUndoStream() == 0)
            name = findImageFile(name, true);
        backdrop.setImageFileName(name, false);
        backdrop.setAngles(info.legacyBackdropSize[0], info.legacyBackdropSize[1]);
        return;
    }
    case L::backdropVisibleFromWord:
        backdrop.setSpherical((static_cast<uint16_t>(info.legacyFlagWord) & 0x20u) != 0);
        return;
    case L::backdropHidden:
        backdrop.setSpherical(false);
        return;
    default:
        throw std::out_of_range("backdrop body");
    }
}

void writeBackdrop(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.backdrop.write(stream);
}

void readMaterialsListFile(genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.materialsListFile.read(stream);
}

void writeMaterialsListFile(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.materialsListFile.write(stream);
}

// One record of the symbol table: its id, then the mesh body. The mesh
// reads at its own version; the rest of the record keeps the version of
// the file.
void readSymbolEntry(genPlanInfo& info, baseIOStream& stream, int32_t)
{
    int32_t id = 0;
    stream.read4(id);
    const int32_t version = stream.getVersion();
    auto mesh = std::make_unique<sym3DDxf>();
    try {
        mesh->read(stream);
    } catch (...) {
        stream.setVersion(version);
        throw;
    }
    stream.setVersion(version);
    mesh->setId(id);
    info.symbolTable[id] = std::move(mesh);
}

void writeSymbolEntry(const genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= info.symbolTable.size())
        throw std::out_of_range("symbol table entry");
    const auto& [id, mesh] = *std::next(info.symbolTable.begin(), index);
    stream.write4(id);
    if (mesh != nullptr) {
        mesh->write(stream);
    } else {
        sym3DDxf empty;
        empty.setId(id);
        empty.write(stream);
    }
}

int32_t symbolEntryCount(const genPlanInfo& info)
{
    return static_cast<int32_t>(info.symbolTable.size());
}

void readLengthFormat(genPlanInfo& info, baseIOStream& stream, int32_t index)
{
    // Files of 1521 to 1534 (and the older files below) set two flags of
    // the format that no reader of the format names: the format is kept
    // exactly as stored, so it is written back unchanged.
    if (index == L::body) {
        info.lengthFormat.read(stream);
        return;
    }
    // Files before the stored format: the main format of fresh dimension
    // defaults under the plan's options.
    DimensionDefaults defaults;
    defaults.updateFromOptionBits(info.getOptionBits().words());
    info.lengthFormat = defaults.primaryFormat();
}

void writeLengthFormat(const genPlanInfo& info, baseIOStream& stream, int32_t)
{
    info.lengthFormat.write(stream);
}

std::array<genPlanInfoBodyHooks, bodyCount> builtInHooks()
{
    std::array<genPlanInfoBodyHooks, bodyCount> hooks{};
    auto set = [&hooks](genPlanInfoBody body, const genPlanInfoBodyHooks& h) { hooks[static_cast<size_t>(body)] = h; };
    set(genPlanInfoBody::identity, {&readIdentity, &writeIdentity, nullptr});
    set(genPlanInfoBody::subDocInfo, {&readSubDocInfo, &writeSubDocInfo, nullptr});
    set(genPlanInfoBody::mainLayerGroup, {&readMainLayerGroup, &writeMainLayerGroup, nullptr});
    set(genPlanInfoBody::viewLayerSets, {&readViewLayerSets, &writeViewLayerSets, nullptr});
    set(genPlanInfoBody::designerInfo, {&readDesignerInfo, &writeDesignerInfo, nullptr});
    set(genPlanInfoBody::clientInfo, {&readClientInfo, &writeClientInfo, nullptr});
    set(genPlanInfoBody::lineTypes, {&readLineTypes, &writeLineTypes, nullptr});
    set(genPlanInfoBody::lengthFormat, {&readLengthFormat, &writeLengthFormat, nullptr});
    set(genPlanInfoBody::trussFraming, {&readTrussFraming, &writeTrussFraming, &trussFramingPresent});
    set(genPlanInfoBody::snapGrid, {&readSnapGrid, &writeSnapGrid, nullptr});
    set(genPlanInfoBody::referenceGrid, {&readReferenceGrid, &writeReferenceGrid, nullptr});
    set(genPlanInfoBody::activityLog, {&readActivityLog, &writeActivityLog, nullptr});
    set(genPlanInfoBody::dimensionSettings, {&readDimensionSettings, &writeDimensionSettings, nullptr});
    set(genPlanInfoBody::textEntryStrings, textEntryStrings::bodyHooks());
    set(genPlanInfoBody::framingColours, {&readFramingColours, &writeFramingColours, nullptr});
    set(genPlanInfoBody::backdrop, {&readBackdrop, &writeBackdrop, nullptr});
    set(genPlanInfoBody::materialsListFile, {&readMaterialsListFile, &writeMaterialsListFile, nullptr});
    set(genPlanInfoBody::symbolEntry, {&readSymbolEntry, &writeSymbolEntry, &symbolEntryCount});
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
