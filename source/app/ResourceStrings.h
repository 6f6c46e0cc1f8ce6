// The program's string table: user-visible texts by numeric id (the table
// itself is app/StringTable.h).
#pragma once

#include <string>
#include <vector>

// The text of the id; throws std::runtime_error("stringID <id> not found")
// when the table has no text (or an empty one) for it.
std::string findResString(int id);
// The text of the id, or "" after an assertion report ("false") when the
// table lacks it. Never throws for a missing id.
std::string getResString(int id);
// The texts of count consecutive ids in the file-dialog filter form: each
// text followed by a zero, every comma turned into a zero, and one more
// zero at the end ("A (*.a),*.a" gives "A (*.a)\0*.a\0\0").
std::string loadFilterString(int firstId, int count);
// Item index (from 0) of the list that starts at firstId (see
// applicationManager::loadStringList).
std::string getStringListItem(int firstId, int index, char separator);
// applicationManager::loadStringList (app/applicationManager.h) replaces a
// list with count items loaded from consecutive ids, each text split at the
// separator (not where a backslash precedes it); items past the count are
// dropped and missing ones are empty texts.
