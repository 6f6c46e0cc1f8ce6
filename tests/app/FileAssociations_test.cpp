#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppServicesFixture.h"
#include "app/FileAssociations.h"
#include "error/MessageSuppression.h"
#include "platform/ShellFolders.h"

namespace fs = std::filesystem;

namespace
{
class FileAssociationsTest : public qvtest::AppServicesTest
{
protected:
    void SetUp() override
    {
        AppServicesTest::SetUp();
        // The association files live in this run's private data folder.
        std::error_code ec;
        fs::remove(desktopFile(), ec);
        fs::remove(mimeFile(), ec);
        associations::links().executablePath = [this] { return mExecutable; };
        associations::links().runTool = [this](const std::vector<std::string>& argv) { mTools.push_back(argv); };
        associations::links().askWithCheck = [this](const std::vector<std::string>& parts, bool& checked) {
            mQuestions.push_back(parts);
            mBoxAtStart.push_back(checked);
            checked = mCheckAnswer;
            return mYesAnswer;
        };
        setInt(associations::kRegisterPref, 1);
    }
    void TearDown() override
    {
        associations::links() = {};
        AppServicesTest::TearDown();
    }
    static fs::path desktopFile() { return platform::userDataHome() / "applications" / "quorvane.desktop"; }
    static fs::path mimeFile() { return platform::userDataHome() / "mime" / "packages" / "quorvane-mime.xml"; }

    std::string mExecutable = "/opt/Quorvane App/bin/quorvane";
    std::vector<std::vector<std::string>> mTools;
    std::vector<std::vector<std::string>> mQuestions;
    std::vector<bool> mBoxAtStart;
    bool mYesAnswer = true;
    bool mCheckAnswer = true;
};

TEST_F(FileAssociationsTest, ExecValueQuotesThePath)
{
    EXPECT_EQ(associations::execValue("/opt/Quorvane App/bin/quorvane"), "\"/opt/Quorvane App/bin/quorvane\" %f");
    EXPECT_EQ(associations::execValue("/a/$x`y\"z"), "\"/a/\\\\$x\\\\`y\\\\\"z\" %f");
    EXPECT_EQ(associations::execValue("/a/b\\c"), "\"/a/b\\\\\\\\c\" %f");
    EXPECT_EQ(associations::execValue("/a/100%"), "\"/a/100%%\" %f");
}

TEST_F(FileAssociationsTest, IdentifiersComeFromTheStringTable)
{
    const auto& table = associations::associations();
    ASSERT_GE(table.size(), 3u);
    EXPECT_STREQ(table[0].extension, ".plan");
    EXPECT_EQ(associations::identifierOf(table[0]), "Vadre.Plan.9.0");
    EXPECT_EQ(associations::identifierOf(table[1]), "Vadre.Library.9.0");
    EXPECT_EQ(associations::identifierOf(table[2]), "Vadre.Zipped.library9.0");
}

TEST_F(FileAssociationsTest, ForcedRegistrationInstallsBothFilesWithoutAsking)
{
    setInt(associations::kRegisterPref, 0);
    EXPECT_TRUE(associations::registerFileExtensions(true));
    EXPECT_TRUE(mQuestions.empty());
    ASSERT_TRUE(fs::exists(desktopFile()));
    ASSERT_TRUE(fs::exists(mimeFile()));
    for (const char* ext : {".plan", ".layout", ".vxlib", ".vxlibz"})
        EXPECT_EQ(associations::getOpenCommand(ext), "\"/opt/Quorvane App/bin/quorvane\" %f") << ext;
    EXPECT_EQ(associations::getOpenCommand(".txt"), "");
    // Each helper once, by absolute path, with the folder as its only argument.
    for (const auto& argv : mTools) {
        ASSERT_EQ(argv.size(), 2u);
        EXPECT_EQ(argv[0].front(), '/');
        EXPECT_EQ(argv[1].rfind(platform::userDataHome().string(), 0), 0u);
    }
}

TEST_F(FileAssociationsTest, OurOwnAssociationsAreNotWrittenAgain)
{
    ASSERT_TRUE(associations::registerFileExtensions(true));
    const auto written = fs::last_write_time(desktopFile());
    mTools.clear();
    mExecutable = "/OPT/quorvane app/BIN/Quorvane"; // letter case does not matter
    EXPECT_TRUE(associations::registerFileExtensions(false));
    EXPECT_TRUE(mQuestions.empty());
    EXPECT_TRUE(mTools.empty());
    EXPECT_EQ(fs::last_write_time(desktopFile()), written);
}

TEST_F(FileAssociationsTest, AskingFollowsThePreference)
{
    // Another program's entry (or none): the question, with the box ticked.
    mYesAnswer = false;
    mCheckAnswer = false;
    EXPECT_FALSE(associations::registerFileExtensions(false));
    ASSERT_EQ(mQuestions.size(), 1u);
    ASSERT_GE(mQuestions[0].size(), 6u);
    EXPECT_EQ(mQuestions[0][0], "Unassociated File Types");
    EXPECT_EQ(mQuestions[0][5], "Perform this check in the future");
    EXPECT_TRUE(mBoxAtStart[0]);
    EXPECT_EQ(PrefMgr::instance().integer(associations::kRegisterPref), 0);
    EXPECT_FALSE(fs::exists(desktopFile()));

    // Cleared: later starts neither ask nor register.
    EXPECT_FALSE(associations::registerFileExtensions(false));
    EXPECT_EQ(mQuestions.size(), 1u);

    setInt(associations::kRegisterPref, 1);
    mYesAnswer = true;
    mCheckAnswer = true;
    EXPECT_TRUE(associations::registerFileExtensions(false));
    EXPECT_TRUE(fs::exists(desktopFile()));
}

TEST_F(FileAssociationsTest, SuppressedQuestionIsNotConsent)
{
    error::implementation::SpecificMessageSuppressor suppress(associations::kDialogString);
    EXPECT_FALSE(associations::registerFileExtensions(false));
    EXPECT_TRUE(mQuestions.empty());
    EXPECT_FALSE(fs::exists(desktopFile()));
}

TEST_F(FileAssociationsTest, UnwritableDataFolderAnswersFalse)
{
    // The applications folder is a plain file: nothing can be written there.
    std::error_code ec;
    fs::remove_all(desktopFile().parent_path(), ec);
    qvtest::writeFile(desktopFile().parent_path(), "blocked");
    EXPECT_FALSE(associations::registerFileExtensions(true));
    fs::remove(desktopFile().parent_path(), ec);
}
}
