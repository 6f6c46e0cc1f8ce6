#include "app/frameWindow.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <set>

#include <wx/artprov.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/menu.h>

#include "app/AcceleratorManager.h"
#include "app/AppServices.h"
#include "document/DocumentFileKinds.h"
#include "document/DocumentViewTable.h"
#include "utility/FileNames.h"
#include "app/MenuManager.h"
#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "app/mdiWindow.h"
#include "dialogs/SettingsDialogs.h"
#include "dialogs/aboutDlg.h"
#include "editing/CopyManager.h"
#include "toolbars/ToolbarMgr.h"
#include "views/basePlanWindow.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/ArtUtil.h"
#include "views/VadreView.h"

frameWindow* gFrameWindow = nullptr;

namespace
{
constexpr int kPrefDebuggingBehaviors = 205;
constexpr size_t kHandOverLimit = 258;
constexpr int kWindowListSize = kWindowListLastId - kWindowListFirstId + 1;

struct FrameHooks
{
    frameWindow::OpenFileHook openFile;
    frameWindow::FileCommandHook fileCommand;
    std::function<void()> savePreferences;
    std::function<void()> deferredUpdates;
};

FrameHooks& hooks()
{
    static FrameHooks theHooks;
    return theHooks;
}

// The commands of the Window menu before its list of windows.
struct WindowMenuEntry
{
    int id;
    bool check;
};
constexpr WindowMenuEntry kWindowMenu[] = {
    {401, true},   {590, false}, {403, false},  {402, false}, {20136, false}, {404, false}, {20043, true},
    {0, false},    {4002, false}, {4001, false}, {4005, false}, {4003, false}, {4004, false}, {4006, false},
};

class FrameDropTarget : public wxFileDropTarget
{
public:
    explicit FrameDropTarget(frameWindow* frame) : mFrame(frame) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override
    {
        std::vector<std::string> paths;
        // A drop of a huge number of files is cut to a sane count.
        const size_t count = std::min<size_t>(names.size(), 1000);
        for (size_t i = 0; i < count; ++i) {
            const wxCharBuffer bytes = names[i].To8BitData();
            if (bytes.data() != nullptr && std::strlen(bytes.data()) < 260)
                paths.emplace_back(bytes.data());
        }
        mFrame->openDroppedFiles(paths);
        return true;
    }

private:
    frameWindow* mFrame;
};

std::string commandText(int id)
{
    std::string label = MenuManager::commandLabel(id);
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    return label.empty() ? "Command " + std::to_string(id) : label;
}
} // namespace

// ---- client window -------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(clientWindow, wxAuiMDIClientWindow)
    EVT_SIZE(clientWindow::onSize)
    EVT_MOVE(clientWindow::onMove)
wxEND_EVENT_TABLE()

clientWindow::clientWindow(wxAuiMDIParentFrame* parent) : wxAuiMDIClientWindow(parent) {}

void clientWindow::onSize(wxSizeEvent& event)
{
    if (gFrameWindow != nullptr)
        gFrameWindow->markChildrenStale();
    event.Skip();
}

void clientWindow::onMove(wxMoveEvent& event)
{
    if (gFrameWindow != nullptr)
        gFrameWindow->markChildrenStale();
    event.Skip();
}

// ---- frame ------------------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(frameWindow, wxAuiMDIParentFrame)
    EVT_SIZE(frameWindow::onSize)
    EVT_MOVE(frameWindow::onMove)
    EVT_CLOSE(frameWindow::onClose)
    EVT_IDLE(frameWindow::onIdle)
    EVT_ICONIZE(frameWindow::onIconize)
    EVT_MENU(504, frameWindow::onCloseAll)
    EVT_MENU(20055, frameWindow::onDialogCommand)
    EVT_MENU_RANGE(23501, 23601, frameWindow::onRecentFile)
    EVT_MENU(20198, frameWindow::onClipboardState)
    EVT_MENU(1718, frameWindow::onDialogCommand)
    EVT_MENU(1719, frameWindow::onDialogCommand)
    EVT_MENU(811, frameWindow::onDialogCommand)
    EVT_MENU(20236, frameWindow::onResetMessages)
    EVT_MENU(23484, frameWindow::onDialogCommand)
    EVT_MENU(4001, frameWindow::onWindowCommand)
    EVT_MENU(4002, frameWindow::onWindowCommand)
    EVT_MENU(4003, frameWindow::onWindowCommand)
    EVT_MENU(4004, frameWindow::onWindowCommand)
    EVT_MENU(4005, frameWindow::onWindowCommand)
    EVT_MENU(4006, frameWindow::onWindowCommand)
