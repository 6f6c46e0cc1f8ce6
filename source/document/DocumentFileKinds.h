// File kinds: what a path is (a plan, an older plan, a picture, a metafile,
// a 3D model, a library database) decided by the lower-cased extension of its
// file name alone, from ten process-wide extension sets filled once.
#pragma once

#include <set>
#include <string>
#include <string_view>

enum class FileKind : int
{
    Unknown = 0,
    Plan = 1,
    Layout = 2,
    OlderPlan = 3,
    OlderLayout = 4,
    Picture = 5,
    Spare = 6,
    Metafile = 7,
    Model3D = 8,
    LibraryDatabase = 9,
};

constexpr int kFileKindCount = 10;

// Fills the extension sets; each group only while its set is empty, so any
// number of calls leaves the same sets.
void initFileKindTable();
// The extensions (with the leading '.', lower case) of kind 1 to 9; any other
// number gives the empty set of kind 0.
const std::set<std::string>& getFileKindExtensions(int kind);
// The kind of the path's extension (from the last '.' of the file name);
// Unknown for no extension or one that no set holds.
FileKind getFileKind(std::string_view path);
// The extension is of kind OlderPlan or Plan.
bool isPlanFile(std::string_view path);
// The extension is of kind OlderLayout or Layout (no extensions so far).
bool isLayoutFile(std::string_view path);
// The lower-cased extension of the path, "" when it has none.
std::string lowerFileExtension(std::string_view path);
