#include "utility/WaitCursorManager.h"

#include <algorithm>

#include "error/Checks.h"
#include "platform/WaitCursorPlatform.h"

WaitCursorManager::WaitCursorManager(WaitCursorPlatform& platform, bool startWatcher)
    : mPlatform(platform), mUiThreadId(std::this_thread::get_id())
{
    if (startWatcher)
        mWatcher = std::thread([this] { (*this)(); });
}

WaitCursorManager::~WaitCursorManager()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRunning = false;
    }
    // The watcher leaves its sleep at once and finds it should stop.
    mPlatform.wake();
    if (mWatcher.joinable())
        mWatcher.join();
}

uint32_t WaitCursorManager::elapsedSinceActivity() const
{
    // Unsigned, so the tick counter's wrap-around does no harm.
    return mPlatform.tickCount() - mLastActivity;
}

void WaitCursorManager::restoreCursorLocked()
{
    mPlatform.restoreCursor();
    mCursorShown = false;
}

void WaitCursorManager::noteActivity()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mTracking) {
        mLastActivity = mPlatform.tickCount();
        if (mCursorShown)
            restoreCursorLocked();
    } else if (mCursorShown) {
        // Inside a busy section: the watcher asked for the wait cursor and
        // only this thread can put it up.
        mPlatform.applyRequestedCursor();
    }
}

bool WaitCursorManager::isTracking() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mTracking;
}

void WaitCursorManager::setTracking(bool tracking)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTracking = tracking;
}

bool WaitCursorManager::isEnabled() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEnabled;
}

void WaitCursorManager::setEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEnabled = enabled;
    if (!enabled && mCursorShown)
        restoreCursorLocked();
}

void WaitCursorManager::beginWait()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mOpenWaits.push_back(mTracking);
    mTracking = false;
}

bool WaitCursorManager::endWait()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mOpenWaits.empty())
        return false;
    mTracking = mOpenWaits.back();
    mOpenWaits.pop_back();
    return true;
}

bool WaitCursorManager::isCursorShown() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCursorShown;
}

void WaitCursorManager::operator()()
{
    uint32_t remaining = kThresholdMs;
    try {
        for (;;) {
            mPlatform.sleepFor(std::min(remaining, kThresholdMs));
            const std::optional<uint32_t> next = runPass(remaining);
            if (!next)
                return;
            remaining = *next;
        }
    } catch (...) {
        // The watcher ends; the program goes on without the wait cursor.
    }
}

std::optional<uint32_t> WaitCursorManager::runPass(uint32_t remaining)
{
    // The watcher never waits for the mutex: while the user-interface
    // thread holds it, the pass is skipped.
    std::unique_lock<std::mutex> lock(mMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return remaining;
    if (!mRunning)
        return std::nullopt;
    const uint32_t elapsed = elapsedSinceActivity();
    remaining = elapsed <= kThresholdMs ? kThresholdMs - elapsed : 0;
    if (elapsed <= kThresholdMs)
        return remaining;
    if (!mPlatform.attachToUi()) {
        // The next pass tries again, after a full sleep rather than at once.
        return kThresholdMs;
    }
    if (decide(lock, remaining) == Decision::show) {
        mPlatform.requestWaitCursor();
        mCursorShown = true;
        remaining = kThresholdMs;
    }
    mPlatform.detachFromUi();
    return remaining;
}

WaitCursorManager::Decision WaitCursorManager::decide(std::unique_lock<std::mutex>& lock, uint32_t& remaining)
{
    remaining = kThresholdMs;
    QV_CHECK(lock.owns_lock());
    // A menu or a move/size loop of the system is not a hang.
    if (mPlatform.uiInModalLoop())
        return Decision::keep;
    if (!mEnabled)
        return Decision::keep;
    if (!mTracking)
        return Decision::show;
    if (!mPlatform.uiHasActiveWindow())
        return Decision::keep;
    // The ping: the user-interface thread may record activity meanwhile.
    lock.unlock();
    mPlatform.pingUi(kPingTimeoutMs);
    mPlatform.sleepFor(kPingSleepMs);
    if (!lock.try_lock())
        return Decision::keep;
    if (!mRunning)
        return Decision::keep;
    const uint32_t elapsed = elapsedSinceActivity();
    remaining = elapsed <= kThresholdMs ? kThresholdMs - elapsed : 0;
    return elapsed > kThresholdMs ? Decision::show : Decision::keep;
}

WaitCursorManager& getWaitCursorManager()
{
    static WaitCursorManager manager(WaitCursorPlatform::system());
    return manager;
}

// ---- scopes ----------------------------------------------------------------------------------

ScopedBusyCursor::ScopedBusyCursor() : ScopedBusyCursor(getWaitCursorManager()) {}

ScopedBusyCursor::ScopedBusyCursor(WaitCursorManager& manager)
    : mManager(manager), mSavedTracking(manager.isTracking())
{
    mManager.setTracking(false);
}

ScopedBusyCursor::~ScopedBusyCursor() { mManager.setTracking(mSavedTracking); }

ScopedWaitCursorOff::ScopedWaitCursorOff() : ScopedWaitCursorOff(getWaitCursorManager()) {}

ScopedWaitCursorOff::ScopedWaitCursorOff(WaitCursorManager& manager)
    : mManager(manager), mSavedEnabled(manager.isEnabled())
{
    mManager.setEnabled(false);
}

ScopedWaitCursorOff::~ScopedWaitCursorOff() { mManager.setEnabled(mSavedEnabled); }
