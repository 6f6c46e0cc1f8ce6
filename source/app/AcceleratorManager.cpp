#include "app/AcceleratorManager.h"

#include <cctype>

#include <wx/defs.h>
#include <wx/utils.h>

#include "app/ResourceStrings.h"
#include "app/WindowMessages.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/CommandData.h"

namespace
{
AcceleratorManager::CommandFlagSource& flagSource()
{
    static AcceleratorManager::CommandFlagSource source;
    return source;
}

std::string resText(int id, const char* fallback)
{
    std::string text = getResString(id);
    return text.empty() ? std::string(fallback) : text;
}

// Names of the keys that are not characters, as the keyboard layout names
// them.
const char* virtualKeyName(int key)
{
    switch (key) {
    case WXK_DELETE: return "Delete";
    case WXK_END: return "End";
    case WXK_HOME: return "Home";
    case WXK_LEFT: return "Left";
    case WXK_UP: return "Up";
    case WXK_RIGHT: return "Right";
    case WXK_DOWN: return "Down";
    case WXK_INSERT: return "Insert";
    case WXK_PAGEUP: return "Page Up";
    case WXK_PAGEDOWN: return "Page Down";
    case WXK_NUMPAD_ENTER: return "Num Enter";
    case WXK_NUMPAD_DIVIDE: return "Num /";
    case WXK_NUMPAD_MULTIPLY: return "Num *";
    case WXK_NUMPAD_ADD: return "Num +";
    case WXK_NUMPAD_SUBTRACT: return "Num -";
    case WXK_PAUSE: return "Pause";
    case WXK_PRINT: return "Print Screen";
    default: break;
    }
    return nullptr;
}
} // namespace

// ---- AcceleratorTable -----------------------------------------------------------------

AcceleratorTable::AcceleratorTable(std::vector<wxAcceleratorEntry> entries) : mEntries(std::move(entries))
{
    for (size_t i = 0; i < mEntries.size(); ++i)
        mCommandIndex[mEntries[i].GetCommand()] = i;
}

const wxAcceleratorEntry* AcceleratorTable::findCommand(int command) const
{
    auto it = mCommandIndex.find(command);
    return it == mCommandIndex.end() ? nullptr : &mEntries[it->second];
}

bool AcceleratorTable::sameEntries(const AcceleratorTable& other) const
{
    if (mEntries.size() != other.mEntries.size())
        return false;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        const wxAcceleratorEntry& a = mEntries[i];
        const wxAcceleratorEntry& b = other.mEntries[i];
        if (a.GetKeyCode() != b.GetKeyCode() || a.GetFlags() != b.GetFlags() || a.GetCommand() != b.GetCommand())
            return false;
    }
    return true;
}

wxAcceleratorTable AcceleratorTable::toWx() const
{
    if (mEntries.empty())
        return wxAcceleratorTable();
    return wxAcceleratorTable(static_cast<int>(mEntries.size()), mEntries.data());
}

// ---- names, aliases and key texts ------------------------------------------------------

const std::vector<std::string>& acceleratorTableNameList()
{
    static const std::vector<std::string> names = {"Plan",           "Layout",     "Elevation", "3D Views",
                                                   "Materials List", "CAD Detail", "Raytrace",  "Startup"};
    return names;
}

std::vector<std::string> acceleratorTableNames(uint32_t commandFlags)
{
    static const uint32_t bits[8] = {0x1, 0x40, 0x2, 0x8, 0x10, 0x4000, 0x200, 0x800};
    if (commandFlags & 0x1000)
        commandFlags |= 0x424B;
    std::vector<std::string> names;
    for (size_t i = 0; i < 8; ++i) {
        if (commandFlags & bits[i])
            names.push_back(acceleratorTableNameList()[i]);
    }
    return names;
}

namespace
{
const std::map<int, int>& aliases()
{
    static const std::map<int, int> map = {{25003, 880}};
    return map;
}
} // namespace

int aliasedCommand(int command)
{
    auto it = aliases().find(command);
    return it == aliases().end() ? command : it->second;
}

int unaliasedCommand(int command)
{
    for (const auto& [from, to] : aliases()) {
        if (to == command)
            return from;
    }
    return command;
}

uint32_t toWindowsKey(int key, bool& isVirtual, bool& extended)
{
    isVirtual = true;
    extended = false;
    switch (key) {
    case WXK_DELETE: extended = true; return VK_DELETE;
    case WXK_END: extended = true; return VK_END;
    case WXK_HOME: extended = true; return VK_HOME;
    case WXK_LEFT: extended = true; return VK_LEFT;
    case WXK_UP: extended = true; return VK_UP;
    case WXK_RIGHT: extended = true; return VK_RIGHT;
    case WXK_DOWN: extended = true; return VK_DOWN;
    case WXK_INSERT: extended = true; return VK_INSERT;
    case WXK_PAGEUP: extended = true; return VK_PRIOR;
    case WXK_PAGEDOWN: extended = true; return VK_NEXT;
    case WXK_NUMPAD_ENTER: extended = true; return VK_RETURN;
    case WXK_NUMPAD_DIVIDE: extended = true; return VK_DIVIDE;
    case WXK_BACK: return VK_BACK;
    default: break;
    }
    if (key >= WXK_F1 && key <= WXK_F24)
        return VK_F1 + static_cast<uint32_t>(key - WXK_F1);
    if (key >= 0 && key < 256) {
        isVirtual = false;
        return static_cast<uint32_t>(key);
    }
    // Other special keys have no character; they are named by their code.
    return static_cast<uint32_t>(key);
}

