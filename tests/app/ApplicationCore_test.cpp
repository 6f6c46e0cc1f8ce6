// The application's start-up and shut-down run without a display: the
// window side is a recording stand-in, and the steps are read back from the
// message log.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppServicesFixture.h"
#include "app/ApplicationCore.h"
#include "app/AppServices.h"
#include "app/FileAssociations.h"
#include "app/HelpManager.h"
#include "app/PrefMgr.h"
#include "Text/fontObj.h"
#include "error/MessageLog.h"
#include "geometry/DraftUnits.h"
#include "platform/InstanceChannel.h"

#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct WindowRecord
{
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, std::string>> messages;
    bool frameCreated = false;
    bool createFails = false;
    bool ctrlDown = false;
    int32_t editMode = -1;
    int redraws = 0;
};

class RecordingWindows : public AppWindowLayer
{
public:
    explicit RecordingWindows(WindowRecord& record) : r(record) {}

    bool createMainFrame(const std::string& title) override
    {
        r.calls.push_back("createMainFrame:" + title);
        r.frameCreated = !r.createFails;
        return r.frameCreated;
    }
    bool hasMainFrame() const override { return r.frameCreated; }
    void setMainFrameTitle(const std::string& title) override { r.calls.push_back("title:" + title); }
    std::optional<double> screenVerticalScale() override { return -1.25; }
    bool loadRecentFiles() override { return note("loadRecentFiles"); }
    bool buildMainMenus() override { return note("buildMainMenus"); }
    bool buildAcceleratorTable() override { return note("buildAcceleratorTable"); }
    bool applyWindowLayout(const std::string& name) override { return note("layout:" + name); }
    bool setupMenus() override { return note("setupMenus"); }
    void finishStartup() override { note("finishStartup"); }
    void openFile(const std::string& path) override
    {
        note("openFile:" + path);
        // The file is open before the start-up ends.
        MessageLog::instance().append("(test) opened\n");
    }
    bool postStartupCommand() override { return note("postStartupCommand"); }
    bool hasActivePlanView() override { return false; }
    int32_t activeEditMode() override { return r.editMode; }
    void redrawPendingViews() override { ++r.redraws; }
    bool isCtrlKeyDown() override { return r.ctrlDown; }
    void showMessage(const std::string& caption, const std::string& text) override
    {
        r.messages.emplace_back(caption, text);
    }
    std::optional<OpenGLProbe> openGLInfo() override { return std::nullopt; }

private:
    bool note(const std::string& call)
    {
        r.calls.push_back(call);
        return true;
    }
    WindowRecord& r;
};

// The payloads of the log entries written since the mark (stamps cut).
class LogReader
{
public:
    LogReader() : mStart(size()) {}
    std::vector<std::string> lines() const
    {
        std::ifstream in(MessageLog::instance().path(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(mStart));
        std::vector<std::string> out;
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            out.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
        }
        return out;
    }

private:
    static size_t size()
    {
        std::ifstream in(MessageLog::instance().path(), std::ios::binary | std::ios::ate);
        return in ? static_cast<size_t>(in.tellg()) : 0;
    }
    size_t mStart;
};

// Indexes of the expected texts in the lines, in order; fails when one is
// missing or out of order.
void expectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    size_t from = 0;
    for (const std::string& text : expected) {
        auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), text);
        ASSERT_NE(it, lines.end()) << "missing or out of order: \"" << text << "\"";
        from = static_cast<size_t>(it - lines.begin()) + 1;
    }
}

class ApplicationCoreTest : public qvtest::AppServicesTest
{
protected:
    void SetUp() override
    {
        AppServicesTest::SetUp();
        mPreviousAssociations = associations::links();
        associations::links().askWithCheck = [](const std::vector<std::string>&, bool&) { return false; };
        associations::links().runTool = [](const std::vector<std::string>&) {};
        associations::links().executablePath = [] { return std::string("/opt/quorvane/bin/quorvane"); };
        mPreviousMulti = gAllowMultipleLaunch;
        gAllowMultipleLaunch = true;
        // Start-up puts the preferred unit system in force; the next test
        // gets back the one it had.
        mUnits = std::make_unique<DraftUnitsScope>(metricUnits != 0);
        core = std::make_unique<ApplicationCore>(std::make_unique<RecordingWindows>(windows));
    }
    void TearDown() override
    {
        core.reset();
        mUnits.reset();
        gAllowMultipleLaunch = mPreviousMulti;
        associations::links() = mPreviousAssociations;
        AppServicesTest::TearDown();
    }

