// The stored record of the plan-wide defaults and its reading at every
// version from 152 on.
#include <cmath>

#include "Roof/trussFrameSpec.h"
#include "Wall/Wall.h"
#include "electrical/plight.h"
#include "electrical/plightDocument.h"
#include "render3d/cameraDefaults.h"
#include "schedule/legacyScheduleList.h"
#include "schedule/objectLabel.h"
#include "schedule/schedule.h"
#include "Wall/wallFrameSpec.h"
#include "app/ResourceStrings.h"
#include "cad/cadBlock.h"
#include "cad/cadBlocks.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/genPlanInfoBodies.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace
{
using B = genPlanInfoBody;
namespace L = genPlanInfoLegacy;
namespace Bodies = genPlanInfoBodies;

constexpr int32_t noticeStringId = 2891;
// Lists of objects in the record are bounded: more entries than this are
// damage.
constexpr size_t maxListEntries = 1u << 20;

void writePresentRecord(baseIOStream& stream, const lobject* object)
{
    stream.write1(object != nullptr ? 1 : 0);
    if (object != nullptr)
        writeObjectRecordKeepingRaw(object, stream);
}

void writeRecordList(baseIOStream& stream, const std::vector<lobject*>& objects)
{
    stream.write4(static_cast<uint32_t>(objects.size()));
    for (const lobject* object : objects)
        writePresentRecord(stream, object);
}

lobject* readPresentRecord(baseIOStream& stream)
{
    uint8_t present = 0;
    stream.read1(present);
    return present != 0 ? readObjectRecordKeepingRaw(stream) : nullptr;
}

size_t readListCount(baseIOStream& stream)
{
    uint32_t count = 0;
    stream.read4(count);
    const size_t n = stream.checkCount(static_cast<int64_t>(count), 1);
    if (n > maxListEntries)
        throw baseIOStream::badData;
    return n;
}

// Reads a list of present-flagged records into objects (emptied first).
void readRecordList(baseIOStream& stream, std::vector<lobject*>& objects)
{
    for (lobject* object : objects)
        delete object;
    objects.clear();
    const size_t n = readListCount(stream);
    objects.reserve(n);
    for (size_t i = 0; i < n; ++i)
        objects.push_back(readPresentRecord(stream));
}

void skip(baseIOStream& stream, int64_t n)
{
    stream.skip(n);
}

// A wall prototype kept as its raw record becomes a wall of the program:
// the wall reads the body at the stream's version.
Wall* wallFromRecord(const RawObjectRecord& raw, baseIOStream& outer)
{
    memoryBufferIOStream body(outer.getVersion());
    body.assign(raw.body().data(), static_cast<uint32_t>(raw.body().size()));
    auto wall = std::make_unique<Wall>();
    wall->read(body);
    return wall.release();
}

// The record kind of the blocks of the oldest block lists.
constexpr int16_t cadBlockRecordKind = 97;

// Raw records of classes not in the program answer their type id too.
constexpr int16_t lightTypeId = 70;

bool isLight(const lobject* object)
{
    return object != nullptr && object->which() == lightTypeId;
}
} // namespace

// ---- older block lists ------------------------------------------------------------------------

void genPlanInfo::readLegacyBlockList(baseIOStream& stream)
{
    legacy_objList<lobject> list(&cadBlock::readBody,
                                 [](pictIO& file) { return cadBlock::fromRecordFile(file, cadBlockRecordKind); });
    list.read(stream);
    deleteAll(cadBlocks);
    cadBlocks.resize(list.slotCount(), nullptr);
    for (size_t i = 0; i < list.slotCount(); ++i)
        cadBlocks[i] = list.take(i).release();
}

// ---- records of the oldest plan files ---------------------------------------------------------

