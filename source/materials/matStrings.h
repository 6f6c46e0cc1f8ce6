// The materials strings file "matstrings.dat" in the program's data folder:
// lists of texts stored under item keys ("WALLLAYERS", "WALLDXFCODE", ...)
// that the materials list and the plan defaults read.
//
// Form: a line "[KEY]" starts an item; each following line up to the next
// item is one text (leading and trailing blanks dropped); lines starting
// with ";" are comments, blank lines are skipped. Item keys are compared
// without regard to letter case.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace matStrings
{
// Lines and items are bounded: a longer line is cut, further items and
// texts are ignored.
constexpr size_t maxLineLength = 255;
constexpr size_t maxTextsPerItem = 4096;

// "<data folder>/matstrings.dat".
std::string defaultPath();
} // namespace matStrings

// The first count texts of an item of the materials strings file (the
// default one when path is empty); texts the file does not hold, or all
// when the file cannot be read, are empty.
std::vector<std::string> loadMatStrings(const std::string& item, size_t count, const std::string& path = {});