    WindowRecord windows;
    std::unique_ptr<DraftUnitsScope> mUnits;
    std::unique_ptr<ApplicationCore> core;

private:
    associations::Links mPreviousAssociations;
    bool mPreviousMulti = false;
};

TEST_F(ApplicationCoreTest, InitializeRunsEveryStepInOrder)
{
    const std::string plan = (mRoot / "House.plan").string();
    qvtest::writeFile(plan, "x");
    core->setCommandLineFile("\"" + plan + "\"");
    LogReader log;
    ASSERT_TRUE(core->startSession());
    ASSERT_TRUE(core->initialize());
    EXPECT_FALSE(core->quitEarly());

    expectInOrder(log.lines(), {
        "Cleaning up command line input",
        "Loading Preferences",
        "Preferences Loaded",
        "Checking for multiple launch",
        "Checking paths",
        "Initializing materials manager",
        "Initializing help",
        "Initializing recent files",
        "Loading unit conversions",
        "Loading paper sizes",
        "Creating main MDI window",
        "Initializing system fonts",
        "Initializing error reporting system",
        "Initializing library browser",
        "Initializing toolbars",
        "Initializing commands",
        "Building windows",
        "\t-> main window",
        "\t-> library browser window",
        "\t-> accelerator table for main window",
        "Setting up menus",
        "Registering file extensions",
        "Checking OpenGL drivers",
        "(test) opened",
        "Done initializing application",
    });

    // The window side in the same order, the file opened last.
    const std::string title = getMainFrameTitle();
    EXPECT_EQ(windows.calls, (std::vector<std::string>{
                                 "loadRecentFiles", "createMainFrame:" + title, "title:" + title, "buildMainMenus",
                                 "buildAcceleratorTable", "layout:Startup", "setupMenus", "finishStartup",
                                 "openFile:" + plan}));
    EXPECT_EQ(core->commandLineFile(), plan);
    EXPECT_EQ(core->planFileFilter(), "Plan Files (*.plan;*.pl1),*.plan;*.pl1");
    EXPECT_EQ(core->registeredAppName(), "TOLMENIX");
    EXPECT_DOUBLE_EQ(getScreenVerticalScale(), -1.25);
    EXPECT_TRUE(HelpManager::instance().isInitialized());
    EXPECT_TRUE(windows.messages.empty());
}

TEST_F(ApplicationCoreTest, StepsOfPartsNotInThisBuildAreLoggedAsSkipped)
{
    LogReader log;
    ASSERT_TRUE(core->startSession());
    PrefMgr::instance().integer(ApplicationCore::kLibraryBrowserPref) |= ApplicationCore::kLibraryBrowserBit;
    ASSERT_TRUE(core->initialize());
    EXPECT_TRUE(core->libraryAttributeWasSet());
    const auto lines = log.lines();
    for (const char* step : {"Initializing materials manager", "Initializing library browser",
                             "Initializing toolbars", "Initializing commands", "Checking OpenGL drivers"}) {
        auto it = std::find(lines.begin(), lines.end(), step);
        ASSERT_NE(it, lines.end()) << step;
        ASSERT_NE(it + 1, lines.end());
        EXPECT_EQ(*(it + 1), startup_text::skipped) << step;
    }
    // A skipped step names the missing piece it reached.
    auto materials = std::find(lines.begin(), lines.end(), "Initializing materials manager");
    ASSERT_GE(lines.end() - materials, 3);
    EXPECT_EQ(*(materials + 2), "\t   (materialsManager::initialize)");
    // Steps that ran are not marked.
    for (const char* step :
         {"Initializing help", "Loading paper sizes", "Loading unit conversions", "Initializing system fonts"}) {
        auto it = std::find(lines.begin(), lines.end(), step);
        ASSERT_NE(it, lines.end()) << step;
        ASSERT_NE(it + 1, lines.end());
        EXPECT_NE(*(it + 1), startup_text::skipped) << step;
    }
    // The library browser step cleared the browser bit whatever else it did.
    EXPECT_EQ(PrefMgr::instance().integer(ApplicationCore::kLibraryBrowserPref) & ApplicationCore::kLibraryBrowserBit,
              0);
}

