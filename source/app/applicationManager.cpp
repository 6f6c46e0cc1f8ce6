#include "app/applicationManager.h"

#include <cfenv>
#include <csignal>
#include <cstdlib>
#include <new>

#include <wx/cmdline.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/sysopt.h>
#include <wx/utils.h>

#include "app/AcceleratorManager.h"
#include "app/AppFolders.h"
#include "app/AppServices.h"
#include "app/MenuManager.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "app/PrefMgr.h"
#include "app/UpdateCheck.h"
#include "platform/NativeMessageBox.h"
#include "DialogWidgets/FontFaceList.h"
#include "error/Checks.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "platform/NumberFormat.h"
#include "platform/TextEncoding.h"
#include "platform/WaitCursorPlatform.h"
#include "utility/WaitCursorManager.h"
#include "render3d/OpenGLInfo.h"
#include "views/VadreView.h"
#include "Text/fontObj.h"

applicationManager* gApp = nullptr;

namespace
{
constexpr int kStartupDialogCommand = 1718;

// The windows of the running program.
class MainWindowLayer : public AppWindowLayer
{
public:
    bool createMainFrame(const std::string& title) override
    {
        frameWindow* frame = ::createMainFrame(fromStoredText(title));
        if (frame == nullptr)
            return false;
        wxTheApp->SetTopWindow(frame);
        frameWindow::setSavePreferencesHook([] { applicationManager::savePreferences(); });
        if (!statusLinks().showText) {
            statusLinks().showText = [](const std::string& text) {
                if (gFrameWindow == nullptr || gFrameWindow->GetStatusBar() == nullptr)
                    return false;
                gFrameWindow->showStatusText(fromStoredText(text));
                return true;
            };
        }
        statusLinks().frameIconic = [] { return gFrameWindow != nullptr && gFrameWindow->IsIconized(); };
        return true;
    }
    bool hasMainFrame() const override { return gFrameWindow != nullptr; }
    void setMainFrameTitle(const std::string& title) override
    {
        if (gFrameWindow)
            gFrameWindow->SetTitle(fromStoredText(title));
    }
    std::optional<double> screenVerticalScale() override
    {
        if (wxDisplay::GetCount() == 0)
            return std::nullopt;
        const wxSize ppi = wxDisplay(0u).GetPPI();
        if (ppi.x <= 0 || ppi.y <= 0)
            return std::nullopt;
        return -static_cast<double>(ppi.y) / static_cast<double>(ppi.x);
    }
    bool loadRecentFiles() override
    {
        MenuManager::instance().loadRecentFiles(PrefMgr::instance());
        return true;
    }
    bool buildMainMenus() override
    {
        if (gFrameWindow == nullptr)
            return false;
        if (gFrameWindow->GetMenuBar() == nullptr) {
            wxMenuBarWrapper* bar = MenuManager::instance().getMenuBar(kMenuInit);
            if (bar == nullptr)
                return false;
            gFrameWindow->setMenuBar(bar);
        }
        return true;
    }
    bool buildAcceleratorTable() override
    {
        if (gFrameWindow == nullptr)
            return false;
        gFrameWindow->setAccelerators(AcceleratorManager::instance().getTable("Startup"));
        return true;
    }
    // Named window layouts come with the docking layout's store.
    bool applyWindowLayout(const std::string&) override { return false; }
    bool setupMenus() override
    {
        MenuManager::instance().setUpMenus();
        return true;
    }
    void finishStartup() override
    {
        if (gFrameWindow)
            gFrameWindow->endStartup();
        else
            MessagingSystem::instance().flushQueued();
    }
    void openFile(const std::string& path) override
    {
        if (gFrameWindow)
            gFrameWindow->routeCommand(kOpenFileCommand, &path);
        // What the opening posted (a damaged file, a newer version) is
        // shown now, as after File > Open.
        MessagingSystem::instance().flushQueued();
    }
    bool postStartupCommand() override
    {
        if (gFrameWindow == nullptr)
            return false;
        wxQueueEvent(gFrameWindow, new wxCommandEvent(wxEVT_MENU, kStartupDialogCommand));
        return true;
    }
    bool hasActivePlanView() override { return gFrameWindow != nullptr && gFrameWindow->getActiveChild() != nullptr; }
    // Edit modes come with the plan views.
    int32_t activeEditMode() override { return -1; }
    void redrawPendingViews() override
    {
        if (gFrameWindow == nullptr)
            return;
        for (mdiWindow* child : gFrameWindow->children())
            child->flushPendingUpdate();
    }
    bool isCtrlKeyDown() override
    {
        // Reading the key state needs a display.
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!(display && *display) && !(wayland && *wayland))
            return false;
        return wxGetKeyState(WXK_CONTROL);
    }
    void showMessage(const std::string& caption, const std::string& text) override
    {
        wxMessageBox(fromStoredText(text), fromStoredText(caption), wxOK | wxICON_INFORMATION, nullptr);
    }
    std::optional<OpenGLProbe> openGLInfo() override { return getOpenGLInfo(); }
    void buildFontFaceList() override { ::buildFontFaceList(); }
};

