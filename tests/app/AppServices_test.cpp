// The application's small services: version texts, standard colours,
// resource texts with id folding, command names, the shell's open, status
// texts and the help context.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "AppServicesFixture.h"
#include "app/AppServices.h"
#include "app/HelpManager.h"

namespace
{
using AppServicesTextTest = qvtest::AppServicesTest;

TEST_F(AppServicesTextTest, VersionAndTitleTexts)
{
    EXPECT_EQ(getRegistryVersion(), "9.0");
    EXPECT_EQ(getVersionString(), "9.6");
    EXPECT_EQ(getBuildString(), "1.1");
    EXPECT_EQ(getFullVersionString(), "9.6.1.1");
    EXPECT_EQ(getBuildText(), "Build: 9.6.1.1");
    // String 11 is a single blank: nothing is added for it.
    EXPECT_EQ(getApplicationTitle(false), "Quorvane");
    EXPECT_EQ(getApplicationTitle(true), "Quorvane 9.0");
    EXPECT_EQ(getMainFrameTitle(), "Quorvane 9.0");
    EXPECT_EQ(getProductDescription(), "Quorvane 9.0; Version 9.6.1.1; Tamberlin Inc; 2009");
}

TEST_F(AppServicesTextTest, StandardColoursClampAndReport)
{
    auto rgb = [](const rgbColor& c) { return std::vector<int>{c.red, c.green, c.blue}; };
    EXPECT_EQ(rgb(getStandardColor(3, true)), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgb(getStandardColor(9, false)), (std::vector<int>{0, 128, 0}));
    EXPECT_TRUE(reported(272032114).empty());

    EXPECT_EQ(rgb(getStandardColor(-2, true)), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(reported(272032114).size(), 1u);
    EXPECT_EQ(rgb(getStandardColor(16, false)), (std::vector<int>{128, 0, 128}));
    EXPECT_EQ(rgb(getStandardColor(1000, false)), (std::vector<int>{128, 0, 128}));
    EXPECT_EQ(reported(272032114).size(), 1u);
}

TEST_F(AppServicesTextTest, ResourceIdsFoldBeforeTheTextIsRead)
{
    EXPECT_EQ(foldResourceId(2017), 2112);
    EXPECT_EQ(foldResourceId(2000), 2112);
    EXPECT_EQ(foldResourceId(2049), 2112);
    EXPECT_EQ(foldResourceId(2050), 2050);
    EXPECT_EQ(foldResourceId(23550), 23501);
    EXPECT_EQ(foldResourceId(23600), 23501);
    EXPECT_EQ(foldResourceId(4105), 4100);
    EXPECT_EQ(foldResourceId(23199), 23000);
    EXPECT_EQ(foldResourceId(0), 0);
    EXPECT_EQ(foldResourceId(-5), 0);
    EXPECT_EQ(foldResourceId(32768), 0);

    char buffer[256];
    ASSERT_TRUE(loadResourceText(2017, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, getResString(2112).c_str());
    ASSERT_TRUE(loadResourceText(23550, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, getResString(23501).c_str());
    std::strcpy(buffer, "old");
    EXPECT_FALSE(loadResourceText(0, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");

    // The limit counts the terminating zero.
    char small[4];
    ASSERT_TRUE(loadResourceText(10, small, sizeof small));
    EXPECT_STREQ(small, "Quo");
}

TEST_F(AppServicesTextTest, LoadResourceTextRejectsNoBuffer)
{
    EXPECT_FALSE(loadResourceText(10, nullptr, 10));
    char buffer[1];
    EXPECT_FALSE(loadResourceText(10, buffer, 0));
}

TEST(AppServicesCommandName, MenuTextBecomesTheCommandName)
{
    EXPECT_EQ(commandNameFromMenuText("&Open Plan...\tCtrl+O", false), "Open Plan [Ctrl+O]");
    EXPECT_EQ(commandNameFromMenuText("&Open Plan...\tCtrl+O", true), "Open Plan");
    EXPECT_EQ(commandNameFromMenuText("Save &As...", false), "Save As");
    EXPECT_EQ(commandNameFromMenuText("", false), "");
    EXPECT_EQ(commandNameFromMenuText("A\tB\tC", false), "A [B\tC]");
}

class CommandTextTest : public qvtest::AppServicesTest
{
protected:
    void SetUp() override
    {
        AppServicesTest::SetUp();
        previous = commandTextLinks();
    }
    void TearDown() override
    {
        commandTextLinks() = previous;
        AppServicesTest::TearDown();
    }
    CommandTextLinks previous;
};

TEST_F(CommandTextTest, LooksInTheMenusInTheAskedOrder)
{
    commandTextLinks() = {};
    EXPECT_EQ(getCommandMenuText(57, false), "error");

    commandTextLinks().menuItemText = [](int bar, int id) -> std::optional<std::string> {
        if (id == 57)
            return bar == 6 ? "&Toolbar Text" : "&Main Text\tCtrl+M";
        if (id == 58 && bar == 8)
            return "Only &Main";
        return std::string();
    };
    EXPECT_EQ(getCommandName(57, false, false), "Toolbar Text");
    EXPECT_EQ(getCommandName(57, true, false), "Main Text [Ctrl+M]");
    EXPECT_EQ(getCommandName(58, false, true), "Only Main");
    EXPECT_EQ(getCommandMenuText(59, false), "");

    // Library buttons without an item say so.
    EXPECT_EQ(getCommandMenuText(23010, false), "Place Library Object");
    commandTextLinks().libraryButtonName = [](int) { return std::string("Oak Table"); };
    EXPECT_EQ(getCommandMenuText(23010, false), "Oak Table");
    commandTextLinks().toolbarConfigurationName = [](int n) -> std::optional<std::string> {
        if (n == 1)
            return std::string("Drafting");
        return std::nullopt;
    };
    EXPECT_EQ(getCommandMenuText(2001, false), "Drafting");
    EXPECT_EQ(getCommandMenuText(2002, false), "");

    // A missing menu bar.
    commandTextLinks().menuItemText = [](int bar, int) -> std::optional<std::string> {
        if (bar == 8)
            return std::nullopt;
        return std::string("x");
    };
    EXPECT_EQ(getCommandMenuText(57, false), "error");
}

class ShellOpenTest : public qvtest::AppServicesTest
{
protected:
    void SetUp() override
    {
        AppServicesTest::SetUp();
        previous = shellLinks();
        shellLinks().openFile = [this](const std::string& path) {
            files.push_back(path);
            return true;
        };
        shellLinks().openUrl = [this](const std::string& url) {
            urls.push_back(url);
            return true;
        };
    }
    void TearDown() override
    {
        shellLinks() = previous;
        AppServicesTest::TearDown();
    }
    ShellLinks previous;
    std::vector<std::string> files;
    std::vector<std::string> urls;
};

TEST_F(ShellOpenTest, OpensOnlyExistingFilesAndWebAddresses)
{
    const std::string file = (mRoot / "Read Me.txt").string();
    qvtest::writeFile(file, "x");
    EXPECT_TRUE(shellOpen(file, "", ""));
    EXPECT_TRUE(shellOpen("Read Me.txt", "", mRoot.string()));
    EXPECT_EQ(files, (std::vector<std::string>{file, file}));

    EXPECT_FALSE(shellOpen((mRoot / "missing.txt").string(), "", ""));
    EXPECT_FALSE(shellOpen(mRoot.string(), "", ""));
    EXPECT_FALSE(shellOpen("Read Me.txt", "", ""));
    EXPECT_FALSE(shellOpen(file, "-x", ""));
    EXPECT_FALSE(shellOpen("", "", ""));
    EXPECT_EQ(files.size(), 2u);

    EXPECT_TRUE(shellOpen("https://www.tamberlin.example/catalogs", "", ""));
    EXPECT_FALSE(shellOpen("https://www.tamberlin.example/a b", "", ""));
    EXPECT_FALSE(shellOpen("file:///etc/passwd", "", ""));
    EXPECT_FALSE(shellOpen("javascript:alert(1)", "", ""));
    EXPECT_EQ(urls, (std::vector<std::string>{"https://www.tamberlin.example/catalogs"}));

    shellLinks().openFile = [](const std::string&) { return false; };
    EXPECT_FALSE(shellOpen(file, "", ""));
}

TEST_F(ShellOpenTest, RedirectAddressEncodesTheKey)
{
    EXPECT_EQ(percentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(percentEncode("Az09-._~"), "Az09-._~");
    EXPECT_EQ(getRedirectAddress("help&x=1"), getResString(2257) + "help%26x%3D1");
    EXPECT_TRUE(shellOpenResource(2257));
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], getResString(2257));
}

class StatusTextTest : public qvtest::AppServicesTest
{
protected:
    void SetUp() override
    {
        AppServicesTest::SetUp();
        previous = statusLinks();
        previousContext = HelpManager::instance().currentContext();
        statusLinks().showText = [this](const std::string& text) {
            shown.push_back(text);
            return true;
        };
        statusLinks().frameIconic = [this] { return iconic; };
    }
    void TearDown() override
    {
        statusLinks() = previous;
        HelpManager::instance().setCurrentContext(previousContext);
        AppServicesTest::TearDown();
    }
    StatusLinks previous;
    int32_t previousContext = 0;
    std::vector<std::string> shown;
    bool iconic = false;
};

TEST_F(StatusTextTest, StatusTextsAndHelpContext)
{
    showStatusTextId(0);
    showStatusTextId(-3);
    EXPECT_TRUE(shown.empty());
    showStatusTextId(8088);
    EXPECT_EQ(shown, (std::vector<std::string>{"All Floors"}));

    shown.clear();
    setStatusPaneAndHelpContext(8088, 501, true);
    EXPECT_EQ(shown, (std::vector<std::string>{"All Floors label"}));
    EXPECT_EQ(HelpManager::instance().currentContext(), 501);
    // The same id and flag again: nothing new is shown.
    setStatusPaneAndHelpContext(8088, 502, true);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(HelpManager::instance().currentContext(), 502);
    setStatusPaneAndHelpContext(0, 0, false);
    setStatusPaneAndHelpContext(0, 0, false);
    EXPECT_EQ(shown, (std::vector<std::string>{"All Floors label", "", ""}));

    // A minimised frame keeps its help context.
    iconic = true;
    setStatusPaneAndHelpContext(8088, 900, false);
    EXPECT_EQ(HelpManager::instance().currentContext(), 0);
}

TEST(AppServicesModule, ThePathOfTheRunningProgram)
{
    const std::string path = getModulePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(isNTFamily());
}
}
