#include "utility/FileOps.h"

#include <fnmatch.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "error/MessagingSystem.h"
#include "utility/FileNames.h"

namespace fs = std::filesystem;

namespace
{
constexpr int32_t kMoveFailed = 272030128;

fs::path withoutTrailingSlash(const std::string& path)
{
    std::string text = path;
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return fs::path(text);
}
} // namespace

bool createDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    const fs::path folder = withoutTrailingSlash(path);
    if (fs::is_directory(folder, ec))
        return true;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

bool deleteFile(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || fs::is_directory(status))
        return false;
    return fs::remove(path, ec) && !ec;
}

int deleteMatchingFiles(const std::string& wildcardPath)
{
    std::string wildcard = wildcardPath.substr(0, std::min(wildcardPath.size(), kMaxStoredPathLength));
    const size_t slash = wildcard.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string("./") : wildcard.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? wildcard : wildcard.substr(slash + 1);
    if (pattern.empty())
        return 0;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) != 0)
            continue;
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        if (statusError || fs::is_directory(status))
            continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError) && !removeError)
            ++removed;
    }
    return removed;
}

bool copyFileChecked(const std::string& from, const std::string& to, bool overwrite)
{
    std::error_code ec;
    if (!overwrite && fs::exists(fs::symlink_status(to, ec)))
        return true;
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    return fs::copy_file(from, to, options, ec) && !ec;
}

bool moveFileOrFolder(const std::string& from, const std::string& to)
{
    std::error_code ec;
    const fs::path source = withoutTrailingSlash(from);
    const fs::path target = withoutTrailingSlash(to);
    if (from.empty() || to.empty() || !fs::exists(fs::symlink_status(source, ec)))
        return false;
    if (target.has_parent_path() && !createDirectories(target.parent_path().string()))
        return false;
    fs::rename(source, target, ec);
    if (!ec)
        return true;
    if (ec != std::errc::cross_device_link)
        return false;
    // Another file system: copy, then remove the source only when the copy
    // is complete.
    std::error_code copyError;
    if (fs::is_directory(fs::symlink_status(source, copyError))) {
        fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, copyError);
    } else {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, copyError);
    }
    if (copyError)
        return false;
    std::error_code removeError;
    fs::remove_all(source, removeError);
    return !removeError;
}

std::vector<std::string> listFolder(const std::string& folder, bool includeFolders, size_t maxEntries)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end && names.size() < maxEntries;
         it.increment(ec)) {
        std::error_code statusError;
        const bool isFolder = fs::is_directory(it->symlink_status(statusError));
        if (isFolder && !includeFolders)
            continue;
        names.push_back(it->path().filename().string() + (isFolder ? "/" : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool ensurePrivateFolder(const std::string& folder)
{
    if (folder.empty())
        return false;
    const fs::path path = withoutTrailingSlash(folder);
    std::error_code ec;
    if (path.has_parent_path() && !createDirectories(path.parent_path().string()))
        return false;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info{};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

bool moveFileReporting(const std::string& from, const std::string& to)
{
    if (!fileExistsStr(from))
        return false;
    checkPathLength(to);
    if (moveFileOrFolder(from, to))
        return true;
    MessagingSystem::instance().postWithTwoArguments(__FILE__, __LINE__, warningKind, kMoveFailed, std::nullopt, {},
                                                     from, to);
    return false;
}