int virtualKeyOf(int keyCode)
{
    switch (keyCode) {
    case WXK_F1: return 112;
    case WXK_SHIFT: return 16;
    case WXK_CONTROL: return 17;
    default: return 0;
    }
}

// Closes the main window once no dialog's loop runs any more: the code that
// opened a dialog is still on the stack then, and may be the main window's.
void closeMainWindowWhenBack()
{
    if (!wxTheApp)
        return;
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    if (active != nullptr && active != wxTheApp->GetMainLoop()) {
        wxTheApp->CallAfter([] { closeMainWindowWhenBack(); });
        return;
    }
    if (wxWindow* top = wxTheApp->GetTopWindow()) {
        top->Close(true);
        // The closed window goes at the next idle time: make sure one comes
        // even when no input arrives.
        wxWakeUpIdle();
    }
    else {
        wxTheApp->ExitMainLoop();
    }
}

void onTerminateSignal(int)
{
    // A request to end (the session ends, kill): close the main window the
    // usual way so the session is closed and the preferences are kept.
    // A message or dialog waiting for an answer is answered "none" first,
    // and no new one is shown, so the program does not wait for a person
    // who is not there.
    platform::stopShowingWindows();
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    }
    closeMainWindowWhenBack();
}

void addImageHandler(wxImageHandler* handler)
{
    if (wxImage::FindHandler(handler->GetType()))
        delete handler;
    else
        wxImage::AddHandler(handler);
}
}

wxBEGIN_EVENT_TABLE(applicationManager, wxApp)
    EVT_ACTIVATE_APP(applicationManager::onActivateApp)
wxEND_EVENT_TABLE()

applicationManager::applicationManager() : ApplicationCore(std::make_unique<MainWindowLayer>())
{
    SetAppName("Quorvane");
    SetVendorName("Tamberlin Inc");
    gApp = this;
}

applicationManager::~applicationManager()
{
    statusLinks() = StatusLinks{};
    gApp = nullptr;
}

void applicationManager::OnInitCmdLine(wxCmdLineParser& parser)
{
    // The toolkit's own switches are not declared.
    declareCommandLine(parser);
}

bool applicationManager::OnCmdLineParsed(wxCmdLineParser& parser)
{
    return applyCommandLine(readCommandLine(parser, 0));
}

bool applicationManager::OnCmdLineError(wxCmdLineParser& parser)
{
    parser.Usage();
    return false;
}

bool applicationManager::OnInit()
{
    // The wait-cursor watcher starts with the first counted activity.
    getWaitCursorManager().noteActivity();
    setInstallFolder(findInstallFolder());
    logStartupLine(startup_text::bootstrap);
    writeSessionLogHeader();

    if (!wxApp::OnInit())
        return false;
    if (quitEarly())
        return true;

    addImageHandler(new wxPNGHandler);
    addImageHandler(new wxJPEGHandler);
    addImageHandler(new wxTIFFHandler);
    addImageHandler(new wxGIFHandler);
    addImageHandler(new wxPCXHandler);
    addImageHandler(new wxPNMHandler);
    addImageHandler(new wxICOHandler);
    addImageHandler(new wxCURHandler);
    addImageHandler(new wxANIHandler);
    wxSystemOptions::SetOption("no-maskblt", 1);
    wxSystemOptions::SetOption("msw.window.no-clip-children", 1);
    wxFileSystem::AddHandler(new wxArchiveFSHandler);

    SetSignalHandler(SIGTERM, onTerminateSignal);

    // Lengths and prices are shown with the user's decimal and grouping
    // separators and currency symbol.
    setNumberFormatInfo(getRegionalSettings());

    if (startSession()) {
        logStartupLine(startup_text::updates);
        updates::checkForUpdates();
        initialize();
        if (!runStartupActions()) {
            shutdown();
            return false;
        }
    }
    return true;
}

