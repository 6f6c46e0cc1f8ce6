#include "error/NotBuilt.h"

NotBuiltError::NotBuiltError(const std::string& name, const char* file, int line)
    : std::logic_error("not built yet: " + name + " (" + file + ":" + std::to_string(line) + ")"),
      mName(name)
{
}

void raiseNotBuilt(const char* name, const char* file, int line)
{
    throw NotBuiltError(name, file, line);
}
