#include "document/Document.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "Roof/roofParms.h"
#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "app/applicationManager.h"
#include "cad/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/Checks.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "layers/LayerGroup.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"

namespace
{
Document* gFirstDocument = nullptr;

// Undo levels preference, read when a document is made.
constexpr int kUndoLevelsPref = 81;
constexpr int kDebugSwitchPref = 200;

constexpr int32_t codeObjectsLeftRegistered = 272032184;
constexpr int32_t codeUnexpectedException = 272000999;

// Role word bits of a floor.
constexpr int16_t roleAttic = 1;
constexpr int16_t roleFoundation = 2;

// Posts of undo and redo requests made while no main frame listened.
int32_t gPendingPosts = 0;
Document::PostToMainFrame& postHook()
{
    static Document::PostToMainFrame hook;
    return hook;
}

// How streams reach a document, registered when the program starts.
bool documentWritesUndo(const Document* document)
{
    return document->isWritingUndo();
}

managedDocument* documentAsManaged(Document* document)
{
    return document;
}

[[maybe_unused]] const bool gStreamAccessRegistered = [] {
    baseIOStream::DocumentAccess access;
    access.isWritingUndo = &documentWritesUndo;
    access.asManagedDocument = &documentAsManaged;
    baseIOStream::setDocumentAccess(access);
    return true;
}();

const std::vector<std::string>& floorNameTable()
{
    static std::vector<std::string> table;
    if (table.empty()) {
        applicationManager::loadStringList(2036, 7, table, ',');
        if (table.size() < 7)
            table.resize(7);
    }
    return table;
}
}

Document::Document()
{
    // The content record holds the plan-wide defaults as an object record.
    if (!ObjectFactory::isRegistered(genPlanInfo::typeId))
        ObjectFactory::registerObjectType(genPlanInfo::typeId, &ObjectFactory::constructWithDocument<genPlanInfo>);
    mReferenceMap = std::make_unique<RelativeReferenceRegistry>();
    resetViewTransform();
    linkIntoList();
}

void Document::linkIntoList()
{
    mNextDocument = gFirstDocument;
    gFirstDocument = this;
}

void Document::unlinkFromList()
{
    Document** link = &gFirstDocument;
    while (*link != nullptr) {
        if (*link == this) {
            *link = mNextDocument;
            break;
        }
        link = &(*link)->mNextDocument;
    }
    mNextDocument = nullptr;
}

Document* Document::getFirstDocument()
{
    return gFirstDocument;
}

size_t Document::documentCount()
{
    size_t n = 0;
    for (Document* d = gFirstDocument; d != nullptr; d = d->mNextDocument)
        ++n;
    return n;
}

void Document::releaseFileState()
{
    backupAutoSaveFile();
    deleteUndoFile(1, 0);
    releaseFileLock();
}

Document::~Document()
{
    destroyContents();
}

void Document::destroyContents() noexcept
{
    // Nothing may ask the user while a document goes away.
    int32_t mode = MessagingSystem::instance().currentMode();
    if (mode == modeDialog)
        mode = modeNativeBox;
    ScopedMessageMode scopedMode(mode);
    auto guarded = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const ArtException& e) {
            e.report();
        } catch (...) {
            MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeUnexpectedException);
        }
    };
    guarded([this] { deleteAllCadPlans(); });
    guarded([this] { deleteAllFloors(); });
    guarded([this] {
        for (int32_t i = 0; i < mSharedObjects.count(); ++i) {
            lobject* object = mSharedObjects.at(i);
            mSharedObjects.setAt(i, nullptr);
            delete object;
        }
    });
    deletePendingMaterialsList();
    unlinkFromList();
    guarded([this] { releaseFileState(); });
    guarded([this] {
        delete mGenInfo;
        mGenInfo = nullptr;
        mAttachedObject.reset();
    });
    guarded([this] { mSchedules.clear(); });
    guarded([this] {
        idManager& table = getIDManager();
        const std::vector<simpleID> left = table.collectIDs();
        if (!left.empty() && PrefMgr::getBoolPref(kDebugSwitchPref) != 0)
            MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeObjectsLeftRegistered);
        for (simpleID id : left) {
            managedObjectHandle handle = table.findRaw(id);
            handle.reset();
        }
        table.clear();
    });
}

// ---- floors ------------------------------------------------------------------------

plan* Document::getFloorPlan(int16_t floorNumber) const
{
    if (floorNumber < 0 || floorNumber >= getFloorCount())
        return nullptr;
    return mFloors[static_cast<size_t>(floorNumber)].get();
}

