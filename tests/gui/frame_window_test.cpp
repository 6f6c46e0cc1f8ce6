// The main frame and its document windows under a display: menus, opening
// and closing windows, the window limit, command routing, mouse and key
// input through the window procedure, and the frame's keyboard shortcuts.
#include "gui/ScreenCapture.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "gui/GuiPump.h"
#include "app/AcceleratorManager.h"
#include "app/MenuManager.h"
#include "app/PrefMgr.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "geometry/ArtUtil.h"
#include "support/TestFolders.h"
#include "views/VadreView.h"

namespace
{
using qvtest::pump;

// The order in which windows were asked whether they may close.
std::vector<std::string>& closeOrder()
{
    static std::vector<std::string> order;
    return order;
}

class TestWindow : public mdiWindow
{
public:
    explicit TestWindow(std::shared_ptr<Document> document = nullptr, std::string name = "window")
        : mdiWindow(nullptr, std::move(document), nullptr, 0), mName(std::move(name))
    {
    }

    uint32_t held = 0;
    int64_t clock = 1000000;
    bool setChordOnChord = false;
    bool refuseClose = false;
    std::vector<std::string> calls;
    std::vector<int> commands;

    bool canClose() override
    {
        if (isOpen())
            closeOrder().push_back(mName);
        if (refuseClose)
            return false;
        return mdiWindow::canClose();
    }
    msgResult onCommand(int id, msgWParam, msgLParam) override
    {
        commands.push_back(id);
        return id == 401 ? 1 : 0;
    }
    bool onLeftDown(const MouseEventInfo&) override { return note("leftDown"); }
    bool onRightDown(const MouseEventInfo&) override { return note("rightDown"); }
    bool onX1Down(const MouseEventInfo&) override { return note("x1Down"); }
    bool onLeftUp(const MouseEventInfo&) override { return note("leftUp"); }
    bool onRightUp(const MouseEventInfo&) override { return note("rightUp"); }
    void onDoubleClickUp(const MouseEventInfo&) override { note("doubleUp"); }
    void onDoubleClick(const MouseEventInfo& info) override
    {
        note("double");
        mdiWindow::onDoubleClick(info);
    }
    void onMouseChord(int) override
    {
        note("chord");
        if (setChordOnChord)
            setChordFlag(true);
    }
    void onScroll(msgWParam request, msgLParam, uint32_t message) override
    {
        note((message == WM_VSCROLL ? "vscroll " : "hscroll ") + std::to_string(request));
    }

protected:
    uint32_t heldMouseButtons() const override { return held; }
    int64_t now() const override { return clock; }

private:
    bool note(const std::string& call)
    {
        calls.push_back(call);
        return true;
    }
    std::string mName;
};

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (VadreView& view : viewTable())
            view.reset();
        closeOrder().clear();
        ViewServices& services = viewServices();
        mSavedServices = services;
        services.applyPlanConversion = [](Document&, VadreView&) {};
        services.storePlanConversion = [](Document&, const devTrans&) {};
        services.documentTitleName = [](Document&) { return std::string("House"); };
        mdiWindow::setCloseQuery([](VadreView&) { return true; });
        frame = new frameWindow("Quorvane test");
        mLogOnly = std::make_unique<ScopedMessageMode>(modeLogOnly);
        pump();
    }

    void TearDown() override
    {
        frameWindow::setOpenFileHook(nullptr);
        for (mdiWindow* child : std::vector<mdiWindow*>(frame->children().begin(), frame->children().end())) {
            if (auto* test = dynamic_cast<TestWindow*>(child))
                test->refuseClose = false;
        }
        frame->Close(true);
        pump();
        if (gFrameWindow == frame) {
            frame->Destroy();
            pump();
        }
        mLogOnly.reset();
        MenuManager::destroyInstance();
        mdiWindow::setCloseQuery(nullptr);
        viewServices() = mSavedServices;
        for (VadreView& view : viewTable())
            view.reset();
    }

    TestWindow* open(std::shared_ptr<Document> document = nullptr, const std::string& name = "window")
    {
        auto* window = new TestWindow(std::move(document), name);
        EXPECT_TRUE(window->create(kWindowKindFloorPlan, name));
        pump();
        return window;
    }

    frameWindow* frame = nullptr;
    std::unique_ptr<ScopedMessageMode> mLogOnly;
    ViewServices mSavedServices;
};

