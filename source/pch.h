// Precompiled header of the program library: the heavy third-party
// headers that most translation units pull in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/format.hpp>

// wx stays out: few files use it and it would triple the header size.