bool Document::isAtticFloor(const plan& floor)
{
    return (floor.getFloorFlags() & roleAttic) != 0;
}

bool Document::isFoundationFloor(const plan& floor)
{
    return (floor.getFloorFlags() & roleFoundation) != 0;
}

void Document::renumberFloors()
{
    for (int16_t i = 0; i < getFloorCount(); ++i) {
        if (plan* floor = getFloorPlan(i))
            floor->setFloorNumber(i);
    }
}

void Document::setFloorRoles()
{
    const int16_t count = getFloorCount();
    for (int16_t i = 0; i < count; ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr)
            continue;
        int16_t flags = floor->getFloorFlags();
        if (i == 0)
            flags = static_cast<int16_t>(flags | roleFoundation);
        else
            flags = static_cast<int16_t>(flags & ~roleFoundation);
        if (i < count - 1)
            flags = static_cast<int16_t>(flags & ~roleAttic);
        floor->setFloorFlags(flags);
    }
}

plan* Document::findNearestFloor(int16_t a) const
{
    const int16_t count = getFloorCount();
    if (a >= 2) {
        if (a - 1 >= count)
            return nullptr;
        for (int i = a - 1; i >= 0; --i) {
            if (plan* floor = getFloorPlan(static_cast<int16_t>(i)))
                return floor;
        }
        return nullptr;
    }
    int start = 1;
    if (a == 1 && getFloorPlan(1) == nullptr)
        start = 0;
    for (int i = start; i < count; ++i) {
        if (plan* floor = getFloorPlan(static_cast<int16_t>(i)))
            return floor;
    }
    return nullptr;
}

plan* Document::findAtticFloor() const
{
    for (int16_t i = 1; i < getFloorCount(); ++i) {
        plan* floor = getFloorPlan(i);
        if (floor != nullptr && isAtticFloor(*floor))
            return floor;
    }
    return nullptr;
}

plan* Document::getTopRegularFloor() const
{
    if (getFloorCount() <= 1)
        return nullptr;
    plan* top = getFloorPlan(1);
    for (int16_t i = 2; i < getFloorCount(); ++i) {
        plan* floor = getFloorPlan(i);
        if (floor == nullptr)
            continue;
        if (isAtticFloor(*floor))
            break;
        top = floor;
    }
    return top;
}

std::string Document::floorName(int16_t n, bool useAttic) const
{
    const std::vector<std::string>& table = floorNameTable();
    if (n == 0)
        return table[0];
    if (useAttic) {
        plan* floor = getFloorPlan(n);
        if (floor != nullptr && isAtticFloor(*floor))
            return table[1];
    }
    const int c = n <= 100 ? n : (n - 101) % 100 + 1;
    const int d = c <= 10 ? c : (c - 11) % 10 + 1;
    std::string ending;
    if (c == 11 || c == 12 || c == 13)
        ending = table[5];
    else if (d == 1)
        ending = table[2];
    else if (d == 2)
        ending = table[3];
    else if (d == 3)
        ending = table[4];
    else
        ending = table[5];
    return std::to_string(n) + ending;
}

std::string Document::floorDisplayName(int16_t n, bool useAttic) const
{
    const std::vector<std::string>& table = floorNameTable();
    std::string name = floorName(n, useAttic);
    if (name != table[0] && name != table[1])
        name += " " + table[6];
    return name;
}

void Document::forEachFloor(const std::function<void(plan&)>& operation) const
{
    for (int16_t i = 0; i < getFloorCount(); ++i) {
        if (plan* floor = getFloorPlan(i))
            operation(*floor);
    }
}

void Document::forEachSheet(const std::function<void(cadPlan&)>& operation) const
{
    for (size_t i = 0; i < mCadPlans.size(); ++i) {
        if (cadPlan* sheet = mCadPlans[i])
            operation(*sheet);
    }
}

// ---- change counts ---------------------------------------------------------------

void Document::markModified()
{
    ++mModificationCount;
    ++mChangeCount;
    forEachFloor([](plan& floor) { floor.resetCache(); });
}

void Document::markModifiedAndPostUndo()
{
    markModified();
    postUndoStep(false);
}

void Document::setModificationCount(int32_t count)
{
    if (count < 0)
        MessagingSystem::instance().reportAssertion(__FILE__, 352, -1, "count >= 0");
    mModificationCount = count;
}

