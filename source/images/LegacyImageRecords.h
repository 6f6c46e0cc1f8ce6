// Image paths in old plan files: the string records that carry them and the
// fix-up of the paths they hold.
#pragma once

#include <string>

class pictIO;

// Reads the next record of an old plan file as a string record (kinds 18
// and 219, at most 260 characters), passed through fixLegacyImagePath when
// fixPath is set; "" when the next record is of another kind (it is then
// left for the next reader).
std::string readStringRecord(pictIO& file, bool fixPath);

// The legacy image-path fix-up for paths read from old plan files.
std::string fixLegacyImagePath(const std::string& path);
