#pragma once

#include <filesystem>

namespace qvtest
{
// Points XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR and
// HOME at a fresh folder under the temporary folder.
void setUpPrivateFolders();
void removePrivateFolders();
// The root of this run's private folders.
std::filesystem::path privateRoot();
// A fresh, empty folder below the private root, for one test.
std::filesystem::path freshFolder(const std::string& name);
// The source tree (for data/ and resources/).
std::filesystem::path sourceRoot();
}