TEST_F(FrameTest, opensWithTheStartupMenusAndItsWindowMenu)
{
    EXPECT_EQ(gFrameWindow, frame);
    wxMenuBarWrapper* bar = frame->getMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar, MenuManager::instance().getMenuBar(kMenuInit));
    EXPECT_NE(bar->FindMenu("&File"), wxNOT_FOUND);
    EXPECT_NE(bar->FindMenu("&Help"), wxNOT_FOUND);
    const int windowPosition = bar->FindMenu("&Window");
    ASSERT_NE(windowPosition, wxNOT_FOUND);
    EXPECT_EQ(bar->GetMenu(static_cast<size_t>(windowPosition)), frame->windowMenu());
    for (int id : {101, 102, 577, 1719, 116})
        EXPECT_NE(bar->FindItem(id), nullptr) << id;
    for (int id : {401, 590, 403, 402, 20136, 404, 20043, 4002, 4001, 4005, 4003, 4004, 4006})
        EXPECT_NE(bar->findItem(id), nullptr) << id;
    EXPECT_TRUE(bar->findItem(401)->IsCheckable());
    // One document window or none: no next and previous window.
    EXPECT_FALSE(bar->findItem(4004)->IsEnabled());
    EXPECT_EQ(frame->GetMinSize(), wxSize(170, 150));
    frame->SetSize(50, 40);
    pump();
    EXPECT_GE(frame->GetSize().x, 170);
    EXPECT_GE(frame->GetSize().y, 150);
}

TEST_F(FrameTest, aDocumentWindowOpensAndCloses)
{
    TestWindow* window = open();
    EXPECT_EQ(frame->children().size(), 1u);
    EXPECT_TRUE(window->isOpen());
    VadreView& view = window->getView();
    EXPECT_EQ(&view, &getView(0));
    EXPECT_TRUE(view.isWindowValid());
    EXPECT_EQ(view.getWindow(), window);
    EXPECT_EQ(view.mReferenceFloor, -1);
    EXPECT_EQ(view.mWindowNumber, kWindowNumberUnassigned);
    // The Window menu lists it.
    wxMenuItem* entry = frame->windowMenu()->FindItem(kWindowListFirstId);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->GetItemLabelText().Find("window"), wxNOT_FOUND);

    // With the main menus on, closing the last window brings back the
    // start-up menus.
    frame->setMenuBar(MenuManager::instance().getMenuBar(kMenuMain));
    EXPECT_EQ(frame->getMenuBar(), MenuManager::instance().getMenuBar(kMenuMain));
    EXPECT_NE(frame->getMenuBar()->FindMenu("&Window"), wxNOT_FOUND);
    EXPECT_TRUE(window->Close(false));
    pump();
    EXPECT_TRUE(frame->children().empty());
    EXPECT_FALSE(getView(0).isWindowValid());
    EXPECT_EQ(frame->getMenuBar(), MenuManager::instance().getMenuBar(kMenuInit));
    EXPECT_EQ(frame->windowMenu()->FindItem(kWindowListFirstId), nullptr);
}

TEST_F(FrameTest, theEleventhWindowIsRefused)
{
    for (int i = 0; i < 9; ++i)
        open(nullptr, "w" + std::to_string(i));
    EXPECT_FALSE(isWindowLimitReached());
    open(nullptr, "w9");
    EXPECT_EQ(countLiveViews(), 10);
    const size_t before = MessagingSystem::instance().history().size();
    EXPECT_TRUE(isWindowLimitReached());
    ASSERT_GT(MessagingSystem::instance().history().size(), before);
    EXPECT_EQ(MessagingSystem::instance().history().back().mCode, 272012035);
    // The Window menu lists the first ten windows.
    EXPECT_NE(frame->windowMenu()->FindItem(kWindowListLastId), nullptr);
}

TEST_F(FrameTest, titlesNumberWindowsOfTheSameKind)
{
    auto document = std::make_shared<Document>();
    TestWindow* first = open(document, "a");
    first->getView().setType(vwPLAN);
    first->getView().updateTitle();
    TestWindow* second = open(document, "b");
    second->getView().setType(vwPLAN);
    second->getView().updateTitle();
    EXPECT_EQ(first->getWindowText(), "House: Floor Plan");
    EXPECT_EQ(second->getWindowText(), "House: Floor Plan - 2");

    first->Close(false);
    pump();
    TestWindow* third = open(document, "c");
    third->getView().setType(vwPLAN);
    third->getView().updateTitle();
    EXPECT_EQ(third->getWindowText(), "House: Floor Plan");
    EXPECT_EQ(second->getWindowText(), "House: Floor Plan - 2");
}