wxEND_EVENT_TABLE()

void frameWindow::setOpenFileHook(OpenFileHook hook) { hooks().openFile = std::move(hook); }
void frameWindow::setFileCommandHook(FileCommandHook hook) { hooks().fileCommand = std::move(hook); }
void frameWindow::setSavePreferencesHook(std::function<void()> hook) { hooks().savePreferences = std::move(hook); }
void frameWindow::setDeferredUpdateHook(std::function<void()> hook) { hooks().deferredUpdates = std::move(hook); }

frameWindow* createMainFrame(const wxString& title) { return new frameWindow(title); }

frameWindow::frameWindow(const wxString& title)
{
    QV_ASSERT(gFrameWindow == NULL);
    mMessageMode = std::make_unique<ScopedMessageMode>(2);
    mLastInputTime = tickCount32();
    gFrameWindow = this;

    PrefMgr& prefs = PrefMgr::instance();
    wxPoint position(prefs.placementWord(PrefMgr::placementLeft), prefs.placementWord(PrefMgr::placementTop));
    wxSize size(prefs.placementWord(PrefMgr::placementWidth), prefs.placementWord(PrefMgr::placementHeight));
    const bool maximise = (prefs.placementWord(PrefMgr::placementMaximized) & 1) != 0;
    if (size.x < kFrameMinWidth || size.y < kFrameMinHeight) {
        position = wxDefaultPosition;
        size = wxSize(1024, 768);
    }
    const long style = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX |
                       wxRESIZE_BORDER | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE | wxFRAME_NO_WINDOW_MENU;
    Create(nullptr, kMainFrameId, title, position, size, style);
    SetMinSize(wxSize(kFrameMinWidth, kFrameMinHeight));
    CreateStatusBar(1, wxSTB_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE);

    mFrameLayout.SetManagedWindow(this);
    mFrameLayout.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));
    mFrameLayout.Update();
    mLayoutReady = true;

    SetIcon(wxArtProvider::GetIcon(wxART_HELP_BOOK, wxART_FRAME_ICON));
    installDocumentServices();
    SetDropTarget(new FrameDropTarget(this));

    PrefMgr::links().mainFrameState = [] {
        using State = PrefMgr::Links::FrameState;
        if (gFrameWindow == nullptr)
            return State::none;
        if (gFrameWindow->IsIconized())
            return State::minimized;
        return gFrameWindow->IsMaximized() ? State::maximized : State::normal;
    };
    if (!statusLinks().showText) {
        statusLinks().showText = [](const std::string& text) {
            if (gFrameWindow == nullptr || gFrameWindow->GetStatusBar() == nullptr)
                return false;
            gFrameWindow->showStatusText(wxString::From8BitData(text.c_str()));
            return true;
        };
    }
    setDeferredRedrawHandler([] {
        if (gFrameWindow == nullptr)
            return;
        for (mdiWindow* child : gFrameWindow->children())
            child->flushPendingUpdate();
    });

    // The menus and keys of the state without a document.
    if (wxMenuBarWrapper* startup = MenuManager::instance().getMenuBar(kMenuInit))
        setMenuBar(startup);
    setAccelerators(AcceleratorManager::instance().getTable("Startup"));

    Show(true);
    if (maximise)
        Maximize(true);
}

