// The wait cursor shows by itself when the user-interface thread has not
// handled a counted event for more than three seconds.
//
// The application tells the manager of every event it handles
// (noteActivity). A watcher thread wakes at most every three seconds and,
// when the last counted activity is too old, decides whether the program
// is busy: not while a menu or a move/size loop runs, always inside a busy
// section (ScopedBusyCursor: long operations that keep answering events,
// whose events do not count), otherwise when the program does not answer a
// ping. The next counted activity puts the program's own cursor back.
//
// Beside that, the wait cursor can be switched off (setEnabled, and the
// scope ScopedWaitCursorOff): while it is off the watcher never shows it.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class WaitCursorPlatform;

class WaitCursorManager
{
public:
    // The time without counted activity after which the program counts as
    // busy, and the longest sleep of the watcher.
    static constexpr uint32_t kThresholdMs = 3000;
    // How long the watcher waits for an answer to its ping, and sleeps
    // after it.
    static constexpr uint32_t kPingTimeoutMs = 100;
    static constexpr uint32_t kPingSleepMs = 100;

    // The program's manager runs its watcher over the system's layer.
    // Tests give their own layer and may leave the watcher thread out and
    // run its passes themselves (runPass).
    explicit WaitCursorManager(WaitCursorPlatform& platform, bool startWatcher = true);
    ~WaitCursorManager();
    WaitCursorManager(const WaitCursorManager&) = delete;
    WaitCursorManager& operator=(const WaitCursorManager&) = delete;

    // User-interface thread, for every event the program handles.
    void noteActivity();
    // Whether activity counts (false inside busy sections).
    bool isTracking() const;
    void setTracking(bool tracking);
    // Whether the wait cursor may show at all.
    bool isEnabled() const;
    void setEnabled(bool enabled);
    // One busy section: beginWait stops counting activity, endWait ends the
    // section and puts back the state it found (sections nest). endWait
    // without a section open does nothing and answers false.
    void beginWait();
    bool endWait();

    // Whether the watcher has shown the wait cursor since the last counted
    // activity.
    bool isCursorShown() const;
    // The thread that made the manager (the user-interface thread).
    std::thread::id uiThreadId() const { return mUiThreadId; }

    // The watcher thread's function: passes until the manager goes.
    void operator()();
    // One pass of the watcher after its sleep, given the sleep it planned:
    // the next sleep, or nothing when the manager is going.
    std::optional<uint32_t> runPass(uint32_t remaining);

private:
    enum class Decision { keep, show };
    Decision decide(std::unique_lock<std::mutex>& lock, uint32_t& remaining);
    // The time since the last counted activity (mutex held).
    uint32_t elapsedSinceActivity() const;
    // Takes the wait cursor down (mutex held).
    void restoreCursorLocked();

    WaitCursorPlatform& mPlatform;
    mutable std::mutex mMutex;
    uint32_t mLastActivity = 0;
    bool mCursorShown = false;
    bool mRunning = true;
    bool mTracking = true;
    bool mEnabled = true;
    // The tracking states that open busy sections (beginWait) found.
    std::vector<bool> mOpenWaits;
    std::thread::id mUiThreadId;
    std::thread mWatcher;
};

// The program's manager over the system's layer, made on first use (by the
// user-interface thread, at start-up) and ended at program exit.
WaitCursorManager& getWaitCursorManager();

// A busy section for a scope: activity does not count while it lives, so
// the wait cursor shows three seconds after the last counted activity even
// though the program keeps answering events. Sections nest.
class ScopedBusyCursor
{
public:
    ScopedBusyCursor();
    explicit ScopedBusyCursor(WaitCursorManager& manager);
    ~ScopedBusyCursor();
    ScopedBusyCursor(const ScopedBusyCursor&) = delete;
    ScopedBusyCursor& operator=(const ScopedBusyCursor&) = delete;

private:
    WaitCursorManager& mManager;
    bool mSavedTracking;
};

// Switches the wait cursor off for a scope and puts the earlier on/off
// state back at its end.
class ScopedWaitCursorOff
{
public:
    ScopedWaitCursorOff();
    explicit ScopedWaitCursorOff(WaitCursorManager& manager);
    ~ScopedWaitCursorOff();
    ScopedWaitCursorOff(const ScopedWaitCursorOff&) = delete;
    ScopedWaitCursorOff& operator=(const ScopedWaitCursorOff&) = delete;

private:
    WaitCursorManager& mManager;
    bool mSavedEnabled;
};
