// The per-user folders the shell would give, after the XDG base directory
// rules: an environment variable when it holds an absolute path, else the
// usual folder below the home folder.
#pragma once

#include <filesystem>

namespace platform
{
std::filesystem::path homeFolder();
std::filesystem::path userConfigHome(); // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path userDataHome();   // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path userCacheHome();  // $XDG_CACHE_HOME or ~/.cache
std::filesystem::path documentsFolder(); // $XDG_DOCUMENTS_DIR or ~/Documents (the home folder when absent)
std::filesystem::path tempFolder();     // $TMPDIR or /tmp
}
