// The main frame's commands that are about documents rather than one plan:
// new, open, the recent files, exit, the help and web pages, every way a
// path reaches the program, and the question whether a view may close.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "app/AppServices.h"
#include "app/HelpManager.h"
#include "app/MenuManager.h"
#include "app/PrefMgr.h"
#include "app/ProgramFolders.h"
#include "app/ResourceStrings.h"
#include "app/UpdateCheck.h"
#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "dialogs/OpenPlanStyleDlg.h"
#include "dialogs/houseWizard.h"
#include "document/Document.h"
#include "document/DocumentFileKinds.h"
#include "document/DocumentViewTable.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "error/Checks.h"
#include "error/NotBuilt.h"
#include "geometry/devTrans.h"
#include "platform/TextEncoding.h"
#include "toolbars/ToolbarMgr.h"
#include "utility/FileNames.h"
#include "views/FloorPlanWindow.h"
#include "views/VadreView.h"
#include "views/basePlanWindow.h"

namespace
{
constexpr int kPrefMetric = 6;
constexpr int kPrefPlanOpenFolder = 102;
constexpr int kPrefPlanTemplate = 125;
constexpr int kPrefUseLastOpenFolder = 127;
constexpr int kPrefMetricTemplate = 128;

constexpr int32_t kUnknownFileKindMessage = 272001021;
constexpr int32_t kTempFolderMessage = 272003804;
constexpr int32_t kPageNotOpenedMessage = 272030035;
constexpr int32_t kManualNotOpenedMessage = 272030038;

constexpr int kOpenPlanTitleString = 8002;
constexpr int kSaveAsTitleString = 8003;
constexpr int kPlanFilterString = 2390;

// The answers of a document's close question.
constexpr int32_t kAnswerYes = 6;
constexpr int32_t kAnswerNo = 7;
constexpr int32_t kAnswerCancel = 2;

frameWindow::FileChooser& fileChooser()
{
    static frameWindow::FileChooser chooser;
    return chooser;
}

// The start folder of the open dialog while the program runs.
std::string& openFolderBuffer()
{
    static std::string folder;
    return folder;
}

// "Plan Files (*.plan;*.pl1),*.plan;*.pl1" as the toolkit's filter
// ("text|pattern|text|pattern"); pairs are separated by commas.
wxString toolkitFilter(const std::string& text)
{
    std::string filter = text;
    std::replace(filter.begin(), filter.end(), ',', '|');
    return fromStoredText(filter);
}

std::string localTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    if (std::strftime(buffer, sizeof buffer, "%c", &local) == 0)
        return std::string();
    return buffer;
}

void reportPageNotOpened()
{
    MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, kPageNotOpenedMessage);
}

void openWebPage(int stringId)
{
    if (!shellOpenResource(stringId))
        reportPageNotOpened();
}

// The pages from which a PDF reader and a PDF printer driver are fetched.
constexpr const char* kPdfReaderPage = "https://www.pelloran.example/support/pdf_reader.html";
constexpr const char* kPdfPrinterPage = "https://www.pelloran.example/support/pdf_printer.html";

void openPage(const char* address)
{
    if (!shellOpen(address, std::string(), std::string()))
        reportPageNotOpened();
}

// The message (free text) that tells the user a part of the program is
// missing.
constexpr int32_t kTextMessage = 272032143;

// Tells the user that the file command needs a part of the program this
// version does not have, and what became of the files.
void reportNotBuilt(frameWindow& frame, const std::string& action, const NotBuiltError& error,
                    const std::string& outcome)
{
    const std::string text = "The plan cannot be " + action + " yet: this version of Quorvane does not have \"" +
                             error.name() + "\". " + outcome;
    MessageLog::instance().append("Not built: " + error.name() + " (" + action + ")\n");
    MessagingSystem::instance().post(__FILE__, __LINE__, warningKind, kTextMessage, std::nullopt, std::string(),
                                     text);
    frame.showStatusText(fromStoredText("Not available yet: " + error.name()));
}
} // namespace

