#include <gtest/gtest.h>

#include <wx/defs.h>

#include "app/AcceleratorManager.h"

namespace
{
struct KeyTextCase
{
    int key;
    int flags;
    const char* text;
};

TEST(AcceleratorKeyText, namesKeysWithTheirModifiers)
{
    const KeyTextCase cases[] = {
        {'Z', kAccelCtrl, "Ctrl+Z"},
        {'Z', kAccelCtrl | kAccelShift, "Ctrl+Shift+Z"},
        {'z', kAccelCtrl | kAccelShift | kAccelAlt, "Ctrl+Shift+Alt+Z"},
        {9, kAccelCtrl, "Ctrl+Tab"},
        {9, kAccelCtrl | kAccelShift, "Ctrl+Shift+Tab"},
        {32, 0, "Space"},
        {13, 0, "Enter"},
        {10, kAccelAlt, "Alt+Enter"},
        {27, 0, "Escape"},
        {WXK_F1, 0, "F1"},
        {WXK_F12, kAccelShift, "Shift+F12"},
        {WXK_DELETE, 0, "Delete"},
        {WXK_LEFT, kAccelShift, "Shift+Left"},
        {WXK_PAGEDOWN, 0, "Page Down"},
        {WXK_NUMPAD_ENTER, 0, "Num Enter"},
        {WXK_BACK, 0, "Backspace"},
        {'/', kAccelAlt, "Alt+/"},
    };
    for (const KeyTextCase& c : cases)
        EXPECT_EQ(keyText(c.key, c.flags), c.text) << "key " << c.key << " flags " << c.flags;
}

TEST(AcceleratorKeyText, extendedKeysAreMarked)
{
    bool isVirtual = false;
    bool extended = false;
    EXPECT_EQ(toWindowsKey(WXK_NUMPAD_ENTER, isVirtual, extended), 0x0Du);
    EXPECT_TRUE(isVirtual);
    EXPECT_TRUE(extended);
    toWindowsKey(WXK_DELETE, isVirtual, extended);
    EXPECT_TRUE(extended);
    EXPECT_EQ(toWindowsKey('Q', isVirtual, extended), static_cast<uint32_t>('Q'));
    EXPECT_FALSE(isVirtual);
    EXPECT_FALSE(extended);
}

TEST(AcceleratorTableNames, followTheCommandFlags)
{
    EXPECT_EQ(acceleratorTableNames(0x1), (std::vector<std::string>{"Plan"}));
    EXPECT_EQ(acceleratorTableNames(0x40 | 0x800), (std::vector<std::string>{"Layout", "Startup"}));
    EXPECT_TRUE(acceleratorTableNames(0).empty());
    // 0x1000 stands for 0x424B: every table but Materials List and Startup.
    EXPECT_EQ(acceleratorTableNames(0x1000),
              (std::vector<std::string>{"Plan", "Layout", "Elevation", "3D Views", "CAD Detail", "Raytrace"}));
}

class AcceleratorManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Commands 100-199 belong to Plan and Startup; 20231 to Plan only;
        // everything else to Plan and Layout.
        AcceleratorManager::setCommandFlagSource([](int command) -> uint32_t {
            if (command >= 100 && command < 200)
                return 0x1 | 0x800;
            if (command == kTemporaryKeysCommand)
                return 0x1;
            return 0x1 | 0x40;
        });
    }
    void TearDown() override { AcceleratorManager::setCommandFlagSource(nullptr); }

    AcceleratorManager manager;
};

TEST_F(AcceleratorManagerTest, plainLettersAreStoredUpperCase)
{
    manager.addAccelerator("Plan", 500, 'q', 0);
    manager.addAccelerator("Plan", 501, 'q', kAccelCtrl);
    const AcceleratorTable table = manager.getTable("Plan");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.entries()[0].GetKeyCode(), 'Q');
    EXPECT_EQ(table.entries()[1].GetKeyCode(), 'q');
    EXPECT_EQ(manager.commandKeyText(501), "Ctrl+Q");
}

