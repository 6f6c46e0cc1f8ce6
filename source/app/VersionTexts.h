// The program's version texts. They need nothing but the string table, so
// any part of the program (the session log, the messaging system) may use
// them.
#pragma once

#include <string>

std::string getRegistryVersion();    // "9.0"
std::string getVersionString();      // "9.6"
std::string getBuildString();        // "1.1"
std::string getFullVersionString();  // "9.6.1.1"