void frameWindow::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

std::optional<std::string> frameWindow::chooseFile(const FileChoice& choice)
{
    if (fileChooser())
        return fileChooser()(choice);
    const long style = choice.save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    wxFileDialog dialog(this, fromStoredText(choice.title), wxString::FromUTF8(choice.folder),
                        wxString::FromUTF8(choice.name), toolkitFilter(choice.filter), style);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return std::string(dialog.GetPath().utf8_string());
}

// ---- the command switch ---------------------------------------------------------------------

bool frameWindow::onFileCommand(int id, const std::string* path)
{
    if (id >= 23501 && id <= 23601)
        return openRecentFile(id);
    switch (id) {
    case 101: newPlan(std::string()); return true;
    case 102: showOpenPlanDialog(); return true;
    case 116: Close(false); return true;
    case 119: newDocumentWindow(119); return true;
    case kOpenFileCommand:
    case 23453:
        if (path == nullptr)
            QV_CHECK_NOT_NULL(path);
        else
            openFileByType(*path);
        return true;
    case 764: openWebPage(2768); return true;
    case 801: HelpManager::instance().handleCommand(HelpManager::kContentsCommand, -1); return true;
    case 802:
        if (!shellOpenResource(2769))
            reportPageNotOpened();
        return true;
    case 803: {
        int32_t context = -1;
        if (gApp != nullptr)
            context = gApp->currentHelpContext();
        HelpManager::instance().handleCommand(HelpManager::kCurrentModeCommand, context);
        return true;
    }
    case 805: openWebPage(2766); return true;
    case 806: openWebPage(2738); return true;
    case 809:
    case 812: {
        const std::string manual =
            getProgramFolder() + (id == 809 ? "Manual/Users Guide.pdf" : "Manual/Reference Manual.pdf");
        if (!shellOpen(manual, std::string(), std::string()))
            MessagingSystem::instance().postWithArgument(__FILE__, __LINE__, warningKind, kManualNotOpenedMessage,
                                                         std::nullopt, std::string(), manual);
        return true;
    }
    case 349: openPage(kPdfReaderPage); return true;
    case 350: openPage(kPdfPrinterPage); return true;
    case 415: getToolbarMgr().toggleToolbar(); return true;
    case 577: runPlanSearch(); return true;
    case 826:
        newDocumentWindow(101);
        routeCommand(449);
        return true;
    case 20135:
        if (mdiWindow* active = getActiveChild(); active != nullptr && active->isOpen() && active->asBasePlanWindow())
            applicationManager::refreshCommandStates(active->getView());
        return true;
    case 20024: openWebPage(2908); return true;
    case 20106: updates::checkForUpdates(); return true;
    case 23439: openWebPage(2795); return true;
    default: return false;
    }
}

void frameWindow::runPlanSearch()
{
    VadreView* view = nullptr;
    if (mdiWindow* active = getActiveChild(); active != nullptr && active->isOpen())
        view = &active->getView();
    houseWizard wizard(view, 0, 0);
    wizard.setMode(houseWizard::planSearchMode);
    if (wizard.runModal() != 3)
        return;
    const std::string chosen = wizard.getChosenPath();
    if (chosen.empty())
        return;
    switch (getFileKind(chosen)) {
    case FileKind::Plan:
    case FileKind::OlderPlan: requestOpenPath(chosen, true); break;
    default:
        if (!shellOpen(chosen, std::string(), std::string()))
            reportPageNotOpened();
        break;
    }
}

void frameWindow::requestOpenPath(const std::string& path, bool post)
{
    if (post) {
        auto* event = new wxCommandEvent(wxEVT_MENU, 23453);
        event->SetString(wxString::From8BitData(path.data(), path.size()));
        wxQueueEvent(this, event);
        return;
    }
    routeCommand(23453, &path);
}

// ---- opening files -----------------------------------------------------------------------------

