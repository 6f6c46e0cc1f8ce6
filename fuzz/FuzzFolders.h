// Private folders of a fuzz target: the messaging log, settings and error
// reports (every assertion writes one into the temporary folder) go into a
// folder of its own, so a fuzzer never touches the home or temporary
// folder of the person running it; the folder is removed when it ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzsupport
{
inline std::filesystem::path& privateRoot()
{
    static std::filesystem::path root;
    return root;
}

inline void removePrivateFolders()
{
    std::error_code ec;
    std::filesystem::remove_all(privateRoot(), ec);
}

inline void usePrivateFolders()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    const std::filesystem::path root = pattern;
    privateRoot() = root;
    std::atexit(&removePrivateFolders);
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
        const std::filesystem::path folder = root / variable;
        std::filesystem::create_directories(folder);
        setenv(variable, folder.c_str(), 1);
    }
}
} // namespace fuzzsupport
