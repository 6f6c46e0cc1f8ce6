// Opening, saving and closing a document, and copies of a whole document.
//
// A file that cannot be read completely is never taken for a document: the
// open fails, the document forgets the path (so that nothing saves over the
// original by accident) and stays marked as changed. Saving writes a new
// file beside the original and puts it in the original's place only when
// the whole write succeeded.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/AppFolders.h"
#include "app/ResourceStrings.h"
#include "cad/cadPlan.h"
#include "dialogs/progressDlg.h"
#include "document/Document.h"
#include "document/DocumentFileKinds.h"
#include "document/PlanIO.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/ArtUtil.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"
#include "platform/FileLock.h"
#include "utility/FileNames.h"

namespace
{
constexpr int32_t codeShortRead = 272004602;
constexpr int32_t codeBadRecord = 272030113;
constexpr int32_t codeFileNotWritable = 272015532;
constexpr int32_t codeFileEmpty = 272015535;
constexpr int32_t codeCannotOpen = 272015536;
constexpr int32_t codeBackupFailed = 272030119;
constexpr int32_t codeNotAPlanKind = 272030120;
constexpr int32_t codeFileHeld = 272032141;

// The progress window of a read: its title, range and delay.
constexpr int32_t stringReadingFile = 8810;
constexpr int32_t readProgressLast = 124;
constexpr uint32_t readProgressDelayMs = 3000;

constexpr int32_t answerYesResult = 6;
constexpr int32_t answerNoResult = 7;
constexpr int32_t answerCancelResult = 2;

Document::FileUiHooks& fileUiHooks()
{
    static Document::FileUiHooks hooks;
    return hooks;
}

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::filesystem::file_time_type lastWriteTime(const std::string& path)
{
    std::error_code error;
    auto time = std::filesystem::last_write_time(path, error);
    return error ? std::filesystem::file_time_type::min() : time;
}

// A new empty file beside the target, only this process's; "" when none
// can be made.
std::string makeSiblingTempFile(const std::string& target)
{
    std::vector<char> name(target.begin(), target.end());
    const std::string suffix = ".saving-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return std::string();
    ::close(fd);
    return std::string(name.data());
}

std::string withoutExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}
}

void Document::setFileUiHooks(FileUiHooks hooks)
{
    fileUiHooks() = std::move(hooks);
}

const Document::FileUiHooks& Document::getFileUiHooks()
{
    return fileUiHooks();
}

// ---- reading -------------------------------------------------------------------------

bool Document::readFromStream(baseIOStream& stream, bool& passedOn)
{
    passedOn = false;
    MessagingSystem& messages = MessagingSystem::instance();
    if (!stream.isOpen()) {
        messages.postWithArgument(__FILE__, __LINE__, warningKind, codeCannotOpen, std::nullopt, std::string(),
                                  getPathOrDisplayName());
        return false;
    }
    bool ok = false;
    try {
        read(stream);
        ok = true;
    } catch (baseIOStream::exception code) {
        switch (code) {
        case baseIOStream::endOfData:
            messages.reportCode(__FILE__, __LINE__, warningKind, codeShortRead);
            break;
        case baseIOStream::contentUnreadable:
        case baseIOStream::contentCheckFailed:
            break;
        case baseIOStream::abortRead:
            passedOn = true;
            return false;
        default:
            messages.assertCode(__FILE__, __LINE__, codeBadRecord);
            break;
        }
    } catch (const NotBuiltError&) {
        throw;
    } catch (...) {
        messages.assertCode(__FILE__, __LINE__, codeBadRecord);
    }
    if (!ok) {
        // What was read is not the file's content: it must not pass for an
        // unchanged copy of it.
        if (mModificationCount == 0)
            mModificationCount = 1;
    }
    if (mGenInfo == nullptr)
        setGenInfo(new genPlanInfo(this, mIsLayout));
    return ok;
}

