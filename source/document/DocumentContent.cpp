// The document's content record and the steps that run after every read.
//
// The record: u16 signature, u32 version, u32 kind (plan 1, layout 2;
// a layout adds a u16 that readers skip), a presence byte and the
// plan-wide defaults, the view transform, the floors (u32 count, then per
// floor u32 index, presence byte, object record), the next sheet number,
// the sheets (u32 count, then presence byte and object record each), the
// plant-growth age and the 32 document flags.
//
// A damaged record is never taken for a document: the reader reports what
// went wrong once and throws baseIOStream::contentUnreadable, so that the
// caller discards what was read and the file on disk stays as it is.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "cad/cadPlan.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageLog.h"
#include "error/MessageSuppression.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace
{
constexpr int32_t codeShortRead = 272004602;
constexpr int32_t codeBadRecord = 272030113;
constexpr int32_t codeBadSignature = 272030116;
constexpr int32_t codeUnresolvedIds = 272032273;

// Versions that changed the record.
constexpr int32_t firstVersionWithKind = 1099;
constexpr int32_t firstVersionWithSheets = 1465;
constexpr int32_t firstVersionWithNextSheetId = 1505;
constexpr int32_t firstVersionWithUniqueSheetIds = 1483;
constexpr int32_t firstVersionWithPlantGrowth = 1038;
constexpr int32_t firstVersionWithFlags = 1303;
constexpr int32_t firstVersionShowingUnresolvedIds = 1426;

// The value a layout writes after its kind; readers skip it.
constexpr uint16_t layoutValue = 0;

// Floor indexes a file may name: the list is indexed by 16-bit numbers.
constexpr uint32_t maxFloorIndex = 0x7FFF;

std::array<Document::AfterReadHook, static_cast<size_t>(Document::AfterReadStep::count)>& afterReadHooks()
{
    static std::array<Document::AfterReadHook, static_cast<size_t>(Document::AfterReadStep::count)> hooks;
    return hooks;
}

Document::ProgressHook& progressHook()
{
    static Document::ProgressHook hook;
    return hook;
}

const char* const stepNames[] = {
    "sheetPictureUpgrade", "floorReadUpgrade",     "wallUpgrade",        "findRooms",
    "oldRoofConversion",   "roofUpgrade",          "floorPictureUpgrade", "oldStairsConversion",
    "documentUpgrade",     "oldDefaultMaterials", "roomParamRefresh",
    "terrainUpgrade",      "symbolRefresh",        "genInfoUpgrade",     "schedulesAndText",
    "electricalDefaults",  "electricalUpgrade",    "readReport",         "wallRepair",
    "sunTime",             "oldFileSteps",         "secondWallRepair",   "doorReattach",
    "doorSwing",           "wallJoints",           "cadLines",           "wallRoomLinks",
    "buildRoofFloorsCeilings",
};
static_assert(sizeof(stepNames) / sizeof(stepNames[0]) == static_cast<size_t>(Document::AfterReadStep::count),
              "one name per after-read step");

// Puts the stream's plan context to nothing while the document's own
// record is read or written.
struct DocumentStreamContext
{
    DocumentStreamContext(baseIOStream& stream, Document* document)
        : documentScope(stream, document), planScope(stream, nullptr), currentScope(stream, nullptr)
    {
    }
    ScopedStreamDocument documentScope;
    ScopedStreamPlan planScope;
    ScopedStreamCurrentPlan currentScope;
};

// Reports a damaged record the way the reader's callers expect it, once.
void reportReadFailure(int32_t code)
{
    MessagingSystem& messages = MessagingSystem::instance();
    switch (code) {
    case baseIOStream::endOfData:
        messages.reportCode(__FILE__, __LINE__, warningKind, codeShortRead);
        break;
    case baseIOStream::contentUnreadable:
    case baseIOStream::contentCheckFailed:
        // Reported where it was found.
        break;
    default:
        messages.assertCode(__FILE__, __LINE__, codeBadRecord);
        break;
    }
}
}

// ---- after-read step registry ------------------------------------------------------

Document::AfterReadHook Document::registerAfterReadStep(AfterReadStep step, AfterReadHook hook)
{
    const size_t index = static_cast<size_t>(step);
    if (index >= afterReadHooks().size())
        return {};
    AfterReadHook previous = std::move(afterReadHooks()[index]);
    afterReadHooks()[index] = std::move(hook);
    return previous;
}

bool Document::hasAfterReadStep(AfterReadStep step)
{
    const size_t index = static_cast<size_t>(step);
    return index < afterReadHooks().size() && static_cast<bool>(afterReadHooks()[index]);
}

