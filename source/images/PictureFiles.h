// Picture files: finding a picture file that moved, by its kind's folders.
#pragma once

#include <string>

// The path under which a picture file is found now: the path itself when
// the file exists, else the file of that name in the picture folders; with
// dialog set the user may be asked for it. A name that stays unresolved is
// answered unchanged.
std::string findImageFile(const std::string& path, bool dialog);
