// The one marker for a call into a part of the program that does not exist
// yet. It never returns a made-up result: it throws, so the caller fails
// loudly and the missing piece is named in the error.
#pragma once

#include <stdexcept>
#include <string>

class NotBuiltError : public std::logic_error
{
public:
    NotBuiltError(const std::string& name, const char* file, int line);
    const std::string& name() const { return mName; }

private:
    std::string mName;
};

[[noreturn]] void raiseNotBuilt(const char* name, const char* file, int line);

#define QV_NOT_BUILT(name) ::raiseNotBuilt((name), __FILE__, __LINE__)
