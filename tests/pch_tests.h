// Precompiled header of the test executables: the library's heavy headers
// and GoogleTest, built without optimisation (test bodies compile several
// times faster at -O0, and the library they test keeps its own flags).
#pragma once

#include "pch.h"

#include <gtest/gtest.h>
