// The preferences store: the program's 232 named preference values.
// (Interface agreed first; the store is filled in with the preferences work.)
#pragma once

#include <cstdint>
#include <string>

class PrefMgr
{
public:
    static constexpr int kCount = 232;

    static PrefMgr& instance();

    // The index when 0 <= index < 232, else throws std::out_of_range("Out of range.").
    static int checkIndex(int index);
    // A writable reference to the one byte of a flag preference.
    static uint8_t& getBoolPref(int index);
    // A writable reference to the four bytes of an integer preference.
    static int32_t& getIntPref(int index);
};

// The path held by a text or folder preference (146 "User Settings Folder"
// ends in a separator).
std::string getPreferencePath(int index);
