// Where the program finds its own files and keeps the user's.
#pragma once

#include <string>

// The program's installation folder, ending in a path separator: the folder
// that holds data/ and resources/. Empty until start-up (or a test) sets it;
// findInstallFolder() gives the folder start-up would choose.
const std::string& getInstallFolder();
void setInstallFolder(const std::string& folder);
std::string findInstallFolder();

// <install>/data/ and <install>/resources/, each ending in a separator.
std::string getDataFolder();
std::string getResourcesFolder();

// The per-user data folder ($XDG_DATA_HOME/Quorvane/, default
// ~/.local/share/Quorvane/), created with its parents, ending in a separator.
std::string getUserDataDir();

// The per-user configuration folder of the preferences
// ($XDG_CONFIG_HOME/Tamberlin Inc/Quorvane/9.0/), created, ending in a separator.
std::string getUserConfigDir();