TEST_F(FrameTest, commandsGoThroughTheFrameThenTheActiveWindow)
{
    TestWindow* window = open();
    window->activate();
    pump();
    ASSERT_EQ(frame->getActiveChild(), window);

    // The about box opens (and is closed here as a person would) and the
    // command never reaches the document window.
    wxString aboutTitle;
    wxTheApp->CallAfter([&] {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(top);
            if (dialog != nullptr && dialog->IsModal()) {
                aboutTitle = dialog->GetTitle();
                dialog->EndModal(wxID_CANCEL);
            }
        }
    });
    EXPECT_TRUE(frame->routeCommand(807));
    EXPECT_EQ(aboutTitle, "About Quorvane");
    EXPECT_TRUE(window->commands.empty());

    // A command the window handles.
    EXPECT_TRUE(frame->routeCommand(401));
    EXPECT_EQ(window->commands, std::vector<int>{401});

    // A command nobody handles is told in the status bar, not thrown.
    EXPECT_TRUE(frame->routeCommand(23999));
    EXPECT_EQ(window->commands.back(), 23999);
    EXPECT_EQ(frame->lastStatusText(), "Command 23999: not available yet");

    // A handler bound on the frame is reached last.
    int reached = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++reached; }, 30001);
    frame->routeCommand(30001);
    EXPECT_EQ(reached, 1);
}

TEST_F(FrameTest, theWindowListActivatesTheChosenWindow)
{
    TestWindow* first = open(nullptr, "first");
    TestWindow* second = open(nullptr, "second");
    second->activate();
    pump();
    ASSERT_EQ(frame->getActiveChild(), second);
    EXPECT_EQ(frame->windowOfListCommand(kWindowListFirstId), first);
    frame->routeCommand(kWindowListFirstId);
    pump();
    EXPECT_EQ(frame->getActiveChild(), first);
    EXPECT_TRUE(frame->windowMenu()->FindItem(kWindowListFirstId)->IsChecked());
    EXPECT_TRUE(frame->getMenuBar()->findItem(4004)->IsEnabled());
}

TEST_F(FrameTest, closingTheProgramAsksFloorPlansFirst)
{
    TestWindow* threeD = open(nullptr, "3d");
    threeD->getView().setType(kView3D);
    TestWindow* planA = open(nullptr, "planA");
    planA->getView().setType(vwPLAN);
    TestWindow* planB = open(nullptr, "planB");
    planB->getView().setType(vwPLAN);

    planA->refuseClose = true;
    EXPECT_FALSE(frame->closeAllWindows());
    EXPECT_EQ(closeOrder(), std::vector<std::string>{"planA"});
    EXPECT_EQ(frame->children().size(), 3u);
    pump();

    planA->refuseClose = false;
    closeOrder().clear();
    EXPECT_TRUE(frame->closeAllWindows());
    pump();
    EXPECT_EQ(closeOrder(), (std::vector<std::string>{"planA", "planB", "3d"}));
    EXPECT_TRUE(frame->children().empty());
}

TEST_F(FrameTest, droppedFilesOpenInPathOrderOnce)
{
    std::vector<std::string> opened;
    frameWindow::setOpenFileHook([&](const std::string& path) { opened.push_back(path); });
    frame->openDroppedFiles({"/plans/b.plan", "/plans/a.plan", "/old/house.pl3", "/old/house.pl5"});
    EXPECT_EQ(opened, (std::vector<std::string>{"/old/house.pl1", "/plans/a.plan", "/plans/b.plan"}));

    opened.clear();
    EXPECT_EQ(frame->receivePath(std::string(300, 'x').c_str()), 1);
    EXPECT_EQ(frame->receivePath(nullptr), 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(frame->receivePath("/plans/c.plan"), 1);
    EXPECT_EQ(opened, std::vector<std::string>{"/plans/c.plan"});
}

TEST_F(FrameTest, recentFilesAreListedAtTheEndOfTheFileMenu)
{
    const int32_t savedCount = PrefMgr::getIntPref(kPrefFileMenuCount);
    PrefMgr::setIntPref(kPrefFileMenuCount, 8);
    const std::filesystem::path folder = qvtest::freshFolder("FrameRecent");
    const std::string a = (folder / "A & B.plan").string();
    const std::string b = (folder / "b.plan").string();
    std::ofstream(a) << "x";
    std::ofstream(b) << "x";
    MenuManager::instance().addRecentFile(a, true);
    MenuManager::instance().addRecentFile(b, true);
    wxMenuBarWrapper* bar = frame->getMenuBar();
    wxMenuItem* newest = bar->FindItem(kRecentFileFirstId);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->GetItemLabelText(), wxString("1 ") + b);
    wxMenuItem* older = bar->FindItem(kRecentFileFirstId + 1);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->GetItemLabelText(), wxString("2 ") + a);

    std::vector<std::string> opened;
    frameWindow::setOpenFileHook([&](const std::string& path) { opened.push_back(path); });
    frame->routeCommand(kRecentFileFirstId + 1);
    EXPECT_EQ(opened, std::vector<std::string>{a});
    PrefMgr::setIntPref(kPrefFileMenuCount, savedCount);
}

