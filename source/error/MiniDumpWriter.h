// A picture of the running process for an error: on this platform a small
// text crash report (the message and the call stack) in the temporary folder.
#pragma once

#include <string>

namespace error::implementation
{
class MiniDumpWriter
{
public:
    // Writes the report; afterwards path() is its file, or "" when none
    // could be written. exceptionInfo is the processor exception's
    // information when there is one (unused here: the report holds the
    // current call stack).
    void writeDump(const void* exceptionInfo = nullptr, const std::string& description = {});
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};
}
