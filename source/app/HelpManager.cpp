#include "app/HelpManager.h"

#include <string>

#include <wx/app.h>
#include <wx/html/helpctrl.h>

#include "app/PrefMgr.h"
#include "app/ProgramFolders.h"
#include "error/MessagingSystem.h"
#include "utility/FileNames.h"

namespace
{
// The help book through the GUI library's HTML help window. Without an
// application object (no GUI) nothing can be shown.
class HtmlHelpViewer : public HelpViewer
{
public:
    bool showContents(const std::string& book) override { return open(book) && mController->DisplayContents(); }
    bool showContext(const std::string& book, int32_t contextId) override
    {
        return open(book) && mController->Display(static_cast<int>(contextId));
    }
    void closeAll() override
    {
        if (mController)
            mController->Quit();
    }

private:
    bool open(const std::string& book)
    {
        if (!wxTheApp)
            return false;
        if (!mController) {
            mController = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
            wxWindow* top = wxTheApp->GetTopWindow();
            if (top)
                mController->SetParentWindow(top);
        }
        if (mBook != book) {
            if (!mController->AddBook(wxString(book)))
                return false;
            mBook = book;
        }
        return true;
    }

    std::unique_ptr<wxHtmlHelpController> mController;
    std::string mBook;
};
}

HelpManager& HelpManager::instance()
{
    static HelpManager manager;
    return manager;
}

void HelpManager::initialize()
{
    if (mInitialized)
        return;
    mInitialized = true;
}

void HelpManager::shutdown()
{
    if (mShown && mViewer)
        mViewer->closeAll();
    mShown = false;
    mInitialized = false;
}

std::string HelpManager::getHelpFilePath() const
{
    return getProgramFolder() + mManualFolder + mHelpFileName + ".htb";
}

HelpViewer& HelpManager::viewer()
{
    if (!mViewer)
        mViewer = std::make_unique<HtmlHelpViewer>();
    return *mViewer;
}

void HelpManager::setViewer(std::unique_ptr<HelpViewer> viewer)
{
    mViewer = std::move(viewer);
    mShown = false;
}

bool HelpManager::showContents()
{
    const std::string path = getHelpFilePath();
    if (!fileExistsStr(path)) {
        MessagingSystem::instance().postWithArgument(__FILE__, __LINE__, errorKind, kHelpFileMissing, std::nullopt,
                                                     {}, path);
        return false;
    }
    const bool opened = viewer().showContents(path);
    if (opened)
        mShown = true;
    return opened;
}

bool HelpManager::showContext(int32_t contextId)
{
    auto& messages = MessagingSystem::instance();
    if (PrefMgr::instance().integer(kDisplayHelpIdPref) != 0) {
        const MessageAnswer answer = messages.askWithArgument(__FILE__, __LINE__, informationKind, kShowHelpId,
                                                              okCancelButtons, contextId);
        if (answer == answerCancel)
            return false;
    }
    const std::string path = getHelpFilePath();
    if (!fileExistsStr(path)) {
        messages.postWithArgument(__FILE__, __LINE__, errorKind, kHelpFileMissing, std::nullopt, {}, path);
        return false;
    }
    const bool opened = viewer().showContext(path, contextId);
    if (!opened && contextId != -1) {
        const MessageAnswer answer = messages.askWithArgument(__FILE__, __LINE__, questionKind, kNoHelpForId,
                                                              okCancelButtons, contextId);
        if (answer == answerOK)
            showContents();
    }
    if (opened)
        mShown = true;
    return opened;
}

void HelpManager::handleCommand(int commandId, int32_t contextId)
{
    if (commandId == kContentsCommand)
        showContents();
    else if (commandId == kCurrentModeCommand)
        showContext(contextId);
}
