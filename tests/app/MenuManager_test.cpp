#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/MenuManager.h"
#include "app/PrefMgr.h"
#include "support/TestFolders.h"

namespace
{
TEST(MenuResources, readsMenusPopupsAndItemStates)
{
    std::vector<std::string> problems;
    const MenuResources menus = MenuResources::parse(R"(# a comment
MENU First
    POPUP "&File"
        ITEM 101 "&New Plan"
        SEPARATOR
        POPUP "More"
            ITEM 20105 "Print Previe&w\tCtrl+W" CHECKED GRAYED
        END
    END
END
menu second
    popup "Only"
        item 7 "Seven"
    end
end
)",
                                                     &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    const auto* first = menus.find("FIRST");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 1u);
    const MenuResourceItem& file = (*first)[0];
    EXPECT_EQ(file.id, -1);
    EXPECT_EQ(file.text, "&File");
    ASSERT_EQ(file.children.size(), 3u);
    EXPECT_TRUE(file.children[1].separator);
    const MenuResourceItem& nested = file.children[2].children.at(0);
    EXPECT_EQ(nested.id, 20105);
    EXPECT_EQ(nested.text, "Print Previe&w\tCtrl+W");
    EXPECT_TRUE(nested.checked);
    EXPECT_TRUE(nested.grayed);
    EXPECT_EQ(menus.itemText("first", 20105).value_or(""), "Print Previe&w\tCtrl+W");
    EXPECT_FALSE(menus.itemText("first", 9).has_value());
    EXPECT_NE(menus.find("Second"), nullptr);
    EXPECT_EQ(menus.find("third"), nullptr);
}

TEST(MenuResources, damagedLinesAreReportedAndTheRestIsKept)
{
    struct Case
    {
        const char* text;
        size_t itemsKept;
    };
    const Case cases[] = {
        {"MENU M\nPOPUP \"P\"\nITEM 1 \"one\"\nITEM x \"bad id\"\nITEM 3 \"three\"\nEND\nEND\n", 1},
        {"MENU M\nPOPUP \"P\"\nITEM 1 \"one\"\nITEM 2 \"not closed\nEND\nEND\n", 1},
        {"MENU M\nPOPUP \"P\"\nITEM 1 \"one\" BLINKING\nEND\nEND\n", 0},
        {"MENU M\nPOPUP \"P\"\nITEM 99999999 \"too big\"\nEND\nEND\n", 0},
        {"MENU M\nPOPUP \"P\"\nITEM 1 \"one\"\n", 1}, // never ended
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const MenuResources menus = MenuResources::parse(c.text, &problems);
        EXPECT_FALSE(problems.empty()) << c.text;
        const auto* menu = menus.find("M");
        ASSERT_NE(menu, nullptr) << c.text;
        ASSERT_EQ(menu->size(), 1u);
        EXPECT_EQ((*menu)[0].children.size(), c.itemsKept) << c.text;
    }
}

TEST(MenuResources, boundsNestingAndTextLength)
{
    std::string deep = "MENU Deep\n";
    for (int i = 0; i < 40; ++i)
        deep += "POPUP \"p\"\n";
    deep += "ITEM 1 \"leaf\"\n";
    for (int i = 0; i < 40; ++i)
        deep += "END\n";
    deep += "END\nMENU After\nPOPUP \"x\"\nITEM 2 \"two\"\nEND\nEND\n";
    std::vector<std::string> problems;
    const MenuResources menus = MenuResources::parse(deep, &problems);
    EXPECT_FALSE(problems.empty());
    EXPECT_FALSE(menus.itemText("Deep", 1).has_value());
    // The menu after the damaged one is read normally.
    EXPECT_EQ(menus.itemText("After", 2).value_or(""), "two");

    const std::string longText = "MENU L\nPOPUP \"p\"\nITEM 1 \"" + std::string(5000, 'a') + "\"\nEND\nEND\n";
    problems.clear();
    const MenuResources longMenus = MenuResources::parse(longText, &problems);
    EXPECT_FALSE(problems.empty());
    EXPECT_FALSE(longMenus.itemText("L", 1).has_value());
}