const char* Document::afterReadStepName(AfterReadStep step)
{
    const size_t index = static_cast<size_t>(step);
    return index < afterReadHooks().size() ? stepNames[index] : "";
}

void Document::setProgressHook(ProgressHook hook)
{
    progressHook() = std::move(hook);
}

void Document::reportProgress(progressDlg* sink, int32_t position) const
{
    if (sink != nullptr && progressHook())
        progressHook()(sink, position);
}

void Document::runAfterReadStep(AfterReadStep step, const AfterReadContext& context)
{
    const AfterReadHook& hook = afterReadHooks()[static_cast<size_t>(step)];
    if (!hook) {
        MessageLog::instance().append(std::string("after-read step skipped (not in this program yet): ") +
                                     afterReadStepName(step));
        return;
    }
    hook(*this, context);
}

// ---- write ------------------------------------------------------------------------------

baseIOStream& Document::write(baseIOStream& stream) const
{
    DocumentStreamContext context(stream, const_cast<Document*>(this));
    // The content is written in the document's own unit system, the one
    // its reader switches to.
    std::optional<DraftUnitsScope> units;
    if (mGenInfo != nullptr)
        units.emplace(mGenInfo->isMetric());
    stream.writeValue<uint16_t>(contentSignature);
    stream.writeValue<uint32_t>(static_cast<uint32_t>(currentVersion));
    if (mIsLayout) {
        stream.writeValue<uint32_t>(kindLayout);
        stream.writeValue<uint16_t>(layoutValue);
    } else {
        stream.writeValue<uint32_t>(kindPlan);
    }
    stream.write1(mGenInfo != nullptr ? 1 : 0);
    if (mGenInfo != nullptr)
        writeObject(mGenInfo, stream);
    mViewTransform.write(stream);

    std::map<int16_t, plan*> floors;
    for (int16_t i = 0; i < getFloorCount(); ++i) {
        if (plan* floor = getFloorPlan(i))
            floors[i] = floor;
    }
    stream.writeValue<uint32_t>(static_cast<uint32_t>(floors.size()));
    for (const auto& [index, floor] : floors) {
        stream.writeValue<uint32_t>(static_cast<uint32_t>(index));
        stream.write1(1);
        writeObject(floor, stream);
    }

    CadPlanOwner::write(stream);
    stream.writeValue<uint32_t>(static_cast<uint32_t>(mCadPlans.size()));
    for (cadPlan* sheet : mCadPlans) {
        stream.write1(sheet != nullptr ? 1 : 0);
        if (sheet != nullptr)
            writeObject(sheet, stream);
    }
    stream.writeValue<uint32_t>(static_cast<uint32_t>(mPlantGrowthAge));
    stream.writeValue<uint32_t>(mDocumentFlags);
    return stream;
}

// ---- read --------------------------------------------------------------------------------

baseIOStream& Document::read(baseIOStream& stream)
{
    DocumentStreamContext context(stream, this);
    setGenInfo(nullptr);
    try {
        readContent(stream);
    } catch (baseIOStream::exception code) {
        if (code == baseIOStream::abortRead)
            throw;
        reportReadFailure(code);
        getIDManager().endRead();
        throw baseIOStream::contentUnreadable;
    } catch (const NotBuiltError&) {
        getIDManager().endRead();
        throw;
    } catch (...) {
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeBadRecord);
        getIDManager().endRead();
        throw baseIOStream::contentUnreadable;
    }
    return stream;
}

