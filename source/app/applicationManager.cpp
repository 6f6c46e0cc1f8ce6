#include "app/applicationManager.h"

#include <optional>

#include <wx/frame.h>

#include "app/AppFolders.h"
#include "app/PrefMgr.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "geometry/unitConv.h"
#include "platform/NumberFormat.h"

applicationManager::applicationManager() = default;
applicationManager::~applicationManager() = default;

bool applicationManager::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    SetAppName("Quorvane");
    SetVendorName("Tamberlin Inc");

    setInstallFolder(findInstallFolder());
    // The OpenGL details come with the 3D views; until then the header says
    // that they could not be read.
    MessageLog::instance().writeSessionStart(std::nullopt);

    MessageLog::instance().append("Loading Preferences\n");
    PrefMgr::instance().load();

    // Lengths and prices are shown with the user's decimal and grouping
    // separators and currency symbol.
    setNumberFormatInfo(NumberFormatInfo::fromUserLocale());

    MessageLog::instance().append("Loading unit conversions\n");
    unitConv::instance().load(getDataFolder() + "units.dat");

    MessageLog::instance().append("Creating main MDI window\n");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Quorvane", wxDefaultPosition, wxSize(1024, 720));
    frame->Show();

    MessageLog::instance().append("Done initializing application\n");
    return true;
}

int applicationManager::OnExit()
{
    PrefMgr::instance().save();
    MessageLog::instance().writeSessionEnd();
    return wxApp::OnExit();
}
