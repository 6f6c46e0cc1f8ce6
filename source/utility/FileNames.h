// Path helpers: splitting and testing path texts, the thumbnail names beside
// plan and layout files, files inside ZIP archives ("<archive>#zip:<entry>")
// and file names looked for in a list of fallback folders.
//
// Paths come in two forms. Paths stored in older files have the Windows
// form (drive "C:", backslashes, at most 260 characters); paths of this
// system are POSIX paths. The text helpers accept both separators, '\' and
// '/'; the helpers that touch the disk turn a stored Windows-form path into
// a POSIX path first (toPosixPath).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <wx/filesys.h>

// The length limit of paths stored in files.
constexpr size_t kMaxStoredPathLength = 260;

// The parts of a path as the platform's path splitter gives them: drive
// ("C:"), directory (first to last separator, both included), title (name
// without extension) and extension (from the last point of the name).
struct PathParts
{
    std::string drive;
    std::string directory;
    std::string title;
    std::string extension;
};
PathParts splitFilePath(std::string_view path);

std::string getFileNameWithExtension(std::string_view path);
std::string removeFileExtension(std::string_view path);
std::string getFileDrive(std::string_view path);
std::string getFileDirectory(std::string_view path);
std::string getFileFolder(std::string_view path);
std::string getFileTitle(std::string_view path);
std::string getFileExtension(std::string_view path);

// Appends a separator unless the path already ends in '\' or '/': a
// backslash for a Windows-form path, a slash otherwise (an empty path
// becomes "/", the root, as it became "\" on Windows).
void addTrailingSlash(std::string& path);
void removeTrailingSlashes(std::string& path);

// No title and no extension: drive and directory are the whole path.
bool isFolderPath(std::string_view path);
// No drive, and not rooted ("/...") or a network path ("\\...").
bool isRelativePath(std::string_view path);

// A path in the Windows form: a drive letter, a network path ("\\server"),
// or backslash separators in a path that does not begin with '/'.
bool isWindowsFormPath(std::string_view path);
// The POSIX form of a path read from a file: the drive letter is dropped
// and backslashes become slashes. Other paths are returned unchanged.
std::string toPosixPath(std::string_view path);

// Disk tests; all false for an empty path.
bool fileExistsStr(std::string_view path);
bool isFileReadable(std::string_view path);
bool isFileWritable(std::string_view path);
// Seconds since 1970 of the last change, 0 when the file does not exist.
int64_t getFileModificationTime(std::string_view path);

// Reports a path longer than 260 characters (warning 272030122).
void checkPathLength(std::string_view path);

// Creates a new, empty, unique file in the temporary folder whose name
// begins with the prefix; its full path, or "" when none could be made.
std::string makeTempFileName(std::string_view prefix);

// Position of part in text at or after start, ASCII letters compared
// without case; std::string::npos when absent.
size_t findNoCase(std::string_view text, std::string_view part, size_t start = 0);
// Order and equality with the ASCII letters folded to upper case.
bool lessNoCase(std::string_view a, std::string_view b);
bool equalNoCase(std::string_view a, std::string_view b);

// ---- Files inside ZIP archives -------------------------------------------

// The separator between an archive's path and an entry's path: "#zip:".
std::string zipSeparator();
// The text before / after the first separator (found without regard to
// case); "" when the path holds no separator.
std::string getZipArchivePart(std::string_view path);
std::string getZipEntryPart(std::string_view path);
// Both parts present and the entry opens through the archive file system.
bool isZipEntryPath(std::string_view path);
// Opens an existing file for reading through the GUI library's file
// system; null when it does not exist or does not open.
std::unique_ptr<wxFSFile> openFileSystemFile(std::string_view path);
// Opens "<archive>#zip:<entry>" through the archive file system, with the
// library's logging off; null when it fails.
std::unique_ptr<wxFSFile> openArchiveEntry(std::string_view path);

// ---- Thumbnails ------------------------------------------------------------

// The picture beside a plan or layout file: "house.plan" -> "house_P.jpg",
// "house.layout" -> "house_L.jpg", "house.pl1" -> "house.pl1.jpg".
std::string thumbnailName(std::string_view path);
// The thumbnail name of older files; out is left alone for other files.
void legacyThumbnailName(std::string_view path, std::string& out);

// ---- File names with fallback folders ----------------------------------------

class FallBackFileString
{
public:
    FallBackFileString(std::vector<std::string> fallBackPaths, std::string fileName);

    // The name in the folder of the first fallback path where the file
    // exists; the candidate under the last fallback when none does.
    std::string resolve() const;
    // The candidate under the first fallback path, without a test.
    std::string firstCandidate() const;

    std::vector<std::string> mFallBackPaths;
    std::string mFileName;

private:
    std::string candidate(const std::string& fallBackPath) const;
};
