// Menu icons: the program's own pictures by name, a command's icon with the
// stand-in of command 100, and the pictures on the items of a menu bar.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/image.h>
#include <wx/menu.h>

#include "app/AppServices.h"
#include "app/MenuManager.h"
#include "support/TestFolders.h"

namespace
{
bool samePixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha())
        return false;
    const size_t count = static_cast<size_t>(a.GetWidth()) * static_cast<size_t>(a.GetHeight());
    if (std::memcmp(a.GetData(), b.GetData(), count * 3) != 0)
        return false;
    return !a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), count) == 0;
}

class MenuIconsTest : public ::testing::Test
{
protected:
    void SetUp() override { MenuManager::destroyInstance(); }
    void TearDown() override { MenuManager::destroyInstance(); }
};

TEST_F(MenuIconsTest, ImagesComeFromTheProgramThenFromAFile)
{
    const wxImage own = loadAppImage("btn101_24");
    ASSERT_TRUE(own.IsOk());
    EXPECT_EQ(own.GetSize(), wxSize(24, 24));
    EXPECT_FALSE(loadAppImage("btn577_24").IsOk());
    EXPECT_FALSE(loadAppImage("").IsOk());

    // A path names a file of its own.
    const std::filesystem::path folder = qvtest::freshFolder("MenuIcons");
    const std::string path = (folder / "picture.png").string();
    wxImage made(3, 2);
    made.SetRGB(1, 1, 200, 10, 20);
    ASSERT_TRUE(made.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
    const wxImage loaded = loadAppImage(path);
    ASSERT_TRUE(loaded.IsOk());
    EXPECT_EQ(loaded.GetSize(), wxSize(3, 2));
    EXPECT_EQ(loaded.GetRed(1, 1), 200);
    // A file that is not a picture gives none.
    const std::string text = (folder / "notes.png").string();
    std::ofstream(text, std::ios::binary) << "not a picture";
    EXPECT_FALSE(loadAppImage(text).IsOk());
}

TEST_F(MenuIconsTest, ACommandWithoutAPictureShowsTheStandInAndIconsAreKept)
{
    MenuManager& menus = MenuManager::instance();
    const wxImage& fallback = menus.getMenuIcon(100);
    ASSERT_TRUE(fallback.IsOk());
    EXPECT_TRUE(samePixels(fallback, loadAppImage("btn100_24")));

    const wxImage& save = menus.getMenuIcon(105);
    EXPECT_TRUE(samePixels(save, loadAppImage("btn105_24")));
    EXPECT_FALSE(samePixels(save, fallback));
    // Search For Plans has no picture of its own.
    EXPECT_TRUE(samePixels(menus.getMenuIcon(577), fallback));
    // Command 872 shows the picture of Select Objects.
    EXPECT_TRUE(samePixels(menus.getMenuIcon(872), loadAppImage("btn359_24")));

    // Each icon is made once.
    const size_t cached = menus.cachedIconCount();
    EXPECT_EQ(&menus.getMenuIcon(105), &save);
    EXPECT_EQ(menus.cachedIconCount(), cached);
}

TEST_F(MenuIconsTest, MenuItemsCarryTheirIconsOnlyWhenIconsAreOn)
{
    struct Case
    {
        bool iconsOn;
        int command;
        bool expectBitmap;
    };
    const Case cases[] = {
        {true, 105, true},     // Save
        {true, 577, true},     // the stand-in picture
        {true, 20105, false},  // a check item shows its check mark
        {false, 105, false},
    };
    for (const Case& c : cases) {
        MenuManager::destroyInstance();
        MenuManager& menus = MenuManager::instance();
        menus.setMenuIcons(c.iconsOn);
        wxMenuBarWrapper* bar = menus.getMenuBar(kMenuMain);
        ASSERT_NE(bar, nullptr);
        wxMenuItem* item = bar->findItem(c.command);
        ASSERT_NE(item, nullptr) << c.command;
        EXPECT_EQ(item->GetBitmap().IsOk(), c.expectBitmap) << c.command << " icons " << c.iconsOn;
        if (c.expectBitmap) {
            EXPECT_TRUE(samePixels(item->GetBitmap().ConvertToImage(), menus.getMenuIcon(c.command)))
                << c.command;
        }
    }
}
} // namespace
