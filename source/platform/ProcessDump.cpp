#include "platform/ProcessDump.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/ShellFolders.h"

namespace platform
{
namespace
{
constexpr int kMaxFrames = 64;

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool writeText(int fd, const std::string& text)
{
    return writeAll(fd, text.data(), text.size());
}
}

std::string writeProcessDump(const std::string& description)
{
    std::error_code ec;
    std::filesystem::path folder = tempFolder();
    if (!std::filesystem::is_directory(folder, ec))
        return {};
    std::string pattern = (folder / (std::string(kProcessDumpPrefix) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
    std::string path(name.data());

    bool ok = writeText(fd, "Quorvane crash report\n");
    ok = ok && writeText(fd, "Process: " + std::to_string(::getpid()) + "\n");
    ok = ok && writeText(fd, "Time: " + std::to_string(static_cast<long long>(std::time(nullptr))) + "\n\n");
    ok = ok && writeText(fd, description);
    if (!description.empty() && description.back() != '\n')
        ok = ok && writeText(fd, "\n");
    ok = ok && writeText(fd, "\nCall stack:\n");
    if (ok) {
        void* frames[kMaxFrames];
        int count = ::backtrace(frames, kMaxFrames);
        if (count > 0)
            ::backtrace_symbols_fd(frames, count, fd);
    }
    ::close(fd);
    if (!ok) {
        std::filesystem::remove(path, ec);
        return {};
    }
    pruneProcessDumps(folder.string(), kMaxProcessDumps, path);
    return path;
}

void pruneProcessDumps(const std::string& folder, std::size_t keep, const std::string& newest)
{
    struct Dump
    {
        std::filesystem::file_time_type time;
        std::filesystem::path path;
    };
    std::vector<Dump> dumps;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    const std::size_t prefixLength = std::strlen(kProcessDumpPrefix);
    for (; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        std::string fileName = path.filename().string();
        if (fileName.compare(0, prefixLength, kProcessDumpPrefix) != 0)
            continue;
        // Only plain files; never follow a link placed under that name.
        std::error_code statError;
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, statError)))
            continue;
        auto time = std::filesystem::last_write_time(path, statError);
        if (statError)
            continue;
        dumps.push_back({time, path});
        if (dumps.size() > 100000)
            break;
    }
    if (dumps.size() <= keep)
        return;
    const std::filesystem::path newestPath(newest);
    std::sort(dumps.begin(), dumps.end(), [&newestPath](const Dump& a, const Dump& b) {
        bool aNewest = !newestPath.empty() && a.path == newestPath;
        bool bNewest = !newestPath.empty() && b.path == newestPath;
        if (aNewest != bNewest)
            return bNewest;
        return a.time != b.time ? a.time < b.time : a.path < b.path;
    });
    for (std::size_t i = 0; i + keep < dumps.size(); ++i)
        std::filesystem::remove(dumps[i].path, ec);
}
}
