// Debugger output, the debugger break and the immediate process end.
#pragma once

#include <string>

namespace platform
{
// Debugger output goes to stderr while the switch is on. It starts on when
// the environment variable QUORVANE_DEBUG_OUTPUT is set to a non-empty value
// other than "0".
void setDebugOutputEnabled(bool enabled);
bool isDebugOutputEnabled();
void debugOutput(const std::string& text);

// True when a tracer (debugger) is attached to this process.
bool isDebuggerAttached();

// Ends the process at once with exit code 3, without exit handlers.
[[noreturn]] void abortProcess();
}

// Raises SIGTRAP only when a debugger is attached; does nothing otherwise.
void breakIntoDebugger();
