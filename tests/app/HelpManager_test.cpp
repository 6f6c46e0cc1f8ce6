#include <gtest/gtest.h>

#include "app/AppServicesFixture.h"
#include "app/HelpManager.h"

namespace
{
struct FakeViewer : HelpViewer
{
    bool opens = true;
    std::vector<std::string> calls;
    bool showContents(const std::string& book) override
    {
        calls.push_back("contents " + book);
        return opens;
    }
    bool showContext(const std::string& book, int32_t id) override
    {
        calls.push_back("context " + std::to_string(id) + " " + book);
        return opens;
    }
    void closeAll() override { calls.push_back("close"); }
};

class HelpManagerTest : public qvtest::AppServicesTest
{
protected:
    void SetUp() override
    {
        AppServicesTest::SetUp();
        auto viewer = std::make_unique<FakeViewer>();
        mViewer = viewer.get();
        help().shutdown();
        help().setViewer(std::move(viewer));
        setInt(HelpManager::kDisplayHelpIdPref, 0);
    }
    void TearDown() override
    {
        help().shutdown();
        help().setViewer(nullptr);
        AppServicesTest::TearDown();
    }
    static HelpManager& help() { return HelpManager::instance(); }
    void makeBook() { qvtest::writeFile(help().getHelpFilePath(), "book"); }

    FakeViewer* mViewer = nullptr;
};

TEST_F(HelpManagerTest, BookLivesInTheManualFolder)
{
    EXPECT_EQ(help().getHelpFilePath(), program() + "Manual/Pelloran Help.htb");
}

TEST_F(HelpManagerTest, MissingBookIsReportedAndNothingOpens)
{
    EXPECT_FALSE(help().showContents());
    EXPECT_FALSE(help().showContext(42));
    const auto missing = reported(HelpManager::kHelpFileMissing);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_NE(missing[0].mText.find("Manual/Pelloran Help.htb"), std::string::npos) << missing[0].mText;
    EXPECT_TRUE(mViewer->calls.empty());
}

TEST_F(HelpManagerTest, CommandsOpenContentsOrTopic)
{
    makeBook();
    help().handleCommand(HelpManager::kContentsCommand, 7);
    help().handleCommand(HelpManager::kCurrentModeCommand, 7);
    help().handleCommand(802, 7);
    const std::string book = help().getHelpFilePath();
    ASSERT_EQ(mViewer->calls.size(), 2u);
    EXPECT_EQ(mViewer->calls[0], "contents " + book);
    EXPECT_EQ(mViewer->calls[1], "context 7 " + book);
    EXPECT_TRUE(help().wasShown());
    help().shutdown();
    EXPECT_EQ(mViewer->calls.back(), "close");
}

TEST_F(HelpManagerTest, UnknownTopicOffersTheContents)
{
    makeBook();
    mViewer->opens = false;
    answers = {answerOK};
    EXPECT_FALSE(help().showContext(55));
    ASSERT_EQ(dialogCalls.size(), 1u);
    EXPECT_EQ(dialogCalls[0].mCode, HelpManager::kNoHelpForId);
    EXPECT_NE(dialogCalls[0].mText.find("55"), std::string::npos);
    ASSERT_EQ(mViewer->calls.size(), 2u);
    EXPECT_EQ(mViewer->calls[1].rfind("contents ", 0), 0u);

    // Id -1 that cannot be shown: no question.
    EXPECT_FALSE(help().showContext(-1));
    EXPECT_EQ(dialogCalls.size(), 1u);
    EXPECT_FALSE(help().wasShown());
}

TEST_F(HelpManagerTest, DisplayHelpIdCanStopBeforeTheTopic)
{
    makeBook();
    setInt(HelpManager::kDisplayHelpIdPref, 1);
    answers = {answerCancel};
    EXPECT_FALSE(help().showContext(1234));
    ASSERT_EQ(dialogCalls.size(), 1u);
    EXPECT_EQ(dialogCalls[0].mCode, HelpManager::kShowHelpId);
    EXPECT_NE(dialogCalls[0].mText.find("1234"), std::string::npos);
    EXPECT_TRUE(mViewer->calls.empty());
    answers = {answerOK};
    EXPECT_TRUE(help().showContext(1234));
    EXPECT_EQ(mViewer->calls.size(), 1u);
}

TEST_F(HelpManagerTest, ShutdownWithoutHelpShownClosesNothing)
{
    help().initialize();
    help().initialize();
    EXPECT_TRUE(help().isInitialized());
    help().shutdown();
    EXPECT_FALSE(help().isInitialized());
    EXPECT_TRUE(mViewer->calls.empty());
}
}
