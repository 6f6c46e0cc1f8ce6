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
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/aui/tabmdi.h>

#include "app/coreWindow.h"

class Document;
class devTrans;
class mdiWindow;
class plan;
class statusBar;
class VadreView;
class VadreViewTable;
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

    // ---- documents: new, open and close (FrameFileCommands.cpp) ---------------------------
    // The frame's File and Help command switch: true when the command was
    // handled. path is the file of commands 129 and 23453.
    bool onFileCommand(int id, const std::string* path);
    // Opens a file by the kind of its extension; false (after telling the
    // user) for a file the program cannot open here.
    bool openFileByType(const std::string& path);
    // Reads the plan file into a new document and shows its first floor;
    // the path then heads the recent files. closeEmpty closes an untitled,
    // unchanged window that the new one replaces.
    bool openPlanFile(const std::string& path, bool reopen, bool closeEmpty, mdiWindow** outWindow);
    // The recent file of a File-menu entry (ids 23501 and up).
    bool openRecentFile(int id);
    // The open dialog for plan files.
    bool showOpenPlanDialog();
    // A new plan from the template chosen in the plan-style dialog.
    bool newPlan(const std::string& startText);
    // A new document from the current template in a new window.
    bool newDocumentWindow(int command);
    // A floor-plan window for the document (commands 101, 102 and 119).
    bool openDocumentWindow(int command, plan* floor, const std::shared_ptr<Document>& holder,
                            const devTrans* conversion, bool closeEmpty, mdiWindow** outWindow);
    // The first window (special or not) of an untitled, unchanged document.
    mdiWindow* findEmptyUntitledWindow(bool special) const;
    // Search For Plans: the house wizard's plan search; a chosen plan is
    // opened, any other file handed to the shell.
    void runPlanSearch();
    // Hands a path to the frame as command 23453: queued when post is set,
    // else at once.
    void requestOpenPath(const std::string& path, bool post);
    // May the window of the view close (asks to save its document).
    bool closeViewQuery(VadreView& view);
    // Saves the view's document (105 Save, 104 Save As); true when saved.
    bool saveDocumentOfView(VadreView& view, int command);

    // The file chooser of Open Plan and Save As: the chosen path, nullopt
    // when cancelled. Replaceable (tests); unset: the toolkit's dialog.
    struct FileChoice
    {
        bool save = false;
        std::string title;
        std::string filter;
        std::string folder;
        std::string name;
    };
    using FileChooser = std::function<std::optional<std::string>(const FileChoice&)>;
    static void setFileChooser(FileChooser chooser);
    std::optional<std::string> chooseFile(const FileChoice& choice);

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
    void onDialogCommand(wxCommandEvent& event);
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
    void installDocumentServices();
    void removeDocumentServices();
    // The documents reach the open views through this table while the
    // frame lives.
    std::unique_ptr<VadreViewTable> mViewTable;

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

// The view of the main frame's active document window when that window is
// an open plan window; else null (also without a main frame).
VadreView* getActivePlanView();

// Makes the main frame (the application's start-up step).
frameWindow* createMainFrame(const wxString& title);

// Moves a top-level window back onto the screen when part of it lies on no
// display.
void ensureWindowOnScreen(wxWindow* window);
// The geometry of that move, on its own: the rectangle moved into the work
// area (the display's usable area).
wxRect fitRectToWorkArea(const wxRect& rect, const wxRect& workArea);
