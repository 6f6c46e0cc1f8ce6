// Entry point of the test executables. Every run gets its own private
// configuration, data and cache folders, so tests never read or write the
// preferences, logs or caches of the person running them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include "app/StringTable.h"
#include "error/MessageCatalog.h"
#include "support/TestFolders.h"

int main(int argc, char** argv)
{
    qvtest::setUpPrivateFolders();
    ::testing::InitGoogleTest(&argc, argv);
    // The program reads its string table and message catalogue once, from
    // the install folder it starts with; tests that point the install folder
    // elsewhere for a while must not be the first to ask for a text.
    StringTable::program();
    getMessageText(0);

#ifdef QV_GUI_TESTS
    wxApp::SetInstance(new wxApp());
    wxEntryStart(argc, argv);
    wxTheApp->CallOnInit();
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
#else
    // wx base services (strings, files, conversions) without a display.
    wxInitializer initializer;
    int result = RUN_ALL_TESTS();
#endif
    qvtest::removePrivateFolders();
    return result;
}
