#include "platform/ShellFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace platform
{
namespace
{
std::filesystem::path fromEnvironment(const char* name, const std::filesystem::path& fallback)
{
    const char* value = std::getenv(name);
    if (value && *value == '/')
        return value;
    return fallback;
}
}

std::filesystem::path homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

std::filesystem::path userConfigHome()
{
    return fromEnvironment("XDG_CONFIG_HOME", homeFolder() / ".config");
}

std::filesystem::path userDataHome()
{
    return fromEnvironment("XDG_DATA_HOME", homeFolder() / ".local" / "share");
}

std::filesystem::path userCacheHome()
{
    return fromEnvironment("XDG_CACHE_HOME", homeFolder() / ".cache");
}

std::filesystem::path documentsFolder()
{
    std::filesystem::path documents = fromEnvironment("XDG_DOCUMENTS_DIR", homeFolder() / "Documents");
    std::error_code ec;
    if (std::filesystem::is_directory(documents, ec))
        return documents;
    return homeFolder();
}

std::filesystem::path tempFolder()
{
    return fromEnvironment("TMPDIR", "/tmp");
}
}
