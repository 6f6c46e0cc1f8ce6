#include "app/applicationManager.h"

#include <wx/frame.h>

bool applicationManager::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    SetAppName("Quorvane");
    SetVendorName("Tamberlin Inc");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Quorvane", wxDefaultPosition, wxSize(1024, 720));
    frame->Show();
    return true;
}

int applicationManager::OnExit()
{
    return wxApp::OnExit();
}