frameWindow::~frameWindow()
{
    if (!mClosing)
        closeAllWindows();
    mMessageMode.reset();
    removeDocumentServices();
    gFrameWindow = nullptr;
    PrefMgr::links().mainFrameState = nullptr;
    setDeferredRedrawHandler(nullptr);
    if (mLayoutReady) {
        mFrameLayout.UnInit();
        mLayoutReady = false;
    }
    // The menu bars belong to the menu manager: let the bar go before the
    // frame would delete it.
    releaseMenuBar();
}

void frameWindow::releaseMenuBar()
{
    SetWindowMenu(nullptr);
    DetachMenuBar();
}

wxAuiMDIClientWindow* frameWindow::OnCreateClient()
{
    m_pClientWindow = new clientWindow(this);
    return m_pClientWindow;
}

mdiWindow* frameWindow::getActiveChild() const
{
    return dynamic_cast<mdiWindow*>(wxAuiMDIParentFrame::GetActiveChild());
}

VadreView* getActivePlanView()
{
    if (gFrameWindow == nullptr)
        return nullptr;
    mdiWindow* active = gFrameWindow->getActiveChild();
    if (active == nullptr || !active->isOpen() || active->asBasePlanWindow() == nullptr)
        return nullptr;
    return &active->getView();
}

wxMenuBarWrapper* frameWindow::getMenuBar() const { return dynamic_cast<wxMenuBarWrapper*>(GetMenuBar()); }

wxAuiManager* frameWindow::getFrameLayout()
{
    QV_ASSERT(mLayoutReady);
    return mLayoutReady ? &mFrameLayout : nullptr;
}

void frameWindow::refreshLayout()
{
    if (mLayoutReady)
        mFrameLayout.Update();
}

void frameWindow::showStatusText(const wxString& text)
{
    mLastStatusText = text;
    if (GetStatusBar() != nullptr)
        SetStatusText(text, 0);
}

// ---- menus ---------------------------------------------------------------------------------------

void frameWindow::buildWindowMenu()
{
    auto* menu = new wxMenuWrapper();
    MenuManager& manager = MenuManager::instance();
    for (const WindowMenuEntry& entry : kWindowMenu) {
        if (entry.id == 0)
            menu->AppendSeparator();
        else if (entry.check)
            manager.appendCheckCommandItem(menu, entry.id);
        else
            manager.appendCommandItem(menu, entry.id);
    }
    SetWindowMenu(menu);
}

void frameWindow::setMenuBar(wxMenuBarWrapper* menuBar)
{
    if (!mMenusEnabled)
        return;
    if (menuBar != nullptr && menuBar == GetMenuBar()) {
        if (mdiWindow* active = getActiveChild())
            active->refreshFrameState();
        return;
    }
    if (menuBar == nullptr) {
        QV_ASSERT(menuBar != NULL);
        return;
    }
    if (menuBar->FindMenu(wxString::From8BitData(getResString(8954).c_str())) != wxNOT_FOUND) {
        QV_ASSERT(menuBar->FindMenu("&Window") == wxNOT_FOUND);
        return;
    }
    SetWindowMenu(nullptr);
    wxAuiMDIParentFrame::SetMenuBar(menuBar);
    buildWindowMenu();
    updateWindowList();
    updateWindowCycleCommands();
    if (mdiWindow* active = getActiveChild())
        active->refreshFrameState();
    MenuManager::instance().rebuildRecentFiles();
}

