// Start-up to an idle main window, side by side with a minimal toolkit
// application: the program's main frame (menus from the resources, the
// docking manager, the keyboard table, the status bar) against a plain
// frame with a two-menu bar and a status bar. Needs a display (run under
// xvfb-run); the target is at most twice the minimal frame's time.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "app/AcceleratorManager.h"
#include "app/MenuManager.h"
#include "app/frameWindow.h"
#include "error/MessagingSystem.h"

namespace
{
bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The toolkit, made once for the whole run.
bool ensureToolkit()
{
    static const bool ready = [] {
        if (!hasDisplay())
            return false;
        static int argc = 1;
        static char name[] = "quorvane_bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return ready;
}

// Runs the event loop's pending work until nothing is left.
void runUntilIdle()
{
    for (int round = 0; round < 50; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        if (!wxTheApp->ProcessIdle() && !wxTheApp->HasPendingEvents())
            break;
    }
}

void MinimalApplicationFrame(benchmark::State& state)
{
    if (!ensureToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Minimal", wxDefaultPosition, wxSize(1024, 768));
        auto* bar = new wxMenuBar();
        auto* file = new wxMenu();
        file->Append(101, "&New Plan");
        file->Append(102, "&Open Plan...");
        file->AppendSeparator();
        file->Append(116, "E&xit");
        auto* help = new wxMenu();
        help->Append(801, "Contents and &Index...");
        bar->Append(file, "&File");
        bar->Append(help, "&Help");
        frame->SetMenuBar(bar);
        frame->CreateStatusBar(1);
        frame->Show(true);
        runUntilIdle();
        frame->Destroy();
        runUntilIdle();
    }
}
BENCHMARK(MinimalApplicationFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void ProgramMainFrame(benchmark::State& state)
{
    if (!ensureToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    ScopedMessageMode logOnly(modeLogOnly);
    for (auto _ : state) {
        frameWindow* frame = createMainFrame("Quorvane");
        if (wxMenuBarWrapper* bar = MenuManager::instance().getMenuBar(kMenuInit))
            frame->setMenuBar(bar);
        frame->setAccelerators(AcceleratorManager::instance().getTable("Startup"));
        MenuManager::instance().setUpMenus();
        frame->endStartup();
        runUntilIdle();
        frame->Destroy();
        runUntilIdle();
        // The next start builds its menus again.
        MenuManager::destroyInstance();
    }
}
BENCHMARK(ProgramMainFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
