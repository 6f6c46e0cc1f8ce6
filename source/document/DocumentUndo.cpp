// Undo steps on disk, the archive folder of a plan, the auto-save file and
// the backups made before a save.
//
// After each completed change the whole document is written into the next
// numbered undo file; undo and redo read a neighbouring file back into the
// same document and give the open views what they showed.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "document/Document.h"
#include "error/MessageLog.h"
#include "error/NotBuilt.h"
#include "document/DocumentFileKinds.h"
#include "error/MessagingSystem.h"
#include "geometry/ArtUtil.h"
#include "utility/FileList.h"
#include "utility/FileNames.h"
#include "utility/FileOps.h"
#include "utility/SHA1.h"

namespace
{
constexpr int kPrefUndoLevels = 81;
constexpr int kPrefUndoDelay = 142;
constexpr int kPrefBackupFrequency = 143;
constexpr int kStringArchives = 10219;
constexpr int kStringVersion10Suffix = 10301;
constexpr int32_t kArchiveMigrated = 272032222;
constexpr int32_t kUndoReadFailed = 272030118;
constexpr int32_t kLastVersionWithLegacyArchive = 1372;
constexpr int32_t kVersion10 = 1104;
constexpr int32_t kFileListKindDocument = 9;

uint32_t tickNow()
{
    const Document::UndoServices& services = Document::undoServices();
    if (services.tickCount)
        return services.tickCount();
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool isFolder(const std::string& path)
{
    std::error_code ec;
    std::string text = path;
    removeTrailingSlashes(text);
    return std::filesystem::is_directory(text, ec);
}
} // namespace

Document::UndoServices& Document::undoServices()
{
    static UndoServices services;
    return services;
}

int32_t Document::initialUndoLevels()
{
    return PrefMgr::getIntPref(kPrefUndoLevels);
}

// ---- undo files ---------------------------------------------------------------

bool Document::undoStepFileExists(int32_t step)
{
    const std::string& name = undoFileName(step, 2);
    return !name.empty() && fileExistsStr(name);
}

bool Document::writeUndoStepFile(const std::string& path)
{
    if (path.empty())
        return false;
    bool written = false;
    try {
        if (mUndoFileAccess.write)
            written = mUndoFileAccess.write(*this, path);
        else
            written = saveToFile(path, false) == 0;
    } catch (const NotBuiltError& missing) {
        // The document holds a part the program cannot write yet: there is
        // no undo step for this state, which the log records.
        MessageLog::instance().append(std::string("undo step not written: ") + missing.what() + "\n");
        written = false;
    }
    // A file that was only partly written must never be read back by an undo.
    if (!written)
        deleteFile(path);
    return written;
}

bool Document::readUndoStepFile(const std::string& path)
{
    if (mUndoFileAccess.read)
        return mUndoFileAccess.read(*this, path);
    closeContents(true);
    return openFile(path, false);
}

void Document::refreshUndoLevels()
{
    const int32_t levels = PrefMgr::getIntPref(kPrefUndoLevels);
    if (levels == mUndoLevels)
        return;
    mUndoLevels = levels;
    if (levels < 1) {
        mCanUndo = false;
        deleteUndoFile(1, 0);
    }
}

void Document::postUndoStep(bool force)
{
    if (mUndoDeferred && mUndoForce)
        force = true;
    mUndoDeferred = false;
    mUndoForce = false;

    refreshUndoLevels();
    if (mUndoLevels <= 0)
        return;

    if (!force) {
        const int32_t delay = PrefMgr::getIntPref(kPrefUndoDelay);
        const UndoServices& services = undoServices();
        if (delay > 0 && services.lastInputTick) {
            const uint32_t elapsed = tickNow() - services.lastInputTick();
            if (elapsed < static_cast<uint32_t>(delay)) {
                mUndoDeferred = true;
                return;
            }
        }
        if (mChangeCount == mChangeCountAtUndoStep)
            return;
    }

    mChangeCountAtUndoStep = mChangeCount;
    if (mAfterUndo) {
        ++mUndoStep;
        mAfterUndo = false;
    }
    mCurrentStateSaved = true;
    mWritingUndo = true;
    const int32_t modificationCount = mModificationCount;
    const bool written = writeUndoStepFile(undoFileName(mUndoStep, 0));
    mModificationCount = modificationCount;
    mWritingUndo = false;

    if (written) {
        ++mUndoStep;
        mCanUndo = true;
        mUndoStepMax = std::max(mUndoStepMax, mUndoStep);
    } else {
        // No file holds the present state: the next undo goes back to the
        // newest step that was written, as it would from an unsaved change.
        mCurrentStateSaved = false;
        mCanUndo = undoStepFileExists(mUndoStep - 1);
    }

    // Keep the newest mUndoLevels + 1 steps.
    const int32_t oldestKept = std::max(0, mUndoStep - mUndoLevels - 1);
    for (int32_t step = mOldestUndoStep; step < oldestKept; ++step)
        deleteUndoFile(0, step);
    mOldestUndoStep = std::max(mOldestUndoStep, oldestKept);

    // A new step ends every redo.
    for (int32_t step = mUndoStep; step <= mUndoStepMax; ++step)
        deleteUndoFile(0, step);
    mUndoStepMax = mUndoStep;

    if (undoServices().updateUndoMenus)
        undoServices().updateUndoMenus(*this);
}

void Document::flushDeferredUndoStep()
{
    const UndoServices& services = undoServices();
    const int modalDepth = services.modalDepth ? services.modalDepth() : 0;
    if (modalDepth == 0 && mUndoDeferred)
        postUndoStep(mUndoForce);
}

bool Document::canUndo()
{
    refreshUndoLevels();
    if (mCanUndo)
        mCanUndo = undoStepFileExists(mUndoStep - 1);
    if (mCurrentStateSaved)
        mCanUndo = undoStepFileExists(mUndoStep - 2);
    return mCanUndo;
}

bool Document::canRedo()
{
    refreshUndoLevels();
    return mUndoStep < mUndoStepMax && undoStepFileExists(mUndoStep + 1);
}

void Document::undoRedo(VadreView* view, bool undo)
{
    refreshOtherViews(view);
    resetPlanWindows();

    refreshUndoLevels();
    if (mUndoLevels <= 0)
        return;

    const int32_t stepBefore = mUndoStep;
    const bool currentStateSavedBefore = mCurrentStateSaved;
    const bool afterUndoBefore = mAfterUndo;
    if (undo) {
        if (!undoStepFileExists(mUndoStep - 1))
            return;
        if (mCurrentStateSaved) {
            if (mOldestUndoStep >= mUndoStep - 1 || !undoStepFileExists(mUndoStep - 2))
                return;
            --mUndoStep;
            mCurrentStateSaved = false;
        }
        --mUndoStep;
        mAfterUndo = true;
    } else {
        if (mUndoStep < mUndoStepMax && undoStepFileExists(mUndoStep + 1))
            ++mUndoStep;
        else
            return;
    }

    // A file that is not a document file is not read: the document would be
    // emptied before the read found out.
    const std::string target = undoFileName(mUndoStep, 0);
    if (!hasPlanFileSignature(target)) {
        mUndoStep = stepBefore;
        mCurrentStateSaved = currentStateSavedBefore;
        mAfterUndo = afterUndoBefore;
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, kUndoReadFailed);
        return;
    }

