// The about box's texts: the build date in words, the trademark notice and
// the title with the program's name.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/aboutDlg.h"
#include "error/MessagingSystem.h"

namespace
{
struct BuildDateCase
{
    const char* compiled;
    const char* shown;
};

class AboutBuildDate : public ::testing::TestWithParam<BuildDateCase>
{
};

TEST_P(AboutBuildDate, MonthInWordsDayAndYear)
{
    ScopedMessageMode logOnly(modeLogOnly);
    EXPECT_EQ(aboutDlg::buildDateText(GetParam().compiled), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Dates, AboutBuildDate,
                         ::testing::Values(BuildDateCase{"Oct 15 2009", "October 15, 2009"},
                                           BuildDateCase{"Jan 31 2026", "January 31, 2026"},
                                           BuildDateCase{"Dec  7 2026", "December 7, 2026"},
                                           BuildDateCase{"May 01 1999", "May 01, 1999"}));

TEST(AboutBox, AnUnknownMonthShowsErrorAndIsReported)
{
    ScopedMessageMode logOnly(modeLogOnly);
    const size_t before = MessagingSystem::instance().history().size();
    EXPECT_EQ(aboutDlg::buildDateText("Foo 15 2009"), "Error 15, 2009");
    const auto& history = MessagingSystem::instance().history();
    ASSERT_GT(history.size(), before);
    EXPECT_EQ(history.back().mCode, 314007832);
}

TEST(AboutBox, TextsNameTheProgram)
{
    EXPECT_EQ(aboutDlg::windowTitle(), "About Quorvane");
    EXPECT_EQ(aboutDlg::trademarkText(), "Quorvane is a trademark of Tamberlin Inc. All rights reserved.");
    EXPECT_EQ(aboutDlg::moreInformationText(), "For more information about Quorvane, visit our website at:");
}
} // namespace
