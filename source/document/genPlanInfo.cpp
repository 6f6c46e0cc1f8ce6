#include "document/genPlanInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "Platform/foundationDefaults.h"
#include "Roof/trussFrameSpec.h"
#include "Text/calloutDefaults.h"
#include "Wall/ponyWallDefaults.h"
#include "Wall/wallFrameSpec.h"
#include "document/Document.h"
#include "document/genPlanInfoTables.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "layers/LayerGroup.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "utility/FileNames.h"

double genPlanInfoDefaultLength = 5.5;

namespace
{
constexpr int32_t maxDefaultObjectCount = 4096;

// The three drafting values the defaults are built from.
struct DraftScale
{
    double s; // drafting length scale
    int32_t u; // drafting resolution count
    int32_t g; // drafting step count
};

DraftScale currentScale()
{
    return metricUnits != 0 ? DraftScale{2.5, 10, 25} : DraftScale{1.0, 16, 16};
}

int16_t roundToShort(double value)
{
    return static_cast<int16_t>(std::lround(value));
}
} // namespace

// ---- grid ---------------------------------------------------------------------------------------

void genPlanInfoGrid::setSpacing(double value)
{
    if (value > static_cast<double>(std::numeric_limits<float>::epsilon()))
        spacing = value;
}

void genPlanInfoGrid::read(baseIOStream& stream)
{
    stream.read8(spacing);
    colorInfo colour;
    colour.read(stream);
    red = colour.color.red;
    green = colour.color.green;
    blue = colour.color.blue;
    stream.read1(displayed);
    stream.read1(snapping);
    stream.read1(thirdFlag);
}

void genPlanInfoGrid::write(baseIOStream& stream) const
{
    stream.write8(spacing);
    colorInfo(rgbColor(red, green, blue)).write(stream);
    stream.write1(displayed);
    stream.write1(snapping);
    stream.write1(thirdFlag);
}

// ---- option bits --------------------------------------------------------------------------------

bool genPlanInfoOptionBits::test(int32_t n) const
{
    if (n < 0 || n >= count)
        throw std::out_of_range("option bit");
    return BitField<128>::test(static_cast<size_t>(n));
}

void genPlanInfoOptionBits::set(int32_t n, bool value)
{
    if (n < 0 || n >= count)
        throw std::out_of_range("option bit");
    BitField<128>::set(static_cast<size_t>(n), value);
}

std::array<uint32_t, 4> genPlanInfoOptionBits::words() const
{
    std::array<uint32_t, 4> result{};
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = word(i);
    return result;
}

void genPlanInfoOptionBits::setWords(const std::array<uint32_t, 4>& words)
{
    for (size_t i = 0; i < words.size(); ++i)
        setWord(i, words[i]);
}

// ---- construction -------------------------------------------------------------------------------

genPlanInfo::genPlanInfo(Document* document, bool layout)
    : managedObject<>(document), materialsListFile(document), viewLayerSets(layout), writerTitle(applicationTitle()), mDocument(document), mLayout(layout),
      mSubDocInfo(std::make_unique<subDocInfo>()),
      mMainLayerGroup(std::make_unique<MainLayerGroup>(static_cast<LayerOwner*>(document), true)),
      gpiDefaultObjects(static_cast<size_t>(DefaultNumDefaults), nullptr)
{
    defaultMaterials.fill(noMaterial);
    const DraftScale d = currentScale();

    for (int32_t bit : {4, 5, 8, 9, 10, 13, 14, 22, 23, 29, 42, 46, 62, 63, 64, 83})
        optionBits.set(bit);
    optionBits.set(d.u == 10 ? 32 : 2);

    hotkeyScrollDistance = d.s * 12.0;
    draftLengths = {d.s * 18.0, d.s * 24.0, d.s * 192.0, d.s * 38.0, d.s * 18.0};
    openingValue = roundToShort(2.0 * d.g);
    defaultLength = d.s * 5.5;
    genPlanInfoDefaultLength = defaultLength;
    wallProximity = 5.5 * draftInch;
    defaultSixteenths = roundToShort(5.0 * d.s * d.u);
    gridDivisions = static_cast<uint8_t>(d.g * 7 / 2);

    for (int32_t index : {17, 18, 19, 20, 21, 22, 33, 34})
        gpiDefaultObjects[static_cast<size_t>(index)] = DefaultObjectRegistry::create(index, *this, mDocument);

    setUpGrids(layout);
    showOption1 = 1;
    showOption2 = 0;
    lineTypes.ensureDefaultLineStyles(Document::currentVersion);
}