void frameWindow::updateWindowList()
{
    wxMenu* menu = GetWindowMenu();
    if (menu == nullptr)
        return;
    for (int id = kWindowListFirstId; id <= kWindowListLastId; ++id) {
        if (wxMenuItem* item = menu->FindChildItem(id))
            menu->Destroy(item);
    }
    size_t count = menu->GetMenuItemCount();
    const size_t staticCount = std::size(kWindowMenu);
    while (count > staticCount) {
        menu->Destroy(menu->FindItemByPosition(count - 1));
        --count;
    }
    wxAuiMDIClientWindow* client = GetClientWindow();
    if (client == nullptr || client->GetPageCount() == 0)
        return;
    menu->AppendSeparator();
    mdiWindow* active = getActiveChild();
    const size_t pages = std::min<size_t>(client->GetPageCount(), kWindowListSize);
    for (size_t i = 0; i < pages; ++i) {
        auto* child = dynamic_cast<mdiWindow*>(client->GetPage(i));
        if (child == nullptr)
            continue;
        wxString label = wxString::Format("&%d ", static_cast<int>(i + 1)) + child->GetTitle();
        wxMenuItem* item = menu->AppendCheckItem(kWindowListFirstId + static_cast<int>(i), label);
        item->Check(child == active);
    }
}

mdiWindow* frameWindow::windowOfListCommand(int id) const
{
    wxAuiMDIClientWindow* client = GetClientWindow();
    const int index = id - kWindowListFirstId;
    if (client == nullptr || index < 0 || index >= kWindowListSize ||
        static_cast<size_t>(index) >= client->GetPageCount())
        return nullptr;
    return dynamic_cast<mdiWindow*>(client->GetPage(static_cast<size_t>(index)));
}

// ---- children ------------------------------------------------------------------------------------

void frameWindow::addChild(mdiWindow* window)
{
    mChildren.insert(window);
    updateWindowList();
}

void frameWindow::removeChild(mdiWindow* window)
{
    mChildren.erase(window);
    updateWindowList();
}

void frameWindow::markChildrenStale()
{
    for (mdiWindow* child : mChildren)
        child->setImageStale();
}

bool frameWindow::closeAllWindows()
{
    mClosing = true;
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < kViewCount; ++i) {
            VadreView& view = getView(i);
            mdiWindow* window = view.getWindow();
            if (window == nullptr || (!window->hasNativeWindow() && !view.isDetached())) {
                view.setWindow(nullptr);
                view.clearCachedHandle();
                continue;
            }
            if (!view.isWindowValid())
                continue;
            if (pass == 0 && (view.getType() != vwPLAN || view.isSpecialWindow()))
                continue;
            if (!window->Close(false))
                return false;
        }
    }
    return true;
}

void frameWindow::endStartup()
{
    mStartingUp = false;
    MessagingSystem::instance().flushQueued();
    if (mdiWindow* active = getActiveChild())
        active->refreshFrameState();
}

void frameWindow::recordInputTime() { mLastInputTime = tickCount32(); }

void frameWindow::syncCheckFromToolbar(int id)
{
    wxMenuBarWrapper* bar = getMenuBar();
    if (bar == nullptr)
        return;
    bar->checkItem(id, getToolbarMgr().isButtonDown(id));
}

void frameWindow::onActivateApp(wxActivateEvent& event)
{
    if (!event.GetActive() && PrefMgr::getBoolPref(kPrefDebuggingBehaviors) == 0) {
        for (mdiWindow* child : mChildren) {
            if (basePlanWindow* planWindow = child->asBasePlanWindow()) {
                try {
                    // An edit left running while another program has the
                    // input would miss its button release: end it.
                    if (planWindow->hasEditInProgress())
                        planWindow->endEditOf();
                } catch (...) {
                    QV_REPORT_WINDOW_EXCEPTION("FrameWind");
                }
            }
        }
    }
}

// ---- command routing ---------------------------------------------------------------------------------

bool frameWindow::ProcessEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_MENU && !mRouting) {
        auto& command = static_cast<wxCommandEvent&>(event);
        mRouting = true;
        bool handled = false;
        try {
            handled = routeEvent(command, nullptr);
        } catch (...) {
            QV_REPORT_WINDOW_EXCEPTION("FrameWind");
            handled = true;
        }
        mRouting = false;
        return handled;
    }
    return wxAuiMDIParentFrame::ProcessEvent(event);
}

