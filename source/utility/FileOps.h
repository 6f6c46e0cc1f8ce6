// File operations on POSIX paths: creating folder chains, deleting, copying,
// moving and listing files, and the private per-user folders that hold the
// program's scratch files.
//
// Every failure is a result (false); nothing is reported to the user here,
// except by moveFileReporting, which says what it could not move.
#pragma once

#include <string>
#include <vector>

// Creates every missing folder of the path (with a trailing separator or
// without). False for an empty path or when a folder could not be made.
bool createDirectories(const std::string& path);

// Removes the file (not a folder); true when it was removed.
bool deleteFile(const std::string& path);

// Removes every regular file of the wildcard's folder whose name matches the
// wildcard's last component ('*' and '?'; a leading '.' is matched only by a
// pattern that begins with '.'). Folders and paths below them are never
// touched. The number of files removed.
int deleteMatchingFiles(const std::string& wildcardPath);

// Copies the file when the target does not exist or overwrite is set; true
// without copying when the target exists and overwrite is clear.
bool copyFileChecked(const std::string& from, const std::string& to, bool overwrite);

// Moves a file or a folder. The target's folder is created when missing and
// an existing target file is replaced without a question; a move between
// file systems copies and then removes the source. False when the source
// does not exist or the move failed (the source is then left in place).
bool moveFileOrFolder(const std::string& from, const std::string& to);

// The names of the entries of the folder (no "." or ".."), sorted; folders
// only when asked, each then with a trailing '/'. Empty when the folder
// cannot be read. At most maxEntries names.
std::vector<std::string> listFolder(const std::string& folder, bool includeFolders, size_t maxEntries = 100000);

// Makes sure the folder exists, is a real folder (not a link), belongs to
// the current user and only the user may enter it (mode 0700; a folder of
// the user with a wider mode is narrowed). Missing parent folders are made
// with the default mode. False when the folder is not safe to use.
bool ensurePrivateFolder(const std::string& folder);

// Moves the source file to the destination (moveFileOrFolder). False when
// the source does not exist. A destination longer than 260 characters is
// reported (272030122) and still tried; a failed move posts the warning
// 272030128 with both paths.
bool moveFileReporting(const std::string& from, const std::string& to);
