#include "app/ProgramFolders.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "app/AppFolders.h"
#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "error/MessageSuppression.h"
#include "error/MessagingSystem.h"
#include "objectmodel/pictIO.h"
#include "platform/ShellFolders.h"

namespace fs = std::filesystem;

namespace
{
constexpr int kTempPath = 55;
constexpr int kLibraryPath = 56;
constexpr int kCoreLibraryPath = 57;
constexpr int kPatternPath = 58;
constexpr int kBackdropPath = 59;
constexpr int kTexturePath = 60;
constexpr int kImagePath = 61;
constexpr int kUndoPath = 130;
constexpr int kUserSettingsFolder = 146;

constexpr int32_t kFolderNotCreated = 272032299;
constexpr int32_t kCopyFolderFailed = 272032218;
constexpr int32_t kProgramFolderMissing = 272032219;
constexpr int32_t kAskMissingFile = 272032191;
constexpr int32_t kMissingFilesReport = 272032321;
constexpr int32_t kInTempFolder = 272003804;

constexpr size_t kMaxRecordLength = 1024;
constexpr size_t kMaxMountsBytes = 1 << 20;

bool folderExists(const std::string& folder)
{
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec);
}

bool ensureFolder(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

std::string withoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

std::string userSettingsSub(int stringId)
{
    const std::string settings = getUserSettingsFolder();
    if (settings.empty())
        return {};
    return appendBackslash(settings + getResString(stringId));
}

// The default text of a folder preference that checkPaths resets.
std::string defaultFolderText(int index)
{
    switch (index) {
    case kCoreLibraryPath: return "Core Libraries";
    case kBackdropPath: return getResString(10209);
    case kTexturePath: return "Textures";
    case kImagePath: return getResString(10210);
    default: return {};
    }
}

void showPathMessage(int stringId)
{
    const std::string text = getResString(stringId);
    const std::string caption = getResString(10);
    if (auto& show = programFolderLinks().showMessage) {
        show(caption, text);
        return;
    }
    MessagingSystem::instance().post("AppMgr", 0, informationKind, codeNone, std::nullopt, {}, text);
}

// Steps 1, 3, 4, 6 and 8 of checkPaths: a folder preference that names no
// folder is reset.
void checkPrefFolder(const std::string& folder, int stringId, int prefIndex)
{
    if (folderExists(folder))
        return;
    if (!MessagingSystem::isSuppressed(stringId))
        showPathMessage(stringId);
    PrefMgr::instance().setText(prefIndex, defaultFolderText(prefIndex));
}

// Steps 5, 7 and 9: a user sub-folder that is missing is created.
void checkUserFolder(const std::string& folder, int nameId, int line)
{
    if (folderExists(folder) || ensureFolder(folder))
        return;
    MessagingSystem::instance().postWithTwoArguments("AppMgr", line, errorKind, kFolderNotCreated, std::nullopt, {},
                                                     getResString(nameId), getUserSettingsFolder());
}

// Steps 10 and 11: a missing user folder is copied from the program's own.
void checkCopiedFolder(const std::string& userFolder, const std::string& programFolder, int nameId, int copyLine,
                       int missingLine)
{
    if (folderExists(userFolder))
        return;
    auto& messages = MessagingSystem::instance();
    if (folderExists(programFolder)) {
        std::error_code ec;
        fs::create_directories(withoutTrailingSeparators(userFolder), ec);
        if (!ec)
            fs::copy(programFolder, userFolder, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
        if (ec)
            messages.postWithArgument("AppMgr", copyLine, errorKind, kCopyFolderFailed, std::nullopt, {},
                                      getResString(nameId));
        return;
    }
    ensureFolder(userFolder);
    messages.postWithArgument("AppMgr", missingLine, errorKind, kProgramFolderMissing, std::nullopt, {},
                              getResString(nameId));
}

struct MountPoint
{
    std::string path;
    bool remote = false;
};

bool isNetworkFileSystem(const std::string& type)
{
    static const char* const kinds[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "ncpfs",
                                        "afs", "9p", "ceph", "glusterfs", "fuse.rclone", "davfs", "fuse.davfs2"};
    return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* kind) { return type == kind; });
}