bool frameWindow::routeCommand(int id, const std::string* path)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(this);
    const bool wasRouting = mRouting;
    mRouting = true;
    bool handled = false;
    try {
        handled = routeEvent(event, path);
    } catch (...) {
        QV_REPORT_WINDOW_EXCEPTION("FrameWind");
        handled = true;
    }
    mRouting = wasRouting;
    return handled;
}

void frameWindow::runGuarded(const std::function<void()>& work, int id)
{
    try {
        work();
    } catch (const NotBuiltError&) {
        showStatusText(wxString::From8BitData((commandText(id) + ": not available yet").c_str()));
    } catch (...) {
        QV_REPORT_WINDOW_EXCEPTION("FrameWind");
    }
}

bool frameWindow::routeEvent(wxCommandEvent& event, const std::string* path)
{
    const int id = static_cast<int16_t>(event.GetId() & 0xFFFF) == event.GetId() ? event.GetId()
                                                                                  : static_cast<int16_t>(event.GetId());
    // 1. The about box.
    if (id == 807) {
        runGuarded([this] { aboutDlg(this).runModal(); }, id);
        return true;
    }
    // 2. The frame's own event table.
    if (hasEventTableEntry(id)) {
        bool handled = false;
        runGuarded([&] { handled = wxEvtHandler::ProcessEvent(event); }, id);
        return true;
    }
    // 3. The File and Help commands. A queued open request carries its path
    // in the event.
    std::string carried;
    if (path == nullptr && (id == kOpenFileCommand || id == 23453) && !event.GetString().empty()) {
        const wxCharBuffer bytes = event.GetString().To8BitData();
        carried.assign(bytes.data(), bytes.length());
        path = &carried;
    }
    if (id == kOpenFileCommand && path != nullptr && !hooks().fileCommand && hooks().openFile) {
        runGuarded([&] { hooks().openFile(*path); }, id);
        return true;
    }
    if (hooks().fileCommand) {
        bool handled = false;
        runGuarded([&] { handled = hooks().fileCommand(id, path); }, id);
        if (handled)
            return true;
    } else {
        bool handled = false;
        runGuarded([&] { handled = onFileCommand(id, path); }, id);
        if (handled)
            return true;
    }
    // 4. The active document window.
    if (mdiWindow* active = getActiveChild()) {
        if (active->MSWWindowProc(WM_COMMAND, static_cast<uint32_t>(id) & 0xFFFF, 0) != 0)
            return true;
    }
    // 5. The Window menu's list of windows.
    if (id >= kWindowListFirstId && id <= kWindowListLastId) {
        if (mdiWindow* window = windowOfListCommand(id)) {
            wxAuiMDIClientWindow* client = GetClientWindow();
            client->Freeze();
            try {
                window->Activate();
            } catch (...) {
                client->Thaw();
                throw;
            }
            client->Thaw();
            Update();
            updateWindowList();
        }
        return true;
    }
    // 6. Whatever else handles it (handlers bound at run time).
    bool handled = false;
    runGuarded([&] { handled = wxEvtHandler::ProcessEvent(event); }, id);
    if (!handled)
        showStatusText(wxString::From8BitData((commandText(id) + ": not available yet").c_str()));
    return true;
}

void frameWindow::onCloseAll(wxCommandEvent&)
{
    closeAllWindows();
    mClosing = false;
}

void frameWindow::onDialogCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case 20055: customizePaperDlg(this).runModal(); break;
    case 1718: showStartupOptions(false); break;
    case 1719: showStartupOptions(true); break;
    case 811:
        if (!shellOpenResource(2073))
            MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, 272030035);
        break;
    case 23484: newPlan(getResString(10440)); break;
    default: event.Skip();
    }
}

