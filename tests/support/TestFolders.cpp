#include "support/TestFolders.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace qvtest
{
namespace
{
std::filesystem::path gRoot;
}

void setUpPrivateFolders()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make the test folder");
    gRoot = pattern;
    auto make = [](const char* var, const char* sub) {
        std::filesystem::path p = gRoot / sub;
        std::filesystem::create_directories(p);
        std::filesystem::permissions(p, std::filesystem::perms::owner_all);
        setenv(var, p.c_str(), 1);
    };
    make("HOME", "home");
    make("XDG_CONFIG_HOME", "config");
    make("XDG_DATA_HOME", "data");
    make("XDG_CACHE_HOME", "cache");
    make("XDG_RUNTIME_DIR", "runtime");
    make("TMPDIR", "tmp");
}

void removePrivateFolders()
{
    if (gRoot.empty() || std::getenv("QV_KEEP_TEST_FOLDERS"))
        return;
    std::error_code ec;
    std::filesystem::remove_all(gRoot, ec);
}

std::filesystem::path privateRoot()
{
    return gRoot;
}

std::filesystem::path freshFolder(const std::string& name)
{
    std::filesystem::path p = gRoot / "work" / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

std::filesystem::path sourceRoot()
{
    return QV_SOURCE_DIR;
}
}
