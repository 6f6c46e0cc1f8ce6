#include "app/AppFolders.h"

#include <filesystem>
#include <system_error>

#include "platform/ShellFolders.h"

namespace
{
std::string gInstallFolder;

std::string withSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool holdsProgramFiles(const std::filesystem::path& folder)
{
    std::error_code ec;
    return std::filesystem::is_directory(folder / "data", ec) && std::filesystem::is_directory(folder / "resources", ec);
}
}

const std::string& getInstallFolder()
{
    return gInstallFolder;
}

void setInstallFolder(const std::string& folder)
{
    gInstallFolder = withSeparator(folder);
}

std::string findInstallFolder()
{
    if (const char* home = std::getenv("QUORVANE_HOME"); home && *home)
        return withSeparator(home);
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path shared = exe.parent_path().parent_path() / "share" / "quorvane";
        if (holdsProgramFiles(shared))
            return withSeparator(shared.string());
    }
    return withSeparator(QV_SOURCE_DIR);
}

std::string getDataFolder()
{
    return getInstallFolder() + "data/";
}

std::string getResourcesFolder()
{
    return getInstallFolder() + "resources/";
}

std::string getUserDataDir()
{
    std::filesystem::path folder = platform::userDataHome() / "Quorvane";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return withSeparator(folder.string());
}

std::string getUserConfigDir()
{
    std::filesystem::path folder = platform::userConfigHome() / "Tamberlin Inc" / "Quorvane" / "9.0";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return withSeparator(folder.string());
}

