// A small text crash report of the running process: a description followed
// by the current call stack, written into the temporary folder as
// "vq_minid_XXXXXX". Only the newest kMaxProcessDumps such files are kept.
#pragma once

#include <cstddef>
#include <string>

namespace platform
{
constexpr std::size_t kMaxProcessDumps = 20;
constexpr const char* kProcessDumpPrefix = "vq_minid_";

// Writes the report and returns its path, or "" when no file could be made.
// Never reports through the messaging system.
std::string writeProcessDump(const std::string& description);

// Deletes the oldest report files of the folder until at most keep remain;
// the file named by newest (when given) counts as the newest of all.
void pruneProcessDumps(const std::string& folder, std::size_t keep, const std::string& newest = {});
}
