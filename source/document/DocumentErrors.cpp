#include "document/DocumentErrors.h"

#include "error/Checks.h"

namespace
{
constexpr int32_t codeRequiredObjectMissing = 272000004;
}

void throwArtException(const void*, const std::string& message, const char*, const char* file, int32_t line)
{
    throw ArtException(file, line, codeRequiredObjectMissing, message);
}
