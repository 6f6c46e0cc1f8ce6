#include "utility/FileNames.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/fs_arc.h>
#include <wx/log.h>

#include "app/ResourceStrings.h"
#include "error/MessagingSystem.h"
#include "utility/StrUtils.h"

namespace
{
constexpr size_t none = std::string_view::npos;

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

bool hasDrive(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':';
}

// The bytes of a path as the GUI library's file-name text.
wxString toWxPath(std::string_view path)
{
    return wxString(path.data(), *wxConvFileName, path.size());
}

// The GUI library drops its file-system handlers when it shuts down, so the
// archive handler is looked for each time rather than added once.
void ensureArchiveHandler()
{
    if (!wxFileSystem::HasHandlerForPath("a.zip#zip:b"))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
}

// The location text of a local file for the GUI library's file system.
wxString localLocation(std::string_view path)
{
    return wxFileSystem::FileNameToURL(wxFileName(toWxPath(toPosixPath(path))));
}
}

// ---- Splitting -------------------------------------------------------------

PathParts splitFilePath(std::string_view path)
{
    PathParts parts;
    size_t start = 0;
    if (hasDrive(path)) {
        parts.drive = std::string(path.substr(0, 2));
        start = 2;
    }
    const std::string_view rest = path.substr(start);
    const size_t lastSeparator = rest.find_last_of("\\/");
    size_t nameStart = 0;
    if (lastSeparator != none) {
        parts.directory = std::string(rest.substr(0, lastSeparator + 1));
        nameStart = lastSeparator + 1;
    }
    const std::string_view name = rest.substr(nameStart);
    const size_t point = name.rfind('.');
    parts.title = std::string(point == none ? name : name.substr(0, point));
    if (point != none)
        parts.extension = std::string(name.substr(point));
    return parts;
}

std::string getFileNameWithExtension(std::string_view path)
{
    PathParts parts = splitFilePath(path);
    return parts.title + parts.extension;
}

std::string removeFileExtension(std::string_view path)
{
    PathParts parts = splitFilePath(path);
    return parts.drive + parts.directory + parts.title;
}

std::string getFileDrive(std::string_view path)
{
    return splitFilePath(path).drive;
}

std::string getFileDirectory(std::string_view path)
{
    return splitFilePath(path).directory;
}

std::string getFileFolder(std::string_view path)
{
    PathParts parts = splitFilePath(path);
    return parts.drive + parts.directory;
}

std::string getFileTitle(std::string_view path)
{
    return splitFilePath(path).title;
}

std::string getFileExtension(std::string_view path)
{
    return splitFilePath(path).extension;
}

void addTrailingSlash(std::string& path)
{
    if (!path.empty() && isSeparator(path.back()))
        return;
    path += isWindowsFormPath(path) ? '\\' : '/';
}

void removeTrailingSlashes(std::string& path)
{
    while (!path.empty() && isSeparator(path.back()))
        path.pop_back();
}

bool isFolderPath(std::string_view path)
{
    PathParts parts = splitFilePath(path);
    return parts.drive.size() + parts.directory.size() == path.size();
}

bool isRelativePath(std::string_view path)
{
    if (hasDrive(path))
        return false;
    if (path.starts_with("\\\\") || path.starts_with("/"))
        return false;
    return true;
}

bool isWindowsFormPath(std::string_view path)
{
    if (path.empty())
        return false;
    if (hasDrive(path) && isAsciiLetter(path[0]))
        return true;
    if (path.starts_with("\\\\"))
        return true;
    return path.front() != '/' && path.find('\\') != none;
}

std::string toPosixPath(std::string_view path)
{
    if (!isWindowsFormPath(path))
        return std::string(path);
    std::string out(hasDrive(path) && isAsciiLetter(path[0]) ? path.substr(2) : path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// ---- Disk tests ---------------------------------------------------------------

bool fileExistsStr(std::string_view path)
{
    if (path.empty())
        return false;
    return ::access(toPosixPath(path).c_str(), F_OK) == 0;
}

bool isFileReadable(std::string_view path)
{
    if (path.empty())
        return false;
    const std::string posix = toPosixPath(path);
    struct stat info {};
    if (::stat(posix.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    return ::access(posix.c_str(), R_OK) == 0;
}

bool isFileWritable(std::string_view path)
{
    if (path.empty())
        return false;
    return ::access(toPosixPath(path).c_str(), W_OK) == 0;
}

int64_t getFileModificationTime(std::string_view path)
{
    if (path.empty())
        return 0;
    struct stat info {};
    if (::stat(toPosixPath(path).c_str(), &info) != 0)
        return 0;
    return static_cast<int64_t>(info.st_mtime);
}

void checkPathLength(std::string_view path)
{
    if (path.size() > kMaxStoredPathLength)
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, codePathTooLong);
}

std::string makeTempFileName(std::string_view prefix)
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        folder = "/tmp";
    std::string name;
    for (char c : prefix) {
        if (!isSeparator(c) && c != '\0')
            name += c;
    }
    std::string pattern = (folder / (name + "XXXXXX.tmp")).string();
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

// ---- Comparing without case ------------------------------------------------

size_t findNoCase(std::string_view text, std::string_view part, size_t start)
{
    if (start > text.size())
        return std::string::npos;
    const std::string haystack = lowered(text);
    const std::string needle = lowered(part);
    return haystack.find(needle, start);
}

bool lessNoCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(StrUtils::toUpperAscii(x)) <
               static_cast<unsigned char>(StrUtils::toUpperAscii(y));
    });
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return StrUtils::toUpperAscii(x) == StrUtils::toUpperAscii(y);
           });
}