bool Document::openFile(const std::string& path, bool askAutoSave)
{
    // No window repaints a half-read document.
    ScopedRedrawLock redrawLock;
    MessagingSystem& messages = MessagingSystem::instance();
    if (fileExists(path) && isFileHeldByOther(path)) {
        messages.postWithArgument(__FILE__, __LINE__, warningKind, codeFileHeld, std::nullopt, std::string(), path);
        return false;
    }
    if (isFileEmpty(path)) {
        messages.postWithArgument(__FILE__, __LINE__, warningKind, codeFileEmpty, std::nullopt, std::string(), path);
        return false;
    }
    if (!hasPlanFileSignature(path)) {
        const bool ok = openOldFormat(path);
        if (mGenInfo != nullptr) {
            invalidateRoofs();
            setGenInfoFlag(37, true);
        }
        return ok;
    }

    mIsLayout = getFileKind(path) == FileKind::Layout;
    setPathName(path);
    std::string fileToRead = path;
    bool readAutoSave = false;
    if (askAutoSave) {
        const std::string autoSave = autoSaveFileName(false);
        if (!autoSave.empty() && fileExists(autoSave) && lastWriteTime(autoSave) > lastWriteTime(path) &&
            fileUiHooks().askUseAutoSave && fileUiHooks().askUseAutoSave(*this)) {
            fileToRead = autoSave;
            readAutoSave = true;
        }
    }

    bool passedOn = false;
    bool ok = false;
    {
        progressDlg progress(getResString(stringReadingFile), 0, readProgressLast, readProgressDelayMs,
                             getFileNameWithExtension(fileToRead));
        fileIOStream stream(fileToRead, currentVersion, baseIOStream::streamRead);
        stream.setProgressSink(&progress);
        ok = readFromStream(stream, passedOn);
        stream.setProgressSink(nullptr);
    }
    if (!passedOn && readAutoSave && ok)
        markModified();
    ok = ok && !passedOn;
    if (!ok) {
        // Nothing may be saved over the file that failed to read.
        setPathName(std::string());
        if (mModificationCount == 0)
            mModificationCount = 1;
    }
    return ok;
}

bool Document::openOldFormat(const std::string& path)
{
    const FileKind kind = getFileKind(path);
    std::string fileName;
    if (kind == FileKind::Plan || kind == FileKind::OlderPlan) {
        mIsLayout = false;
        fileName = withoutExtension(path) + ".pl1";
    } else if (kind == FileKind::Layout || kind == FileKind::OlderLayout) {
        mIsLayout = true;
        fileName = withoutExtension(path) + ".la1";
    } else {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, codeNotAPlanKind);
        return false;
    }
    if (!fileExists(fileName)) {
        MessagingSystem::instance().postWithArgument(__FILE__, __LINE__, warningKind, codeCannotOpen, std::nullopt,
                                                     std::string(), path);
        return false;
    }
    bool ok = false;
    int32_t version = 0;
    try {
        pictIO file;
        if (file.open(fileName, 0) >= 0 && readPlanFile(file, this, 1) != nullptr) {
            version = file.getVersion();
            ok = true;
        }
    } catch (baseIOStream::exception code) {
        if (code == baseIOStream::abortRead)
            throw;
        ok = false;
    }
    if (!ok) {
        if (mGenInfo == nullptr)
            setGenInfo(new genPlanInfo(this, mIsLayout));
        invalidateRoofs();
        return false;
    }
    readOldFormatFloors(fileName, version);
    setPathName(fileName);
    return true;
}

bool Document::readOldFormatFloors(const std::string& path, int32_t version)
{
    if (!mIsLayout) {
        for (int16_t i = 0; i < 12; ++i) {
            if (i == 1)
                continue;
            readLegacyFloorFile(path, i);
            plan* floor = getFloorPlan(i);
            if (floor != nullptr && isAtticFloor(*floor))
                break;
        }
    }
    afterRead(version, false, nullptr);
    return true;
}

// ---- saving --------------------------------------------------------------------------