TEST_F(ApplicationCoreTest, WithoutAMainFrameTheStartUpFailsAndQuits)
{
    windows.createFails = true;
    LogReader log;
    ASSERT_TRUE(core->startSession());
    EXPECT_FALSE(core->initialize());
    EXPECT_TRUE(core->quitEarly());
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Creating main MDI window"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Done initializing application"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Building windows"), lines.end());

    // A process that quit early has no shut-down steps, only the end line.
    LogReader end;
    core->endSession();
    const auto endLines = end.lines();
    EXPECT_EQ(std::find(endLines.begin(), endLines.end(), "Terminating help manager"), endLines.end());
    ASSERT_FALSE(endLines.empty());
    EXPECT_EQ(endLines[0].rfind("=== Ending Session (", 0), 0u);
}

TEST_F(ApplicationCoreTest, ShutDownRunsItsStepsOnceThenWritesTheEndLine)
{
    LogReader log;
    core->shutdown();
    core->shutdown();
    EXPECT_EQ(core->endSession(), 0);
    const auto lines = log.lines();
    expectInOrder(lines, {"Closing down copy manager", "Terminating help manager", "Terminating library manager",
                          "Shutting down material manager", "Clearing CAD items", "Shutting down export services",
                          "Deleting global strings", "Clearing frame reference"});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Terminating help manager"), 1);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("=== Ending Session (", 0), 0u);
    // The end line is followed by an empty line.
    EXPECT_EQ(lines.back(), "");
}

TEST_F(ApplicationCoreTest, CommandLineSwitches)
{
    gAllowMultipleLaunch = false;
    CommandLineRequest multi;
    multi.allowMultiple = true;
    multi.file = "a.plan";
    EXPECT_TRUE(core->applyCommandLine(multi));
    EXPECT_TRUE(gAllowMultipleLaunch);
    EXPECT_EQ(core->commandLineFile(), "a.plan");
    EXPECT_FALSE(core->quitEarly());

    CommandLineRequest bad;
    bad.valid = false;
    EXPECT_FALSE(core->applyCommandLine(bad));
}

TEST_F(ApplicationCoreTest, RegisterSwitchRegistersWithoutAskingAndEnds)
{
    bool asked = false;
    associations::links().askWithCheck = [&asked](const std::vector<std::string>&, bool&) {
        asked = true;
        return false;
    };
    CommandLineRequest reg;
    reg.registerExtensions = true;
    EXPECT_TRUE(core->applyCommandLine(reg));
    EXPECT_TRUE(core->quitEarly());
    EXPECT_FALSE(asked);
    EXPECT_FALSE(associations::getOpenCommand(".plan").empty());
    EXPECT_FALSE(windows.frameCreated);
}

// Another process of this user holds the lock (a child of the test that
// takes it and waits until the test ends).
class SingleInstanceTest : public ApplicationCoreTest
{
protected:
    void SetUp() override
    {
        ApplicationCoreTest::SetUp();
        gAllowMultipleLaunch = false;
        folder = platform::privateRuntimeFolder();
        ASSERT_FALSE(folder.empty());
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        holder = ::fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            {
                platform::InstanceLock lock(folder);
                char byte = lock.isAnotherRunning() ? 'n' : 'y';
                (void)!::write(ready[1], &byte, 1);
                (void)!::read(release[0], &byte, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(byte, 'y');
    }
    void TearDown() override
    {
        if (holder > 0) {
            ::close(release[1]);
            int status = 0;
            ::waitpid(holder, &status, 0);
        }
        ApplicationCoreTest::TearDown();
    }
    std::string folder;
    pid_t holder = -1;
    int release[2] = {-1, -1};
};

TEST_F(SingleInstanceTest, ASecondStartWithoutAFileSaysSoOnceAndQuits)
{
    EXPECT_FALSE(core->startSession());
    EXPECT_TRUE(core->quitEarly());
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].first, "Quorvane");
    EXPECT_EQ(windows.messages[0].second,
              "The program is already running.  Running two or more simultaneous sessions is not recommended.");
}

TEST_F(SingleInstanceTest, AFileTheProgramDoesNotOpenIsNotHandedOver)
{
    const std::string text = (mRoot / "notes.txt").string();
    qvtest::writeFile(text, "x");
    core->setCommandLineFile(text);
    EXPECT_FALSE(core->startSession());
    EXPECT_TRUE(core->quitEarly());
    EXPECT_EQ(windows.messages.size(), 1u);
}

TEST_F(SingleInstanceTest, CtrlOrThePreferenceSkipTheCheck)
{
    windows.ctrlDown = true;
    EXPECT_TRUE(core->startSession());
    EXPECT_FALSE(core->quitEarly());
    windows.ctrlDown = false;

    auto second = std::make_unique<ApplicationCore>(std::make_unique<RecordingWindows>(windows));
    PrefMgr::instance().load();
    PrefMgr::instance().flag(ApplicationCore::kAllowMultipleLaunchPref) = 1;
    ASSERT_TRUE(PrefMgr::instance().save());
    EXPECT_TRUE(second->startSession());
    PrefMgr::instance().flag(ApplicationCore::kAllowMultipleLaunchPref) = 0;
    PrefMgr::instance().save();
    EXPECT_TRUE(windows.messages.empty());
}

TEST_F(ApplicationCoreTest, HandedOverPathsAreCheckedThenQueued)
{
    const std::string plan = (mRoot / "Handed.plan").string();
    qvtest::writeFile(plan, "x");
    EXPECT_TRUE(core->receiveHandedOverPath(plan));
    EXPECT_FALSE(core->receiveHandedOverPath((mRoot / "Missing.plan").string()));
    EXPECT_FALSE(core->receiveHandedOverPath("/etc/passwd"));
    EXPECT_EQ(core->takeHandedOverPaths(), (std::vector<std::string>{plan}));
    EXPECT_TRUE(core->takeHandedOverPaths().empty());
}

// ---- event filter and services ---------------------------------------------------------

class Modeless : public ModelessDialogEntry
{
public:
    Modeless(std::vector<int>& destroyed, int id) : mDestroyed(destroyed), mId(id) {}
    bool hasBeenClosed() const override { return closed; }
    void destroyWindow() override { mDestroyed.push_back(mId); }
    bool closed = false;

private:
    std::vector<int>& mDestroyed;
    int mId;
};

TEST_F(ApplicationCoreTest, ClosedModelessDialogsGoOnePerEventInKindOrder)
{
    std::vector<int> destroyed;
    auto a = std::make_unique<Modeless>(destroyed, 5);
    auto b = std::make_unique<Modeless>(destroyed, 2);
    auto c = std::make_unique<Modeless>(destroyed, 9);
    a->closed = true;
    b->closed = true;
    core->holdModelessDialog(5, std::move(a));
    core->holdModelessDialog(2, std::move(b));
    core->holdModelessDialog(9, std::move(c));

    EXPECT_TRUE(core->removeClosedModelessDialog());
    EXPECT_EQ(destroyed, (std::vector<int>{2}));
    EXPECT_TRUE(core->removeClosedModelessDialog());
    EXPECT_EQ(destroyed, (std::vector<int>{2, 5}));
    EXPECT_FALSE(core->removeClosedModelessDialog());
    EXPECT_EQ(core->modelessDialogCount(), 1u);
}

TEST_F(ApplicationCoreTest, RedrawLockCountsAndRedrawsAtZero)
{
    core->changeRedrawLock(true);
    EXPECT_EQ(core->redrawLockCount(), 0);
    EXPECT_EQ(windows.redraws, 1);

    core->changeRedrawLock(false);
    core->changeRedrawLock(false);
    EXPECT_EQ(windows.redraws, 1);
    core->changeRedrawLock(true);
    EXPECT_EQ(core->redrawLockCount(), 1);
    EXPECT_EQ(windows.redraws, 1);
    core->changeRedrawLock(true);
    EXPECT_EQ(core->redrawLockCount(), 0);
    EXPECT_EQ(windows.redraws, 2);
}

TEST_F(ApplicationCoreTest, ModalStackPlanQueueAndSymbols)
{
    EXPECT_EQ(core->getActiveModalDialog(), nullptr);
    core->popModalDialog();
    auto* first = reinterpret_cast<modalDialog*>(0x1000);
    auto* second = reinterpret_cast<modalDialog*>(0x2000);
    core->setModalDialog(first);
    core->setModalDialog(second);
    EXPECT_EQ(core->modalDepth(), 2u);
    EXPECT_EQ(core->getActiveModalDialog(), second);
    core->popModalDialog();
    EXPECT_EQ(core->getActiveModalDialog(), first);

    auto* gone = reinterpret_cast<plan*>(0x3000);
    auto* kept = reinterpret_cast<plan*>(0x4000);
    core->setCurrentPlan(gone);
    core->planQueue() = {gone, kept, gone};
    core->forgetPlan(gone);
    EXPECT_EQ(core->currentPlan(), nullptr);
    EXPECT_EQ(core->planQueue(), (std::deque<plan*>{nullptr, kept, nullptr}));

    auto* symbol = reinterpret_cast<librarySymbol*>(0x5000);
    core->registerSymbol(symbol);
    core->unregisterSymbol(symbol);
    EXPECT_EQ(core->getSymbols(), (std::vector<librarySymbol*>{nullptr}));
    core->registerSymbol(symbol);
    EXPECT_EQ(core->getSymbols().size(), 2u);
    core->clearSymbols();
    EXPECT_TRUE(core->getSymbols().empty());
}

TEST_F(ApplicationCoreTest, KeysKeepTheCtrlFlagsAndF1ShowsTheContextHelp)
{
    const bool previousCtrl = gCtrlDown;
    EXPECT_FALSE(core->handleKey(17, true));
    EXPECT_TRUE(gCtrlDown);
    EXPECT_TRUE(core->ctrlDown());
    core->handleKey(16, true);
    EXPECT_TRUE(core->shiftWithCtrl());
    core->handleKey(16, false);
    EXPECT_FALSE(core->shiftWithCtrl());
    core->handleKey(17, false);
    EXPECT_FALSE(gCtrlDown);
    core->handleKey(16, true);
    EXPECT_FALSE(core->shiftWithCtrl());
    gCtrlDown = previousCtrl;

    // F1: the running dialog first, then the help manager's context, then
    // the view's edit mode.
    const int32_t previous = HelpManager::instance().currentContext();
    HelpManager::instance().setCurrentContext(0);
    windows.editMode = 42;
    EXPECT_EQ(core->currentHelpContext(), 42);
    HelpManager::instance().setCurrentContext(77);
    EXPECT_EQ(core->currentHelpContext(), 77);
    core->setRunningDialogId(1030);
    EXPECT_EQ(core->currentHelpContext(), 1030);
    HelpManager::instance().setCurrentContext(previous);
}

TEST_F(ApplicationCoreTest, SnapSettingsFollowThePreferences)
{
    const SnapSettings defaults;
    EXPECT_EQ(defaults.snapHistory, 1);
    EXPECT_EQ(defaults.indicatorColor, 0x0000FF);
    EXPECT_EQ(defaults.extensionColor, 0xFF0000);
    PrefMgr::instance().load();
    PrefMgr& prefs = PrefMgr::instance();
    const SnapSettings& snap = core->getSnapSettings();
    EXPECT_EQ(snap.indicatorSize, prefs.integer(30));
    EXPECT_EQ(snap.snapDistance, prefs.integer(28));
    EXPECT_EQ(snap.snapHistory, prefs.integer(29));
}
}