bool frameWindow::openFileByType(const std::string& path)
{
    switch (getFileKind(path)) {
    case FileKind::Plan:
    case FileKind::Layout:
    case FileKind::OlderPlan:
    case FileKind::OlderLayout: return openPlanFile(path, false, false, nullptr);
    default:
        // Pictures, metafiles, 3D models and libraries are placed into a
        // plan by their own parts of the program.
        MessagingSystem::instance().postWithArgument(__FILE__, __LINE__, warningKind, kUnknownFileKindMessage,
                                                     std::nullopt, std::string(), path);
        return false;
    }
}

bool frameWindow::openPlanFile(const std::string& givenPath, bool reopen, bool closeEmpty, mdiWindow** outWindow)
{
    if (outWindow != nullptr)
        *outWindow = nullptr;
    if (givenPath.empty() || isWindowLimitReached())
        return false;
    Raise();
    std::string path = givenPath;
    if (getFileExtension(path).size() < 3) // the dot and fewer than two characters
        path += ".plan";
    if (!reopen) {
        const std::string temp = getTempFolder();
        if (!temp.empty() && path.compare(0, temp.size(), temp) == 0)
            MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, kTempFolderMessage);
    }
    MessageLog::instance().append("Opening plan " + path + " (" + localTimeText() + ")\n\n");

    auto document = std::make_shared<Document>();
    try {
        if (!document->openFile(path, true))
            return false;
    } catch (const NotBuiltError& error) {
        reportNotBuilt(*this, "opened", error, "No window was opened and the file was left as it is.");
        return false;
    }
    const devTrans conversion = document->getViewTransform();
    if (!openDocumentWindow(102, document->getFloorPlan(1), document, &conversion, closeEmpty, outWindow))
        return false;
    MenuManager::instance().addRecentFile(document->getPathName(), true);
    applicationManager::savePreferences();
    return true;
}

bool frameWindow::openRecentFile(int id)
{
    const std::string* path = MenuManager::instance().recentFileForCommand(id);
    if (path == nullptr)
        return false;
    const std::string chosen = *path; // the list changes while the file opens
    const bool opened = openPlanFile(chosen, false, true, nullptr);
    MessagingSystem::instance().flushQueued();
    return opened;
}

bool frameWindow::showOpenPlanDialog()
{
    std::string& folder = openFolderBuffer();
    if (PrefMgr::getIntPref(kPrefUseLastOpenFolder) != 0) {
        if (const char* stored = PrefMgr::instance().text(kPrefPlanOpenFolder))
            folder = stored;
    }
    FileChoice choice;
    choice.title = getResString(kOpenPlanTitleString);
    choice.filter = getResString(kPlanFilterString);
    choice.folder = folder;
    const std::optional<std::string> chosen = chooseFile(choice);
    if (!chosen || chosen->empty())
        return false;
    folder = std::filesystem::path(*chosen).parent_path().string();
    if (PrefMgr::getIntPref(kPrefUseLastOpenFolder) != 0)
        PrefMgr::instance().setText(kPrefPlanOpenFolder, folder);
    const bool opened = openPlanFile(*chosen, false, true, nullptr);
    MessagingSystem::instance().flushQueued();
    return opened;
}

// ---- new documents -------------------------------------------------------------------------------

bool frameWindow::newPlan(const std::string& startText)
{
    std::optional<std::string> chosen;
    try {
        OpenPlanStyleDlg dialog(nullptr, startText);
        if (!dialog.runModal())
            return false;
        chosen = dialog.getChosenPath();
    } catch (const NotBuiltError&) {
        // Without the plan-style chooser the new plan comes from the
        // current template.
        MessageLog::instance().append("New plan from the current template (no plan-style chooser)\n");
        return newDocumentWindow(101);
    }
    const int templatePref = PrefMgr::getBoolPref(kPrefMetric) ? kPrefMetricTemplate : kPrefPlanTemplate;
    const char* stored = PrefMgr::instance().text(templatePref);
    const std::string previous = stored != nullptr ? stored : "";
    PrefMgr::instance().setText(templatePref, *chosen);
    bool made = false;
    try {
        made = newDocumentWindow(101);
    } catch (...) {
        PrefMgr::instance().setText(templatePref, previous);
        throw;
    }
    PrefMgr::instance().setText(templatePref, previous);
    (void)made;
    return true;
}