// ---- Files inside ZIP archives -------------------------------------------

std::string zipSeparator()
{
    // String 2145; the archive file system knows no other form.
    try {
        std::string text = findResString(2145);
        if (!text.empty())
            return text;
    } catch (const std::runtime_error&) {
    }
    return "#zip:";
}

std::string getZipArchivePart(std::string_view path)
{
    const size_t at = findNoCase(path, zipSeparator());
    return at == std::string::npos ? std::string() : std::string(path.substr(0, at));
}

std::string getZipEntryPart(std::string_view path)
{
    const std::string separator = zipSeparator();
    const size_t at = findNoCase(path, separator);
    return at == std::string::npos ? std::string() : std::string(path.substr(at + separator.size()));
}

bool isZipEntryPath(std::string_view path)
{
    if (getZipArchivePart(path).empty() || getZipEntryPart(path).empty())
        return false;
    return openArchiveEntry(path) != nullptr;
}

std::unique_ptr<wxFSFile> openFileSystemFile(std::string_view path)
{
    if (!fileExistsStr(path))
        return nullptr;
    wxLogNull quiet;
    wxFileSystem fileSystem;
    return std::unique_ptr<wxFSFile>(fileSystem.OpenFile(localLocation(path), wxFS_READ | wxFS_SEEKABLE));
}

std::unique_ptr<wxFSFile> openArchiveEntry(std::string_view path)
{
    const std::string archive = getZipArchivePart(path);
    std::string entry = getZipEntryPart(path);
    if (archive.empty() || entry.empty() || !fileExistsStr(archive))
        return nullptr;
    std::replace(entry.begin(), entry.end(), '\\', '/');
    ensureArchiveHandler();
    wxLogNull quiet;
    wxFileSystem fileSystem;
    const wxString location = localLocation(archive) + wxString("#zip:") + toWxPath(entry);
    return std::unique_ptr<wxFSFile>(fileSystem.OpenFile(location, wxFS_READ | wxFS_SEEKABLE));
}

// ---- Thumbnails ------------------------------------------------------------

std::string thumbnailName(std::string_view path)
{
    const std::string extension = getFileExtension(path);
    const std::string lower = lowered(extension);
    if (lower.find("pl") != std::string::npos) {
        if (extension == ".pl1")
            return std::string(path) + ".jpg";
        return removeFileExtension(path) + "_P.jpg";
    }
    if (lower.find("la") != std::string::npos) {
        if (extension == ".la1")
            return std::string(path) + ".jpg";
        return removeFileExtension(path) + "_L.jpg";
    }
    return std::string(path);
}

void legacyThumbnailName(std::string_view path, std::string& out)
{
    const std::string lower = lowered(getFileExtension(path));
    if (lower.find(".pl") != std::string::npos)
        out = getFileFolder(path) + getFileTitle(path) + ".pl1" + ".JPG";
    else if (lower.find(".la") != std::string::npos)
        out = std::string(path) + ".jpg";
}

// ---- File names with fallback folders ----------------------------------------

FallBackFileString::FallBackFileString(std::vector<std::string> fallBackPaths, std::string fileName)
    : mFallBackPaths(std::move(fallBackPaths)), mFileName(std::move(fileName))
{
}

std::string FallBackFileString::candidate(const std::string& fallBackPath) const
{
    return getFileFolder(fallBackPath) + getFileNameWithExtension(mFileName);
}

std::string FallBackFileString::resolve() const
{
    QV_ASSERT(!mFallBackPaths.empty());
    std::string path;
    for (const std::string& fallBack : mFallBackPaths) {
        path = candidate(fallBack);
        if (fileExistsStr(path))
            break;
    }
    return path;
}

std::string FallBackFileString::firstCandidate() const
{
    QV_ASSERT(!mFallBackPaths.empty());
    if (mFallBackPaths.empty())
        return {};
    return candidate(mFallBackPaths.front());
}
