#include "document/PlanIO.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/PlanFileNames.h"
#include "document/plan.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"
#include "views/VadreView.h"

namespace
{
constexpr int16_t planRecordKind = 30;
constexpr int16_t vertexRecordKind = 4;
constexpr int16_t pictureRecordKind = 98;
constexpr int16_t endOfFloorKind = 86;
constexpr int32_t firstVersionWithoutRecords = 939;
constexpr int32_t firstVersionWithPictureRecord = 693;
constexpr int32_t maxUnknownKinds = 10;

constexpr int32_t codeNotAPlanFile = 272030016;
constexpr int32_t codeRecordUnreadable = 272030113;
constexpr int32_t codeNoFirstFloor = 272011628;
constexpr int32_t codePlanUnreadable = 272015500;
constexpr int32_t codeMirroredPlan = 272011629;
constexpr int32_t codeBadView = 272032103;
constexpr int32_t codeInvalidData = 272011607;
constexpr int32_t codeVertexMissing = 272011610;
constexpr uint32_t traceVertexOutOfPlace = 314011620;
constexpr uint32_t traceUnexpectedRecord = 314003819;
constexpr uint32_t traceObsoleteKind = 314011619;
constexpr uint32_t traceObsoleteKindOld = 314002698;
constexpr uint32_t traceUnknownKind = 314012225;

// The kinds that the objects' own subsystems read.
const std::set<int16_t>& readableKinds()
{
    static const std::set<int16_t> kinds = {
        6,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  23,  24,  25,  26,  27,  28,  29,  44,
        46,  47,  52,  53,  54,  55,  57,  58,  59,  65,  66,  67,  70,  76,  77,  79,  80,  81,  97,  110,
        116, 118, 201, 209, 210, 211, 212, 214, 215, 218, 219, 224, 227, 228, 234, 235, 255, 256,
    };
    return kinds;
}

struct Registry
{
    std::map<int16_t, LegacyRecordReader> readers;
    std::vector<std::pair<std::string, LegacyPlanStep>> steps;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

LegacyPlanDocumentAccess& documentAccess()
{
    static LegacyPlanDocumentAccess instance;
    return instance;
}

double& screenYDirectionValue()
{
    static double value = -1.0;
    return value;
}

MessagingSystem& messages()
{
    return MessagingSystem::instance();
}

// Sets the file's document, plan and current plan for the read of a floor
// and puts the previous values back afterwards.
class FileContextScope
{
public:
    FileContextScope(pictIO& file, plan& floor)
        : mFile(file), mDocument(file.getDocument()), mPlan(file.getPlan()), mCurrentPlan(file.getCurrentPlan())
    {
        file.setDocument(floor.getDocPtr());
        file.setPlan(&floor);
        file.setCurrentPlan(&floor);
    }
    ~FileContextScope()
    {
        mFile.setDocument(mDocument);
        mFile.setPlan(mPlan);
        mFile.setCurrentPlan(mCurrentPlan);
    }
    FileContextScope(const FileContextScope&) = delete;
    FileContextScope& operator=(const FileContextScope&) = delete;

private:
    pictIO& mFile;
    Document* mDocument;
    plan* mPlan;
    basePlan* mCurrentPlan;
};

// Runs the registered steps of the name; answers false when there are none.
bool runSteps(const std::string& name, plan& floor, pictIO& file, int16_t floorNumber, bool normal)
{
    const std::vector<const LegacyPlanStep*> steps = LegacyPlanRecords::findSteps(name);
    for (const LegacyPlanStep* step : steps)
        (*step)(floor, file, floorNumber, normal);
    return !steps.empty();
}

void logMissingStep(const std::string& name, const pictIO& file)
{
    MessageLog::instance().append("Older plan file %1%: the step \"%2%\" is not available yet and was left out.",
                                  file.getFileName(), name);
}

// The wall vertex records that follow the plan record of files before
// 939. Without a registered reader the records are passed over so that
// the record loop starts at the floor's objects.
void readVertexRecords(plan& floor, pictIO& file, int16_t floorNumber)
{
    if (runSteps("vertex records", floor, file, floorNumber, true))
        return;
    const LegacyPlanHeader* header = floor.getLegacyHeader();
    const int32_t expected = header != nullptr ? header->vertexCount : floor.getVertexCount();
    int32_t passed = 0;
    for (int32_t i = 0; i < expected; ++i) {
        int16_t length = 0;
        if (file.readRecord(length, false) == nullptr || file.currentRecordKind() != vertexRecordKind) {
            messages().reportCode(__FILE__, __LINE__, errorKind, codeVertexMissing);
            break;
        }
        ++passed;
    }
    if (passed > 0) {
        MessageLog::instance().append("Older plan file %1%: %2% wall vertex records skipped, their reader is not "
                                      "available yet.",
                                      file.getFileName(), passed);
    }
}
}

// ---- planFileHeader ------------------------------------------------------------------

void planFileHeader::read(baseIOStream& stream)
{
    stream.seek(12);
    stream.read2(version);
    stream.setVersion(version);
    if (version >= 900) {
        stream.read8(viewWidth);
    } else {
        int16_t width = 0;
        stream.read2(width);
        viewWidth = width;
    }
    if (version < 300)
        stream.skip(2);
    if (version < 900)
        stream.skip(2);
    if (version < 300)
        stream.skip(24);
    forward.read(stream);
    if (version >= 900) {
        stream.read8(yDirection);
    } else {
        float direction = 0.0f;
        stream.read4(direction);
        yDirection = direction;
    }
    if (version < 300)
        stream.skip(32);
}

double planFileHeader::getScreenYDirection()
{
    return screenYDirectionValue();
}

void planFileHeader::setScreenYDirection(double value)
{
    screenYDirectionValue() = value;
}

void planFileHeader::applyToView(devTrans& view) const
{
    applyToView(view, getScreenYDirection());
}

void planFileHeader::applyToView(devTrans& view, double screenYDirection) const
{
    transform m = forward;
    const double m00 = m.get(0, 0);
    const double m11 = m.get(1, 1);
    if (std::fabs(m00) > 0.1 && ((m00 > 0.0 && m11 > 0.0) || (m00 < 0.0 && m11 < 0.0))) {
        m.applyOperation(transform::scaleOperation, 1.0, -1.0);
        messages().reportCode(__FILE__, __LINE__, informationKind, codeMirroredPlan);
        m.yscale = -std::fabs(m.yscale);
    }

    // A saved y direction that is zero or not a number cannot describe a
    // view: the default view replaces it below.
    bool sound = std::isfinite(yDirection) && yDirection != 0.0 && std::isfinite(viewWidth);
    if (sound) {
        const double ratio = screenYDirection / yDirection;
        if (std::fabs(ratio - 1.0) > 1e-6) {
            view.scale(1.0, ratio);
            view.setYDirection(screenYDirection);
        }
        if (viewWidth != 0.0)
            view.setDeviceSizeScaled(viewWidth, view.getYDev() * view.getXDev() / viewWidth, 1.0);
        view.setForward(m);
        view.setYDirection(yDirection);
        view.update();
        sound = view.isValid();
    }
    if (!sound) {
        messages().reportCode(__FILE__, __LINE__, warningKind, codeBadView);
        view = devTrans(400.0, 300.0, 400.0, 300.0);
        view.scale(1.0 / draftInch, 1.0 / draftInch);
    }
}

// ---- the registry ------------------------------------------------------------------

bool LegacyPlanRecords::isReadableKind(int16_t kind)
{
    return readableKinds().count(kind) != 0;
}

bool LegacyPlanRecords::registerReader(int16_t kind, LegacyRecordReader reader)
{
    if (!isReadableKind(kind))
        return false;
    if (reader)
        registry().readers[kind] = std::move(reader);
    else
        registry().readers.erase(kind);
    return true;
}

const LegacyRecordReader* LegacyPlanRecords::findReader(int16_t kind)
{
    const auto found = registry().readers.find(kind);
    return found == registry().readers.end() ? nullptr : &found->second;
}

void LegacyPlanRecords::registerStep(const std::string& name, LegacyPlanStep step)
{
    if (step)
        registry().steps.emplace_back(name, std::move(step));
}

std::vector<const LegacyPlanStep*> LegacyPlanRecords::findSteps(const std::string& name)
{
    std::vector<const LegacyPlanStep*> found;
    for (const auto& [stepName, step] : registry().steps) {
        if (stepName == name)
            found.push_back(&step);
    }
    return found;
}

void LegacyPlanRecords::clear()
{
    registry().readers.clear();
    registry().steps.clear();
}

LegacyPlanRecords::ScopedEmptyRegistry::ScopedEmptyRegistry() : mSaved(new Registry(std::move(registry())))
{
    registry() = Registry();
}

LegacyPlanRecords::ScopedEmptyRegistry::~ScopedEmptyRegistry()
{
    std::unique_ptr<Registry> saved(static_cast<Registry*>(mSaved));
    registry() = std::move(*saved);
}

// ---- the record dispatch -------------------------------------------------------------

LegacyPlanReader::LegacyPlanReader(plan& floor, int16_t floorNumber) : mPlan(floor), mFloorNumber(floorNumber) {}

void LegacyPlanReader::skipUnread(pictIO& file, int16_t kind)
{
    mSkipped.push_back(kind);
    MessageLog::instance().append("Older plan file %1%: a record of kind %2% was skipped, its reader is not "
                                  "available yet.",
                                  file.getFileName(), kind);
}

bool LegacyPlanReader::handleUnknownKind(pictIO& file, int16_t kind)
{
    if (mUnknownKinds == 0)
        QV_DEBUG_TRACE(traceUnknownKind);
    if (kind == endOfFloorKind) {
        file.setPushBack(true);
        return false;
    }
    ++mUnknownKinds;
    if (mUnknownKinds <= maxUnknownKinds)
        return true;
    roomWaitingForLabel = nullptr;
    roomWaitingForParams = nullptr;
    return false;
}

bool LegacyPlanReader::dispatchPlanRecord(pictIO& file, bool firstCall)
{
    if (firstCall) {
        currentWall = nullptr;
        currentBlock = nullptr;
        roomWaitingForLabel = nullptr;
        roomWaitingForParams = nullptr;
    }
    int16_t length = 0;
    if (file.readRecord(length, false) == nullptr)
        return false;
    const int16_t kind = file.currentRecordKind();
    mHistory.push_back(kind);
    if (mHistory.size() > 5)
        mHistory.pop_front();

    switch (kind) {
    case 4:
        QV_DEBUG_TRACE(traceVertexOutOfPlace);
        return false;
    case 7:
        return true;
    case 31:
    case 40:
        QV_DEBUG_TRACE(traceUnexpectedRecord);
        return false;
    case 61:
    case 62:
    case 124:
        QV_DEBUG_TRACE(traceObsoleteKind);
        return false;
    case 73:
    case 88:
    case 233:
        QV_DEBUG_TRACE(traceObsoleteKindOld);
        return false;
    case pictureRecordKind:
        // The floor's picture closes its records; the reader after the loop
        // takes it.
        file.setPushBack(true);
        return false;
    case 213:
    case 216:
        messages().reportCode(__FILE__, __LINE__, warningKind, codeInvalidData);
        return true;
    case 212:
        if (currentWall == nullptr) {
            // The data of a wall whose own record was skipped is skipped
            // with it; without any wall the record is out of place.
            const bool wallSkipped = std::find_if(mSkipped.begin(), mSkipped.end(), [](int16_t k) {
                                         return k == 6 || k == 8;
                                     }) != mSkipped.end();
            if (wallSkipped)
                skipUnread(file, kind);
            else
                messages().reportCode(__FILE__, __LINE__, warningKind, codeInvalidData);
            return true;
        }
        break;
    default:
        break;
    }

    if (!LegacyPlanRecords::isReadableKind(kind))
        return handleUnknownKind(file, kind);
    if (const LegacyRecordReader* reader = LegacyPlanRecords::findReader(kind))
        return (*reader)(*this, file, kind);
    skipUnread(file, kind);
    return true;
}

// ---- reading a floor -------------------------------------------------------------------

LegacyPlanDocumentAccess setLegacyPlanDocumentAccess(LegacyPlanDocumentAccess access)
{
    return std::exchange(documentAccess(), std::move(access));
}

bool readLegacyPlanRecords(plan& floor, pictIO& file, int16_t floorNumber)
{
    const int32_t version = file.getVersion();
    if (version >= firstVersionWithoutRecords)
        return true;
    FileContextScope context(file, floor);

    if (version < 300 && !runSteps("defaults before 300", floor, file, floorNumber, true))
        logMissingStep("defaults before 300", file);
    readVertexRecords(floor, file, floorNumber);

    LegacyPlanReader reader(floor, floorNumber);
    reader.clearUnknownKindCount();
    bool normal = true;
    try {
        bool first = true;
        while (reader.dispatchPlanRecord(file, first))
            first = false;
    } catch (baseIOStream::exception code) {
        if (code == baseIOStream::abortRead)
            throw;
        messages().assertCode(__FILE__, __LINE__, codeRecordUnreadable);
        normal = false;
    } catch (pictIO::exception) {
        messages().assertCode(__FILE__, __LINE__, codeRecordUnreadable);
        normal = false;
    }

    if (!runSteps("repairs", floor, file, floorNumber, normal))
        logMissingStep("repairs", file);

    if (version < firstVersionWithPictureRecord) {
        if (!runSteps("picture before 693", floor, file, floorNumber, normal))
            logMissingStep("picture before 693", file);
    } else if (normal) {
        int16_t length = 0;
        unsigned char* record = nullptr;
        try {
            record = file.readRecord(length, false);
        } catch (pictIO::exception) {
            record = nullptr;
        }
        if (record != nullptr && file.currentRecordKind() == pictureRecordKind && floor.getCadPtr() != nullptr)
            file.readObject(*floor.getCadPtr());
        else
            messages().assertCode(__FILE__, __LINE__, codeRecordUnreadable);
    }
    return normal;
}

plan* readPlanFile(pictIO& file, Document* document, int16_t floorNumber)
{
    const LegacyPlanDocumentAccess& access = documentAccess();
    int16_t length = 0;
    unsigned char* first = nullptr;
    try {
        first = file.readRecord(length, false);
    } catch (pictIO::exception) {
        first = nullptr;
    }
    if (first == nullptr || file.currentRecordKind() != planRecordKind) {
        messages().postWithArgument(__FILE__, __LINE__, errorKind, codeNotAPlanFile, std::nullopt, std::string(),
                                    file.getFileName());
        return nullptr;
    }

    std::unique_ptr<plan> floor;
    try {
        pictIOStreamIn stream(file, -1);
        planFileHeader header;
        try {
            header.read(stream);
            file.setVersion(header.version);
            const bool accepted = access.acceptFileVersion
                                      ? access.acceptFileVersion(document, header.version)
                                      : (document == nullptr || document->checkFileVersion(header.version));
            if (!accepted)
                return nullptr;

            floor = std::make_unique<plan>(document);
            devTrans view;
            header.applyToView(view);
            if (access.setViewTransform)
                access.setViewTransform(document, view);
            else if (document != nullptr)
                document->setViewTransform(view);
            floor->read(stream);
        } catch (baseIOStream::exception code) {
            if (code == baseIOStream::abortRead)
                throw;
            if (!floor)
                throw;
            // The floor keeps what was read.
            messages().assertCode(__FILE__, __LINE__, codeRecordUnreadable);
        }

        // A further floor needs the first one; it is refused before the
        // document takes it.
        if (floorNumber != 1) {
            const bool hasFirst = access.hasFirstFloor ? access.hasFirstFloor(document)
                                                       : (document != nullptr && document->getFloorPlan(1) != nullptr);
            if (!hasFirst) {
                messages().reportCode(__FILE__, __LINE__, errorKind, codeNoFirstFloor);
                return nullptr;
            }
        }
        // Without a document the floor has nowhere to go.
        if (!access.installFloor && document == nullptr) {
            QV_ASSERT(document != NULL);
            return nullptr;
        }
        plan* installed = floor.release();
        if (access.installFloor)
            access.installFloor(document, installed, floorNumber);
        else
            document->setFloorPlan(floorNumber, installed);
        // The document owns the floor from here on: a failure in the
        // records after the plan record is reported and the floor kept.
        try {
            if (file.getVersion() < firstVersionWithoutRecords)
                readLegacyPlanRecords(*installed, file, floorNumber);
        } catch (const NotBuiltError&) {
            throw;
        } catch (baseIOStream::exception code) {
            if (code == baseIOStream::abortRead)
                throw;
            messages().assertCode(__FILE__, __LINE__, codeRecordUnreadable);
        } catch (pictIO::exception) {
            messages().assertCode(__FILE__, __LINE__, codeRecordUnreadable);
        }
        return installed;
    } catch (const NotBuiltError&) {
        throw;
    } catch (baseIOStream::exception code) {
        if (code == baseIOStream::abortRead)
            throw;
    } catch (...) {
    }
    floor.reset();
    messages().reportCode(__FILE__, __LINE__, errorKind, codePlanUnreadable);
    return nullptr;
}

// ---- open documents ------------------------------------------------------------------------

OpenDocument findOpenDocument(const std::string& path)
{
    OpenDocument found;
    for (VadreView& view : viewTable()) {
        Document* document = view.getDocPtr();
        if (!view.isWindowValid() || document == nullptr || !samePlanFile(document->getPathName(), path))
            continue;
        found.document = document;
        found.window = view.getWindow();
        if (view.getType() == vwPLAN)
            return found;
    }
    return found;
}