std::string keyText(int key, int flags)
{
    std::string text;
    if (flags & kAccelCtrl)
        text += resText(8972, "Ctrl+");
    if (flags & kAccelShift)
        text += resText(8973, "Shift+");
    if (flags & kAccelAlt)
        text += resText(8974, "Alt+");

    bool isVirtual = false;
    bool extended = false;
    toWindowsKey(key, isVirtual, extended);
    if (isVirtual) {
        if (key >= WXK_F1 && key <= WXK_F24)
            return text + "F" + std::to_string(key - WXK_F1 + 1);
        if (key == WXK_BACK)
            return text + "Backspace";
        if (const char* name = virtualKeyName(key))
            return text + name;
        // A key without a name: the prefixes alone.
        return text;
    }
    switch (key) {
    case 9: return text + resText(8976, "Tab");
    case 10:
    case 13: return text + resText(6940, "Enter");
    case 27: return text + resText(6941, "Escape");
    case 32: return text + resText(8975, "Space");
    default: break;
    }
    if (key < 32)
        return text; // a control character has no printable form
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    return text;
}

// ---- AcceleratorManager ----------------------------------------------------------------

AcceleratorManager& AcceleratorManager::instance()
{
    static AcceleratorManager manager;
    return manager;
}

void AcceleratorManager::setCommandFlagSource(CommandFlagSource source) { flagSource() = std::move(source); }

std::vector<std::string> AcceleratorManager::tablesOf(int command) const
{
    const uint32_t flags = flagSource() ? flagSource()(command) : CommandData::getFlags(command);
    return acceleratorTableNames(flags);
}

void AcceleratorManager::registerTable(const std::string& name, const std::vector<wxAcceleratorEntry>& entries)
{
    QV_ASSERT(mTables.find(name) == mTables.end());
    mTables[name] = entries;
    recordKeyTexts(entries);
}

AcceleratorTable AcceleratorManager::getTable(const std::string& name) const
{
    auto it = mTables.find(name);
    if (it == mTables.end())
        return AcceleratorTable();
    return AcceleratorTable(it->second);
}

void AcceleratorManager::addAccelerator(const std::string& tableName, int command, int key, int flags)
{
    int storedKey = key;
    if (flags == 0 && key >= 0 && key <= 126 && std::isalpha(static_cast<unsigned char>(key)))
        storedKey = std::toupper(static_cast<unsigned char>(key));
    mTables[tableName].emplace_back(flags, storedKey, unaliasedCommand(command));
    mKeyTexts[aliasedCommand(command)] = keyText(key, flags);
}

int AcceleratorManager::addDefaultAccelerator(int command, int key, int flags)
{
    const std::vector<std::string> names = tablesOf(command);
    for (const std::string& name : names)
        addAccelerator(name, command, key, flags);
    return static_cast<int>(names.size());
}

std::set<int> AcceleratorManager::findCommands(int command, int key, int flags) const
{
    std::set<int> found;
    for (const std::string& name : tablesOf(command)) {
        auto it = mTables.find(name);
        if (it == mTables.end())
            return found;
        for (const wxAcceleratorEntry& entry : it->second) {
            if (entry.GetKeyCode() == key && entry.GetFlags() == flags)
                found.insert(aliasedCommand(entry.GetCommand()));
        }
    }
    return found;
}

void AcceleratorManager::addTemporaryKeys()
{
    static const int pairs[9][2] = {{'Z', kAccelAlt}, {'/', kAccelAlt}, {'Z', 0}, {'/', 0}, {'X', 0},
                                    {'.', 0},         {'C', 0},         {',', 0}, {'F', 0}};
    for (const auto& pair : pairs) {
        if (findCommands(kTemporaryKeysCommand, pair[0], pair[1]).empty())
            addDefaultAccelerator(kTemporaryKeysCommand, pair[0], pair[1]);
    }
}

void AcceleratorManager::recordKeyTexts(const std::vector<wxAcceleratorEntry>& entries)
{
    for (const wxAcceleratorEntry& entry : entries)
        mKeyTexts[aliasedCommand(entry.GetCommand())] = keyText(entry.GetKeyCode(), entry.GetFlags());
}

std::string AcceleratorManager::commandKeyText(int command) const
{
    auto it = mKeyTexts.find(command);
    return it == mKeyTexts.end() ? std::string() : it->second;
}

void AcceleratorManager::clear()
{
    mTables.clear();
    mKeyTexts.clear();
}

// ---- held keys ---------------------------------------------------------------------------

bool isShiftKeyDown() { return wxGetKeyState(WXK_SHIFT); }
bool isCtrlKeyDown() { return wxGetKeyState(WXK_CONTROL); }
bool isAltKeyDown() { return wxGetKeyState(WXK_ALT); }

bool isKeyHeld(uint32_t virtualKey)
{
    switch (virtualKey) {
    case 'Z':
    case 'X':
    case 'C':
    case 'F':
    case 'S': return wxGetKeyState(static_cast<wxKeyCode>(virtualKey));
    case VK_OEM_COMMA: return wxGetKeyState(static_cast<wxKeyCode>(','));
    case VK_OEM_PERIOD: return wxGetKeyState(static_cast<wxKeyCode>('.'));
    case VK_OEM_2: return wxGetKeyState(static_cast<wxKeyCode>('/'));
    case VK_SHIFT: return isShiftKeyDown();
    case VK_CONTROL: return isCtrlKeyDown();
    case VK_MENU: return isAltKeyDown();
    default: return false;
    }
}