namespace
{
constexpr int32_t codeRecordDamaged = 272030113;

void reportAssertion(const char* file, int32_t line, const char* condition)
{
    MessagingSystem::instance().reportAssertion(file, line, -1, condition);
}

// The older counted lists (wall types, labels): a count, two bytes wide with
// two bytes of padding before version 300, then that many items. A damaged
// list is reported and dropped; the rest of the record goes on.
template <typename ReadItem>
void readLegacyCountedList(baseIOStream& stream, ReadItem readItem)
{
    try {
        int32_t count = 0;
        if (stream.getVersion() >= 300) {
            stream.read4(count);
        } else {
            int16_t narrow = 0;
            stream.read2(narrow);
            stream.skip(2);
            count = narrow;
        }
        if (count < 1) {
            reportAssertion(__FILE__, __LINE__, "numItems > 0");
            return;
        }
        const size_t n = stream.checkCount(count, 1);
        for (size_t i = 0; i < n; ++i)
            readItem();
    } catch (baseIOStream::exception code) {
        if (code == baseIOStream::abortRead)
            throw;
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeRecordDamaged);
    }
}
} // namespace

void genPlanInfo::readLegacyWallTypeRecord(baseIOStream& stream)
{
    readLegacyCountedList(stream, [&] {
        WallType type;
        type.read(stream);
        lineHead.push_back(std::move(type));
    });
}

void genPlanInfo::readLegacyLabelRecord(baseIOStream& stream)
{
    readLegacyCountedList(stream, [&] {
        objectLabel label;
        label.read(stream);
        const std::string& name = label.getLabelName();
        const int16_t target = name == "D" ? 17 : name == "W" ? 18 : -1;
        if (target < 0)
            return;
        if (auto* table = dynamic_cast<schedule*>(getDefaultObject(target)))
            table->applyLegacyLabel(label);
    });
}

bool genPlanInfo::readLegacyPlanDefaultsRecord(baseIOStream& stream, plan* floor)
{
    if (floor == nullptr) {
        reportAssertion(__FILE__, __LINE__, "pln != NULL");
        return false;
    }
    Document* document = floor->getDocPtr();
    if (document == nullptr) {
        reportAssertion(__FILE__, __LINE__, "mptr != NULL");
        return false;
    }
    auto info = std::make_unique<genPlanInfo>(document, document->isLayout());
    info->read(stream);
    if (document->getGenInfo() != nullptr && floor != document->getFloorPlan(1))
        return true;
    document->setGenInfo(info.release());
    return true;
}

// ---- writing ------------------------------------------------------------------------------------

