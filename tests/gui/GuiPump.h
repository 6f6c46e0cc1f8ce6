// Lets the program's events, idle handlers and pending deletions run for a
// while, as the main loop would between a person's actions.
#pragma once

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace qvtest
{
inline void pump(int milliseconds = 30)
{
    wxStopWatch watch;
    do {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxTheApp->ProcessIdle();
        wxMilliSleep(2);
    } while (watch.Time() < milliseconds);
}
}
