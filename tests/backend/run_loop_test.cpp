/*
 * Runs the GLib run loop and the event centre in real time. Each test schedules or posts work,
 * spins until it has run or a deadline has passed, and then checks how often, in what order or on
 * which thread it ran. The callbacks write to locals of the test by reference, so what was
 * scheduled has to run or be invalidated before the test returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "glib_test_support.hpp"
#include "platform/gtk/runtime/glib_run_loop.hpp"
#include "platform/gtk/runtime/system_event_center.hpp"

namespace velmo::gtk {
namespace {

using namespace std::chrono_literals;
using testing::spinFor;
using testing::spinUntil;

TEST(GlibRunLoop, OneShotTimerFiresOnceAfterItsIntervalAndThenIsInvalid) {
    GlibRunLoop loop;
    int fired = 0;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration firedAfter{};
    auto timer = loop.scheduleTimer(0.05, false, [&] {
        ++fired;
        firedAfter = std::chrono::steady_clock::now() - start;
    });
    EXPECT_TRUE(timer->isValid());
    ASSERT_TRUE(spinUntil([&] { return fired > 0; }, 2s));
    // Three more intervals give a timer that wrongly repeats the time to show it.
    spinFor(150ms);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(firedAfter, 50ms);
    EXPECT_FALSE(timer->isValid());
    timer->invalidate(); // a fired one-shot timer: nothing happens
}

TEST(GlibRunLoop, RepeatingTimerKeepsFiringUntilItInvalidatesItself) {
    GlibRunLoop loop;
    int fired = 0;
    // Declared ahead of the callback and captured by reference, because the callback needs the
    // handle that scheduleTimer returns only later. It also means that a timer must bear being
    // invalidated while its own callback runs.
    std::shared_ptr<platform::Timer> timer;
    timer = loop.scheduleTimer(0.01, true, [&] {
        if (++fired == 3) timer->invalidate();
    });
    ASSERT_TRUE(spinUntil([&] { return fired >= 3; }, 2s));
    spinFor(100ms);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->isValid());
}

TEST(GlibRunLoop, InvalidatedTimerNeverFiresAndOutlivesItsLastOwner) {
    GlibRunLoop loop;
    int fired = 0;
    // Only the second timer may add to the count, so 1 proves both halves: invalidate cancels, and
    // dropping the handle does not.
    loop.scheduleTimer(0.01, false, [&] { ++fired; })->invalidate();
    loop.scheduleTimer(0.01, false, [&] { ++fired; }); // dropped at once: still fires
    spinFor(100ms);
    EXPECT_EQ(fired, 1);
}

TEST(GlibRunLoop, RunAfterRunsOnceLater) {
    GlibRunLoop loop;
    std::vector<int> order;
    // The longer delay is scheduled first, so running in order of scheduling would give 2, 1.
    loop.runAfter(0.04, [&] { order.push_back(2); });
    loop.runAfter(0.0, [&] { order.push_back(1); });
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }, 2s));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(GlibRunLoop, RunOnMainIsDeferredOnTheMainThreadAndHandsOverFromOthers) {
    GlibRunLoop loop;
    bool ran = false;
    loop.runOnMain([&] { ran = true; });
    // The block is queued even when the caller is already on the main thread, so the caller's next
    // lines run before it.
    EXPECT_FALSE(ran);

    constexpr int threads = 4, blocksPerThread = 50;
    std::atomic<int> onMain{0}, elsewhere{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            EXPECT_FALSE(loop.isMainThread());
            for (int b = 0; b < blocksPerThread; ++b)
                loop.runOnMain([&] { (loop.isMainThread() ? onMain : elsewhere)++; });
        });
    // The main thread does not spin while it joins, so runOnMain must not wait for its block, or
    // this would hang. All 4 * 50 = 200 blocks then run after their workers have ended.
    for (auto& worker : workers) worker.join();
    ASSERT_TRUE(spinUntil([&] { return onMain + elsewhere == threads * blocksPerThread; }, 5s));
    EXPECT_EQ(elsewhere, 0);
    EXPECT_TRUE(ran);
}

TEST(SystemEventCenter, DeliversEachEventToItsSubscribersOnTheMainThread) {
    using platform::SystemEvent;
    GlibRunLoop loop;
    SystemEventCenter center(loop);
    std::vector<std::string> heard;
    center.subscribe(SystemEvent::thermalStateDidChange,
                     [&] { heard.push_back(loop.isMainThread() ? "thermal main" : "thermal other"); });
    center.subscribe(SystemEvent::screensDidChange, [&] { heard.push_back("screens"); });
    center.subscribe(SystemEvent::thermalStateDidChange, [&] { heard.push_back("thermal again"); });

    center.post(SystemEvent::screensDidChange);
    EXPECT_EQ(heard, (std::vector<std::string>{"screens"})); // on the main thread: at once

    // Posted from another thread, the event waits until the main thread spins, and its two
    // subscribers then hear it in the order they subscribed.
    std::thread([&] { center.post(SystemEvent::thermalStateDidChange); }).join();
    // Nobody subscribed to this event, so it must add nothing to the three entries.
    center.post(SystemEvent::machineWillSleep);
    ASSERT_TRUE(spinUntil([&] { return heard.size() == 3; }, 2s));
    EXPECT_EQ(heard, (std::vector<std::string>{"screens", "thermal main", "thermal again"}));
}

} // namespace
} // namespace velmo::gtk