// The mount points of the process, read once ("gLocalDriveRoots").
const std::vector<MountPoint>& mountPoints()
{
    static const std::vector<MountPoint> mounts = [] {
        std::vector<MountPoint> list;
        std::ifstream in("/proc/self/mounts");
        std::string line;
        size_t bytes = 0;
        while (bytes < kMaxMountsBytes && std::getline(in, line)) {
            bytes += line.size() + 1;
            char device[512], where[1024], type[128];
            if (std::sscanf(line.c_str(), "%511s %1023s %127s", device, where, type) != 3)
                continue;
            list.push_back({where, isNetworkFileSystem(type)});
        }
        return list;
    }();
    return mounts;
}
}

std::string appendBackslash(const std::string& path)
{
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        return path + '/';
    return path;
}

std::string getProgramFolder()
{
    return getInstallFolder();
}

std::string getPrefPath(int index)
{
    const char* text = PrefMgr::instance().text(index);
    if (!text || !*text)
        return {};
    std::string path = isWindowsFormPath(text) ? toPosixPath(text) : std::string(text);
    if (path.front() != '/')
        path = getProgramFolder() + path;
    return appendBackslash(path);
}

std::string getTempFolder() { return getPrefPath(kTempPath); }
std::string getLibraryFolder() { return getPrefPath(kLibraryPath); }
std::string getCoreLibraryFolder() { return getPrefPath(kCoreLibraryPath); }
std::string getPatternFolder() { return getPrefPath(kPatternPath); }
std::string getBackdropFolder() { return getPrefPath(kBackdropPath); }
std::string getTextureFolder() { return getPrefPath(kTexturePath); }
std::string getImageFolder() { return getPrefPath(kImagePath); }
std::string getUndoFolder() { return getPrefPath(kUndoPath); }

std::string getUserSettingsFolder()
{
    const std::string folder = getPrefPath(kUserSettingsFolder);
    if (!folder.empty())
        ensureFolder(folder);
    return folder;
}

std::string getUserTexturesFolder() { return userSettingsSub(10211); }
std::string getUserBackdropsFolder() { return userSettingsSub(10209); }
std::string getUserImagesFolder() { return userSettingsSub(10210); }
std::string getUserTemplatesFolder() { return userSettingsSub(10217); }
std::string getUserToolbarsFolder() { return userSettingsSub(10216); }
std::string getUserHotkeysFolder() { return userSettingsSub(10220); }
std::string getUserLibraryFolder() { return userSettingsSub(10208); }
std::string getDatabaseLibraryFolder() { return userSettingsSub(10241); }
std::string getArchivesFolder() { return userSettingsSub(10219); }

std::string getProgramDataFolder()
{
    return appendBackslash(getProgramFolder());
}

std::string getProgramTemplatesFolder() { return getProgramDataFolder() + getResString(10217) + "/"; }
std::string getProgramToolbarsFolder() { return getProgramDataFolder() + getResString(10216) + "/"; }
std::string getProgramHotkeysFolder() { return getProgramDataFolder() + getResString(10220) + "/"; }

std::string getCommonConfigFolder()
{
    return getUserConfigDir();
}

std::string getUserAppDataFolder()
{
    return getUserDataDir();
}

std::string getUserDataFolder()
{
    const fs::path documents = platform::documentsFolder();
    return documents.empty() ? std::string() : appendBackslash(documents.string());
}

std::string getDefaultUserSettingsFolder()
{
    return PrefMgr::defaultUserSettingsFolder();
}