void frameWindow::onRecentFile(wxCommandEvent& event)
{
    const std::string* path = MenuManager::instance().recentFileForCommand(event.GetId());
    if (path != nullptr) {
        const std::string chosen = *path; // the list may change while it opens
        if (hooks().fileCommand && hooks().fileCommand(event.GetId(), &chosen)) {
            // opened by the document commands
        } else if (hooks().openFile) {
            hooks().openFile(chosen);
        } else {
            openPlanFile(chosen, false, true, nullptr);
        }
    }
    MessagingSystem::instance().flushQueued();
}

void frameWindow::onClipboardState(wxCommandEvent&) { CopyManager::instance().update(); }

void frameWindow::onResetMessages(wxCommandEvent&) { MessagingSystem::instance().resetRememberedAnswers(); }

void frameWindow::onWindowCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case 4002: Cascade(); break;
    case 4001: Tile(wxVERTICAL); break;
    case 4005: Tile(wxHORIZONTAL); break;
    case 4003: ArrangeIcons(); break;
    case 4004: ActivateNext(); break;
    case 4006: ActivatePrevious(); break;
    default: break;
    }
    updateWindowList();
}

int frameWindow::receivePath(const char* text)
{
    static char buffer[kHandOverLimit];
    if (text == nullptr)
        return 1;
    const size_t length = strnlen(text, kHandOverLimit);
    if (length >= kHandOverLimit)
        return 1;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    const std::string path(buffer);
    routeCommand(kOpenFileCommand, &path);
    return 1;
}

void frameWindow::openDroppedFiles(const std::vector<std::string>& paths)
{
    std::set<std::pair<int, std::string>> ordered;
    for (const std::string& path : paths) {
        switch (getFileKind(path)) {
        case FileKind::OlderPlan: ordered.emplace(kOpenFileCommand, removeFileExtension(path) + ".pl1"); break;
        case FileKind::OlderLayout: ordered.emplace(kOpenFileCommand, removeFileExtension(path) + ".la1"); break;
        default: ordered.emplace(kOpenFileCommand, path); break;
        }
    }
    for (const auto& [command, path] : ordered)
        routeCommand(command, &path);
}

// ---- accelerators ---------------------------------------------------------------------------------------

void frameWindow::setAccelerators(const AcceleratorTable& table)
{
    if (table.sameEntries(accelerators()) && mAcceleratorInstalls > 0)
        return;
    coreWindow::setAccelerators(table);
    ++mAcceleratorInstalls;
}

// ---- size, move, close, idle -------------------------------------------------------------------------------

void frameWindow::storePlacement()
{
    PrefMgr& prefs = PrefMgr::instance();
    const wxRect rect = GetRect();
    prefs.placementWord(PrefMgr::placementLeft) = rect.x;
    prefs.placementWord(PrefMgr::placementTop) = rect.y;
    prefs.placementWord(PrefMgr::placementWidth) = rect.width;
    prefs.placementWord(PrefMgr::placementHeight) = rect.height;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    const int64_t stored = static_cast<int64_t>(
        (static_cast<uint64_t>(static_cast<uint32_t>(prefs.placementWord(PrefMgr::placementTimeHigh))) << 32) |
        static_cast<uint32_t>(prefs.placementWord(PrefMgr::placementTimeLow)));
    if (now > stored) {
        prefs.placementWord(PrefMgr::placementTimeLow) = static_cast<int32_t>(static_cast<uint64_t>(now) & 0xFFFFFFFFu);
        prefs.placementWord(PrefMgr::placementTimeHigh) = static_cast<int32_t>(static_cast<uint64_t>(now) >> 32);
    }
}

void frameWindow::onSize(wxSizeEvent& event)
{
    if (mLayoutReady)
        mFrameLayout.Update();
    if (mdiWindow* active = getActiveChild())
        active->MSWWindowProc(WM_KEYDOWN, VK_ESCAPE, 0);
    if (!IsMaximized() && !IsIconized())
        storePlacement();
    if (mdiWindow* active = getActiveChild()) {
        try {
            active->onFrameSized();
        } catch (...) {
            QV_REPORT_WINDOW_EXCEPTION("FrameWind");
        }
    }
    (void)event;
}