TEST_F(FrameTest, acceleratorsInstallOnlyWhenTheyChange)
{
    const int installs = frame->acceleratorInstallCount();
    const AcceleratorTable table({wxAcceleratorEntry(wxACCEL_CTRL, 'K', 30002)});
    frame->setAccelerators(table);
    EXPECT_EQ(frame->acceleratorInstallCount(), installs + 1);
    frame->setAccelerators(AcceleratorTable({wxAcceleratorEntry(wxACCEL_CTRL, 'K', 30002)}));
    EXPECT_EQ(frame->acceleratorInstallCount(), installs + 1);
    frame->setAccelerators(AcceleratorTable({wxAcceleratorEntry(wxACCEL_CTRL, 'K', 30003)}));
    EXPECT_EQ(frame->acceleratorInstallCount(), installs + 2);
}

TEST_F(FrameTest, aShortcutKeyRunsItsCommand)
{
    int reached = 0;
    int keys = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++reached; }, 30004);
    frame->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& event) {
        ++keys;
        event.Skip();
    });
    frame->setAccelerators(AcceleratorTable({wxAcceleratorEntry(wxACCEL_CTRL, 'K', 30004)}));
    TestWindow* window = open();
    frame->Raise();
    window->SetFocus();
    pump(200);
    wxUIActionSimulator simulator;
    simulator.MouseMove(window->GetScreenRect().GetPosition() + wxPoint(50, 50));
    pump(100);
    simulator.Char('k', wxMOD_CONTROL);
    pump(300);
    EXPECT_GT(keys, 0);
    EXPECT_EQ(reached, 1);
}

TEST_F(FrameTest, chordsAreFilteredAndDoubleClicksPaired)
{
    TestWindow* window = open();
    window->activate();
    pump();
    const msgLParam at = makeLParam(10, 20);

    // Left held, right pressed: swallowed.
    window->held = MK_LBUTTON | MK_RBUTTON;
    window->MSWWindowProc(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, at);
    EXPECT_TRUE(window->calls.empty());
    // Left released while right is held: the chord, then a release that
    // goes no further.
    window->held = MK_RBUTTON;
    window->setChordOnChord = true;
    window->MSWWindowProc(WM_LBUTTONUP, MK_RBUTTON, at);
    EXPECT_EQ(window->calls, std::vector<std::string>{"chord"});
    // The last release is swallowed because the chord flag is set.
    window->held = 0;
    window->MSWWindowProc(WM_RBUTTONUP, 0, at);
    EXPECT_EQ(window->calls, std::vector<std::string>{"chord"});
    EXPECT_FALSE(mdiWindow::chordFlag());

    // A double click pairs with the next release.
    window->calls.clear();
    window->MSWWindowProc(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    window->MSWWindowProc(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"double", "doubleUp"}));
    // A press in between cancels the pairing.
    window->calls.clear();
    window->MSWWindowProc(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    window->MSWWindowProc(WM_LBUTTONDOWN, MK_LBUTTON, at);
    window->MSWWindowProc(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"double", "leftDown", "leftUp"}));
    EXPECT_EQ(window->lastPressPoint(), wxPoint(10, 20));
    EXPECT_EQ(window->lastPress().button, 1);

    // An extra button other than 1 or 2 calls nothing.
    window->calls.clear();
    window->MSWWindowProc(WM_XBUTTONDOWN, makeWParam(0, 3), at);
    EXPECT_TRUE(window->calls.empty());
    window->MSWWindowProc(WM_XBUTTONDOWN, makeWParam(0, 1), at);
    EXPECT_EQ(window->calls, std::vector<std::string>{"x1Down"});
    EXPECT_EQ(mdiWindow::nestingDepth(), 0);
}