std::string getCoreLibrariesFolder() { return getCommonConfigFolder() + "Core Libraries/"; }
std::string getManufacturerLibrariesFolder() { return getCommonConfigFolder() + "Manufacturer Libraries/"; }
std::string getReferencedFilesFolder() { return getCommonConfigFolder() + "Referenced Files/"; }

std::string getImageSamplesFolder()
{
    return getProgramFolder() + "Image Samples";
}

FallBackFileString findUnitsFile()
{
    // The user's copy, then the program folder's, then the one installed
    // with the program (the source tree's data/ when run from the build).
    return FallBackFileString({getUserSettingsFolder(), getProgramDataFolder(), getDataFolder()}, "units.dat");
}

FallBackFileString findPaperSizesFile()
{
    return FallBackFileString({getUserSettingsFolder(), getProgramDataFolder(), getDataFolder()}, "sheetSizes.sheet");
}

std::string findMaterialDataFile()
{
    return getProgramFolder() + "material.dat";
}

bool isMaterialDataReadable()
{
    pictIO file;
    if (file.open(findMaterialDataFile(), 0) < 0)
        return false;
    try {
        for (int i = 0; i < 2; ++i) {
            int16_t length = 0;
            if (!file.readRecord(length, false) || length <= 0 || static_cast<size_t>(length) > kMaxRecordLength)
                return false;
        }
    } catch (...) {
        return false;
    }
    return true;
}

ProgramFolderLinks& programFolderLinks()
{
    static ProgramFolderLinks links;
    return links;
}

void checkPaths()
{
    PrefMgr& prefs = PrefMgr::instance();
    if (!folderExists(getTempFolder())) {
        if (!MessagingSystem::isSuppressed(2968))
            showPathMessage(2968);
        std::string temp = appendBackslash(platform::tempFolder().string());
        if (temp.size() > PrefMgr::kFolderCapacity - 1)
            temp = "/tmp/";
        prefs.setText(kTempPath, temp);
    }
    if (!folderExists(getUndoFolder()))
        prefs.setText(kUndoPath, getTempFolder());
    checkPrefFolder(getCoreLibraryFolder(), 2961, kCoreLibraryPath);
    checkPrefFolder(getBackdropFolder(), 2963, kBackdropPath);
    checkUserFolder(getUserBackdropsFolder(), 10209, 1930);
    checkPrefFolder(getTextureFolder(), 2964, kTexturePath);
    checkUserFolder(getUserTexturesFolder(), 10211, 1942);
    checkPrefFolder(getImageFolder(), 2965, kImagePath);
    checkUserFolder(getUserImagesFolder(), 10210, 1954);
    checkCopiedFolder(getUserTemplatesFolder(), getProgramTemplatesFolder(), 10217, 1964, 1969);
    checkCopiedFolder(getUserToolbarsFolder(), getProgramToolbarsFolder(), 10216, 1979, 1984);
}

bool warnIfInTempFolder(const std::string& path)
{
    const std::string temp = getTempFolder();
    if (!temp.empty() && path.size() >= temp.size() && equalNoCase(std::string_view(path).substr(0, temp.size()), temp))
        MessagingSystem::instance().postWithArgument("AppMgr", 2198, warningKind, kInTempFolder, std::nullopt, {},
                                                     temp);
    return false;
}

bool isInArchivesFolder(const std::string& path)
{
    const std::string archives = withoutTrailingSeparators(getArchivesFolder());
    if (archives.empty())
        return false;
    return findNoCase(removeFileExtension(path), archives) != std::string::npos;
}

// ---- folder indexes ---------------------------------------------------------------------

FolderIndex::FolderIndex(const std::string& folder)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator() && mFiles.size() < kMaxFiles; it.increment(ec)) {
        if (it.depth() >= kMaxDepth) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code fileError;
        if (!it->is_regular_file(fileError))
            continue;
        const std::string path = it->path().string();
        mFiles.emplace(lowerCase(it->path().filename().string()), path);
        if (lowerCase(it->path().extension().string()) == ".zip")
            addArchiveEntries(path);
    }
}