void frameWindow::onMove(wxMoveEvent& event)
{
    if (!IsMaximized() && !IsIconized()) {
        if (mPlacementTested == 0)
            ensureWindowOnScreen(this);
        storePlacement();
        mPlacementTested = 1;
    }
    if (mdiWindow* active = getActiveChild()) {
        try {
            active->onFrameMoved();
        } catch (...) {
            QV_REPORT_WINDOW_EXCEPTION("FrameWind");
        }
    }
    event.Skip();
}

void frameWindow::onClose(wxCloseEvent& event)
{
    if (!closeAllWindows() && event.CanVeto()) {
        mClosing = false;
        event.Veto();
        return;
    }
    mMessageMode.reset();
    SetDropTarget(nullptr);
    if (hooks().savePreferences) {
        try {
            hooks().savePreferences();
        } catch (...) {
            QV_REPORT_WINDOW_EXCEPTION("FrameWind");
        }
    }
    // The windows are closed already; the frame goes (the library's own
    // close handling would ask them again).
    Destroy();
}

void frameWindow::onIconize(wxIconizeEvent& event)
{
    if (event.IsIconized()) {
        for (mdiWindow* child : std::vector<mdiWindow*>(mChildren.begin(), mChildren.end())) {
            try {
                child->onFrameMinimized();
            } catch (...) {
                QV_REPORT_WINDOW_EXCEPTION("FrameWind");
            }
        }
    }
    event.Skip();
}

void frameWindow::onIdle(wxIdleEvent& event)
{
    if (!MessagingSystem::instance().isShowing() && hooks().deferredUpdates) {
        try {
            hooks().deferredUpdates();
        } catch (...) {
            QV_REPORT_WINDOW_EXCEPTION("FrameWind");
        }
    }
    event.Skip();
}

// ---- the screen ---------------------------------------------------------------------------------------------

wxRect fitRectToWorkArea(const wxRect& rect, const wxRect& workArea)
{
    int left = rect.x;
    int top = rect.y;
    int right = rect.x + rect.width;
    int bottom = rect.y + rect.height;
    const int workLeft = workArea.x;
    const int workTop = workArea.y;
    const int workRight = workArea.x + workArea.width;
    const int workBottom = workArea.y + workArea.height;
    if (left < workLeft) {
        right += workLeft - left;
        left = workLeft;
    }
    if (top < workTop) {
        bottom += workTop - top;
        top = workTop;
    }
    if (right > workRight) {
        const int overhang = right - workRight;
        if (overhang < left - workLeft) {
            left -= overhang;
            right -= overhang;
        } else {
            left = workLeft;
            right = workRight;
        }
    }
    if (bottom > workBottom) {
        const int overhang = bottom - workBottom;
        if (overhang < top - workTop) {
            top -= overhang;
            bottom -= overhang;
        } else {
            top = workTop;
            bottom = workBottom;
        }
    }
    return wxRect(left, top, right - left, bottom - top);
}

void ensureWindowOnScreen(wxWindow* window)
{
    if (window == nullptr)
        return;
    const wxRect r = window->GetScreenRect();
    const wxPoint points[] = {
        r.GetTopLeft(),
        wxPoint(r.x + r.width, r.y),
        wxPoint(r.x, r.y + r.height),
        wxPoint(r.x + r.width, r.y + r.height),
        wxPoint(r.x + r.width / 2, r.y + r.height / 2),
    };
    bool offScreen = false;
    for (const wxPoint& p : points) {
        if (wxDisplay::GetFromPoint(p) == wxNOT_FOUND)
            offScreen = true;
    }
    if (!offScreen)
        return;
    int display = wxDisplay::GetFromWindow(window);
    if (display == wxNOT_FOUND)
        display = 0;
    if (static_cast<unsigned>(display) >= wxDisplay::GetCount())
        return;
    const wxRect work = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    const wxRect moved = fitRectToWorkArea(r, work);
    if (moved != r)
        window->SetSize(moved);
}