void Document::postUndo(VadreView* view)
{
    if (mUndoPosted)
        MessagingSystem::instance().reportAssertion(__FILE__, 540, -1, "mUndoPosted == false");
    if (mRedoPosted)
        MessagingSystem::instance().reportAssertion(__FILE__, 541, -1, "mRedoPosted == false");
    mUndoPosted = true;
    mPostedUndoView = view;
    if (postHook())
        postHook()();
    else
        ++gPendingPosts;
}

void Document::postRedo(VadreView* view)
{
    if (mUndoPosted)
        MessagingSystem::instance().reportAssertion(__FILE__, 549, -1, "mUndoPosted == false");
    if (mRedoPosted)
        MessagingSystem::instance().reportAssertion(__FILE__, 550, -1, "mRedoPosted == false");
    mRedoPosted = true;
    mPostedUndoView = view;
    if (postHook())
        postHook()();
    else
        ++gPendingPosts;
}

void Document::clearPostedUndoRedo()
{
    mUndoPosted = false;
    mRedoPosted = false;
    mPostedUndoView = nullptr;
}

void Document::setPostToMainFrame(PostToMainFrame hook)
{
    postHook() = std::move(hook);
}

int32_t Document::pendingMainFramePosts()
{
    return gPendingPosts;
}

void Document::clearPendingMainFramePosts()
{
    gPendingPosts = 0;
}

// ---- rebuild flags ---------------------------------------------------------------

void Document::invalidateFloorsCeilings()
{
    if (mGenInfo != nullptr)
        mGenInfo->invalidateFloorsCeilings();
}

void Document::markFloorsCeilingsBuilt()
{
    if (mGenInfo != nullptr)
        mGenInfo->rebuildState = static_cast<uint8_t>(mGenInfo->rebuildState | 1u);
}

bool Document::needsFloorsCeilings() const
{
    return mGenInfo != nullptr && (mGenInfo->rebuildState & 1u) == 0;
}

void Document::invalidateRoofs()
{
    if (mGenInfo != nullptr)
        mGenInfo->invalidateRoofs();
}

bool Document::needsRoofs() const
{
    return mGenInfo != nullptr && (mGenInfo->rebuildState & 2u) == 0;
}

void Document::invalidateDecks()
{
    if (mGenInfo != nullptr)
        mGenInfo->rebuildState = static_cast<uint8_t>(mGenInfo->rebuildState & ~4u);
}

void Document::markDecksBuilt()
{
    if (mGenInfo != nullptr)
        mGenInfo->rebuildState = static_cast<uint8_t>(mGenInfo->rebuildState | 4u);
}

// ---- plan-wide settings ----------------------------------------------------------

genPlanInfo* Document::getGenInfo() const
{
    return mGenInfo;
}

void Document::setGenInfo(genPlanInfo* info)
{
    if (info == mGenInfo)
        return;
    genPlanInfo* old = mGenInfo;
    mGenInfo = info;
    delete old;
}

void Document::makeDefaultGenInfo(const LegacyColourTable* olderPlan)
{
    // The old defaults go only once the new ones are complete.
    auto info = std::make_unique<genPlanInfo>(this, mIsLayout);
    info->ensureDefaultObjects();
    info->makeWallLayerMaterials(olderPlan);
    // Framing specifications come with the framing code; until it is part
    // of the program a new plan has none, which the log records.
    runLaterSubsystemStep("wall framing defaults", [&] { info->ensureWallFraming(); });
    runLaterSubsystemStep("truss framing defaults", [&] { info->ensureTrussFraming(); });
    info->makeStandardCategories();
    info->setUpDefaultMaterials(olderPlan);
    info->clearUnusedDefaults();
    info->ensureWallTypes(currentVersion);
    setGenInfo(info.release());
}

void Document::runLaterSubsystemStep(const char* name, const std::function<void()>& step)
{
    try {
        step();
    } catch (const NotBuiltError& missing) {
        MessageLog::instance().append(std::string("step skipped (not in this program yet): ") + name + " (" +
                                      missing.what() + ")\n");
    }
}

roofParms* Document::getRoofParms() const
{
    if (mGenInfo == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "getGenInfo() != NULL");
        return nullptr;
    }
    return roofParms::getDocumentParms(*mGenInfo);
}

bool Document::testGenInfoFlag(int32_t bit) const
{
    return mGenInfo != nullptr && mGenInfo->testFlag(bit);
}

