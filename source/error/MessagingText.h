// Program texts used by the messaging system itself. They are looked up in
// the string table without ever reporting a missing text (a report from here
// would come straight back into the messaging system); a text the table lacks
// is taken from a small built-in English table.
#pragma once

#include <string>

namespace error::implementation
{
// The string-table text of the id; the built-in text when the table has
// none; "" for an id the built-in table does not know either.
std::string programText(int id);
// The built-in English text of the id, "" when unknown.
std::string builtInText(int id);
}