    ScopedRedrawLock redrawLock;
    const int32_t oldestBefore = mOldestUndoStep;
    mOldestUndoStep = std::min(mUndoStep, mOldestUndoStep);

    std::vector<ViewState> states;
    saveViewStates(states);

    const int32_t modificationCount = mModificationCount;
    const std::string path = getPathName();
    mWritingUndo = true;
    bool read = readUndoStepFile(target);
    mWritingUndo = false;
    if (!read) {
        // Back to the state the document was in: the file that holds it is
        // the newest step when that was written, or the step last loaded.
        const int32_t presentStep =
            currentStateSavedBefore ? stepBefore - 1 : (afterUndoBefore ? stepBefore : -1);
        mUndoStep = stepBefore;
        mCurrentStateSaved = currentStateSavedBefore;
        mAfterUndo = afterUndoBefore;
        mOldestUndoStep = oldestBefore;
        if (presentStep >= 0 && undoStepFileExists(presentStep)) {
            mWritingUndo = true;
            readUndoStepFile(undoFileName(presentStep, 0));
            mWritingUndo = false;
        }
    }

    pathRef().assign(path, kFileListKindDocument);
    mModificationCount = modificationCount + 1;
    mChangeCountAtUndoStep = mChangeCount;

    rebindViews(states);
    rebuildAll3D();
    invalidateAllViews();
    mCanUndo = mUndoStep > mOldestUndoStep;

