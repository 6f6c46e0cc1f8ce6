// How often a message code was reported since a point in the message history.
#pragma once

#include "error/MessagingSystem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace qvtest
{
// Reports of the code from history index `from` on (indices older than the
// history keeps are skipped).
inline size_t reportsSince(size_t from, int32_t code)
{
    size_t count = 0;
    const auto& history = MessagingSystem::instance().history();
    for (size_t i = std::max(from, history.firstKept()); i < history.size(); ++i)
        count += history[i].mCode == code ? 1 : 0;
    return count;
}
} // namespace qvtest
