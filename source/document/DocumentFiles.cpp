// The document's file names and file probes: its path, the untitled name, the
// thumbnail beside it, the undo file names, the oldest-format floor files,
// the version check of content being read and the whole-file write.
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "app/AppFolders.h"
#include "app/PrefMgr.h"
#include "app/ProgramFolders.h"
#include "app/ResourceStrings.h"
#include "document/Document.h"
#include "document/PlanIO.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/pictIO.h"
#include "platform/FileLock.h"
#include "utility/FileList.h"
#include "utility/FileNames.h"
#include "utility/FileOps.h"
#include "utility/WaitCursorManager.h"

namespace
{
// Message codes.
constexpr int32_t kVersionTooNew = 272011613;
constexpr int32_t kVersionTooOld = 272011608;
constexpr int32_t kPrereleaseVersion = 272011626;
constexpr int32_t kStreamNotOpen = 272015531;
constexpr int32_t kShortWrite = 272030009;
constexpr int32_t kWriteFailed = 272030118;

constexpr int32_t kOldestReadableVersion = 152;
constexpr int32_t kFileListKindDocument = 9;
constexpr int kStringUntitled = 8082;

// The versions that were released; content of another version in the range
// is reported once per document as a pre-release file.
constexpr int32_t kReleasedVersions[] = {152, 153, 186, 233, 234, 387, 388, 696, 821, 1104, 1370, 1374, 1537};

int32_t gNextUntitledNumber = 0;
int32_t gNextUndoDocumentNumber = 0;

const char* documentExtension(bool layout)
{
    return layout ? ".layout" : ".plan";
}

// Opens the file for a probe; the stream is not open when the file is not.
struct ProbeStream
{
    explicit ProbeStream(const std::string& path)
        : stream(path, baseIOStream::currentVersion, baseIOStream::streamRead, true)
    {
    }
    fileIOStream stream;
};

// The signature and (when asked) the version at the start of the file; false
// when the file does not open, is shorter or begins otherwise.
bool readSignature(const std::string& path, int32_t* version)
{
    if (path.empty())
        return false;
    try {
        ProbeStream probe(path);
        if (!probe.stream.isOpen())
            return false;
        uint16_t signature = 0;
        probe.stream.read2(signature);
        if (signature != Document::contentSignature)
            return false;
        if (version) {
            int32_t value = -1;
            probe.stream.read4(value);
            *version = value;
        }
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

FileListRef& Document::pathRef() const
{
    if (!mPath)
        mPath = std::make_shared<FileListRef>();
    return *mPath;
}

std::string Document::getPathName() const
{
    return mPath ? mPath->getName() : std::string();
}

void Document::setPathName(const std::string& name)
{
    std::string path = name;
    if (!path.empty()) {
        path = removeFileExtension(path) + documentExtension(mIsLayout);
        checkPathLength(path);
    }
    pathRef().assign(path, kFileListKindDocument);
}

std::string Document::getDisplayName(bool withExtension)
{
    std::string name = getPathName();
    if (name.empty()) {
        if (mUntitledName.empty())
            mUntitledName = getResString(kStringUntitled) + " " + std::to_string(gNextUntitledNumber++) +
                            documentExtension(mIsLayout);
        name = mUntitledName;
    }
    return withExtension ? getFileNameWithExtension(name) : getFileTitle(name);
}

std::string Document::getPathOrDisplayName()
{
    std::string path = getPathName();
    return path.empty() ? getDisplayName(true) : path;
}

std::string Document::thumbnailName(const std::string& path) const
{
    const std::string source = path.empty() ? getPathName() : path;
    if (source.empty())
        return std::string();
    return removeFileExtension(source) + (mIsLayout ? "_l.jpg" : "_p.jpg");
}

void Document::copyThumbnail(const std::string& fromPath, const std::string& toPath) const
{
    const std::string from = thumbnailName(fromPath);
    const std::string to = thumbnailName(toPath);
    if (from.empty() || to.empty() || from == to || !fileExistsStr(from) || fileExistsStr(to))
        return;
    copyFileChecked(from, to, false);
}

std::string Document::legacyArchiveFolderName(const std::string& path)
{
    return removeFileExtension(path) + "_archive/";
}

std::string Document::undoFolder()
{
    // The undo files have names any other user could guess (process id and
    // numbers), so they never lie directly in a shared folder: they go into
    // a folder of this user that only the user may enter.
    std::string base = getUndoFolder();
    if (base.empty())
        base = getTempFolder();
    if (base.empty())
        base = "/tmp/";
    addTrailingSlash(base);
    const std::string uid = std::to_string(static_cast<unsigned long>(::geteuid()));
    std::string folder = base + "Quorvane-undo-" + uid + "/";
    if (ensurePrivateFolder(folder))
        return folder;
    folder = getUserDataDir() + "Undo/";
    if (ensurePrivateFolder(folder))
        return folder;
    return std::string();
}

const std::string& Document::undoFileName(int32_t step, int32_t kind)
{
    std::string extension = getFileExtension(getPathName());
    if (extension.size() == 4)
        extension.resize(3);
    else
        extension = documentExtension(mIsLayout);

    const std::string folder = undoFolder();
    if (folder.empty()) {
        mUndoFileName.clear();
        return mUndoFileName;
    }
    if (mUndoDocumentNumber < 0)
        mUndoDocumentNumber = gNextUndoDocumentNumber++;

    std::string name = folder + "undo" + std::to_string(static_cast<long>(::getpid())) + "_" +
                       std::to_string(mUndoDocumentNumber);
    if (kind == 0 || kind == 2)
        name += "_" + std::to_string(step) + extension;
    else if (kind == 1)
        name += "_*" + extension;
    mUndoFileName = name;
    return mUndoFileName;
}

bool Document::undoFileExists(int32_t step)
{
    std::vector<VadreView*> views;
    collectOpenViews(views);
    if (views.empty())
        return false;
    return fileExistsStr(undoFileName(step, 2));
}

void Document::deleteUndoFile(int32_t kind, int32_t step)
{
    // A document that never named an undo file has none.
    if (mUndoDocumentNumber < 0)
        return;
    const std::string name = undoFileName(step, kind);
    if (name.empty())
        return;
    if (kind == 1)
        deleteMatchingFiles(name);
    else
        deleteFile(name);
}

std::string Document::legacyFloorFileName(const std::string& path, int16_t floor) const
{
    const std::string base = removeFileExtension(path);
    if (mIsLayout)
        return base + ".la1";
    char character = '0';
    if (floor >= 0 && floor <= 9)
        character = static_cast<char>('0' + floor);
    else if (floor >= 10 && floor <= 30)
        character = static_cast<char>('A' + (floor - 10));
    return base + ".pl" + character;
}

bool Document::readLegacyFloorFile(const std::string& path, int16_t floor)
{
    pictIO file;
    const bool opened = file.open(legacyFloorFileName(path, floor), 0) >= 0;
    mAddDefaultLayers = false;
    if (!opened || mIsLayout)
        return opened;
    return readPlanFile(file, this, floor) != nullptr;
}

bool Document::isFileEmpty(const std::string& path)
{
    if (path.empty())
        return false;
    try {
        ProbeStream probe(path);
        return probe.stream.isOpen() && probe.stream.size() == 0;
    } catch (...) {
        return false;
    }
}

bool Document::hasPlanFileSignature(const std::string& path)
{
    return readSignature(path, nullptr);
}

int32_t Document::readPlanFileVersion(const std::string& path)
{
    int32_t version = -1;
    return readSignature(path, &version) ? version : -1;
}

bool Document::checkFileVersion(int32_t version)
{
    MessagingSystem& messages = MessagingSystem::instance();
    if (version > currentVersion) {
        messages.reportCode(__FILE__, __LINE__, warningKind, kVersionTooNew);
        return false;
    }
    if (version < kOldestReadableVersion) {
        messages.reportCode(__FILE__, __LINE__, warningKind, kVersionTooOld);
        return false;
    }
    if (mWarnPrereleaseVersion) {
        if (std::find(std::begin(kReleasedVersions), std::end(kReleasedVersions), version) ==
            std::end(kReleasedVersions))
            messages.reportCode(__FILE__, __LINE__, informationKind, kPrereleaseVersion);
        mWarnPrereleaseVersion = false;
    }
    mFileVersion = version;
    return true;
}

int32_t Document::writeToStream(baseIOStream& stream)
{
    MessagingSystem& messages = MessagingSystem::instance();
    if (!stream.isOpen()) {
        messages.reportCode(__FILE__, __LINE__, warningKind, kStreamNotOpen);
        return -1;
    }
    try {
        write(stream);
        mModificationCount = 0;
        return 0;
    } catch (baseIOStream::exception error) {
        if (error == baseIOStream::shortWrite)
            messages.reportCode(__FILE__, __LINE__, warningKind, kShortWrite);
        else
            messages.reportCode(__FILE__, __LINE__, errorKind, kWriteFailed);
    } catch (const NotBuiltError&) {
        // The caller tells the user which part of the program is missing.
        throw;
    } catch (...) {
        messages.reportCode(__FILE__, __LINE__, errorKind, kWriteFailed);
    }
    return -1;
}

int16_t Document::saveToFile(const std::string& path, bool commit)
{
    // A save keeps answering events: no wait cursor over it.
    ScopedWaitCursorOff noWaitCursor;
    const int32_t modificationCount = mModificationCount;
    fileIOStream stream(path, baseIOStream::currentVersion, baseIOStream::streamWrite, commit);
    int32_t result = writeToStream(stream);
    // The data still in the stream's buffer reaches the file only at the
    // close: a close that fails is a failed write, and the document keeps
    // counting as changed.
    try {
        stream.close();
    } catch (...) {
        if (result == 0) {
            MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, kShortWrite);
            mModificationCount = modificationCount;
            result = -1;
        }
    }
    return static_cast<int16_t>(result & 0xFFFF);
}

bool Document::isFileLocked() const
{
    return mFileLock && mFileLock->isOpen();
}

bool Document::lockFile(const std::string& path)
{
    if (!mFileLock)
        mFileLock = std::make_shared<FileLock>();
    return mFileLock->acquire(path);
}

void Document::releaseFileLock()
{
    if (mFileLock)
        mFileLock->close();
}

bool Document::acceptsObject(const lobject* object) const
{
    if (!mIsLayout)
        return true;
    return object != nullptr && object->getLayoutTag() == 1;
}

bool Document::acceptsObjectLoose(const lobject* object) const
{
    if (!mIsLayout)
        return true;
    if (object == nullptr)
        return false;
    const int32_t tag = object->getLayoutTag();
    return tag == 1 || tag == 0;
}