void genPlanInfo::lineTypesChanged()
{
    // The layer sets keep the line styles they name even past the table's
    // end: the built-in layers name style 3 while the default table holds
    // three styles, and a style out of range draws as style 0 anyway.
    // Clamping them here would change an untouched plan on every open.
    lineTypes.addLineStyle(makeCenterLineStyle());
}

genPlanInfo::~genPlanInfo()
{
    delete legacyFontTable;
    delete wallFraming;
    deleteAll(cadBlocks);
    deleteAll(materialCategories);
    deleteAll(lights);
    delete roofDefaults;
    deleteDefaultObjects();
}

void genPlanInfo::deleteAll(std::vector<lobject*>& objects)
{
    for (lobject* object : objects)
        delete object;
    objects.clear();
}

std::string& genPlanInfo::applicationTitle()
{
    static std::string title;
    return title;
}

void genPlanInfo::deleteDefaultObjects()
{
    for (lobject*& object : gpiDefaultObjects) {
        delete object;
        object = nullptr;
    }
}

void genPlanInfo::setUpGrids(bool layout)
{
    const DraftScale d = currentScale();
    snapGrid = genPlanInfoGrid{};
    snapGrid.red = snapGrid.green = snapGrid.blue = 206;
    snapGrid.snapping = 1;
    referenceGrid = genPlanInfoGrid{};
    referenceGrid.red = 180;
    referenceGrid.green = 180;
    referenceGrid.blue = 255;
    if (layout) {
        snapGrid.setSpacing(1.0);
        referenceGrid.setSpacing(d.u);
    } else {
        snapGrid.setSpacing(d.u);
        referenceGrid.setSpacing(d.u == 10 ? 1000.0 : 12.0 * d.u);
    }
}

// ---- option normalisation -----------------------------------------------------------------------

void genPlanInfo::normaliseOptions(int32_t version)
{
    genPlanInfoOptionBits& b = optionBits;
    if ((writerProduct & 0x100) != 0) {
        b.clear(12);
        if (version < 821 && metricUnits == 0) {
            if (b.test(0)) {
                b.set(16);
                b.clear(0);
            } else {
                b.clear(16);
                b.clear(0);
            }
            b.set(18);
        }
        b.set(6);
        for (int32_t bit : {7, 51, 17})
            b.clear(bit);
        b.set(4);
        b.set(8);
        b.clear(5);
        b.set(9);
        b.clear(10);
        b.clear(12);
        b.set(13);
        b.set(14);
        for (int32_t bit : {47, 50, 79})
            b.clear(bit);
        b.set(81);
        const bool bit11 = b.test(11);
        b.set(19, bit11);
        b.set(31, bit11);
    }

    setMetricUnits(b.test(32));
    // The allowed-angle table of the drafting module (bit 33 and extraAngles)
    // is set up by that module when it reads these bits.

    if (metricUnits != 0) {
        if (b.test(16)) {
            b.clear(16);
            b.set(18);
        }
        int32_t keep = 42;
        for (int32_t bit : {43, 44, 45}) {
            if (b.test(bit)) {
                keep = bit;
                break;
            }
        }
        for (int32_t bit = 42; bit <= 45; ++bit)
            b.set(bit, bit == keep);
    }
    if (version < 1355)
        b.set(83);
    if (version < 1370) {
        for (int32_t bit : {84, 85, 86, 87})
            b.clear(bit);
    }
}

// ---- wall types of the tools ----------------------------------------------------------------------

uint16_t genPlanInfo::getWallTypeForTool(int32_t command) const
{
    switch (command) {
    case 360:
    case 362:
        return exteriorWallType;
    case 791:
    case 793:
        return interiorWallType;
    case 771:
    case 794:
        return ponyWallDefaults::getUpperWallType(const_cast<genPlanInfo*>(this)->getDefaultObject(16));
    case 790:
    case 792:
    case 20080:
    case 20081:
        return foundationDefaults::getWallType(const_cast<genPlanInfo*>(this)->getDefaultObject(26));
    default:
        return 0;
    }
}

void genPlanInfo::setWallTypeForTool(int32_t command, uint16_t number)
{
    switch (command) {
    case 360:
    case 362:
        exteriorWallType = number;
        break;
    case 791:
    case 793:
        interiorWallType = number;
        break;
    case 771:
    case 794:
        ponyWallDefaults::setUpperWallType(getDefaultObject(16), number);
        break;
    case 790:
    case 792:
    case 20080:
    case 20081:
        foundationDefaults::setWallType(getDefaultObject(26), number);
        break;
    default:
        break;
    }
}

// ---- default materials ----------------------------------------------------------------------------