void Document::readContent(baseIOStream& stream)
{
    uint16_t signature = 0;
    stream.readValue(signature);
    if (signature != contentSignature) {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, codeBadSignature);
        throw baseIOStream::contentUnreadable;
    }
    uint32_t rawVersion = 0;
    stream.readValue(rawVersion);
    const int32_t version = static_cast<int32_t>(rawVersion);
    stream.setVersion(version);
    if (!checkFileVersion(version))
        throw baseIOStream::contentCheckFailed;

    if (version >= firstVersionWithKind) {
        uint32_t kind = 0;
        stream.readValue(kind);
        if (kind == kindLayout)
            mIsLayout = true;
        else if (kind == kindPlan)
            mIsLayout = false;
        else
            mIsLayout = !mIsLayout;
        if (mIsLayout) {
            uint16_t ignored = 0;
            stream.readValue(ignored);
        }
    }

    uint8_t hasDefaults = 0;
    stream.read1(hasDefaults);
    if (hasDefaults == 1) {
        genPlanInfo* info = readObjectAs<genPlanInfo>(stream);
        if (info == nullptr)
            throw baseIOStream::badData;
        setGenInfo(info);
    }
    if (mGenInfo != nullptr)
        setMetricUnits(mGenInfo->isMetric());
    else
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "mGenInfo != NULL");

    mViewTransform.read(stream);
    checkViewTransform(version);

    // The floors wait in a map until the whole record has been read: a
    // record that fails later leaves the document's floors as they were.
    std::map<int16_t, std::unique_ptr<plan>> floors;
    {
        const size_t count = stream.checkCount(static_cast<int64_t>(readU32(stream)), 5);
        for (size_t n = 0; n < count; ++n) {
            const uint32_t index = readU32(stream);
            if (index > maxFloorIndex)
                throw baseIOStream::badData;
            uint8_t present = 0;
            stream.read1(present);
            std::unique_ptr<plan> floor;
            if (present != 0) {
                floor.reset(readObjectAs<plan>(stream));
                if (!floor)
                    throw baseIOStream::badData;
            }
            const int16_t key = static_cast<int16_t>(index);
            if (floors.count(key) != 0) {
                MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "false");
                continue;
            }
            floors[key] = std::move(floor);
        }
    }

    if (version >= firstVersionWithNextSheetId)
        CadPlanOwner::read(stream);

    std::vector<std::unique_ptr<cadPlan>> sheets;
    if (version >= firstVersionWithSheets) {
        const size_t count = stream.checkCount(static_cast<int64_t>(readU32(stream)), 1);
        for (size_t n = 0; n < count; ++n) {
            uint8_t present = 0;
            stream.read1(present);
            if (present == 0)
                continue;
            std::unique_ptr<cadPlan> sheet(readObjectAs<cadPlan>(stream));
            if (!sheet)
                throw baseIOStream::badData;
            sheets.push_back(std::move(sheet));
        }
    }

    int32_t plantGrowthAge = 0;
    if (version >= firstVersionWithPlantGrowth)
        plantGrowthAge = static_cast<int32_t>(readU32(stream));
    uint32_t flags = mDocumentFlags;
    if (version >= firstVersionWithFlags)
        flags = readU32(stream);

    // The whole record is in: it becomes the document's content.
    if (version >= firstVersionWithSheets) {
        deleteAllCadPlans();
        for (std::unique_ptr<cadPlan>& sheet : sheets)
            addCadPlan(sheet.release(), false);
    }
    if (version < firstVersionWithNextSheetId)
        recomputeNextCadPlanId(version);
    mPlantGrowthAge = plantGrowthAge;
    mDocumentFlags = flags;
    {
        std::unique_ptr<error::implementation::SpecificMessageSuppressor> quiet;
        if (version < firstVersionShowingUnresolvedIds)
            quiet = std::make_unique<error::implementation::SpecificMessageSuppressor>(codeUnresolvedIds);
        getIDManager().endRead();
        resortSchedules();
    }
    for (auto& [index, floor] : floors)
        setFloorPlan(index, floor.release());
    afterRead(version, mWritingUndo, stream.getProgressSink());
}

uint32_t Document::readU32(baseIOStream& stream)
{
    uint32_t value = 0;
    stream.readValue(value);
    return value;
}

void Document::recomputeNextCadPlanId(int32_t version)
{
    if (version >= firstVersionWithUniqueSheetIds) {
        mNextCadPlanId = renumberDuplicateCadPlanIds(mCadPlans) + 1;
        return;
    }
    int32_t largest = 0;
    for (cadPlan* sheet : mCadPlans)
        largest = std::max(largest, sheetNumber(*sheet));
    mNextCadPlanId = largest + 1;
}

// ---- after read ----------------------------------------------------------------------------