void FolderIndex::addArchiveEntries(const std::string& archive)
{
    wxLogNull quiet; // a damaged archive is skipped without a message box
    wxFFileInputStream file(wxString::FromUTF8(archive.c_str()));
    if (!file.IsOk())
        return;
    wxZipInputStream zip(file);
    const std::string separator = zipSeparator();
    size_t entries = 0;
    while (mFiles.size() < kMaxFiles && entries++ < kMaxArchiveEntries) {
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        if (!entry)
            break;
        if (entry->IsDir())
            continue;
        const std::string name = entry->GetName(wxPATH_UNIX).ToStdString();
        if (name.empty() || name.size() > 1024)
            continue;
        const size_t slash = name.find_last_of('/');
        mFiles.emplace(lowerCase(slash == std::string::npos ? name : name.substr(slash + 1)),
                       archive + separator + name);
    }
}

std::string FolderIndex::find(const std::string& lowerName) const
{
    auto it = mFiles.find(lowerName);
    return it == mFiles.end() ? std::string() : it->second;
}

// ---- missing files ----------------------------------------------------------------------

bool isOnLocalDrive(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return false;
    const MountPoint* best = nullptr;
    for (const MountPoint& mount : mountPoints()) {
        const std::string& where = mount.path;
        const bool inside = path.compare(0, where.size(), where) == 0 &&
                            (where == "/" || path.size() == where.size() || path[where.size()] == '/');
        if (inside && (!best || where.size() > best->path.size()))
            best = &mount;
    }
    return !best || !best->remote;
}

MissingFiles& MissingFiles::instance()
{
    static MissingFiles files;
    return files;
}

bool MissingFiles::redirectToOldFolders(std::string& path)
{
    static const std::pair<const char*, const char*> redirects[] = {
        {"backdrop", "Old-Backdrops/"},
        {"backdrops", "Old-Backdrops/"},
        {"images", "Old-Images/"},
        {"textures", "Old-Textures/"},
    };
    bool redirected = false;
    for (const auto& [oldName, newFolder] : redirects) {
        std::string posix = path;
        std::replace(posix.begin(), posix.end(), '\\', '/');
        const std::string name = std::string(oldName) + "/";
        const size_t at = findNoCase(posix, name);
        if (at == std::string::npos || (at > 0 && posix[at - 1] != '/'))
            continue;
        const std::string candidate = getProgramFolder() + newFolder + posix.substr(at + name.size());
        if (fileExistsStr(candidate)) {
            mResolvedFiles[path] = candidate;
            path = candidate;
            redirected = true;
        }
    }
    return redirected;
}

