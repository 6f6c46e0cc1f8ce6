#include "platform/Debugger.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace platform
{
namespace
{
bool initialSwitch()
{
    const char* value = std::getenv("QUORVANE_DEBUG_OUTPUT");
    return value && *value && std::strcmp(value, "0") != 0;
}

std::atomic<bool>& debugSwitch()
{
    static std::atomic<bool> enabled{initialSwitch()};
    return enabled;
}
}

void setDebugOutputEnabled(bool enabled)
{
    debugSwitch() = enabled;
}

bool isDebugOutputEnabled()
{
    return debugSwitch();
}

void debugOutput(const std::string& text)
{
    if (!isDebugOutputEnabled())
        return;
    // A failure to write is of no interest to anyone.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool isDebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            const char* p = line.c_str() + 10;
            while (*p == ' ' || *p == '\t')
                ++p;
            return *p != '\0' && std::strtol(p, nullptr, 10) != 0;
        }
    }
    return false;
}

void abortProcess()
{
    std::fflush(stderr);
    _exit(3);
}
}

void breakIntoDebugger()
{
    if (platform::isDebuggerAttached())
        std::raise(SIGTRAP);
}
