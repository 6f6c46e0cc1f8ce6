#include <gtest/gtest.h>

#include "error/MessageSuppression.h"
#include "error/MessagingFixture.h"

using qvtest::MessagingTest;

namespace
{
MessageRecord recordOf(int32_t code, const std::string& file = "a.cpp", int32_t line = 1,
                       const MessageKind& kind = informationKind)
{
    return MessageRecord(file, line, kind, code, "text", okButtons, "");
}

std::string fileOf(const std::filesystem::path& folder)
{
    return qvtest::readWholeFile(folder / "Dialogs Suppressed.int");
}
}

TEST(RememberedAnswers, ModeZeroKeepsNothing)
{
    const auto folder = qvtest::freshFolder("answers-mode0");
    RememberedAnswers store(0, folder.string());
    store.add(recordOf(272000010), answerOK);
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(store.find(recordOf(272000010)));
    EXPECT_FALSE(std::filesystem::exists(folder / "Dialogs Suppressed.int"));
}

TEST(RememberedAnswers, SessionStoreKeepsAnswersButWritesNoFile)
{
    const auto folder = qvtest::freshFolder("answers-mode1");
    {
        RememberedAnswers store(1, folder.string());
        store.add(recordOf(272000011), answerYes);
        ASSERT_TRUE(store.find(recordOf(272000011)));
        EXPECT_EQ(*store.find(recordOf(272000011)), answerYes);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "Dialogs Suppressed.int"));
    RememberedAnswers again(1, folder.string());
    EXPECT_EQ(again.size(), 0u);
}

TEST(RememberedAnswers, FileStoreRoundTripsInCodeOrderAndSavesOnEachChange)
{
    const auto folder = qvtest::freshFolder("answers-mode2");
    {
        RememberedAnswers store(2, folder.string());
        EXPECT_EQ(store.folder(), folder.string() + "/");
        store.add(recordOf(272000300), answerNo);
        EXPECT_EQ(fileOf(folder), "272000300 No\n") << "saved at once, so a crash loses nothing";
        store.add(recordOf(272000100), answerOK);
        store.add(recordOf(272000200), answerCancel);
        // The same key again keeps the first answer.
        store.add(recordOf(272000100, "other.cpp", 9, warningKind), answerCancel);
        EXPECT_EQ(fileOf(folder), "272000100 OK\n272000200 Cancel\n272000300 No\n");
    }
    RememberedAnswers reloaded(2, folder.string());
    EXPECT_EQ(reloaded.size(), 3u);
    EXPECT_EQ(reloaded.find(recordOf(272000100)), answerOK);
    EXPECT_EQ(reloaded.find(recordOf(272000200, "any.cpp", 77, questionRememberKind)), answerCancel);
    EXPECT_EQ(reloaded.find(recordOf(272000300)), answerNo);
    reloaded.clear();
    EXPECT_EQ(fileOf(folder), "");
}

TEST(RememberedAnswers, ReadingSkipsDamagedLinesAndKeepsTheLastLineWithoutNewline)
{
    const auto folder = qvtest::freshFolder("answers-damaged");
    qvtest::writeWholeFile(folder / "Dialogs Suppressed.int",
                           "272000001 OK\n"
                           "not a number\n"
                           "272000002 Maybe\n"
                           "\n"
                           "99999999999 OK\n"
                           "272000003\n"
                           "  272000004   Yes  \r\n" +
                               std::string(5000, '7') + " OK\n" +
                               "\x01\xff\xfe garbage\n"
                               "272000005 Debug");
    RememberedAnswers store(2, folder.string());
    EXPECT_EQ(store.size(), 3u);
    EXPECT_EQ(store.find(recordOf(272000001)), answerOK);
    EXPECT_FALSE(store.find(recordOf(272000002)));
    EXPECT_FALSE(store.find(recordOf(272000003)));
    EXPECT_EQ(store.find(recordOf(272000004)), answerYes);
    EXPECT_EQ(store.find(recordOf(272000005)), answerDebug) << "the last line has no line end";
}

TEST(RememberedAnswers, AssertionsAreKeyedByFileAndLine)
{
    const auto folder = qvtest::freshFolder("answers-assertions");
    RememberedAnswers store(1, folder.string());
    store.add(recordOf(-1, "x.cpp", 10), answerIgnore);
    store.add(recordOf(-1, "x.cpp", 11), answerAbort);
    store.add(recordOf(-1, "w.cpp", 10), answerRetry);
    EXPECT_EQ(store.size(), 3u);
    EXPECT_EQ(store.find(recordOf(-1, "x.cpp", 10)), answerIgnore);
    EXPECT_EQ(store.find(recordOf(-1, "x.cpp", 11)), answerAbort);
    EXPECT_EQ(store.find(recordOf(-1, "w.cpp", 10)), answerRetry);
    EXPECT_FALSE(store.find(recordOf(-1, "x.cpp", 12)));
    // Other codes ignore file and line.
    store.add(recordOf(5, "x.cpp", 10), answerOK);
    EXPECT_EQ(store.find(recordOf(5, "y.cpp", 99)), answerOK);
}

TEST(RememberedAnswers, MissingFolderIsMadeAndAnUnwritableFileIsNoError)
{
    const auto parent = qvtest::freshFolder("answers-made");
    const auto folder = parent / "Settings" / "Deeper";
    {
        RememberedAnswers store(2, folder.string());
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        // A folder in the file's place: writing fails quietly.
        std::filesystem::create_directory(folder / "Dialogs Suppressed.int");
        EXPECT_NO_THROW(store.add(recordOf(272000020), answerOK));
        EXPECT_EQ(store.find(recordOf(272000020)), answerOK);
    }
    RememberedAnswers unreadable(2, folder.string());
    EXPECT_EQ(unreadable.size(), 0u);
}

TEST(RememberedAnswers, DefaultFolderIsTheOverrideOrTheUserSettingsFolder)
{
    const auto folder = qvtest::freshFolder("answers-override");
    RememberedAnswers::setFolderOverride(folder.string());
    {
        RememberedAnswers store(2);
        EXPECT_EQ(store.filePath(), folder.string() + "/Dialogs Suppressed.int");
    }
    RememberedAnswers::setFolderOverride("");
}

TEST_F(MessagingTest, TheThreeStoresFollowTheKindsRememberMode)
{
    EXPECT_EQ(messaging().storeFor(errorKind).mode(), 0);
    EXPECT_EQ(messaging().storeFor(questionKind).mode(), 0);
    EXPECT_EQ(messaging().storeFor(errorChoiceKind).mode(), 0);
    EXPECT_EQ(messaging().storeFor(MessageKind{"Odd", 1, 7}).mode(), 0);
    EXPECT_EQ(messaging().storeFor(warningKind).mode(), 1);
    EXPECT_EQ(&messaging().storeFor(warningKind), &messaging().storeFor(questionSessionKind));
    EXPECT_EQ(messaging().storeFor(informationKind).mode(), 2);
    EXPECT_EQ(&messaging().storeFor(informationKind), &messaging().storeFor(questionRememberKind));
    EXPECT_EQ(messaging().storeFor(informationKind).folder(), mAnswersFolder.string() + "/");

    messaging().storeFor(warningKind).add(recordOf(272000030, "a", 1, warningKind), answerOK);
    messaging().storeFor(informationKind).add(recordOf(272000031), answerOK);
    messaging().resetRememberedAnswers();
    EXPECT_EQ(messaging().storeFor(warningKind).size(), 0u);
    EXPECT_EQ(messaging().storeFor(informationKind).size(), 0u);
}