std::string MissingFiles::locateMissingFile(const std::string& path, const std::vector<std::string>& extraFolders,
                                            bool mayAsk, bool checkInPlace)
{
    if (auto found = mResolvedFiles.find(path); found != mResolvedFiles.end())
        return found->second;
    if (mKnownMissingFiles.count(path))
        return {};

    const std::string posix = toPosixPath(path);
    if (checkInPlace && !isWindowsFormPath(path) && isOnLocalDrive(posix) && !getFileFolder(posix).empty() &&
        fileExistsStr(posix)) {
        mResolvedFiles[path] = posix;
        return posix;
    }

    std::vector<std::string> folders;
    for (const std::string& folder : extraFolders)
        folders.push_back(appendBackslash(folder));
    std::vector<std::string> documentFolders;
    if (mLinks.openDocumentFolders)
        documentFolders = mLinks.openDocumentFolders();
    for (const std::string& folder : {getPatternFolder(), getUserBackdropsFolder(), getBackdropFolder(),
                                      getUserImagesFolder(), getImageFolder(), getUserTexturesFolder(),
                                      getTextureFolder(), getReferencedFilesFolder()})
        folders.push_back(folder);
    for (const std::string& folder : documentFolders) {
        QV_ASSERT(!isRelativePath(folder));
        folders.push_back(appendBackslash(folder));
    }
    auto markRefresh = [this](const std::string& folder) {
        if (auto it = mFolderIndexes.find(folder); it != mFolderIndexes.end())
            it->second.refresh = true;
    };
    for (const std::string& folder : extraFolders)
        markRefresh(appendBackslash(folder));
    for (const std::string& folder : documentFolders)
        markRefresh(appendBackslash(folder));

    const std::string name = lowerCase(getFileNameWithExtension(posix));
    for (const std::string& folder : folders) {
        if (folder.empty() || name.empty())
            continue;
        auto it = mFolderIndexes.find(folder);
        if (it == mFolderIndexes.end()) {
            ++mIndexBuilds;
            it = mFolderIndexes.emplace(folder, IndexEntry{std::make_shared<FolderIndex>(folder), false}).first;
        }
        const std::string found = it->second.index->find(name);
        if (!found.empty()) {
            mResolvedFiles[path] = found;
            return found;
        }
    }

    auto& messages = MessagingSystem::instance();
    if (mayAsk && !mSkipMissingFileQuestions && messages.currentMode() != modeLogOnly) {
        const std::string fileName = getFileNameWithExtension(posix);
        const MessageAnswer answer = messages.askWithArgument("AppMgr", 2442, informationKind, kAskMissingFile,
                                                              yesNoCancelButtons, fileName);
        if (answer == answerCancel) {
            mSkipMissingFileQuestions = true;
        } else if (answer == answerYes) {
            const std::string extension = getFileExtension(posix);
            const std::vector<std::pair<std::string, std::string>> filters = {
                {fileName, fileName},
                {"All " + extension + " Files", "*" + extension},
            };
            std::string chosen;
            if (mLinks.chooseFile) {
                chosen = mLinks.chooseFile(getResString(3063), fileName, filters, 1);
            } else if (wxTheApp) {
                wxString wildcard;
                for (const auto& [label, pattern] : filters)
                    wildcard += wxString(label) + "|" + wxString(pattern) + "|";
                wildcard.RemoveLast();
                wxFileDialog dialog(nullptr, wxString(getResString(3063)), wxEmptyString, wxString(fileName),
                                    wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
                dialog.SetFilterIndex(1);
                if (dialog.ShowModal() == wxID_OK)
                    chosen = dialog.GetPath().ToStdString();
            }
            if (!chosen.empty()) {
                mResolvedFiles[path] = chosen;
                return chosen;
            }
        }
    }
    mKnownMissingFiles.insert(path);
    return {};
}

void MissingFiles::resetMissingFileState()
{
    mKnownMissingFiles.clear();
    mResolvedFiles.clear();
    for (auto it = mFolderIndexes.begin(); it != mFolderIndexes.end();)
        it = it->second.refresh ? mFolderIndexes.erase(it) : std::next(it);
    mSkipMissingFileQuestions = false;
}

void MissingFiles::invalidateFolderIndex(const std::string& folder)
{
    const std::string bare = withoutTrailingSeparators(folder);
    for (const std::string& key : {bare, bare + "/", folder}) {
        if (auto it = mFolderIndexes.find(key); it != mFolderIndexes.end())
            it->second.refresh = true;
    }
    resetMissingFileState();
}

void MissingFiles::reportMissingFiles()
{
    if (!mKnownMissingFiles.empty()) {
        std::string text;
        size_t count = 0;
        for (const std::string& path : mKnownMissingFiles) {
            if (count++ == kReportLimit)
                break;
            text += path + "\n";
        }
        if (mKnownMissingFiles.size() > kReportLimit)
            text += getResString(3057) + std::to_string(mKnownMissingFiles.size() - kReportLimit) + getResString(3058) +
                    "\n";
        MessagingSystem::instance().postWithArgument("AppMgr", 2253, informationKind, kMissingFilesReport,
                                                     std::nullopt, {}, text);
    }
    resetMissingFileState();
}