bool frameWindow::newDocumentWindow(int command)
{
    if (isWindowLimitReached())
        return false;
    std::shared_ptr<Document> document;
    newDocumentFromTemplate(document, 0);
    QV_CHECK_NOT_NULL(document.get());
    const devTrans conversion = document->getViewTransform();
    return openDocumentWindow(command, document->getFloorPlan(1), document, &conversion, true, nullptr);
}

mdiWindow* frameWindow::findEmptyUntitledWindow(bool special) const
{
    for (mdiWindow* child : mChildren) {
        if (!child->isOpen() || child->isSpecialWindow() != special)
            continue;
        Document* document = child->getView().getDocPtr();
        if (document != nullptr && document->getPathName().empty() && document->getModificationCount() == 0)
            return child;
    }
    return nullptr;
}

bool frameWindow::openDocumentWindow(int command, plan* floor, const std::shared_ptr<Document>& holder,
                                     const devTrans* conversion, bool closeEmpty, mdiWindow** outWindow)
{
    if (outWindow != nullptr)
        *outWindow = nullptr;
    if (!holder) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "cMNew.get() != NULL");
        return false;
    }
    plan* shown = floor != nullptr ? floor : holder->getFloorPlan(1);
    if (shown == nullptr) {
        holder->setFloorPlan(1, new plan(holder.get()));
        shown = holder->getFloorPlan(1);
    }
    if (shown == nullptr)
        return false;
    mdiWindow* replaceable = findEmptyUntitledWindow(false);
    if (replaceable != nullptr && replaceable->getView().getDocPtr() == holder.get())
        replaceable = nullptr;
    if (command != 101 && command != 102 && command != 119)
        return false;

    auto* window = new FloorPlanWindow(shown, holder, conversion);
    if (!window->create(kWindowKindFloorPlan, std::string())) {
        delete window;
        return false;
    }
    if (!window->isOpen())
        return false;
    if (replaceable != nullptr && closeEmpty)
        replaceable->Close(false);
    window->raise();
    window->updateMenus();
    window->refreshFrameState();
    if (outWindow != nullptr)
        *outWindow = window;
    return true;
}

// ---- closing -------------------------------------------------------------------------------------

bool frameWindow::closeViewQuery(VadreView& view)
{
    mdiWindow* window = view.getWindow();
    if (window != nullptr) {
        if (basePlanWindow* planWindow = window->asBasePlanWindow())
            planWindow->endEditOf();
    }
    if (view.getBasePlanPtr() == nullptr || !view.getDocPtr()) {
        view.stopAutosaveTimer();
        return true;
    }
    Document& document = *view.getDocPtr();
    const bool lastHolder = view.getDocument().use_count() == 1;
    // The save question; a save this version cannot do keeps the window
    // open with its changes.
    auto queryClose = [&]() -> int32_t {
        const std::string previousPath = document.getPathName();
        const int32_t previousCount = document.getModificationCount();
        try {
            const int32_t answer = document.queryClose();
            if (answer == kAnswerCancel && document.getPathName() != previousPath)
                document.setPathName(previousPath);
            return answer;
        } catch (const NotBuiltError& error) {
            if (document.getPathName() != previousPath)
                document.setPathName(previousPath);
            document.setModificationCount(previousCount);
            reportNotBuilt(*this, "saved", error,
                           "Nothing was written; the window stays open with its unsaved changes.");
            MessagingSystem::instance().flushQueued();
            return kAnswerCancel;
        }
    };
    if (view.getType() == vwPLAN && document.viewPresence(view.index()) == 2 && findLayoutView() == nullptr) {
        if (queryClose() == kAnswerCancel)
            return false;
    }
    if ((lastHolder || view.isSpecialWindow()) && queryClose() == kAnswerCancel)
        return false;
    view.stopAutosaveTimer();
    return true;
}

