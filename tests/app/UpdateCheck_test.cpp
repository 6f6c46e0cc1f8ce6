#include <gtest/gtest.h>

#include "app/AppServicesFixture.h"
#include "app/UpdateCheck.h"
#include "platform/HttpClient.h"

namespace
{
struct Exchange
{
    std::vector<std::string> urls;
    std::vector<std::string> agents;
    platform::HttpReply reply;
};

struct FakeClient : platform::HttpClient
{
    explicit FakeClient(Exchange& exchange) : mExchange(exchange) {}
    platform::HttpReply get(const std::string& url, const platform::HttpOptions& options) override
    {
        mExchange.urls.push_back(url);
        mExchange.agents.push_back(options.agent);
        return mExchange.reply;
    }
    Exchange& mExchange;
};

constexpr int64_t kNow = 1'700'000'000;
constexpr int64_t kDay = 86400;

class UpdateCheckTest : public qvtest::AppServicesTest
{
protected:
    void SetUp() override
    {
        AppServicesTest::SetUp();
        updates::links().makeClient = [this] { return std::make_unique<FakeClient>(mExchange); };
        updates::links().now = [] { return kNow; };
        updates::links().openPage = [this](const std::string& url) { mOpened.push_back(url); };
        updates::links().endProcess = [this](int code) { mExitCodes.push_back(code); };
        setInt(updates::kFrequencyPref, 1);
        setTime(updates::kLastUpdateCheckPref, 0);
        setTime(updates::kLastUpgradeCheckPref, 0);
        mExchange.reply.ok = true;
        mExchange.reply.body = base() + "/download/new.html\n";
    }
    void TearDown() override
    {
        updates::links() = {};
        AppServicesTest::TearDown();
    }
    static std::string base() { return getResString(updates::kBaseAddressString); }

    Exchange mExchange;
    std::vector<std::string> mOpened;
    std::vector<int> mExitCodes;
};

TEST_F(UpdateCheckTest, DueChecksFollowTheirIntervals)
{
    PrefMgr& prefs = PrefMgr::instance();
    setInt(updates::kFrequencyPref, 3);
    setTime(updates::kLastUpdateCheckPref, kNow - 3 * kDay);
    EXPECT_FALSE(updates::isUpdateCheckDue());
    EXPECT_EQ(prefs.time(updates::kLastUpdateCheckPref), kNow - 3 * kDay);
    setTime(updates::kLastUpdateCheckPref, kNow - 3 * kDay - 1);
    EXPECT_TRUE(updates::isUpdateCheckDue());
    EXPECT_EQ(prefs.time(updates::kLastUpdateCheckPref), kNow);

    setInt(updates::kFrequencyPref, 0);
    setTime(updates::kLastUpdateCheckPref, 0);
    EXPECT_FALSE(updates::isUpdateCheckDue());

    setTime(updates::kLastUpgradeCheckPref, kNow - 7 * kDay);
    EXPECT_FALSE(updates::isUpgradeCheckDue());
    setTime(updates::kLastUpgradeCheckPref, kNow - 7 * kDay - 1);
    EXPECT_TRUE(updates::isUpgradeCheckDue());
    EXPECT_EQ(prefs.time(updates::kLastUpgradeCheckPref), kNow);
}

TEST_F(UpdateCheckTest, QueryIsHttpsWithAnEscapedBuildDate)
{
    EXPECT_EQ(updates::queryUpdateServer(false), base() + "/download/new.html");
    EXPECT_EQ(updates::queryUpdateServer(true), base() + "/download/new.html");
    ASSERT_EQ(mExchange.urls.size(), 2u);
    EXPECT_EQ(mExchange.urls[0], base() + "/cgi-bin/updates?9+262+Oct%2015%202009");
    EXPECT_EQ(mExchange.urls[1], base() + "/cgi-bin/upgrades?9+262+Oct%2015%202009");
    EXPECT_EQ(mExchange.agents[0], "TOLMENIX");
}

TEST_F(UpdateCheckTest, OnlyAnHttpsPageOnTheMakersHostIsTaken)
{
    const std::string host = platform::urlHost(base());
    struct Case
    {
        std::string body;
        bool ok;
        bool taken;
    };
    const Case cases[] = {
        {base() + "/p.html", true, true},
        {"http://" + host + "/p.html", true, false},
        {"https://elsewhere.example/p.html", true, false},
        {"https://" + host + "@evil.example/p", true, false},
        {"no update", true, false},
        {"", true, false},
        {base() + "/p.html", false, false},
        {base() + "/a b", true, false},
        {base() + "/" + std::string(3000, 'a'), true, false},
    };
    for (const Case& c : cases) {
        mExchange.reply.ok = c.ok;
        mExchange.reply.body = c.body;
        EXPECT_EQ(updates::queryUpdateServer(false).empty(), !c.taken) << c.body.substr(0, 80);
    }
}

TEST_F(UpdateCheckTest, AcceptedUpdateOpensThePageAndEndsTheProgram)
{
    answers = {answerYes};
    updates::checkForUpdates();
    ASSERT_EQ(dialogCalls.size(), 1u);
    EXPECT_EQ(dialogCalls[0].mCode, updates::kUpdateQuestion);
    EXPECT_EQ(mOpened, std::vector<std::string>{base() + "/download/new.html"});
    EXPECT_EQ(mExitCodes, std::vector<int>{0});
}

TEST_F(UpdateCheckTest, DeclinedOrFailedQueriesOpenNothing)
{
    answers = {answerNo};
    updates::checkForUpdates();
    EXPECT_TRUE(mOpened.empty());
    EXPECT_TRUE(mExitCodes.empty());
    // Checked already today: no second query.
    updates::checkForUpdates();
    EXPECT_EQ(mExchange.urls.size(), 1u);

    mExchange.reply.ok = false;
    updates::checkForUpgrades();
    EXPECT_EQ(mExchange.urls.size(), 2u);
    EXPECT_EQ(dialogCalls.size(), 1u); // no question without a page
    EXPECT_EQ(PrefMgr::instance().time(updates::kLastUpgradeCheckPref), kNow); // failed: still waits a week
}

TEST_F(UpdateCheckTest, UpgradeQuestionKeepsTheProgramRunning)
{
    answers = {answerYes};
    updates::checkForUpgrades();
    ASSERT_EQ(dialogCalls.size(), 1u);
    EXPECT_EQ(dialogCalls[0].mCode, updates::kUpgradeQuestion);
    EXPECT_EQ(mOpened.size(), 1u);
    EXPECT_TRUE(mExitCodes.empty());
}

TEST_F(UpdateCheckTest, SwitchedOffMeansNoNetworkAtAll)
{
    setInt(updates::kFrequencyPref, 0);
    updates::checkForUpdates();
    updates::checkForUpgrades();
    EXPECT_TRUE(mExchange.urls.empty());
}
}