int applicationManager::OnExit()
{
    if (!quitEarly())
        savePreferences();
    const int code = endSession();
    MenuManager::destroyInstance();
    wxApp::OnExit();
    return code;
}

const fontObj& applicationManager::getDefaultFont() const
{
    const fontObj* font = defaultFontObject();
    QV_CHECK_NOT_NULL(font);
    return *font;
}

void applicationManager::refreshCommandStates(VadreView& view)
{
    mdiWindow* window = view.getWindow();
    if (window == nullptr || !window->isOpen() || window->asBasePlanWindow() == nullptr)
        return;
    window->updateMenus();
    window->refreshFrameState();
}

void applicationManager::savePreferences()
{
    PrefMgr& prefs = PrefMgr::instance();
    // A store never loaded is not written (it would overwrite the user's
    // values); the recent files go with it.
    if (prefs.isLoaded())
        MenuManager::instance().saveRecentFiles(prefs);
    prefs.save();
}

int applicationManager::FilterEvent(wxEvent& event)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    const wxEventType type = event.GetEventType();
    // Menus and application activation tell the wait-cursor watcher when a
    // quiet user-interface thread is not a busy one.
    if (type == wxEVT_MENU_OPEN || type == wxEVT_MENU_CLOSE)
        WaitCursorPlatform::setUiInModalLoop(type == wxEVT_MENU_OPEN);
    else if (type == wxEVT_ACTIVATE_APP)
        WaitCursorPlatform::setUiHasActiveWindow(static_cast<wxActivateEvent&>(event).GetActive());
    getWaitCursorManager().noteActivity();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP) {
        noteInput();
        const int key = virtualKeyOf(static_cast<wxKeyEvent&>(event).GetKeyCode());
        if (key != 0 && handleKey(key, type == wxEVT_KEY_DOWN))
            return Event_Processed;
    }
    else if (event.IsKindOf(wxCLASSINFO(wxMouseEvent)) && type != wxEVT_MOTION) {
        noteInput();
    }
    if (removeClosedModelessDialog())
        return Event_Processed;
    return Event_Skip;
}

int applicationManager::MainLoop()
{
    if (quitEarly())
        return 0;
    updates::checkForUpgrades();
    if (!windows().hasActivePlanView())
        windows().postStartupCommand();
    try {
        return wxApp::MainLoop();
    }
    catch (...) {
        reportCurrentException();
        return 0;
    }
}

bool applicationManager::reportCurrentException()
{
    try {
        throw;
    }
    catch (const std::bad_alloc&) {
        MessageLog::instance().append("Out of memory: the program ends.\n");
        wxBell();
        std::abort();
    }
    catch (const ArtException& e) {
        e.report();
    }
    catch (const NotBuiltError& e) {
        MessagingSystem::instance().reportAssertion("AppMgr", 720, kUnexpectedExceptionCode, e.what());
    }
    catch (const std::exception& e) {
        MessagingSystem::instance().reportAssertion("AppMgr", 720, kUnexpectedExceptionCode, e.what());
    }
    catch (...) {
        MessagingSystem::instance().assertCode("AppMgr", 720, kUnexpectedExceptionCode);
    }
    return true;
}

bool applicationManager::OnExceptionInMainLoop()
{
    return reportCurrentException();
}

void applicationManager::OnUnhandledException()
{
    reportCurrentException();
}

void applicationManager::onActivateApp(wxActivateEvent& event)
{
    if (gFrameWindow)
        gFrameWindow->onActivateApp(event);
    event.Skip();
}

void applicationManager::scheduleHandOverOpening()
{
    CallAfter([this] { openHandedOverFiles(); });
}

void applicationManager::openHandedOverFiles()
{
    for (const std::string& path : takeHandedOverPaths()) {
        MessageLog::instance().append("File handed over by another start: " + path + "\n");
        if (wxWindow* top = GetTopWindow())
            top->Raise();
        windows().openFile(path);
    }
}
