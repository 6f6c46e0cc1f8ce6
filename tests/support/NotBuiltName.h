// Which missing piece an operation stopped at, for tests of code that runs
// up to a part of the program that is not built yet.
#pragma once

#include <string>

#include "error/NotBuilt.h"

namespace qvtest
{
// The name of the missing piece the operation stopped at; "" when it ran to
// the end.
template <class Operation>
std::string stopsAt(Operation&& operation)
{
    try {
        operation();
    } catch (const NotBuiltError& missing) {
        return missing.name();
    }
    return "";
}
} // namespace qvtest