int16_t genPlanInfo::getDefaultValue(int32_t index) const
{
    if (index < 0 || index >= defaultMaterialCount)
        return noMaterial;
    return defaultMaterials[static_cast<size_t>(index)];
}

void genPlanInfo::setDefaultValue(int32_t index, int16_t value)
{
    if (index >= 0 && index < defaultMaterialCount)
        defaultMaterials[static_cast<size_t>(index)] = value;
}

// ---- default objects ------------------------------------------------------------------------------

namespace
{
constexpr const char* sizeCondition = "gpiDefaultObjects.size() == DefaultNumDefaults";

// The order in which missing prototypes are made.
constexpr int32_t creationOrder[] = {1,  2,  3,  4,  5,  6,  7,  37, 8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                     19, 20, 21, 22, 33, 34, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 35, 36};
static_assert(sizeof(creationOrder) / sizeof(creationOrder[0]) == DefaultNumDefaults - 1);
} // namespace

bool genPlanInfo::checkDefaultTableSize() const
{
    if (gpiDefaultObjects.size() == static_cast<size_t>(DefaultNumDefaults))
        return true;
    MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, sizeCondition);
    return false;
}

lobject* genPlanInfo::peekDefaultObject(int32_t index) const
{
    checkDefaultTableSize();
    if (index < 0 || static_cast<size_t>(index) >= gpiDefaultObjects.size())
        return nullptr;
    return gpiDefaultObjects[static_cast<size_t>(index)];
}

bool genPlanInfo::hasDefaultObject(int32_t index) const
{
    return peekDefaultObject(index) != nullptr;
}

lobject* genPlanInfo::getDefaultObject(int32_t index)
{
    checkDefaultTableSize();
    if (index < 0 || static_cast<size_t>(index) >= gpiDefaultObjects.size())
        return nullptr;
    lobject*& slot = gpiDefaultObjects[static_cast<size_t>(index)];
    if (slot == nullptr && index > 0)
        slot = DefaultObjectRegistry::create(index, *this, mDocument);
    return slot;
}

void genPlanInfo::setDefaultObject(int32_t index, lobject* object)
{
    checkDefaultTableSize();
    if (object == nullptr)
        return;
    if (index < 1 || index >= DefaultNumDefaults) {
        delete object;
        throw std::out_of_range("default object slot");
    }
    if (gpiDefaultObjects.size() < static_cast<size_t>(DefaultNumDefaults))
        gpiDefaultObjects.resize(static_cast<size_t>(DefaultNumDefaults), nullptr);
    lobject*& slot = gpiDefaultObjects[static_cast<size_t>(index)];
    if (slot == object)
        return;
    delete slot;
    slot = object;
}

void genPlanInfo::ensureDefaultObjects(bool deleteFirst)
{
    while (gpiDefaultObjects.size() > static_cast<size_t>(DefaultNumDefaults)) {
        delete gpiDefaultObjects.back();
        gpiDefaultObjects.pop_back();
    }
    gpiDefaultObjects.resize(static_cast<size_t>(DefaultNumDefaults), nullptr);
    if (deleteFirst)
        deleteDefaultObjects();
    for (int32_t index : creationOrder) {
        lobject*& slot = gpiDefaultObjects[static_cast<size_t>(index)];
        if (slot == nullptr)
            slot = DefaultObjectRegistry::create(index, *this, mDocument);
    }
}

std::string genPlanInfo::defaultObjectName(int32_t index)
{
    return genPlanInfoTables::defaultObjectName(index);
}

int32_t genPlanInfo::defaultIndexForCommand(int32_t command)
{
    for (const auto& entry : genPlanInfoTables::defaultsCommands()) {
        if (entry.command == command)
            return entry.defaultIndex;
    }
    return 0;
}

int32_t genPlanInfo::commandForDefaultIndex(int32_t index)
{
    for (const auto& entry : genPlanInfoTables::defaultsCommands()) {
        if (entry.defaultIndex == index)
            return entry.command;
    }
    return -1;
}

void genPlanInfo::writeDefaultObjects(baseIOStream& stream) const
{
    stream.write4(static_cast<uint32_t>(gpiDefaultObjects.size()));
    for (const lobject* object : gpiDefaultObjects) {
        if (object == nullptr) {
            stream.write1(0);
            continue;
        }
        stream.write1(1);
        writeObjectRecordKeepingRaw(object, stream);
    }
}