void Document::afterRead(int32_t v, bool w, progressDlg* p)
{
    AfterReadContext context;
    context.version = v;
    context.writingUndo = w;
    context.progress = p;
    auto eachFloor = [this, &context](AfterReadStep step) {
        for (int16_t i = 0; i < getFloorCount(); ++i) {
            if (plan* floor = getFloorPlan(i)) {
                AfterReadContext perFloor = context;
                perFloor.floor = floor;
                runAfterReadStep(step, perFloor);
            }
        }
    };
    auto documentStep = [this, &context](AfterReadStep step) { runAfterReadStep(step, context); };
    const bool copy = (mDocumentFlags & flagDuplicate) != 0;

    reportProgress(p, 100);
    if (mGenInfo == nullptr)
        makeDefaultGenInfo();
    DraftUnitsScope documentUnits(mGenInfo->isMetric());
    if (v < 1200)
        invalidateRoofs();
    if (needsRoofs())
        setGenInfoFlag(37, true);
    mGenInfo->ensureDefaultObjects();
    for (cadPlan* sheet : std::vector<cadPlan*>(mCadPlans)) {
        AfterReadContext perSheet = context;
        perSheet.sheet = sheet;
        runAfterReadStep(AfterReadStep::sheetPictureUpgrade, perSheet);
    }
    for (int16_t i = 0; i < getFloorCount(); ++i) {
        if (plan* floor = getFloorPlan(i))
            afterReadFloor(floor, v);
    }
    if (v <= 1333)
        documentStep(AfterReadStep::wallUpgrade);
    eachFloor(AfterReadStep::findRooms);
    bool roofsConverted = false;
    if (v < 939) {
        AfterReadContext conversion = context;
        conversion.handled = &roofsConverted;
        runAfterReadStep(AfterReadStep::oldRoofConversion, conversion);
    }
    if (roofsConverted)
        clearRoofMaster();
    else if (v <= 1370)
        documentStep(AfterReadStep::roofUpgrade);
    reportProgress(p, 104);
    for (int16_t i = 0; i < getFloorCount(); ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr)
            continue;
        AfterReadContext perFloor = context;
        perFloor.floor = floor;
        runAfterReadStep(AfterReadStep::floorPictureUpgrade, perFloor);
        if (v < 900) {
            runAfterReadStep(AfterReadStep::oldStairsConversion, perFloor);
            deleteStepLessStairs(*floor);
        }
        if (picture* container = floor->getCadPtr())
            repairStairLandingLinks(*container);
    }
    if (v < 1200) {
        for (int16_t d = static_cast<int16_t>(getFloorCount() - 1); d >= 1; --d) {
            plan* upper = getFloorPlan(d);
            plan* lower = getFloorPlan(static_cast<int16_t>(d - 1));
            if (upper == nullptr || lower == nullptr || isAtticFloor(*upper))
                continue;
            moveMisplacedObjectsUp(*lower, *upper);
        }
    }
    documentStep(AfterReadStep::documentUpgrade);
    if (v >= 153 && v <= 187 && (v % 2) == 1)
        documentStep(AfterReadStep::oldDefaultMaterials);
    if (v < 1370) {
        invalidateRoofs();
        setGenInfoFlag(37, true);
    }
    eachFloor(AfterReadStep::roomParamRefresh);
    reportProgress(p, 108);
    documentStep(AfterReadStep::terrainUpgrade);
    if (!copy)
        documentStep(AfterReadStep::symbolRefresh);
    upgradeLayerSets(v);
    documentStep(AfterReadStep::genInfoUpgrade);
    upgradeScheduleColumns();
    upgradeRoomNames(v);
    upgradeGutterMaterials(v);
    documentStep(AfterReadStep::schedulesAndText);
    reportProgress(p, 112);
    if (mGenInfo != nullptr && !mIsLayout && !copy)
        documentStep(AfterReadStep::electricalDefaults);
    if (v < 1320)
        documentStep(AfterReadStep::electricalUpgrade);
    reportProgress(p, 116);
    if (!w && MessagingSystem::instance().currentMode() == modeDialog) {
        checkFonts();
        documentStep(AfterReadStep::readReport);
    }
    if (v >= 1284 && v <= 1348)
        documentStep(AfterReadStep::wallRepair);
    documentStep(AfterReadStep::sunTime);
    if (v < 1368)
        documentStep(AfterReadStep::oldFileSteps);
    if (v >= 1104 && v <= 1370) {
        documentStep(AfterReadStep::secondWallRepair);
        reportProgress(p, 120);
    }
    if (v < 1370)
        documentStep(AfterReadStep::doorReattach);
    if (v <= 1488)
        documentStep(AfterReadStep::doorSwing);
    documentStep(AfterReadStep::wallJoints);
    if (v < 1507)
        documentStep(AfterReadStep::cadLines);
    if (v < 1515)
        documentStep(AfterReadStep::wallRoomLinks);
    if (v < 1532)
        invalidateRoofs();
    documentStep(AfterReadStep::buildRoofFloorsCeilings);
    reportProgress(p, 124);
    mModificationCount = 0;
    if (!w) {
        // The next idle time writes the first undo step.
        mUndoDeferred = true;
        mUndoForce = true;
    }
    reportProgress(p, 125);
}