int32_t Document::save(bool quiet)
{
    if (mSaving)
        return -1;
    struct SavingFlag
    {
        explicit SavingFlag(bool& flag) : mFlag(flag), mOld(flag) { mFlag = true; }
        ~SavingFlag() { mFlag = mOld; }
        bool& mFlag;
        bool mOld;
    } saving(mSaving);

    MessagingSystem& messages = MessagingSystem::instance();
    std::string path = getPathName();
    if (path.empty()) {
        if (fileUiHooks().saveAs)
            fileUiHooks().saveAs(*this);
        path = getPathName();
    }
    if (path.empty())
        return -1;
    const bool exists = fileExists(path);
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        messages.postWithArgument(__FILE__, __LINE__, warningKind, codeFileNotWritable, std::nullopt, std::string(),
                                  path);
        return -1;
    }
    if (!quiet) {
        releaseFileLock();
        if (!backupBeforeSave(path))
            messages.postWithArgument(__FILE__, __LINE__, warningKind, codeBackupFailed, std::nullopt, std::string(),
                                      path);
    }

    // The new file is written beside the original and replaces it only
    // when it is complete.
    const int32_t modificationCount = mModificationCount;
    const std::string temporary = makeSiblingTempFile(path);
    if (temporary.empty()) {
        messages.postWithArgument(__FILE__, __LINE__, warningKind, codeFileNotWritable, std::nullopt, std::string(),
                                  path);
        return -1;
    }
    int16_t written = -1;
    try {
        written = saveToFile(temporary, true);
    } catch (const NotBuiltError&) {
        // A part of the document cannot be written yet: the original stays.
        std::remove(temporary.c_str());
        mModificationCount = modificationCount;
        throw;
    }
    if (written != 0) {
        std::remove(temporary.c_str());
        mModificationCount = modificationCount;
        return -1;
    }
    std::error_code error;
    if (exists) {
        // The new file keeps the original's permissions.
        const auto permissions = std::filesystem::status(path, error).permissions();
        if (!error)
            std::filesystem::permissions(temporary, permissions, error);
    } else {
        // A new file gets the permissions any new file of the user gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temporary.c_str(), 0666 & ~mask);
    }
    error.clear();
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        mModificationCount = modificationCount;
        messages.postWithArgument(__FILE__, __LINE__, warningKind, codeFileNotWritable, std::nullopt, std::string(),
                                  path);
        return -1;
    }
    mModificationCount = 0;

    if (!mSavedPathName.empty())
        copyThumbnail(mSavedPathName, path);
    if (!quiet && fileUiHooks().addRecentFile)
        fileUiHooks().addRecentFile(path);
    mReadFromOlderVersion = false;
    return 0;
}

void Document::closeContents(bool skipSave)
{
    if (!skipSave && mModificationCount != 0)
        save(false);
    deleteAllCadPlans();
    deleteAllFloors();
    MessagingSystem::instance().flushQueued();
}

bool Document::saveForClose(bool forceSaveAs)
{
    bool saveAsNeeded = forceSaveAs;
    if (!saveAsNeeded) {
        // A backup or an auto-save file is saved under a new name.
        const std::string archiveRoot = getUserDataDir() + getResString(10219);
        const std::string stem = withoutExtension(getPathName());
        saveAsNeeded = !stem.empty() && stem.find(archiveRoot) != std::string::npos;
    }
    if (saveAsNeeded) {
        if (getFloorPlan(1) == nullptr)
            return false;
        const int32_t answer = fileUiHooks().saveAs ? fileUiHooks().saveAs(*this) : -2;
        if (answer == -2)
            return false;
        if (answer != 0)
            return true;
    }
    return save(false) == 0;
}

int32_t Document::queryClose()
{
    if (mSaving)
        return answerCancelResult;
    MessagingSystem::instance().flushQueued();
    if (mModificationCount < 1)
        return answerYesResult;
    const std::string question = "\"" + getPathOrDisplayName() + "\"" + getResString(7286);
    int32_t answer = answerYesResult;
    if (fileUiHooks().askSaveChanges)
        answer = fileUiHooks().askSaveChanges(*this, question);
    else
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "gFrameWindow != NULL");
    if (answer == answerNoResult) {
        mModificationCount = 0;
        return answerNoResult;
    }
    if (answer == answerYesResult) {
        bool saved = false;
        if (mReadFromOlderVersion) {
            if (fileUiHooks().confirmSaveOverOlder && fileUiHooks().confirmSaveOverOlder(*this))
                saved = saveForClose(true);
            else
                return answerCancelResult;
        } else {
            saved = saveForClose(false);
        }
        return saved ? answerYesResult : answerCancelResult;
    }
    return answer;
}

// ---- copies --------------------------------------------------------------------------

std::unique_ptr<Document> Document::duplicate(bool markCopy)
{
    ScopedMessageMode logOnly(modeLogOnly);
    const int32_t modificationCount = getModificationCount();
    const uint32_t flags = getDocumentFlags();
    struct Restore
    {
        Document& document;
        int32_t count;
        uint32_t flags;
        ~Restore()
        {
            document.setModificationCount(count);
            document.setDocumentFlags(flags);
        }
    } restore{*this, modificationCount, flags};

    setDocumentFlags(markCopy ? (flags | flagDuplicate) : (flags & ~flagDuplicate));
    memoryBufferIOStream stream(currentVersion, baseIOStream::streamUpdate);
    if (writeToStream(stream) != 0)
        return nullptr;
    stream.seek(0);
    auto copy = std::make_unique<Document>();
    bool passedOn = false;
    if (!copy->readFromStream(stream, passedOn))
        return nullptr;
    return copy;
}
