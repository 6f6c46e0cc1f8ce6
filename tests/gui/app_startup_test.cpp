// The program itself under a display: it starts and opens its main window,
// a second start hands its file to the running program and quits, and the
// end of the program closes the session in the message log.
#include "gui/ScreenCapture.h"
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include "app/PrefMgr.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageLog.h"
#include "platform/Registry.h"
#include "platform/ShellFolders.h"
#include "support/TestFolders.h"

namespace
{
using namespace std::chrono_literals;

std::filesystem::path programPath()
{
    // The program is built beside the tests' folder.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "quorvane";
}

std::string logText()
{
    std::ifstream in(MessageLog::instance().path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// An installation of the program's own: the data and resources of the
// source tree and the folders a first start looks for.
std::filesystem::path makeInstallFolder()
{
    const std::filesystem::path program = qvtest::freshFolder("ProgramRunInstall");
    std::filesystem::create_directory_symlink(qvtest::sourceRoot() / "data", program / "data");
    std::filesystem::create_directory_symlink(qvtest::sourceRoot() / "resources", program / "resources");
    for (const char* folder : {"Core Libraries", "Textures", "Backdrops", "Images", "Templates", "Toolbars"})
        std::filesystem::create_directories(program / folder);
    return program;
}

// The screen as a picture, for a person to look at (QV_SCREENSHOT_DIR).
void saveScreen(const std::string& name)
{
    const char* folder = std::getenv("QV_SCREENSHOT_DIR");
    if (!folder || !*folder)
        return;
    qvtest::savePng(qvtest::grabScreen(), std::string(folder) + "/" + name);
}

pid_t launch(const std::vector<std::string>& arguments)
{
    static const std::filesystem::path install = makeInstallFolder();
    std::vector<std::string> storage{programPath().string()};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // Leak reports of the toolkit's libraries are not what is tested.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::setenv("QUORVANE_HOME", install.c_str(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// The exit status of the process, or -1 when it has not ended in time.
int waitFor(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(50ms);
    }
    return -1;
}

bool waitForLog(const std::string& what, size_t count, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (countOf(logText(), what) >= count)
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

class ProgramRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(programPath()))
            GTEST_SKIP() << "the program is not built";
    }
    void TearDown() override
    {
        for (pid_t pid : running) {
            if (waitFor(pid, 0ms) == -1) {
                ::kill(pid, SIGKILL);
                waitFor(pid, 5s);
            }
        }
    }
    pid_t start(const std::vector<std::string>& arguments)
    {
        pid_t pid = launch(arguments);
        running.push_back(pid);
        return pid;
    }
    std::vector<pid_t> running;
};

TEST_F(ProgramRunTest, StartsHandsOverASecondStartsFileAndClosesTheSession)
{
    // Registered first, so the start does not ask about the associations.
    ASSERT_EQ(waitFor(start({"-reg"}), 60s), 0);

    const std::string before = logText();
    const size_t started = countOf(before, "Done initializing application");
    const size_t ended = countOf(before, "=== Ending Session (");
    const pid_t first = start({});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(waitForLog("Done initializing application", started + 1, 60s)) << logText();
    EXPECT_EQ(waitFor(first, 0ms), -1) << "the program ended after its start-up";
    std::this_thread::sleep_for(1s);
    saveScreen("started.png");

    // The steps ran in order.
    const std::string log = logText();
    const size_t from = log.rfind("Bootstrap");
    ASSERT_NE(from, std::string::npos);
    size_t at = from;
    for (const char* step : {"=== Starting Quorvane 9.6", "Loading Preferences", "Checking for multiple launch",
                             "Checking for updates", "Checking paths", "Creating main MDI window", "Building windows",
                             "Registering file extensions", "Done initializing application"}) {
        const size_t next = log.find(step, at);
        ASSERT_NE(next, std::string::npos) << step;
        at = next;
    }

    // A second start with a plan file hands it over and ends at once.
    const std::filesystem::path folder = qvtest::freshFolder("ProgramRunTest");
    const std::string plan = (folder / "Handed Over.plan").string();
    {
        // A damaged plan: the program refuses it with a message.
        std::ofstream out(plan, std::ios::binary);
        out << "not a plan at all";
    }
    const pid_t second = start({plan});
    EXPECT_EQ(waitFor(second, 60s), 0);
    EXPECT_TRUE(waitForLog("File handed over by another start: " + plan, 1, 20s)) << logText();
    EXPECT_TRUE(waitForLog("Opening plan " + plan, 1, 20s)) << logText();
    std::this_thread::sleep_for(500ms);
    saveScreen("handed-over.png");
    // The second start ran no main window of its own.
    EXPECT_EQ(countOf(logText(), "Done initializing application"), started + 1);

    // Ending the program closes the session.
    ASSERT_EQ(::kill(first, SIGTERM), 0);
    EXPECT_EQ(waitFor(first, 60s), 0);
    const std::string after = logText();
    EXPECT_EQ(countOf(after, "=== Ending Session ("), ended + 2);
    const size_t help = after.rfind("Terminating help manager");
    const size_t footer = after.rfind("=== Ending Session (");
    ASSERT_NE(help, std::string::npos);
    EXPECT_LT(help, footer);

    // The plan was refused with a message: no window was made, so
    // the recent files the next start reads do not list it.
    EXPECT_NE(after.find("): Warning #", after.rfind("Opening plan " + plan)), std::string::npos)
        << after.substr(after.rfind("Opening plan " + plan));
    // A store of its own over the user's registry file, as the next start
    // reads it.
    PrefMgr prefs(platform::RegistryHive::create(platform::userConfigHome() / "Tamberlin Inc" / "Quorvane" / "9.0" /
                                                 "registry.reg"));
    prefs.load();
    for (int i = 0; i < 100; ++i) {
        if (const char* recent = prefs.recentFile(i)) {
            EXPECT_NE(std::string(recent), plan) << i;
        }
    }
}

TEST_F(ProgramRunTest, TheRegisterSwitchEndsWithoutAWindow)
{
    const size_t started = countOf(logText(), "Creating main MDI window");
    const pid_t pid = start({"-reg"});
    EXPECT_EQ(waitFor(pid, 60s), 0);
    EXPECT_EQ(countOf(logText(), "Creating main MDI window"), started);
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "applications" / "quorvane.desktop"));
}
}
