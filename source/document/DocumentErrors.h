// The one routine through which a failed null-pointer check throws the
// program's exception.
#pragma once

#include <cstdint>
#include <string>

// Throws ArtException 272000004 with the file, the line and the message.
// The checked value and the expression text are not carried along.
[[noreturn]] void throwArtException(const void* checkedValue, const std::string& message, const char* expression,
                                    const char* file, int32_t line);
