#include "platform/WaitCursorPlatform.h"

#include <chrono>

#include <wx/utils.h>

namespace
{
std::atomic<bool> gUiInModalLoop{false};
// Until the program reports otherwise it is taken to be in front.
std::atomic<bool> gUiHasActiveWindow{true};
} // namespace

WaitCursorPlatform& WaitCursorPlatform::system()
{
    static WxWaitCursorPlatform platform;
    return platform;
}

void WaitCursorPlatform::setUiInModalLoop(bool inLoop) { gUiInModalLoop = inLoop; }

void WaitCursorPlatform::setUiHasActiveWindow(bool active) { gUiHasActiveWindow = active; }

WxWaitCursorPlatform::~WxWaitCursorPlatform()
{
    // The GUI library may be gone by now (the layer lives to program exit):
    // a wait cursor still up is not taken down here.
}

uint32_t WxWaitCursorPlatform::tickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void WxWaitCursorPlatform::sleepFor(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(mSleepMutex);
    mWakeUp.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return mWoken; });
}

void WxWaitCursorPlatform::wake()
{
    {
        std::lock_guard<std::mutex> lock(mSleepMutex);
        mWoken = true;
    }
    mWakeUp.notify_all();
}

bool WxWaitCursorPlatform::uiInModalLoop() { return gUiInModalLoop; }

bool WxWaitCursorPlatform::uiHasActiveWindow() { return gUiHasActiveWindow; }

void WxWaitCursorPlatform::pingUi(uint32_t timeoutMilliseconds)
{
    (void)timeoutMilliseconds;
}

void WxWaitCursorPlatform::requestWaitCursor() { mRequested = true; }

void WxWaitCursorPlatform::applyRequestedCursor()
{
    if (!mRequested.exchange(false) || mBusyShown)
        return;
    wxBeginBusyCursor();
    mBusyShown = true;
}

void WxWaitCursorPlatform::restoreCursor()
{
    mRequested = false;
    if (!mBusyShown)
        return;
    mBusyShown = false;
    wxEndBusyCursor();
}
