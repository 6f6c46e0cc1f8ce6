// The application object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

class wxFrame;

class applicationManager : public wxApp
{
public:
    applicationManager();
    ~applicationManager() override;

    bool OnInit() override;
    int OnExit() override;

    // Replaces list with count items loaded from consecutive string ids,
    // split at the separator (see ResourceStrings.h).
    static void loadStringList(int firstId, int count, std::vector<std::string>& list, char separator);
};