void Document::setGenInfoFlag(int32_t bit, bool value)
{
    if (mGenInfo != nullptr)
        mGenInfo->setFlag(bit, value);
}

const layerGroup* Document::getLayerGroup() const
{
    if (mGenInfo != nullptr)
        return &mGenInfo->getMainLayerGroup();
    return &getMainLayerGroup();
}

layerGroup* Document::getLayerGroup()
{
    if (mGenInfo != nullptr)
        return &mGenInfo->getMainLayerGroup();
    return &getMainLayerGroup();
}

std::string Document::getOwnerName() const
{
    static const std::string name = getResString(3170);
    return name;
}

// ---- CAD plan sheets --------------------------------------------------------------

int32_t Document::sheetNumber(const cadPlan& sheet)
{
    return sheet.getCadPlanId();
}

void Document::setSheetNumber(cadPlan& sheet, int32_t number)
{
    sheet.setCadPlanId(number);
}

std::optional<cadPlan*> Document::findCadPlan(int32_t identity) const
{
    for (cadPlan* sheet : mCadPlans) {
        if (sheet != nullptr && sheetNumber(*sheet) == identity)
            return sheet;
    }
    return std::nullopt;
}

cadPlan* Document::addCadPlan(cadPlan* sheet, bool assign)
{
    if (sheet == nullptr)
        ::throwArtException(__FILE__, __LINE__, "addItem.get()");
    if (assign)
        setSheetNumber(*sheet, mNextCadPlanId++);
    sheet->setOwner(this);
    mCadPlans.push_back(sheet);
    return sheet;
}

cadPlan* Document::releaseCadPlan(cadPlan* sheet)
{
    auto it = std::find(mCadPlans.begin(), mCadPlans.end(), sheet);
    if (it == mCadPlans.end() || sheet == nullptr)
        return nullptr;
    mCadPlans.erase(it);
    sheet->setOwner(nullptr);
    return sheet;
}

void Document::forEachCadPlan(const std::function<void(cadPlan*)>& function) const
{
    for (size_t i = 0; i < mCadPlans.size(); ++i)
        function(mCadPlans[i]);
    for (int16_t f = 0; f < getFloorCount(); ++f) {
        plan* floor = getFloorPlan(f);
        if (floor == nullptr)
            continue;
        const std::vector<cadPlan*>& sheets = floor->getCadPlans();
        for (size_t i = 0; i < sheets.size(); ++i)
            function(sheets[i]);
    }
}

int32_t Document::renumberDuplicateCadPlanIds(const std::vector<cadPlan*>& sheets)
{
    int32_t largest = 1;
    for (cadPlan* sheet : sheets) {
        if (sheet != nullptr)
            largest = std::max(largest, sheet->getCadPlanId());
    }
    std::set<int32_t> seen;
    for (cadPlan* sheet : sheets) {
        if (sheet == nullptr)
            continue;
        if (seen.count(sheet->getCadPlanId()) != 0)
            sheet->setCadPlanId(++largest);
        seen.insert(sheet->getCadPlanId());
    }
    return largest;
}

void Document::deleteAllCadPlans()
{
    while (!mCadPlans.empty()) {
        cadPlan* sheet = mCadPlans.back();
        if (sheet == nullptr) {
            mCadPlans.pop_back();
            continue;
        }
        delete releaseCadPlan(sheet);
    }
}

// ---- relative references and schedules ---------------------------------------------

RelativeReferenceRegistry& Document::getReferenceMap()
{
    if (!mReferenceMap)
        mReferenceMap = std::make_unique<RelativeReferenceRegistry>();
    return *mReferenceMap;
}

void Document::registerSchedule(const managedObject<>* schedule)
{
    if (schedule == nullptr)
        mSchedules.insert(SmartID());
    else
        mSchedules.insert(SmartID(*schedule));
}

void Document::unregisterSchedule(const managedObject<>* schedule)
{
    if (schedule == nullptr)
        mSchedules.erase(SmartID());
    else
        mSchedules.erase(SmartID(*schedule));
}

void Document::resortSchedules()
{
    std::set<SmartID> resorted;
    for (const SmartID& entry : mSchedules)
        resorted.insert(entry);
    mSchedules.swap(resorted);
}

// ---- edits ------------------------------------------------------------------------------

void Document::recordChange(std::vector<lobject*>* changeList, lobject* object)
{
    if (changeList == nullptr || object == nullptr)
        return;
    if (std::find(changeList->begin(), changeList->end(), object) == changeList->end())
        changeList->push_back(object);
}
