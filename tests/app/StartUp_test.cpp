// The command line, the path a second start hands over, the OpenGL driver
// check and the queue of start-up actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "app/StartUp.h"
#include "support/TestFolders.h"

namespace
{
struct CommandLineCase
{
    std::vector<std::string> arguments;
    bool valid;
    std::string file;
    bool registerExtensions;
    bool multi;
};

class CommandLineTable : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineTable, ReadsSwitchesAndTheFile)
{
    const CommandLineCase& c = GetParam();
    CommandLineRequest request = parseCommandLine(c.arguments);
    EXPECT_EQ(request.valid, c.valid);
    if (!c.valid)
        return;
    EXPECT_EQ(request.file, c.file);
    EXPECT_EQ(request.registerExtensions, c.registerExtensions);
    EXPECT_EQ(request.allowMultiple, c.multi);
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, CommandLineTable,
    ::testing::Values(
        CommandLineCase{{}, true, "", false, false},
        CommandLineCase{{"/home/ann/House.plan"}, true, "/home/ann/House.plan", false, false},
        // "/" starts a path, never a switch.
        CommandLineCase{{"/multi"}, true, "/multi", false, false},
        CommandLineCase{{"/reg"}, true, "/reg", false, false},
        CommandLineCase{{"-multi", "House.plan"}, true, "House.plan", false, true},
        CommandLineCase{{"House.plan", "-multi"}, true, "House.plan", false, true},
        CommandLineCase{{"-reg"}, true, "", true, false},
        CommandLineCase{{"-register_file_extensions"}, true, "", true, false},
        CommandLineCase{{"-multi", "-reg", "a.plan"}, true, "a.plan", true, true},
        // A path with blanks arrives as one argument.
        CommandLineCase{{"/tmp/My Plans/Big House.plan"}, true, "/tmp/My Plans/Big House.plan", false, false},
        // Two files: none is taken.
        CommandLineCase{{"a.plan", "b.plan"}, true, "", false, false},
        // The toolkit's own switches are not declared.
        CommandLineCase{{"--verbose"}, false, "", false, false},
        CommandLineCase{{"-x"}, false, "", false, false}));

TEST(StartUpCommandLine, CleaningDropsQuotesAndMakesThePathAbsolute)
{
    EXPECT_EQ(cleanCommandLinePath(""), "");
    EXPECT_EQ(cleanCommandLinePath("\"/tmp/a b/House.plan\""), "/tmp/a b/House.plan");
    // Only a leading quote: only that one goes.
    EXPECT_EQ(cleanCommandLinePath("\"/tmp/House.plan"), "/tmp/House.plan");
    EXPECT_EQ(cleanCommandLinePath("/tmp/House.plan\""), "/tmp/House.plan");
    EXPECT_EQ(cleanCommandLinePath("\"\""), "");
    EXPECT_EQ(cleanCommandLinePath("/tmp/./plans/../House.plan"), "/tmp/House.plan");
    EXPECT_EQ(cleanCommandLinePath("//tmp//House.plan"), "/tmp/House.plan");
    const std::string relative = cleanCommandLinePath("House.plan");
    EXPECT_EQ(relative, (std::filesystem::current_path() / "House.plan").lexically_normal().string());
}

class HandOverTest : public ::testing::Test
{
protected:
    void SetUp() override { folder = qvtest::freshFolder("HandOverTest"); }
    std::string make(const std::string& name)
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << "x";
        return path.string();
    }
    std::filesystem::path folder;
};

TEST_F(HandOverTest, AcceptsOnlyExistingFilesOfAnOpenedKind)
{
    EXPECT_TRUE(isAcceptableHandOverPath(make("House.plan")));
    EXPECT_TRUE(isAcceptableHandOverPath(make("Old.PL1")));
    EXPECT_TRUE(isAcceptableHandOverPath(make("Sheet.layout")));
    EXPECT_TRUE(isAcceptableHandOverPath(make("Objects.vxlibz")));

    EXPECT_FALSE(isAcceptableHandOverPath(make("notes.txt")));
    EXPECT_FALSE(isAcceptableHandOverPath(make("script.sh")));
    EXPECT_FALSE(isAcceptableHandOverPath(make("plan")));
    EXPECT_FALSE(isAcceptableHandOverPath((folder / "Missing.plan").string()));
    // A folder named like a plan is no plan.
    std::filesystem::create_directory(folder / "Folder.plan");
    EXPECT_FALSE(isAcceptableHandOverPath((folder / "Folder.plan").string()));
    // Relative paths depend on the sender's folder: refused.
    EXPECT_FALSE(isAcceptableHandOverPath("House.plan"));
    EXPECT_FALSE(isAcceptableHandOverPath(""));
    // Control characters and over-long paths are refused.
    EXPECT_FALSE(isAcceptableHandOverPath(folder.string() + "/a\nb.plan"));
    EXPECT_FALSE(isAcceptableHandOverPath("/" + std::string(kMaxHandOverPath, 'a') + ".plan"));
}

TEST_F(HandOverTest, RefusesFilesThatCannotBeRead)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    const std::string path = make("Locked.plan");
    ::chmod(path.c_str(), 0);
    EXPECT_FALSE(isAcceptableHandOverPath(path));
    ::chmod(path.c_str(), 0600);
    EXPECT_TRUE(isAcceptableHandOverPath(path));
}

TEST(StartUpOpenGL, DriverMessages)
{
    EXPECT_EQ(openGLDriverMessage("Microsoft Corporation", "1.1.0"), kSoftwareOpenGLMessage);
    EXPECT_EQ(openGLDriverMessage("Microsoft Corporation", "4.6"), kSoftwareOpenGLMessage);
    EXPECT_EQ(openGLDriverMessage("Mesa", "1.1 Mesa"), kOldOpenGLMessage);
    EXPECT_EQ(openGLDriverMessage("Mesa", "0.9"), kOldOpenGLMessage);
    EXPECT_EQ(openGLDriverMessage("Mesa", "1.2"), 0);
    EXPECT_EQ(openGLDriverMessage("Mesa", "4.5 (Core Profile) Mesa 23.2"), 0);
    EXPECT_EQ(openGLDriverMessage("", ""), 0);
    EXPECT_EQ(openGLDriverMessage("Mesa", "garbage"), 0);
}

class RecordingAction : public StartupAction
{
public:
    RecordingAction(std::vector<int>& log, int id, bool stop) : mLog(log), mId(id), mStop(stop) {}
    bool run() override
    {
        mLog.push_back(mId);
        return mStop;
    }

private:
    std::vector<int>& mLog;
    int mId;
    bool mStop;
};

TEST(StartUpActions, RunInOrderAndAStopLeavesTheActionQueued)
{
    std::vector<int> log;
    StartupActionQueue queue;
    EXPECT_TRUE(runStartupActionQueue(queue));

    queue.push_back(std::make_shared<RecordingAction>(log, 1, false));
    queue.push_back(std::make_shared<RecordingAction>(log, 2, true));
    queue.push_back(std::make_shared<RecordingAction>(log, 3, false));
    EXPECT_FALSE(runStartupActionQueue(queue));
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    ASSERT_EQ(queue.size(), 2u);

    // Run again: the stopping action stops again.
    EXPECT_FALSE(runStartupActionQueue(queue));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));

    queue.pop_front();
    EXPECT_TRUE(runStartupActionQueue(queue));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2, 3}));
}
}
