#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/Debugger.h"
#include "platform/NativeMessageBox.h"
#include "platform/ProcessDump.h"
#include "platform/ShellFolders.h"
#include "error/MessagingFixture.h"

using qvtest::MessagingTest;

namespace
{
std::vector<std::filesystem::path> dumpsIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("vq_minid_", 0) == 0)
            found.push_back(entry.path());
    }
    return found;
}
}

TEST(ProcessDump, WritesTheDescriptionAndTheCallStackIntoTheTemporaryFolder)
{
    const std::string path = platform::writeProcessDump("Something broke\nbadly");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).parent_path(), platform::tempFolder());
    EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("vq_minid_", 0), 0u);
    const std::string text = qvtest::readWholeFile(path);
    EXPECT_NE(text.find("Something broke\nbadly\n"), std::string::npos);
    EXPECT_NE(text.find("Call stack:\n"), std::string::npos);
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 6);
}

TEST(ProcessDump, KeepsAtMostTwentyFilesAndNeverTheNewestIsDeleted)
{
    std::string last;
    for (int i = 0; i < 25; ++i)
        last = platform::writeProcessDump("dump " + std::to_string(i));
    auto dumps = dumpsIn(platform::tempFolder());
    EXPECT_LE(dumps.size(), platform::kMaxProcessDumps);
    EXPECT_TRUE(std::filesystem::exists(last));
}

TEST(ProcessDump, PruningDeletesTheOldestAndOnlyPlainFilesOfItsOwnName)
{
    const auto folder = qvtest::freshFolder("dump-prune");
    const auto now = std::filesystem::file_time_type::clock::now();
    for (int i = 0; i < 6; ++i) {
        const auto path = folder / ("vq_minid_" + std::to_string(i));
        qvtest::writeWholeFile(path, "x");
        std::filesystem::last_write_time(path, now - std::chrono::hours(10 - i));
    }
    qvtest::writeWholeFile(folder / "other_file", "keep");
    std::filesystem::create_directory(folder / "vq_minid_folder");
    std::filesystem::create_symlink(folder / "other_file", folder / "vq_minid_link");
    // The file named as newest survives although its time is the oldest.
    std::filesystem::last_write_time(folder / "vq_minid_0", now - std::chrono::hours(50));

    platform::pruneProcessDumps(folder.string(), 3, (folder / "vq_minid_0").string());
    EXPECT_TRUE(std::filesystem::exists(folder / "vq_minid_0"));
    EXPECT_FALSE(std::filesystem::exists(folder / "vq_minid_1"));
    EXPECT_FALSE(std::filesystem::exists(folder / "vq_minid_2"));
    EXPECT_FALSE(std::filesystem::exists(folder / "vq_minid_3"));
    EXPECT_TRUE(std::filesystem::exists(folder / "vq_minid_4"));
    EXPECT_TRUE(std::filesystem::exists(folder / "vq_minid_5"));
    EXPECT_TRUE(std::filesystem::exists(folder / "other_file"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "vq_minid_folder"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "vq_minid_link"));
}

TEST(Debugger, NoTracerMeansNoBreak)
{
    if (platform::isDebuggerAttached())
        GTEST_SKIP() << "running under a debugger";
    // Without a tracer the break does nothing (a raised SIGTRAP would end
    // the test run).
    breakIntoDebugger();
    SUCCEED();
}

TEST(Debugger, OutputGoesToStderrOnlyWhileSwitchedOn)
{
    const bool saved = platform::isDebugOutputEnabled();
    platform::setDebugOutputEnabled(false);
    ::testing::internal::CaptureStderr();
    platform::debugOutput("hidden\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    platform::setDebugOutputEnabled(true);
    ::testing::internal::CaptureStderr();
    platform::debugOutput("shown\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "shown\n");
    platform::setDebugOutputEnabled(saved);
}

TEST(NativeMessageBox, ResultsAndDefaultsOfEachButtonSet)
{
    using platform::MessageBoxButtons;
    EXPECT_EQ(platform::nativeBoxResults(MessageBoxButtons::ok), (std::vector<int32_t>{2}));
    EXPECT_EQ(platform::nativeBoxResults(MessageBoxButtons::okCancel), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(platform::nativeBoxResults(MessageBoxButtons::yesNo), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(platform::nativeBoxResults(MessageBoxButtons::yesNoCancel), (std::vector<int32_t>{3, 4, 1}));
    EXPECT_EQ(platform::nativeBoxResults(MessageBoxButtons::retryCancel), (std::vector<int32_t>{7, 1}));
    EXPECT_EQ(platform::nativeBoxResults(MessageBoxButtons::abortRetryIgnore), (std::vector<int32_t>{5, 7, 6}));
}

TEST(NativeMessageBox, WithoutAWindowTheTextGoesToStderrAndTheDefaultIsTheAnswer)
{
    // The test program has no GUI application object.
    auto previous = platform::setNativeMessageBoxFunction(nullptr);
    ::testing::internal::CaptureStderr();
    int32_t answer = platform::showNativeMessageBox("Disk full \xB0", "Error", platform::MessageBoxIcon::error,
                                                    platform::MessageBoxButtons::okCancel, platform::boxResultCancel);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, platform::boxResultCancel);
    EXPECT_NE(err.find("Error: Disk full \xC2\xB0"), std::string::npos) << "CP-1252 text is shown as UTF-8";
    // A default the box does not have falls back to its first button.
    ::testing::internal::CaptureStderr();
    answer = platform::showNativeMessageBox("Q", "Question", platform::MessageBoxIcon::question,
                                            platform::MessageBoxButtons::yesNo, platform::boxResultOK);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, platform::boxResultYes);
    platform::setNativeMessageBoxFunction(std::move(previous));
}

TEST_F(MessagingTest, NativeModeWithoutAWindowAnswersTheSetsDefault)
{
    platform::setNativeMessageBoxFunction(nullptr);
    ScopedMessageMode mode(modeNativeBox);
    ::testing::internal::CaptureStderr();
    const MessageAnswer answer = messaging().ask(file(), 400, questionKind, -1, yesNoCancelButtons, "Save?");
    // An assertion gets a single OK box: never Abort.
    const bool debug = messaging().reportAssertion(file(), 401, -1, "headless");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, answerCancel);
    EXPECT_FALSE(debug);
    EXPECT_TRUE(messaging().history().back().mShown);
}
