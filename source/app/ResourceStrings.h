// The program's string table: user-visible texts by numeric id.
#pragma once

#include <string>
#include <vector>

// The text of the id; throws std::runtime_error("stringID <id> not found").
std::string findResString(int id);
// The text of the id, or "" after an assertion when the table lacks it.
std::string getResString(int id);
// The texts of count consecutive ids in the file-dialog filter form.
std::string loadFilterString(int firstId, int count);
// Item index (from 0) of the list that starts at firstId.
std::string getStringListItem(int firstId, int index, char separator);
// applicationManager::loadStringList (app/applicationManager.h) loads a list
// of texts from consecutive ids.
