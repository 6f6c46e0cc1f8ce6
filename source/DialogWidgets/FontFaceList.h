// The faces of the fonts installed on the system, for the font choosers.
#pragma once

#include <string>
#include <vector>

// Reads the installed font faces (sorted, each once).
void buildFontFaceList();
// The faces read by the last buildFontFaceList.
const std::vector<std::string>& fontFaceList();