    if (undoServices().updateUndoMenus)
        undoServices().updateUndoMenus(*this);
}

void Document::processPostedUndoRedo()
{
    // This run answers every post made so far.
    clearPendingMainFramePosts();
    for (Document* document = getFirstDocument(); document != nullptr; document = document->getNextDocument()) {
        if (document->mUndoPosted)
            document->undoRedo(document->mPostedUndoView, true);
        else if (document->mRedoPosted)
            document->undoRedo(document->mPostedUndoView, false);
        else if (document->mUndoDeferred)
            document->postUndoStep(false);
        document->clearPostedUndoRedo();
    }
}

// ---- archive folder, auto-save file, backups ------------------------------------

std::string Document::archiveFolder(const std::string& path, bool create)
{
    const std::string base = getUserDataDir() + getResString(kStringArchives) + "/";
    const std::string folder = base + getFileTitle(path) + "_" + sha1Hex(removeFileExtension(path)) + "/";

    if (readPlanFileVersion(path) <= kLastVersionWithLegacyArchive) {
        const std::string legacy = legacyArchiveFolderName(path);
        if (isFolder(legacy) && !isFolder(folder) && moveFileOrFolder(legacy, folder))
            MessagingSystem::instance().postWithTwoArguments(__FILE__, __LINE__, informationKind,
                                                             kArchiveMigrated, std::nullopt, {},
                                                             getFileNameWithExtension(path), base);
    }
    if (create)
        createDirectories(folder);
    return folder;
}

std::string Document::autoSaveFileName(bool create)
{
    const std::string path = getPathName();
    if (path.empty() || !fileExistsStr(path))
        return std::string();
    return archiveFolder(path, create) + getFileTitle(path) + "_auto_save" + getFileExtension(path);
}

void Document::backupAutoSaveFile()
{
    const std::string name = autoSaveFileName(false);
    if (name.empty())
        return;
    moveFileReporting(name, removeFileExtension(name) + "_bak" + getFileExtension(name));
}

bool Document::backupBeforeSave(const std::string& path)
{
    migrateOldBackups(path);
    if (!fileExistsStr(path) || PrefMgr::getIntPref(kPrefBackupFrequency) < 0)
        return true;

    const std::string folder = archiveFolder(path, true);
    const int32_t version = readPlanFileVersion(path);
    std::string suffix;
    if (version == kVersion10)
        suffix = getResString(kStringVersion10Suffix);
    else if (version != currentVersion)
        suffix = "_" + std::to_string(version);

    std::string backup = folder + getFileTitle(path) + suffix + getFileExtension(path);
    if (backup.size() > kMaxStoredPathLength)
        backup = folder + suffix + getFileExtension(path);

    copyThumbnail(path, backup);
    // The file is copied, not moved: until the save has written the new file
    // in its place the user's file stays where it is, so a save that fails
    // loses nothing.
    if (copyFileChecked(path, backup, true))
        return true;
    MessagingSystem::instance().postWithTwoArguments(__FILE__, __LINE__, warningKind, 272030128, std::nullopt, {},
                                                     path, backup);
    return false;
}

void Document::migrateOldBackups(const std::string& planPath)
{
    const std::string folder = getFileFolder(planPath);
    if (folder.empty())
        return;
    FileKind family = FileKind::Unknown;
    switch (getFileKind(planPath)) {
    case FileKind::Plan: family = FileKind::OlderPlan; break;
    case FileKind::Layout: family = FileKind::OlderLayout; break;
    default: break;
    }
    const std::set<std::string>& familyExtensions = getFileKindExtensions(static_cast<int>(family));
    const std::string title = getFileTitle(planPath);
    const std::string thumbnail = thumbnailName(planPath);

    for (const std::string& name : listFolder(folder, false)) {
        const std::string file = folder + name;
        const bool companion = isCompanionThumbnail(file, planPath, static_cast<int>(family));
        if (getFileTitle(name) != title && !companion)
            continue;
        if (companion && !thumbnail.empty() && !fileExistsStr(thumbnail))
            copyFileChecked(file, thumbnail, false);
        if (familyExtensions.count(lowerFileExtension(name)) != 0)
            moveFileReporting(file, archiveFolder(planPath, true) + getFileTitle(name) + getFileExtension(name));
    }
}
