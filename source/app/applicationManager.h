// The application object: the GUI library's application with the
// program's start-up, main loop, event filter and shut-down (the work itself
// is done by ApplicationCore).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "app/ApplicationCore.h"

class fontObj;
class VadreView;
class wxActivateEvent;
class wxCmdLineParser;

class applicationManager : public wxApp, public ApplicationCore
{
public:
    applicationManager();
    ~applicationManager() override;

    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnCmdLineError(wxCmdLineParser& parser) override;
    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;
    int MainLoop() override;
    // An exception that leaves an event handler is reported and the program
    // runs on; running out of memory ends it.
    bool OnExceptionInMainLoop() override;
    void OnUnhandledException() override;

    void onActivateApp(wxActivateEvent& event);

    // The application's default font (texts without a font of their own).
    const fontObj& getDefaultFont() const;

    // Writes all preferences (the main frame calls it when it closes).
    static void savePreferences();
    // Brings the menus and the frame's state up to date for the view's
    // window when it is an open plan window.
    static void refreshCommandStates(VadreView& view);

    // Replaces list with count items loaded from consecutive string ids,
    // split at the separator (see ResourceStrings.h).
    static void loadStringList(int firstId, int count, std::vector<std::string>& list, char separator);

protected:
    void scheduleHandOverOpening() override;

private:
    void openHandedOverFiles();
    // Reports the exception being handled; false when the program must end.
    bool reportCurrentException();

    wxDECLARE_EVENT_TABLE();
};

// The application object; null before it is made and after it is gone.
extern applicationManager* gApp;