TEST(MenuResources, aMenuDefinedTwiceKeepsTheFirst)
{
    std::vector<std::string> problems;
    const MenuResources menus = MenuResources::parse(
        "MENU M\nPOPUP \"a\"\nITEM 1 \"first\"\nEND\nEND\nMENU m\nPOPUP \"b\"\nITEM 1 \"second\"\nEND\nEND\n",
        &problems);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(menus.itemText("M", 1).value_or(""), "first");
    EXPECT_EQ(menus.size(), 1u);
}

TEST(MenuResources, theProgramsMenusHoldEveryKind)
{
    const MenuResources& menus = MenuResources::program();
    for (int kind : {kMenuInit, kMenuMaterial, kMenuToolbar, kMenuContext, kMenuMain})
        EXPECT_NE(menus.find(menuResourceName(kind)), nullptr) << kind;
    EXPECT_EQ(menus.find(menuResourceName(kMenuRaytrace)), nullptr);
    EXPECT_STREQ(menuResourceName(42), "");
    // The start-up bar: File (101, 102, 577, 1719, 116) and Help.
    const auto* init = menus.find("VadreInitMenu");
    ASSERT_NE(init, nullptr);
    ASSERT_EQ(init->size(), 2u);
    for (int id : {101, 102, 577, 1719, 116})
        EXPECT_TRUE(menus.itemText("VadreInitMenu", id).has_value()) << id;
    // Every command of the frame's Window menu has a label.
    for (int id : {401, 590, 403, 402, 20136, 404, 20043, 4002, 4001, 4005, 4003, 4004, 4006})
        EXPECT_FALSE(MenuManager::commandLabel(id).empty()) << id;
    EXPECT_EQ(MenuManager::commandLabel(807), "&About Quorvane...");
    EXPECT_EQ(MenuManager::commandLabel(1), "");
}

TEST(MenuMnemonics, selectsRunsOrIgnores)
{
    const std::vector<std::string> texts = {"&Open", "&Close", "C&ut", "&copy", "Sa&ve", "plain"};
    struct Case
    {
        int highlighted;
        char key;
        int code;
        int position;
    };
    const Case cases[] = {
        {-1, 'o', 2, 0},  // one match: run it
        {-1, 'O', 2, 0},  // case does not matter
        {-1, 'c', 3, 1},  // several: the first without a highlight
        {1, 'c', 3, 3},   // the one after the highlighted item
        {3, 'c', 3, 1},   // none after it: wraps to the first
        {-1, 'x', 0, -1}, // no match
        {-1, 'p', 0, -1}, // an item without a mnemonic never matches
    };
    for (const Case& c : cases) {
        int code = -5;
        EXPECT_EQ(lookupMenuMnemonic(texts, c.highlighted, c.key, code), c.position) << c.key;
        EXPECT_EQ(code, c.code) << c.key;
    }
    int code = -5;
    EXPECT_EQ(lookupMenuMnemonic({"Trailing&"}, -1, '&', code), -1);
    EXPECT_EQ(code, 0);
}

class RecentFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSavedCount = PrefMgr::getIntPref(kPrefFileMenuCount);
        mFolder = qvtest::freshFolder("RecentFiles");
    }
    void TearDown() override { PrefMgr::setIntPref(kPrefFileMenuCount, mSavedCount); }

    std::string file(const std::string& name)
    {
        const std::filesystem::path path = mFolder / name;
        std::ofstream(path) << "x";
        return path.string();
    }

    MenuManager manager;
    std::filesystem::path mFolder;
    int32_t mSavedCount = 0;
};