TEST_F(AcceleratorManagerTest, aliasedCommandsKeepTheirSourceIdAndShowUnderTheAlias)
{
    manager.addAccelerator("Plan", 880, 'G', kAccelCtrl);
    const AcceleratorTable table = manager.getTable("Plan");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.entries()[0].GetCommand(), 25003);
    EXPECT_EQ(manager.commandKeyText(880), "Ctrl+G");
    EXPECT_EQ(manager.commandKeyText(25003), "");
}

TEST_F(AcceleratorManagerTest, defaultAcceleratorsGoToEveryTableOfTheCommand)
{
    EXPECT_EQ(manager.addDefaultAccelerator(150, WXK_F1, 0), 2);
    EXPECT_EQ(manager.getTable("Plan").size(), 1u);
    EXPECT_EQ(manager.getTable("Startup").size(), 1u);
    EXPECT_TRUE(manager.getTable("Layout").empty());
    EXPECT_TRUE(manager.getTable("No Such Table").empty());
    EXPECT_EQ(manager.commandKeyText(150), "F1");
}

TEST_F(AcceleratorManagerTest, tableIndexesTheLastEntryOfACommand)
{
    manager.addAccelerator("Plan", 654, WXK_BACK, 0);
    manager.addAccelerator("Plan", 650, 9, 0);
    manager.addAccelerator("Plan", 654, WXK_DELETE, 0);
    const AcceleratorTable table = manager.getTable("Plan");
    const wxAcceleratorEntry* entry = table.findCommand(654);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetKeyCode(), WXK_DELETE);
    EXPECT_EQ(manager.commandKeyText(654), "Delete");
    EXPECT_EQ(table.findCommand(999), nullptr);
}

TEST_F(AcceleratorManagerTest, findCommandsStopsAtAMissingTable)
{
    manager.addAccelerator("Plan", 300, 'K', 0);
    // Command 120 belongs to Plan and Startup; Startup does not exist yet,
    // so only Plan is searched.
    EXPECT_EQ(manager.findCommands(120, 'K', 0), (std::set<int>{300}));
    EXPECT_TRUE(manager.findCommands(120, 'K', kAccelCtrl).empty());
}

TEST_F(AcceleratorManagerTest, temporaryKeysSkipPairsAlreadyBound)
{
    manager.addAccelerator("Plan", 300, 'Z', 0);
    manager.addTemporaryKeys();
    const AcceleratorTable table = manager.getTable("Plan");
    int zPlain = 0;
    int temporary = 0;
    for (const wxAcceleratorEntry& entry : table.entries()) {
        if (entry.GetKeyCode() == 'Z' && entry.GetFlags() == 0)
            ++zPlain;
        if (entry.GetCommand() == kTemporaryKeysCommand)
            ++temporary;
    }
    EXPECT_EQ(zPlain, 1);
    EXPECT_EQ(temporary, 8);
}

TEST(AcceleratorTable, comparesEntryByEntry)
{
    const AcceleratorTable a({wxAcceleratorEntry(kAccelCtrl, 'Z', 655)});
    const AcceleratorTable same({wxAcceleratorEntry(kAccelCtrl, 'Z', 655)});
    const AcceleratorTable otherCommand({wxAcceleratorEntry(kAccelCtrl, 'Z', 667)});
    const AcceleratorTable longer({wxAcceleratorEntry(kAccelCtrl, 'Z', 655), wxAcceleratorEntry(0, 'Q', 1)});
    EXPECT_TRUE(a.sameEntries(same));
    EXPECT_FALSE(a.sameEntries(otherCommand));
    EXPECT_FALSE(a.sameEntries(longer));
    EXPECT_TRUE(AcceleratorTable().sameEntries(AcceleratorTable()));
}

TEST(AcceleratorManagerNoFlags, defaultsNeedTheCommandFlagTable)
{
    AcceleratorManager manager;
    EXPECT_ANY_THROW(manager.addDefaultAccelerator(150, WXK_F1, 0));
}
} // namespace