void genPlanInfo::readDefaultObjects(baseIOStream& stream)
{
    uint32_t count = 0;
    stream.read4(count);
    // Every slot takes at least its presence byte.
    const size_t n = stream.checkCount(static_cast<int64_t>(count), 1);
    if (n > static_cast<size_t>(maxDefaultObjectCount))
        throw baseIOStream::badData;

    std::vector<lobject*> slots;
    slots.reserve(n);
    try {
        for (size_t i = 0; i < n; ++i) {
            uint8_t present = 0;
            stream.read1(present);
            slots.push_back(present != 0 ? readObjectRecordKeepingRaw(stream) : nullptr);
        }
    } catch (...) {
        for (lobject* object : slots)
            delete object;
        throw;
    }

    const int32_t version = stream.getVersion();
    // Lists of these versions carry one slot more at 28.
    if (version >= 938 && version < 1062 && slots.size() >= 29 && slots[28] != nullptr) {
        delete slots[28];
        slots.erase(slots.begin() + 28);
    }
    // Slots past the table's end have no meaning for this program.
    while (slots.size() > static_cast<size_t>(DefaultNumDefaults)) {
        delete slots.back();
        slots.pop_back();
    }

    deleteDefaultObjects();
    gpiDefaultObjects = std::move(slots);
    ensureDefaultObjects();
}

// ---- roof defaults ----------------------------------------------------------------------------------

lobject* genPlanInfo::setRoofDefaults(lobject* defaults)
{
    if (defaults == nullptr || defaults == roofDefaults)
        return defaults;
    delete roofDefaults;
    roofDefaults = defaults;
    return defaults;
}

void genPlanInfo::forEachDefaultObject(const std::function<void(lobject&)>& operation)
{
    for (lobject* object : gpiDefaultObjects) {
        if (object != nullptr)
            operation(*object);
    }
}

// ---- values of the oldest floors --------------------------------------------------------------------

void genPlanInfo::fixUpOldDraftingValues(int32_t version)
{
    draftCount = std::max<int16_t>(draftCount, 1);
    if (version < 1308)
        draftByte = static_cast<uint8_t>(draftByte >> 1);
}

void genPlanInfo::upgradeLegacyDefaults(int32_t version)
{
    if (version >= 1484 || wallFraming == nullptr)
        return;
    for (int32_t index : {1, 2, 3}) {
        if (lobject* opening = getDefaultObject(index))
            wallFrameSpec::copyOpeningFraming(*wallFraming, *opening);
    }
}

// ---- the default callout ----------------------------------------------------------------------------

int32_t genPlanInfo::getCalloutValue() const
{
    return calloutDefaults::getValue(const_cast<genPlanInfo*>(this)->getDefaultObject(28));
}

void genPlanInfo::setCalloutValue(int32_t value)
{
    calloutDefaults::setValue(getDefaultObject(28), value);
}

uint8_t genPlanInfo::getCalloutFlag() const
{
    return calloutDefaults::getFlag(const_cast<genPlanInfo*>(this)->getDefaultObject(28));
}

void genPlanInfo::setCalloutFlag(uint8_t flag)
{
    calloutDefaults::setFlag(getDefaultObject(28), flag);
}

// ---- older floor records ----------------------------------------------------------------------------

void genPlanInfo::readLegacyBlock(baseIOStream&, int32_t)
{
    // The blocks of plan-wide defaults inside floor records before 963 have
    // a form this program does not read: the file is refused as too old,
    // with its message, and nothing read from it is kept.
    MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, codeLegacyBlockTooOld);
    throw baseIOStream::contentUnreadable;
}

// ---- framing defaults -----------------------------------------------------------------------------

bool genPlanInfo::ensureWallFraming()
{
    if (wallFraming != nullptr)
        return false;
    wallFraming = new wallFrameSpec(mDocument);
    return true;
}

bool genPlanInfo::ensureTrussFraming()
{
    if (!trussFraming.empty())
        return false;
    for (int32_t i = 0; i < 2; ++i)
        trussFraming.push_back(std::make_unique<trussFrameSpec>(mDocument));
    return true;
}

// ---- backdrop ---------------------------------------------------------------------------------

namespace
{
constexpr int32_t codeNoBackdropInLayout = 88765;
} // namespace

void genPlanInfo::transferMaterials(MaterialTransferRecord& record, basePlan* target)
{
    backdrop.transferMaterials(record, target);
    for (filePattern& entry : filePatterns)
        entry.transferMaterials(record, target);
    lobject::transferMaterials(record, target);
}

std::string genPlanInfo::backdropFileName() const
{
    const std::string name = backdrop.getImageFileName();
    return name.empty() ? name : toPosixPath(name);
}

void genPlanInfo::setBackdropFileName(const std::string& name)
{
    if (mLayout && !name.empty()) {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, codeNoBackdropInLayout);
        backdrop.setImageFileName(std::string(), false);
        return;
    }
    backdrop.setImageFileName(name, false);
}
