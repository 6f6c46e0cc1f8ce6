// The wait cursor's state rules, run without a display: a system layer of
// the test's own gives the clock, the user-interface states and counts the
// cursor requests; the watcher's passes are run by the tests one by one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <optional>
#include <mutex>
#include <thread>

#include "platform/WaitCursorPlatform.h"
#include "utility/WaitCursorManager.h"

namespace
{
class FakePlatform : public WaitCursorPlatform
{
public:
    uint32_t tickCount() override { return now; }
    // Time passes by the sleep asked for; a sleep never blocks long (the
    // threaded test relies on that), and wake() ends it at once.
    void sleepFor(uint32_t milliseconds) override
    {
        now += milliseconds;
        ++sleeps;
        std::unique_lock<std::mutex> lock(mSleep);
        mWakeUp.wait_for(lock, std::chrono::milliseconds(1), [this] { return mWoken; });
    }
    void wake() override
    {
        {
            std::lock_guard<std::mutex> lock(mSleep);
            mWoken = true;
        }
        mWakeUp.notify_all();
    }
    bool attachToUi() override
    {
        ++attaches;
        return attachWorks;
    }
    void detachFromUi() override { ++detaches; }
    bool uiInModalLoop() override { return modalLoop; }
    bool uiHasActiveWindow() override { return activeWindow; }
    void pingUi(uint32_t timeout) override
    {
        ++pings;
        lastPingTimeout = timeout;
        if (onPing)
            onPing();
    }
    void requestWaitCursor() override { ++requests; }
    void applyRequestedCursor() override { ++applies; }
    void restoreCursor() override
    {
        ++restores;
        if (onRestore)
            onRestore();
    }

    std::atomic<uint32_t> now{100000};
    std::atomic<bool> attachWorks{true};
    std::atomic<bool> modalLoop{false};
    std::atomic<bool> activeWindow{true};
    std::atomic<int> sleeps{0};
    std::atomic<int> attaches{0};
    std::atomic<int> detaches{0};
    std::atomic<int> pings{0};
    std::atomic<uint32_t> lastPingTimeout{0};
    std::atomic<int> requests{0};
    std::atomic<int> applies{0};
    std::atomic<int> restores{0};
    std::function<void()> onPing;
    std::function<void()> onRestore;

private:
    std::mutex mSleep;
    std::condition_variable mWakeUp;
    bool mWoken = false;
};

class WaitCursorManagerTest : public ::testing::Test
{
protected:
    // One pass after the clock moved on.
    std::optional<uint32_t> passAfter(uint32_t milliseconds)
    {
        platform.now += milliseconds;
        return manager.runPass(WaitCursorManager::kThresholdMs);
    }

    FakePlatform platform;
    WaitCursorManager manager{platform, false};
};
} // namespace

TEST_F(WaitCursorManagerTest, StartsTrackingEnabledAndWithoutTheCursor)
{
    EXPECT_TRUE(manager.isTracking());
    EXPECT_TRUE(manager.isEnabled());
    EXPECT_FALSE(manager.isCursorShown());
    EXPECT_EQ(manager.uiThreadId(), std::this_thread::get_id());
}

TEST_F(WaitCursorManagerTest, RecentActivityOnlyShortensTheNextSleep)
{
    manager.noteActivity();
    // 1200 ms after the activity: the next look is 1800 ms away.
    EXPECT_EQ(passAfter(1200), std::optional<uint32_t>(1800));
    // Exactly the threshold is not yet too old.
    EXPECT_EQ(passAfter(1800), std::optional<uint32_t>(0));
    EXPECT_EQ(platform.attaches, 0);
    EXPECT_EQ(platform.requests, 0);
}

