// What the wait-cursor watcher needs from the system: a millisecond tick
// count, sleeping, the state of the user-interface thread and the cursor
// itself.
//
// The watcher runs on a thread of its own. With wxWidgets on GTK no other
// thread may touch a window or the cursor, so the system layer here never
// calls the GUI library from the watcher: the watcher only asks for the
// wait cursor, and the user-interface thread puts it up at its next event
// (applyRequestedCursor, called while the program counts its events) and
// takes it down again (restoreCursor). The user-interface thread reports
// the states the watcher reads (a menu or a move/size loop, whether the
// program has an active window) through the setters below.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class WaitCursorPlatform
{
public:
    virtual ~WaitCursorPlatform() = default;

    // Milliseconds of a steady clock; wraps around at 32 bits.
    virtual uint32_t tickCount() = 0;
    // Sleeps for up to the given time; wake() ends the sleep early.
    virtual void sleepFor(uint32_t milliseconds) = 0;
    // Ends the present and the next sleepFor at once (the watcher stops).
    virtual void wake() = 0;

    // Ties the watcher's input processing to the user-interface thread for
    // one pass; false skips the pass.
    virtual bool attachToUi() = 0;
    virtual void detachFromUi() = 0;
    // The user-interface thread runs a menu, or moves or sizes a window.
    virtual bool uiInModalLoop() = 0;
    // The program has an active (foreground) window.
    virtual bool uiHasActiveWindow() = 0;
    // Asks the user-interface thread for a sign of life; returns after at
    // most the time-out.
    virtual void pingUi(uint32_t timeoutMilliseconds) = 0;

    // Watcher thread: the wait cursor should show.
    virtual void requestWaitCursor() = 0;
    // User-interface thread: puts up the wait cursor when it was asked for.
    virtual void applyRequestedCursor() = 0;
    // User-interface thread: the program's own cursor again (drops a
    // request not yet applied).
    virtual void restoreCursor() = 0;

    // The system's layer over wxWidgets, one per program.
    static WaitCursorPlatform& system();

    // Reports of the user-interface thread, read by the system layer.
    static void setUiInModalLoop(bool inLoop);
    static void setUiHasActiveWindow(bool active);
};

// The system's layer over wxWidgets and the standard library.
class WxWaitCursorPlatform : public WaitCursorPlatform
{
public:
    WxWaitCursorPlatform() = default;
    ~WxWaitCursorPlatform() override;

    uint32_t tickCount() override;
    void sleepFor(uint32_t milliseconds) override;
    void wake() override;
    bool attachToUi() override { return true; }
    void detachFromUi() override {}
    bool uiInModalLoop() override;
    bool uiHasActiveWindow() override;
    // The user-interface thread is not called from the watcher: the ping
    // only waits. A responsive program counts its own events; a program
    // that does not answer cannot change its cursor on GTK in any case.
    void pingUi(uint32_t timeoutMilliseconds) override;
    void requestWaitCursor() override;
    void applyRequestedCursor() override;
    void restoreCursor() override;

    // Whether this layer has the wait cursor up now (user-interface thread).
    bool isWaitCursorUp() const { return mBusyShown; }

private:
    std::mutex mSleepMutex;
    std::condition_variable mWakeUp;
    bool mWoken = false;
    std::atomic<bool> mRequested{false};
    // Touched on the user-interface thread only.
    bool mBusyShown = false;
};