TEST_F(ApplicationCoreTest, SystemFontsAreCopiesOfTheirPreferencesWithTheLegacySize)
{
    ASSERT_TRUE(core->startSession());
    auto* dimension = static_cast<fontObj*>(PrefMgr::instance().object(ApplicationCore::kDimensionFontPref));
    auto* materials = static_cast<fontObj*>(PrefMgr::instance().object(ApplicationCore::kMaterialsFontPref));
    ASSERT_NE(dimension, nullptr);
    ASSERT_NE(materials, nullptr);
    // A new store holds default fonts.
    EXPECT_TRUE(dimension->sameFont(fontObj()));
    *dimension = fontObj("Verdana", true, false, false, false, 0);
    dimension->setLegacyCompatibleSize(false);
    *materials = fontObj("Courier", false, true, false, true, 2);
    materials->setLegacyCompatibleSize(false);

    core->initSystemFonts();
    ASSERT_NE(core->dimensionFont(), nullptr);
    ASSERT_NE(core->materialsFont(), nullptr);
    EXPECT_EQ(core->dimensionFont()->getFace(), "Verdana");
    EXPECT_EQ(core->dimensionFont()->flags(), fontObj::boldFlag | fontObj::legacyCompatibleSizeFlag);
    EXPECT_EQ(core->materialsFont()->getFace(), "Courier");
    EXPECT_EQ(core->materialsFont()->flags(),
              fontObj::italicFlag | fontObj::strikeoutFlag | fontObj::legacyCompatibleSizeFlag);
    EXPECT_EQ(core->materialsFont()->getCharSet(), 2);
    // The preferences keep their own values.
    EXPECT_FALSE(dimension->isLegacyCompatibleSize());
    EXPECT_NE(core->dimensionFont(), dimension);
}

TEST_F(ApplicationCoreTest, TheCurrentApplicationIsTheLiveCore)
{
    EXPECT_EQ(ApplicationCore::current(), core.get());
    core.reset();
    EXPECT_EQ(ApplicationCore::current(), nullptr);
    core = std::make_unique<ApplicationCore>(std::make_unique<RecordingWindows>(windows));
    EXPECT_EQ(ApplicationCore::current(), core.get());
}