// The decision once the last counted activity is older than the threshold,
// for each state of the user-interface thread.
TEST_F(WaitCursorManagerTest, DecisionAfterTheThresholdFollowsTheStateOfTheProgram)
{
    struct Case
    {
        const char* name;
        bool modalLoop;
        bool enabled;
        bool tracking;
        bool activeWindow;
        bool activityDuringPing;
        bool shows;
        int pings;
    };
    const Case cases[] = {
        {"a menu or move loop is not a hang", true, true, false, true, false, false, 0},
        {"switched off", false, false, false, true, false, false, 0},
        {"a busy section shows it without a ping", false, true, false, true, false, true, 0},
        {"busy in the background still shows it", false, true, false, false, false, true, 0},
        {"no active window: nothing to ask", false, true, true, false, false, false, 0},
        {"the ping goes unanswered", false, true, true, true, false, true, 1},
        {"the program answers the ping", false, true, true, true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fake;
        WaitCursorManager watcher(fake, false);
        watcher.noteActivity();
        fake.modalLoop = c.modalLoop;
        fake.activeWindow = c.activeWindow;
        watcher.setEnabled(c.enabled);
        watcher.setTracking(c.tracking);
        if (c.activityDuringPing)
            fake.onPing = [&watcher] { watcher.noteActivity(); };
        fake.now += 3001;
        const std::optional<uint32_t> next = watcher.runPass(WaitCursorManager::kThresholdMs);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(watcher.isCursorShown(), c.shows);
        EXPECT_EQ(fake.requests, c.shows ? 1 : 0);
        EXPECT_EQ(fake.pings, c.pings);
        EXPECT_EQ(fake.attaches, 1);
        EXPECT_EQ(fake.detaches, 1);
        if (c.pings > 0) {
            EXPECT_EQ(fake.lastPingTimeout, WaitCursorManager::kPingTimeoutMs);
        }
        if (c.shows) {
            EXPECT_EQ(*next, WaitCursorManager::kThresholdMs);
        }
        if (c.activityDuringPing) {
            EXPECT_EQ(*next, WaitCursorManager::kThresholdMs - WaitCursorManager::kPingSleepMs);
        }
    }
}

TEST_F(WaitCursorManagerTest, TheNextCountedActivityPutsTheCursorBack)
{
    manager.noteActivity();
    ASSERT_TRUE(passAfter(3500).has_value());
    ASSERT_TRUE(manager.isCursorShown());
    // Unresponsive on: the cursor is asked for again every pass.
    passAfter(3000);
    EXPECT_EQ(platform.requests, 2);

    manager.noteActivity();
    EXPECT_FALSE(manager.isCursorShown());
    EXPECT_EQ(platform.restores, 1);
    // Activity without the cursor up does not touch it.
    manager.noteActivity();
    EXPECT_EQ(platform.restores, 1);
}

TEST_F(WaitCursorManagerTest, BusySectionsNestAndKeepTheCursorUntilTheNextEventAfterThem)
{
    manager.noteActivity();
    {
        ScopedBusyCursor outer(manager);
        EXPECT_FALSE(manager.isTracking());
        {
            ScopedBusyCursor inner(manager);
            EXPECT_FALSE(manager.isTracking());
        }
        EXPECT_FALSE(manager.isTracking()) << "only the outermost section restores tracking";

        // Events inside the section do not count: the cursor shows after
        // the threshold although the program keeps answering.
        const uint32_t before = platform.now;
        manager.noteActivity();
        ASSERT_TRUE(passAfter(3001).has_value());
        EXPECT_TRUE(manager.isCursorShown());
        EXPECT_EQ(platform.now - before, 3001u) << "no ping inside a busy section";
        EXPECT_EQ(platform.pings, 0);
        // The next event of the section puts the requested cursor up; the
        // state stays as it is.
        manager.noteActivity();
        EXPECT_EQ(platform.applies, 1);
        EXPECT_TRUE(manager.isCursorShown());
        EXPECT_EQ(platform.restores, 0);
    }
    EXPECT_TRUE(manager.isTracking());
    EXPECT_TRUE(manager.isCursorShown()) << "the section's end alone does not take the cursor down";
    manager.noteActivity();
    EXPECT_FALSE(manager.isCursorShown());
    EXPECT_EQ(platform.restores, 1);
}

TEST_F(WaitCursorManagerTest, BeginAndEndWaitNestLikeBusySections)
{
    EXPECT_FALSE(manager.endWait()) << "no section open";
    manager.beginWait();
    manager.beginWait();
    EXPECT_FALSE(manager.isTracking());
    EXPECT_TRUE(manager.endWait());
    EXPECT_FALSE(manager.isTracking());
    EXPECT_TRUE(manager.endWait());
    EXPECT_TRUE(manager.isTracking());
    EXPECT_FALSE(manager.endWait());
    EXPECT_TRUE(manager.isTracking());
}

TEST_F(WaitCursorManagerTest, ScopedWaitCursorOffRestoresTheEarlierState)
{
    {
        ScopedWaitCursorOff off(manager);
        EXPECT_FALSE(manager.isEnabled());
        {
            ScopedWaitCursorOff again(manager);
            EXPECT_FALSE(manager.isEnabled());
        }
        EXPECT_FALSE(manager.isEnabled()) << "the inner scope found it off";
        // While off, even a busy section shows nothing.
        ScopedBusyCursor busy(manager);
        passAfter(5000);
        EXPECT_FALSE(manager.isCursorShown());
        EXPECT_EQ(platform.requests, 0);
    }
    EXPECT_TRUE(manager.isEnabled());

    // Switching it off while it shows takes it down.
    manager.setTracking(false);
    passAfter(5000);
    ASSERT_TRUE(manager.isCursorShown());
    {
        ScopedWaitCursorOff off(manager);
        EXPECT_FALSE(manager.isCursorShown());
        EXPECT_EQ(platform.restores, 1);
    }
}

TEST_F(WaitCursorManagerTest, TheTickCountWrappingAroundDoesNoHarm)
{
    platform.now = 0xFFFFFF00u;
    manager.noteActivity();
    // 0x100 + 1000 ms later the counter has wrapped.
    EXPECT_EQ(passAfter(0x100 + 1000), std::optional<uint32_t>(3000 - 0x100 - 1000));
    EXPECT_FALSE(manager.isCursorShown());
}

TEST_F(WaitCursorManagerTest, APassSkipsWhenTheUserInterfaceCannotBeReachedOrHoldsTheState)
{
    manager.noteActivity();
    // A failed attachment skips the pass and waits a full sleep.
    platform.attachWorks = false;
    EXPECT_EQ(passAfter(4000), std::optional<uint32_t>(WaitCursorManager::kThresholdMs));
    EXPECT_FALSE(manager.isCursorShown());
    EXPECT_EQ(platform.pings, 0);
    platform.attachWorks = true;

    // The ping goes unanswered: the cursor shows.
    passAfter(0);
    ASSERT_TRUE(manager.isCursorShown());
    ASSERT_EQ(platform.requests, 1);

    // During the next ping the user-interface thread takes the state (its
    // next event takes the cursor down, slowly): the watcher does not wait
    // for it and keeps things as they are.
    std::mutex gate;
    std::condition_variable changed;
    bool holding = false;
    bool release = false;
    platform.onRestore = [&] {
        std::unique_lock<std::mutex> lock(gate);
        holding = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    };
    std::thread ui;
    platform.onPing = [&] {
        ui = std::thread([&] { manager.noteActivity(); });
        std::unique_lock<std::mutex> lock(gate);
        changed.wait(lock, [&] { return holding; });
    };
    EXPECT_EQ(passAfter(0), std::optional<uint32_t>(WaitCursorManager::kThresholdMs));
    EXPECT_EQ(platform.requests, 1) << "no second request while the state was held";
    {
        std::lock_guard<std::mutex> lock(gate);
        release = true;
    }
    changed.notify_all();
    ui.join();
    EXPECT_FALSE(manager.isCursorShown()) << "the event took the cursor down";
    EXPECT_EQ(platform.restores, 1);
}

TEST_F(WaitCursorManagerTest, TheWatcherThreadShowsTheCursorAndStopsAtOnceAtTheEnd)
{
    FakePlatform fake;
    std::optional<WaitCursorManager> watcher;
    watcher.emplace(fake);
    watcher->setTracking(false);
    // The fake clock moves with every sleep; the watcher finds the section
    // busy after its next passes.
    for (int i = 0; i < 2000 && fake.requests == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(fake.requests, 0);
    EXPECT_TRUE(watcher->isCursorShown());
    const auto start = std::chrono::steady_clock::now();
    watcher.reset();
    const auto stopped = std::chrono::steady_clock::now() - start;
    EXPECT_LT(stopped, std::chrono::seconds(2)) << "the end waits for no full sleep";
}