baseIOStream& genPlanInfo::write(baseIOStream& stream) const
{
    auto& self = const_cast<genPlanInfo&>(*this);
    self.ensureDefaultObjects();
    // Bit 1 of the document's flags keeps the stamps of the program that
    // wrote the plan first.
    if (mDocument == nullptr || (mDocument->getDocumentFlags() & 2u) == 0) {
        self.writerProduct = 262;
        self.writerVersion = 9;
    }

    Bodies::write(B::identity, *this, stream);
    Bodies::write(B::subDocInfo, *this, stream);
    stream.writeString(applicationTitle());
    stream.writeString(findResString(noticeStringId));
    stream.write2(writerProduct);
    stream.write2(writerVersion);
    stream.writeBytes(optionBits.bytes().data(), 16);
    stream.write1(static_cast<uint8_t>(rebuildState & 7u));
    stream.writeValue(static_cast<uint16_t>(Bodies::count(B::wallType, *this)));
    stream.writeValue(exteriorWallType);
    stream.writeValue(interiorWallType);
    for (int16_t v : stepValues)
        stream.write2(v);
    stream.writeValue(static_cast<uint16_t>(Bodies::count(B::materialTable, *this)));
    stream.write2(angleCount);
    for (double a : extraAngles)
        stream.write8(a);
    stream.writeBytes(lightLevels.data(), 3);
    Bodies::write(B::framingColours, *this, stream);
    stream.write4(legacyValue1);
    stream.write2(legacyValue2);
    stream.write4(legacyValue3);
    stream.write1(spareFlag);
    Bodies::write(B::backdrop, *this, stream);

    if (!defaultMaterialsReady)
        self.setUpDefaultMaterials(nullptr);
    self.clearUnusedDefaults();
    for (int16_t v : defaultMaterials)
        stream.write2(v);

    Bodies::write(B::materialsListFile, *this, stream);
    writeDefaultObjects(stream);

    const int32_t symbols = Bodies::count(B::symbolEntry, *this);
    stream.write4(static_cast<uint32_t>(symbols));
    for (int32_t i = 0; i < symbols; ++i)
        Bodies::write(B::symbolEntry, *this, stream, i);

    const int32_t wallTypes = Bodies::count(B::wallType, *this);
    stream.writeValue(static_cast<uint16_t>(wallTypes));
    for (int32_t i = 0; i < wallTypes; ++i)
        Bodies::write(B::wallType, *this, stream, i);

    writeRecordList(stream, lights);

    const int32_t patterns = Bodies::count(B::filePattern, *this);
    stream.write2(static_cast<int16_t>(patterns));
    for (int32_t i = 0; i < patterns; ++i)
        Bodies::write(B::filePattern, *this, stream, i);

    stream.write1(1);
    Bodies::write(B::materialTable, *this, stream);

    stream.write1(hasMaterialCategories ? 1 : 0);
    if (hasMaterialCategories)
        writeRecordList(stream, materialCategories);
    writeRecordList(stream, cadBlocks);
    writePresentRecord(stream, wallFraming);

    const bool truss = Bodies::count(B::trussFraming, *this) > 0;
    stream.write1(truss ? 1 : 0);
    if (truss)
        Bodies::write(B::trussFraming, *this, stream);

    Bodies::write(B::mainLayerGroup, *this, stream);
    writePresentRecord(stream, roofDefaults);
    Bodies::write(B::activityLog, *this, stream);

    stream.write2(draftCount);
    stream.write2(draftValue);
    stream.write8(hotkeyScrollDistance);
    for (double v : draftLengths)
        stream.write8(v);
    stream.write1(draftByte);
    stream.write2(openingValue);
    stream.write1(openingFlag);
    stream.write8(defaultLength);
    stream.write2(defaultSixteenths);
    Bodies::write(B::snapGrid, *this, stream);
    Bodies::write(B::referenceGrid, *this, stream);
    Bodies::write(B::viewLayerSets, *this, stream);
    stream.write4(wallReference);
    Bodies::write(B::designerInfo, *this, stream);
    Bodies::write(B::clientInfo, *this, stream);
    stream.write1(showOption1);
    stream.write1(showOption2);
    Bodies::write(B::lineTypes, *this, stream);
    stream.write1(showOption3);
    Bodies::write(B::dimensionSettings, *this, stream);
    Bodies::write(B::lengthFormat, *this, stream);
    Bodies::write(B::textEntryStrings, *this, stream);
    return stream;
}

// ---- reading --------------------------------------------------------------------------------------

void genPlanInfo::readHeaderBlock(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v >= 1066)
        stream.readString(writerTitle);
    else
        writerTitle = "Pre Version 10";
    if (v >= 1360) {
        std::string notice;
        stream.readString(notice);
    }
    stream.read2(writerProduct);
    stream.read2(writerVersion);
    stream.readBytes(optionBits.bytes().data(), 16);
    normaliseOptions(v);
}

void genPlanInfo::upgradeDefaultMaterials(int32_t v)
{
    auto& m = defaultMaterials;
    if (v > 0 && v < 226)
        m[31] = 4;
    if (v < 492) {
        m[34] = m[7];
        m[35] = m[14];
    }
    if (v <= 638)
        m[36] = m[5];
    if (v >= 188 && v <= 666)
        m[4] = m[3];
    if ((v <= 400 && v != 233) || m[32] < 0)
        m[32] = m[0];
    if (v < 809)
        m[37] = m[34];
    if (v <= 810)
        m[38] = m[22];
    if (v < 1074)
        m[39] = m[3];
    if (v <= 1100) {
        m[40] = m[30];
        m[41] = m[17];
    }
    if (v < 1339)
        m[42] = m[8];
}

baseIOStream& genPlanInfo::read(baseIOStream& stream)
{
    readBody(stream);
    return stream;
}