bool frameWindow::saveDocumentOfView(VadreView& view, int command)
{
    Document* document = view.getDocPtr();
    if (document == nullptr)
        return false;
    // A save that fails leaves the document with the name it had, so that
    // nothing claims a file that was never written.
    const std::string previousPath = document->getPathName();
    const int32_t previousCount = document->getModificationCount();
    bool saved = false;
    try {
        saved = document->saveForView(view, command);
    } catch (const NotBuiltError& error) {
        saved = false;
        reportNotBuilt(*this, "saved", error, "Nothing was written; the plan keeps its unsaved changes.");
    }
    // The document puts its name and change count back itself; a save
    // that did not happen must not leave them changed.
    QV_ASSERT(saved ||
              (document->getPathName() == previousPath && document->getModificationCount() == previousCount));
    if (saved) {
        MenuManager::instance().addRecentFile(document->getPathName(), true);
        for (mdiWindow* child : mChildren) {
            if (child->getView().getDocPtr() == document)
                child->getView().updateTitle();
        }
    }
    MessagingSystem::instance().flushQueued();
    return saved;
}

// ---- services the documents ask of the frame ---------------------------------------------------

void frameWindow::installDocumentServices()
{
    mViewTable = std::make_unique<VadreViewTable>();
    Document::setViewTable(mViewTable.get());

    Document::FileUiHooks hooks = Document::getFileUiHooks();
    hooks.askSaveChanges = [](Document&, const std::string& question) -> int32_t {
        if (gFrameWindow == nullptr)
            return kAnswerYes;
        const int answer = wxMessageBox(fromStoredText(question), fromStoredText(getApplicationTitle(false)),
                                        wxYES_NO | wxCANCEL | wxICON_QUESTION, gFrameWindow);
        if (answer == wxYES)
            return kAnswerYes;
        return answer == wxNO ? kAnswerNo : kAnswerCancel;
    };
    hooks.saveAs = [](Document& document) -> int32_t {
        if (gFrameWindow == nullptr)
            return -2;
        FileChoice choice;
        choice.save = true;
        choice.title = getResString(kSaveAsTitleString);
        choice.filter = getResString(kPlanFilterString);
        const std::string current = document.getPathName();
        choice.name = current.empty() ? document.getDisplayName(true)
                                      : std::filesystem::path(current).filename().string();
        if (!current.empty())
            choice.folder = std::filesystem::path(current).parent_path().string();
        const std::optional<std::string> chosen = gFrameWindow->chooseFile(choice);
        if (!chosen || chosen->empty())
            return -2;
        document.setPathName(*chosen);
        return 0;
    };
    hooks.addRecentFile = [](const std::string& path) { MenuManager::instance().addRecentFile(path, true); };
    Document::setFileUiHooks(hooks);

    Document::setPostToMainFrame([] {
        if (gFrameWindow != nullptr)
            gFrameWindow->CallAfter([] { Document::processPostedUndoRedo(); });
    });
    Document::UndoServices& undo = Document::undoServices();
    undo.lastInputTick = [] { return gFrameWindow != nullptr ? gFrameWindow->lastInputTime() : 0u; };
    undo.modalDepth = [] { return gApp != nullptr ? static_cast<int>(gApp->modalDepth()) : 0; };
    undo.updateUndoMenus = [](Document& document) {
        MenuManager::instance().updateUndoRedo(document.canUndo(), document.canRedo());
    };
}

void frameWindow::removeDocumentServices()
{
    if (Document::getViewTable() == mViewTable.get())
        Document::setViewTable(nullptr);
    mViewTable.reset();
    Document::setFileUiHooks({});
    Document::setPostToMainFrame({});
    Document::UndoServices& undo = Document::undoServices();
    undo.lastInputTick = nullptr;
    undo.modalDepth = nullptr;
    undo.updateUndoMenus = nullptr;
}
