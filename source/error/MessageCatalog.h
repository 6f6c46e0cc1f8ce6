// The message catalogue "ERROR.INT": the texts of the message codes, read
// once from the program's data folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// The text of the code, or the fallback text (string 2031) when the code has
// no text or the catalogue cannot be read.
std::string getMessageText(int32_t code);

// The catalogue file, or "" while the installation folder is not known.
std::string messageCatalogPath();

// Reads the catalogue from messageCatalogPath(), or from the given file.
std::map<int32_t, std::string> readMessageCatalog();
std::map<int32_t, std::string> readMessageCatalog(const std::string& path);

// The text shown for a code that has no catalogue text.
std::string messageCatalogFallbackText();

// Forgets the catalogue read so far; the next lookup reads it again (after
// the installation folder changed, and for tests).
void resetMessageCatalog();