void genPlanInfo::readBody(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();

    // 1 to 4: identity, object base, sub-document part, header.
    if (v >= 1062)
        Bodies::read(B::identity, *this, stream);
    else
        Bodies::read(B::identity, *this, stream, L::fresh);
    if (v >= 300)
        lobject::read(stream);
    if (v >= 963)
        Bodies::read(B::subDocInfo, *this, stream);
    if (v >= 973)
        readHeaderBlock(stream);

    // 5 to 7.
    if (v >= 1102) {
        uint8_t stored = 0;
        stream.read1(stored);
        takeStoredRebuildState(stored);
    }
    if (v < 300)
        skip(stream, 8);
    uint16_t dropped = 0;
    stream.readValue(dropped);
    stream.readValue(exteriorWallType);
    if (v >= 612)
        stream.readValue(interiorWallType);
    for (int16_t& s : stepValues)
        stream.read2(s);
    if (v < 300)
        skip(stream, 8);
    stream.readValue(dropped);
    if (v < 300)
        skip(stream, 10);
    stream.read2(angleCount);
    for (double& a : extraAngles)
        stream.read8(a);
    if (v < 300)
        skip(stream, 22);

    // 8 to 10: lighting levels and framing colours.
    if (v < 1502)
        Bodies::read(B::framingColours, *this, stream, L::framingLegacyColour);
    stream.readBytes(lightLevels.data(), 3);
    if (v < 300)
        skip(stream, 1);
    if (v >= 1502) {
        Bodies::read(B::framingColours, *this, stream);
    } else {
        stream.read2(legacyFlagWord);
        if (v < 1401)
            Bodies::read(B::backdrop, *this, stream, L::backdropVisibleFromWord);
        Bodies::read(B::framingColours, *this, stream, L::framingFlagWord);
    }

    // 11 and 12.
    if (v < 328)
        skip(stream, 4);
    if (v < 300)
        skip(stream, 4);
    if (v < 328)
        skip(stream, 2);
    if (v < 300)
        skip(stream, 4);
    if (v >= 160) {
        if (v < 328)
            skip(stream, 2);
        if (v < 300)
            skip(stream, 14);
    }
    if (v >= 165) {
        stream.read4(legacyValue1);
        stream.read2(legacyValue2);
        if (v < 300)
            skip(stream, 10);
    }
    if (v >= 464)
        stream.read4(legacyValue3);
    legacyBackdropSize = {360, 360};
    if (v >= 476 && v < 1401) {
        stream.read4(legacyBackdropSize[0]);
        stream.read4(legacyBackdropSize[1]);
    }
    spareFlag = 0;
    if (v >= 686)
        stream.read1(spareFlag);

    // 13: backdrop.
    if (v >= 1401)
        Bodies::read(B::backdrop, *this, stream);
    else if (v >= 300)
        Bodies::read(B::backdrop, *this, stream, L::backdropLegacyName);
    else if (v >= 187)
        skip(stream, 12);

    // 14: default materials.
    if (v >= 300) {
        if (v > 1533) {
            for (int16_t& m : defaultMaterials)
                stream.read2(m);
        } else {
            int16_t stored = 0;
            stream.read2(stored);
            const size_t n = stream.checkCount(stored, 2);
            for (size_t i = 0; i < n; ++i) {
                int16_t value = 0;
                stream.read2(value);
                if (i < defaultMaterials.size())
                    defaultMaterials[i] = value;
            }
            upgradeDefaultMaterials(v);
        }
        for (int32_t index : {29, 30, 33})
            defaultMaterials[static_cast<size_t>(index)] = -1;
        defaultMaterialsReady = true;
    }

    // 15 to 17.
    if (v >= 469)
        Bodies::read(B::materialsListFile, *this, stream);
    if (v >= 943) {
        readDefaultObjects(stream);
        if (v < 1310) {
            for (int32_t index : {4, 23, 15}) {
                lobject* prototype = getDefaultObject(index);
                auto* raw = dynamic_cast<RawObjectRecord*>(prototype);
                if (raw != nullptr && raw->which() == Wall::typeId)
                    setDefaultObject(index, prototype = wallFromRecord(*raw, stream));
                if (auto* wall = dynamic_cast<Wall*>(prototype))
                    wall->upgradeLegacyDefaultFlags(index);
            }
        }
        lobject* camera = v < 1435 ? getDefaultObject(30) : nullptr;
        if (camera != nullptr && dynamic_cast<RawObjectRecord*>(camera) == nullptr)
            cameraDefaults::clearLegacyValue(*camera);
    }
    if (v >= 605 && v < 943)
        legacyScheduleList::read(stream, *this);

    // 18 and 19.
    if (v >= 820) {
        clearSymbolTable();
        const size_t n = readListCount(stream);
        for (size_t i = 0; i < n; ++i)
            Bodies::read(B::symbolEntry, *this, stream, static_cast<int32_t>(i));
    }
    if (v >= 939) {
        int16_t wallTypes = 0;
        stream.read2(wallTypes);
        const size_t n = stream.checkCount(wallTypes, 1);
        for (size_t i = 0; i < n; ++i)
            Bodies::read(B::wallType, *this, stream, static_cast<int32_t>(i));
        if (v < 1044) {
            delete legacyFontTable;
            legacyFontTable = nullptr;
            legacyFontTable = readPresentRecord(stream);
        }
        if (v <= 1425) {
            deleteAll(lights);
            const size_t count = readListCount(stream);
            for (size_t i = 0; i < count; ++i) {
                lobject* object = readObjectRecordKeepingRaw(stream);
                if (isLight(object))
                    lights.push_back(object);
                else
                    delete object;
            }
        } else {
            readRecordList(stream, lights);
        }
        // Lights of a class the program has join the document; the records
        // of lights it does not have yet are kept as they are.
        if (Document* document = stream.getDocument()) {
            for (lobject* object : lights) {
                if (auto* light = dynamic_cast<plight*>(object))
                    plightDocument::attachToDocument(*light, *document);
            }
        }

        int16_t patterns = 0;
        stream.read2(patterns);
        const size_t np = stream.checkCount(patterns, 1);
        filePatterns.clear();
        filePatterns.reserve(np);
        for (size_t i = 0; i < np; ++i)
            Bodies::read(B::filePattern, *this, stream, static_cast<int32_t>(i));

        uint8_t present = 0;
        stream.read1(present);
        if (present != 0)
            Bodies::read(B::materialTable, *this, stream);
        stream.read1(present);
        hasMaterialCategories = present != 0;
        if (hasMaterialCategories)
            readRecordList(stream, materialCategories);
        else
            deleteAll(materialCategories);
        if (v >= 1210)
            readRecordList(stream, cadBlocks);
        else
            readLegacyBlockList(stream);
        lobject* framing = readPresentRecord(stream);
        delete wallFraming;
        wallFraming = framing;
        stream.read1(present);
        if (present != 0)
            Bodies::read(B::trussFraming, *this, stream);
        Bodies::read(B::mainLayerGroup, *this, stream);
        if (v >= 940) {
            lobject* roof = readPresentRecord(stream);
            if (roof != nullptr && roof != roofDefaults) {
                delete roofDefaults;
                roofDefaults = roof;
            }
        }
    }

    // 20 to 24.
    if (v < 168) {
        lightLevels = {170, 170, 170};
        Bodies::read(B::framingColours, *this, stream, L::framingReset);
    }
    if (v <= 186) {
        Bodies::read(B::framingColours, *this, stream, L::framingThirdFlag);
        lightLevels[0] = static_cast<uint8_t>(std::min(100L, std::lround(lightLevels[0] * 100.0 / 255.0)));
        lightLevels[1] = 80;
        lightLevels[2] = 20;
    }
    if (v < 163)
        angleCount = 0;
    if (v < 165) {
        legacyValue1 = 0;
        legacyValue2 = 0;
    }
    if (v < 464)
        legacyValue3 = 0;
    if (v < 476)
        Bodies::read(B::backdrop, *this, stream, L::backdropHidden);
    if (v < 939) {
        ensureWallFraming();
        ensureTrussFraming();
    }
    upgradeLegacyDefaults(v);

    // 25 and 26.
    if (v >= 942) {
        Bodies::read(B::activityLog, *this, stream);
        if (stream.isUndoStream() == 0)
            Bodies::read(B::activityLog, *this, stream, L::closeOpenSessions);
    }
    legacyWallPatternValue = static_cast<int16_t>(2 * (metricUnits != 0 ? 25 : 16));
    if (v >= 962) {
        if (v < 973)
            readHeaderBlock(stream);
        stream.read2(draftCount);
        if (draftCount < 1)
            draftCount = 1;
        if (v < 1252)
            skip(stream, 8);
        stream.read2(draftValue);
        if (v >= 1356) {
            stream.read8(hotkeyScrollDistance);
            stream.read8(draftLengths[0]);
        } else {
            int16_t a = 0, b = 0;
            stream.read2(a);
            stream.read2(b);
            hotkeyScrollDistance = a;
            draftLengths[0] = b;
        }
        if (v < 1072)
            skip(stream, 2);
        for (size_t i = 1; i < 5; ++i) {
            if (v >= 1356) {
                stream.read8(draftLengths[i]);
            } else {
                int16_t value = 0;
                stream.read2(value);
                draftLengths[i] = value;
            }
        }
        if (v < 1265)
            stream.read2(legacyWallPatternValue);
        stream.read1(draftByte);
        if (v < 1308)
            draftByte = static_cast<uint8_t>(draftByte >> 1);
        stream.read2(openingValue);
        stream.read1(openingFlag);
    }
    if (v < 1265) {
        for (WallType& type : lineHead) {
            for (WallTypeLayer& line : type.wallTypeLayers)
                line.fill.spacing = legacyWallPatternValue;
        }
    }

    // 28 to 30.
    if (v >= 963) {
        stream.read8(defaultLength);
        if (v < 1431) {
            stream.read1(legacyDimensionWeight);
            stream.read2(legacyDimensionStyle);
            Bodies::read(B::subDocInfo, *this, stream, L::subDocDimensionLine);
        }
        if (v < 1063)
            skip(stream, 3);
        stream.read2(defaultSixteenths);
        if (v < 1063)
            skip(stream, 8);
        if (v < 1431)
            Bodies::read(B::subDocInfo, *this, stream, L::subDocDimensionColour);
        if (v < 1063)
            Bodies::read(B::framingColours, *this, stream, L::framingLegacyColour);
    }
    if (v < 1436)
        Bodies::read(B::subDocInfo, *this, stream, L::subDocFromOptions);
    if (v >= 963 && v < 1258)
        skip(stream, 5);
    if (v >= 981 && v < 999)
        Bodies::read(B::subDocInfo, *this, stream, L::subDocOlderExtra);

    // 31 and 32: grids.
    if (v >= 1083) {
        Bodies::read(B::snapGrid, *this, stream);
        Bodies::read(B::referenceGrid, *this, stream);
    } else {
        setUpGrids(mLayout);
        if (!mLayout)
            referenceGrid.setSpacing(metricUnits != 0 ? 10.0 * 100.0 : 16.0 * 12.0);
        snapGrid.displayed = 1;
    }
    if ((writerProduct & 0x100) != 0)
        snapGrid.displayed = 0;

    // 33 to 36.
    if (v >= 1258)
        Bodies::read(B::viewLayerSets, *this, stream);
    if (v >= 1261)
        stream.read4(wallReference);
    if (v >= 1264) {
        Bodies::read(B::designerInfo, *this, stream);
        Bodies::read(B::clientInfo, *this, stream);
    } else {
        Bodies::read(B::designerInfo, *this, stream, L::fresh);
        Bodies::read(B::clientInfo, *this, stream, L::fresh);
    }
    if (v >= 1270) {
        stream.read1(showOption1);
        stream.read1(showOption2);
    }
    Bodies::read(B::lineTypes, *this, stream, v >= 1330 ? L::body : L::fresh);
    if (v >= 1335)
        stream.read1(showOption3);
    Bodies::read(B::dimensionSettings, *this, stream, v >= 1497 ? L::body : L::fresh);
    Bodies::read(B::lengthFormat, *this, stream, v >= 1521 ? L::body : L::fresh);
    if (v < 1343)
        showOption3 = 1;
    if (v >= 1352)
        Bodies::read(B::textEntryStrings, *this, stream);
}