TEST_F(RecentFilesTest, newestFirstWithoutDuplicatesAndCaseSensitive)
{
    PrefMgr::setIntPref(kPrefFileMenuCount, 8);
    const std::string a = file("a.plan");
    const std::string b = file("b.plan");
    const std::string upper = file("A.plan");
    manager.addRecentFile(a, false);
    manager.addRecentFile(b, false);
    manager.addRecentFile(a, false);
    manager.addRecentFile(upper, false);
    EXPECT_EQ(manager.recentFiles(), (std::deque<std::string>{upper, a, b}));
    EXPECT_TRUE(manager.recentListChanged());
    EXPECT_EQ(*manager.recentFileForCommand(kRecentFileFirstId), upper);
    EXPECT_EQ(*manager.recentFileForCommand(kRecentFileFirstId + 2), b);
    EXPECT_EQ(manager.recentFileForCommand(kRecentFileFirstId + 3), nullptr);
    EXPECT_EQ(manager.recentFileForCommand(kRecentFileFirstId - 1), nullptr);
}

TEST_F(RecentFilesTest, theListKeepsThePreferredCountClampedTo100)
{
    PrefMgr::setIntPref(kPrefFileMenuCount, 3);
    for (int i = 0; i < 5; ++i)
        manager.addRecentFile(file("f" + std::to_string(i) + ".plan"), false);
    ASSERT_EQ(manager.recentFiles().size(), 3u);
    EXPECT_EQ(manager.recentFiles().front(), (mFolder / "f4.plan").string());

    PrefMgr::setIntPref(kPrefFileMenuCount, 500);
    for (int i = 0; i < 120; ++i)
        manager.addRecentFile(file("g" + std::to_string(i) + ".plan"), false);
    EXPECT_EQ(manager.recentFiles().size(), 100u);
}

TEST_F(RecentFilesTest, aCountOfZeroKeepsOnlyTheNewestAndSavesNothing)
{
    PrefMgr::setIntPref(kPrefFileMenuCount, 8);
    manager.addRecentFile(file("one.plan"), false);
    manager.addRecentFile(file("two.plan"), false);
    PrefMgr::setIntPref(kPrefFileMenuCount, 0);
    const std::string three = file("three.plan");
    manager.addRecentFile(three, false);
    EXPECT_EQ(manager.recentFiles(), (std::deque<std::string>{three}));
    PrefMgr& prefs = PrefMgr::instance();
    prefs.setRecentFile(0, "stale");
    manager.saveRecentFiles(prefs);
    EXPECT_EQ(prefs.recentFile(0), nullptr);
}

TEST_F(RecentFilesTest, aMissingPlanFallsBackToItsOlderFileOrIsDropped)
{
    PrefMgr::setIntPref(kPrefFileMenuCount, 8);
    const std::string older = file("Old.pl1");
    manager.addRecentFile((mFolder / "Old.plan").string(), false);
    EXPECT_EQ(manager.recentFiles(), (std::deque<std::string>{older}));
    manager.addRecentFile((mFolder / "Gone.plan").string(), false);
    manager.addRecentFile((mFolder / "notes.txt").string(), false);
    EXPECT_EQ(manager.recentFiles().size(), 1u);
}

TEST_F(RecentFilesTest, savedAndLoadedThroughThePreferences)
{
    PrefMgr::setIntPref(kPrefFileMenuCount, 4);
    const std::string a = file("a.plan");
    const std::string b = file("b.plan");
    const std::string c = file("c.plan");
    manager.addRecentFile(a, false);
    manager.addRecentFile(b, false);
    manager.addRecentFile(c, false);
    PrefMgr& prefs = PrefMgr::instance();
    manager.saveRecentFiles(prefs);
    EXPECT_STREQ(prefs.recentFile(0), c.c_str());
    EXPECT_STREQ(prefs.recentFile(2), a.c_str());
    EXPECT_EQ(prefs.recentFile(3), nullptr);

    MenuManager loaded;
    loaded.loadRecentFiles(prefs);
    EXPECT_EQ(loaded.recentFiles(), (std::deque<std::string>{c, b, a}));
    prefs.clearRecentFiles();
}
} // namespace