TEST_F(FrameTest, scrollingRightAfterTheWheelIsDropped)
{
    TestWindow* window = open();
    window->MSWWindowProc(WM_MOUSEWHEEL, makeWParam(0, 120), makeLParam(5, 5));
    EXPECT_EQ(window->lastWheelTime(), window->clock);
    window->clock += 100;
    window->MSWWindowProc(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_TRUE(window->calls.empty());
    window->clock += 1;
    window->MSWWindowProc(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(window->calls, std::vector<std::string>{"vscroll 1"});
}

TEST_F(FrameTest, arrowAndPageKeysScrollDrawingViews)
{
    TestWindow* window = open();
    // Not a drawing view yet: keys go on.
    EXPECT_EQ(window->onKeyDown(VK_UP, 0), 1);
    window->getView().setType(vwPLAN);
    struct Case
    {
        uint32_t key;
        const char* call;
    };
    const Case cases[] = {{VK_UP, "vscroll 0"},    {VK_DOWN, "vscroll 1"}, {VK_LEFT, "hscroll 0"},
                          {VK_RIGHT, "hscroll 1"}, {VK_PRIOR, "vscroll 2"}, {VK_NEXT, "vscroll 3"}};
    for (const Case& c : cases) {
        window->calls.clear();
        EXPECT_EQ(window->MSWWindowProc(WM_KEYDOWN, c.key, 0), 0);
        EXPECT_EQ(window->calls, std::vector<std::string>{c.call});
    }
    window->calls.clear();
    EXPECT_EQ(window->onKeyDown('A', 0), 1);
    EXPECT_TRUE(window->calls.empty());
}

TEST_F(FrameTest, sizingShowsTheClientSize)
{
    TestWindow* window = open();
    const WinRect outer = window->getWindowRect();
    WinRect client;
    ASSERT_TRUE(window->getClientRect(&client));
    const int borderX = outer.width() - client.width();
    const int borderY = outer.height() - client.height();
    frame->showStatusText("before");
    window->MSWWindowProc(WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_TRUE(window->isSizing());
    window->sendSizing(0, WinRect{0, 0, 640 + borderX, 480 + borderY});
    if (borderX > 0 && borderY > 0)
        EXPECT_EQ(frame->lastStatusText(), "640 x 480");
    else
        EXPECT_EQ(frame->lastStatusText(), "before"); // a window without borders shows nothing
    window->MSWWindowProc(WM_EXITSIZEMOVE, 0, 0);
    EXPECT_FALSE(window->isSizing());
    EXPECT_EQ(frame->lastStatusText(), " ");
}

TEST_F(FrameTest, repaintsUnderARedrawLockArePutOff)
{
    TestWindow* window = open();
    window->activate();
    pump();
    {
        ScopedRedrawLock lock;
        window->paintRect(WinRect{0, 0, 10, 10}, nullptr);
        window->paintRect(WinRect{20, 20, 30, 30}, nullptr);
        window->paintRect(WinRect{5, 5, 25, 25}, nullptr);
        EXPECT_TRUE(window->isUpdatePending());
        EXPECT_EQ(window->pendingUpdate(), (WinRect{0, 0, 30, 30}));
    }
    // The end of the last lock repaints the put-off area.
    EXPECT_FALSE(window->isUpdatePending());
    EXPECT_FALSE(window->isPainting());
}

TEST_F(FrameTest, aWindowThatRefusesToCloseStays)
{
    TestWindow* window = open();
    window->refuseClose = true;
    EXPECT_FALSE(window->Close(false));
    pump();
    EXPECT_EQ(frame->children().size(), 1u);
    EXPECT_TRUE(window->getView().isWindowValid());
}

// Writes a picture of the frame with two windows when QV_SCREENSHOT names a
// file (a look at the frame by eye; nothing is checked).
TEST_F(FrameTest, screenshot)
{
    const char* target = std::getenv("QV_SCREENSHOT");
    if (target == nullptr)
        GTEST_SKIP() << "QV_SCREENSHOT not set";
    frame->setMenuBar(MenuManager::instance().getMenuBar(kMenuMain));
    // A new plan in its floor-plan window, and a second window on the same
    // document.
    ASSERT_TRUE(frame->routeCommand(101));
    pump();
    mdiWindow* plan = frame->getActiveChild();
    ASSERT_NE(plan, nullptr);
    TestWindow* second = open(plan->getView().getDocument(), "two");
    second->getView().setType(vwPLAN);
    second->getView().updateTitle();
    frame->SetSize(900, 600);
    frame->showStatusText("Ready");
    pump(500);
    EXPECT_TRUE(qvtest::savePng(qvtest::grabScreen(frame->GetScreenRect()), target));
}
} // namespace
