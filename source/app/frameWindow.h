// The program's single main window: the MDI parent frame holding the
// document windows, the menu bar, the status bar and the docked bars.
//
// The frame is a wxAuiMDIParentFrame with a wxAuiManager for the docked
// toolbars and panels. The AUI MDI classes keep each document window as a
// page of a notebook inside the frame; they behave the same on every Linux
// desktop (the native GTK MDI cannot tile or cascade either) and work
// without a window manager, and the same wxAuiManager that docks the bars
// hosts the notebook as its centre pane.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/aui/tabmdi.h>

#include "app/coreWindow.h"

class mdiWindow;
class statusBar;
class wxMenuBarWrapper;
class wxMenuWrapper;
class ScopedMessageMode;

// The frame's client window: the notebook of the document windows.
class clientWindow : public wxAuiMDIClientWindow, public coreWindow
{
public:
    explicit clientWindow(wxAuiMDIParentFrame* parent);
    const wxEventTable* getEventTable() const override { return GetEventTable(); }

private:
    void onSize(wxSizeEvent& event);
    void onMove(wxMoveEvent& event);
    wxDECLARE_EVENT_TABLE();
};

// The first and last command ids of the Window menu's list of open windows.
constexpr int kWindowListFirstId = 4100;
constexpr int kWindowListLastId = 4109;
// The command that opens a file by its type (path given with the command).
constexpr int kOpenFileCommand = 129;
constexpr int kMainFrameId = 6000;
constexpr int kFrameMinWidth = 170;
constexpr int kFrameMinHeight = 150;

class frameWindow : public wxAuiMDIParentFrame, public coreWindow
{
public:
    // Builds and shows the frame (placement from preference 7) and sets
    // gFrameWindow. A second frame is reported as an assertion.
    explicit frameWindow(const wxString& title);
    ~frameWindow() override;

    // ---- hooks set by the application --------------------------------------------------
    // Opening a file by its type (command 129), the frame's File and Help
    // command switch, and the application's preference save at close. Unset
    // hooks leave the command unhandled ("not available yet" in the status
    // bar) or skip the step.
    using OpenFileHook = std::function<void(const std::string& path)>;
    // The frame's File and Help command switch: true when it handled the
    // command (path: the file of command 129 or a recent file, else null).
    using FileCommandHook = std::function<bool(int id, const std::string* path)>;
    static void setOpenFileHook(OpenFileHook hook);
    static void setFileCommandHook(FileCommandHook hook);
    static void setSavePreferencesHook(std::function<void()> hook);
    // The documents' deferred updates, run at idle time.
    static void setDeferredUpdateHook(std::function<void()> hook);

    // ---- accessors ---------------------------------------------------------------------
    wxAuiMDIClientWindow* getClientWindow() const { return wxAuiMDIParentFrame::GetClientWindow(); }
    mdiWindow* getActiveChild() const;
    wxMenuBarWrapper* getMenuBar() const;
    wxAuiManager* getFrameLayout();
    const std::set<mdiWindow*>& children() const { return mChildren; }

    void refreshLayout();
    void setMenuBar(wxMenuBarWrapper* menuBar);
    // Takes the Window menu out and lets the bar go (the menu manager owns
    // the bars).
    void releaseMenuBar();
    void addChild(mdiWindow* window);
    void removeChild(mdiWindow* window);
    void markChildrenStale();
    bool closeAllWindows();
    void endStartup();
    bool isStartingUp() const { return mStartingUp; }
    bool isClosing() const { return mClosing; }
    void recordInputTime();
    uint32_t lastInputTime() const { return mLastInputTime; }
    void syncCheckFromToolbar(int id);
    void onActivateApp(wxActivateEvent& event);
    void setMenusEnabled(bool enabled) { mMenusEnabled = enabled; }

    // Routes one menu or toolbar command: the about box, the frame's event
    // table, the File and Help switch, the active document window, the
    // Window menu's list. True when something handled it.
    bool routeCommand(int id, const std::string* path = nullptr);
    // The command of a Window-menu list entry's window (null: none).
    mdiWindow* windowOfListCommand(int id) const;
    // Opens the files in the order of their paths, older plan and layout
    // kinds under their current extensions, each once.
    void openDroppedFiles(const std::vector<std::string>& paths);
    // A path handed over by a second instance; ignored (answered 1) when
    // empty or 258 characters or more.
    int receivePath(const char* text);

    // Shows a short text in the first status field.
    void showStatusText(const wxString& text);

    // ---- coreWindow ------------------------------------------------------------------
    void setAccelerators(const AcceleratorTable& table) override;
    const wxEventTable* getEventTable() const override { return GetEventTable(); }

    // The window's menu shown in the menu bar, the list of windows included.
    wxMenu* windowMenu() const { return GetWindowMenu(); }
    // Refreshes the Window menu's list of open windows (ids 4100 to 4109).
    void updateWindowList();

    wxAuiMDIClientWindow* OnCreateClient() override;
    bool ProcessEvent(wxEvent& event) override;

    // How often an accelerator table was installed on the frame.
    int acceleratorInstallCount() const { return mAcceleratorInstalls; }
    // The text last shown by showStatusText.
    const wxString& lastStatusText() const { return mLastStatusText; }

private:
    bool routeEvent(wxCommandEvent& event, const std::string* path);
    void runGuarded(const std::function<void()>& work, int id);
    void onWindowCommand(wxCommandEvent& event);
    void onUnbuiltCommand(wxCommandEvent& event);
    void onSize(wxSizeEvent& event);
    void onMove(wxMoveEvent& event);
    void onClose(wxCloseEvent& event);
    void onIdle(wxIdleEvent& event);
    void onIconize(wxIconizeEvent& event);
    void onDropFiles(wxDropFilesEvent& event);
    void onMenuCommand(wxCommandEvent& event);
    void onMenuOpen(wxMenuEvent& event);
    void onCloseAll(wxCommandEvent& event);
    void onRecentFile(wxCommandEvent& event);
    void onResetMessages(wxCommandEvent& event);
    void onClipboardState(wxCommandEvent& event);
    void storePlacement();
    void buildWindowMenu();

    wxAuiManager mFrameLayout;
    bool mLayoutReady = false;
    std::set<mdiWindow*> mChildren;
    std::unique_ptr<ScopedMessageMode> mMessageMode;
    int16_t mPlacementTested = 0;
    bool mMenusEnabled = true;
    bool mStartingUp = true;
    uint32_t mLastInputTime = 0;
    bool mClosing = false;
    bool mRouting = false;
    int mAcceleratorInstalls = 0;
    wxString mLastStatusText;

    wxDECLARE_EVENT_TABLE();
};

// The one main frame; null before it is made and after it is gone.
extern frameWindow* gFrameWindow;

// Makes the main frame (the application's start-up step).
frameWindow* createMainFrame(const wxString& title);

// Moves a top-level window back onto the screen when part of it lies on no
// display.
void ensureWindowOnScreen(wxWindow* window);
// The geometry of that move, on its own: the rectangle moved into the work
// area (the display's usable area).
wxRect fitRectToWorkArea(const wxRect& rect, const wxRect& workArea);
