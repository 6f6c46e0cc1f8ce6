// Keyboard shortcuts: the named accelerator tables (one per kind of window
// and one for the state without a document), the display text of each
// command's shortcut, and the tables installed on windows.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <wx/accel.h>

// Accelerator entry flags.
enum : int
{
    kAccelAlt = 1,
    kAccelCtrl = 2,
    kAccelShift = 4,
};

// The command that stands for the temporary modifier keys.
constexpr int kTemporaryKeysCommand = 20231;

// A compiled table: the entries and, for each command, the index of its
// (last) entry.
class AcceleratorTable
{
public:
    AcceleratorTable() = default;
    explicit AcceleratorTable(std::vector<wxAcceleratorEntry> entries);

    const std::vector<wxAcceleratorEntry>& entries() const { return mEntries; }
    const std::map<int, size_t>& commandIndex() const { return mCommandIndex; }
    bool empty() const { return mEntries.empty(); }
    size_t size() const { return mEntries.size(); }
    // The entry of the command, null when it has none.
    const wxAcceleratorEntry* findCommand(int command) const;
    // Same count and, entry by entry, the same key code, flags and command.
    bool sameEntries(const AcceleratorTable& other) const;
    wxAcceleratorTable toWx() const;

private:
    std::vector<wxAcceleratorEntry> mEntries;
    std::map<int, size_t> mCommandIndex;
};

// The eight table names, in the order of their flag bits.
const std::vector<std::string>& acceleratorTableNameList();
// The tables a command belongs to, from its command flags (bits 0x1, 0x40,
// 0x2, 0x8, 0x10, 0x4000, 0x200, 0x800; 0x1000 stands for 0x424B).
std::vector<std::string> acceleratorTableNames(uint32_t commandFlags);

// The alias map: 25003 stands for 880 in menus.
int aliasedCommand(int command);
int unaliasedCommand(int command);

// The display text of a key with its modifiers ("Ctrl+Z", "Shift+F1").
std::string keyText(int key, int flags);

// The platform key code of a wxWidgets key code; isVirtual is false for a
// character, extended is set for the keys of the extended block.
uint32_t toWindowsKey(int key, bool& isVirtual, bool& extended);

class AcceleratorManager
{
public:
    AcceleratorManager() = default;

    // The application's manager.
    static AcceleratorManager& instance();

    // The command flags of a command id come from the command flag table;
    // set by the subsystem that owns it.
    using CommandFlagSource = std::function<uint32_t(int command)>;
    static void setCommandFlagSource(CommandFlagSource source);

    void registerTable(const std::string& name, const std::vector<wxAcceleratorEntry>& entries);
    AcceleratorTable getTable(const std::string& name) const;
    bool hasTable(const std::string& name) const { return mTables.count(name) != 0; }
    void addAccelerator(const std::string& tableName, int command, int key, int flags);
    int addDefaultAccelerator(int command, int key, int flags);
    std::set<int> findCommands(int command, int key, int flags) const;
    void addTemporaryKeys();
    void recordKeyTexts(const std::vector<wxAcceleratorEntry>& entries);
    // The shortcut text of a command ("" when it has none).
    std::string commandKeyText(int command) const;
    const std::map<std::string, std::vector<wxAcceleratorEntry>>& tables() const { return mTables; }
    void clear();

private:
    std::vector<std::string> tablesOf(int command) const;

    std::map<std::string, std::vector<wxAcceleratorEntry>> mTables;
    std::map<int, std::string> mKeyTexts;
};

// Held-key tests, answered from the keyboard state the windows see.
bool isShiftKeyDown();
bool isCtrlKeyDown();
bool isAltKeyDown();
bool isKeyHeld(uint32_t virtualKey);
