/*
 * Plays sequences of system events, page failures and commands against the running app, and checks
 * the rate it chooses, the statements it sends to the page and how often it loads the page again.
 * A Step is one such happening, a function applied to a RunningApp, so that scenarios can be
 * written as lists. Time is simulated: polls and waits move on only when a step advances the run
 * loop. Most tests first finish the load, which brings the page to rate 60 and clears the way for
 * comparing new lines only.
 */
#include <gtest/gtest.h>

#include <thread>

#include "running_app.hpp"

namespace velmo {
namespace {

using platform::SystemEvent;
using testing::Lines;
using testing::RunningApp;

using Step = std::function<void(RunningApp&)>;

// The event is captured by value, because the step is run long after this call has returned.
Step post(SystemEvent event) {
    return [event](RunningApp& r) { r.fake.systemEvents.post(event); };
}
const Step sleepMachine = post(SystemEvent::machineWillSleep);
const Step sleepScreens = post(SystemEvent::displaysDidSleep);
const Step wakeMachine = post(SystemEvent::machineDidWake);
const Step wakeScreens = post(SystemEvent::displaysDidWake);
const Step resignSession = post(SystemEvent::sessionDidResignActive);
const Step activateSession = post(SystemEvent::sessionDidBecomeActive);
const Step changeScreens = post(SystemEvent::screensDidChange);
const Step cover = [](RunningApp& r) { r.window().setVisible(false); };
const Step uncover = [](RunningApp& r) { r.window().setVisible(true); };
const Step crash = [](RunningApp& r) { r.view().terminateContentProcess(); };
const Step finishLoad = [](RunningApp& r) { r.view().finishLoading(); };
// Fails after the page had begun to arrive, while the provisional failure comes before that. Both
// end in the same kind of log line.
const Step failLoad = [](RunningApp& r) { r.view().failLoading(platform::Error{std::nullopt, "The page went away"}); };
const Step failProvisionalLoad = [](RunningApp& r) {
    r.view().failProvisionalLoading(platform::makeUrlError(platform::UrlError::badURL));
};
const Step pause = [](RunningApp& r) { r.app->togglePause(); };
const Step reloadCommand = [](RunningApp& r) { r.app->reload(); };
Step wait(double seconds) {
    return [seconds](RunningApp& r) { r.fake.runLoop.advance(seconds); };
}
// The event says only that something changed and the app reads the state for itself, so the state
// has to be set before the event is posted.
Step thermal(int state) {
    return [state](RunningApp& r) {
        r.fake.processInfo.thermal = state;
        r.fake.systemEvents.post(SystemEvent::thermalStateDidChange);
    };
}
const Step lowPowerOn = [](RunningApp& r) {
    // Set before the event, for the same reason as the thermal state.
    r.fake.processInfo.lowPowerMode = true;
    r.fake.systemEvents.post(SystemEvent::powerStateDidChange);
};

struct Scenario {
    const char* label;
    std::vector<Step> steps;
    Lines log;
    // The exact statements sent to the page. Their ?. makes the call do nothing on a page that has
    // not defined the function.
    Lines statements;
    // Counts only the loads that the steps cause, not the one made at launch.
    std::size_t loadsAfterLaunch;
};

// Each scenario starts with the page loaded at rate 60 on mains power, on screen, not paused.
TEST(PlaybackScenarios, EventsInOrderGiveTheseLinesAndStatements) {
    const std::string reloading = "reloading after the page stopped";
    const std::string stopped = "the page's process stopped";
    // A line appears only when the rate changes or a new page has to be told its rate. With both
    // sleeps, the second sleep and the first wake add nothing. After a crash the rate is sent
    // again even if it is the same, because the reloaded page knows nothing of it. A crash during
    // sleep waits: two polls pass in 30 s without a reload, and the wake brings first the rate and
    // then the reload.
    const Scenario scenarios[] = {
        {"machine sleep then wake",
         {sleepMachine, wakeMachine},
         {"rate 0 (not on screen)", "rate 60"},
         {"window.__wallpaperSetRate?.(0)", "window.__wallpaperSetRate?.(60)"},
         0},
        {"both sleeps, both wakes",
         {sleepMachine, sleepScreens, wakeScreens, wakeMachine},
         {"rate 0 (not on screen)", "rate 60"},
         {"window.__wallpaperSetRate?.(0)", "window.__wallpaperSetRate?.(60)"},
         0},
        {"wake while the session is inactive",
         {resignSession, sleepScreens, wakeScreens},
         {"rate 0 (not on screen)"},
         {"window.__wallpaperSetRate?.(0)"},
         0},
        {"session away and back",
         {resignSession, activateSession},
         {"rate 0 (not on screen)", "rate 60"},
         {"window.__wallpaperSetRate?.(0)", "window.__wallpaperSetRate?.(60)"},
         0},
        {"covered and uncovered",
         {cover, uncover},
         {"rate 0 (not on screen)", "rate 60"},
         {"window.__wallpaperSetRate?.(0)", "window.__wallpaperSetRate?.(60)"},
         0},
        {"thermal serious then fair",
         {thermal(2), thermal(1)},
         {"rate 30", "rate 60"},
         {"window.__wallpaperSetRate?.(30)", "window.__wallpaperSetRate?.(60)"},
         0},
        {"low-power mode switched on", {lowPowerOn}, {"rate 30"}, {"window.__wallpaperSetRate?.(30)"}, 0},
        {"pause and resume",
         {pause, pause},
         {"rate 0 (paused in menu)", "rate 60"},
         {"window.__wallpaperSetRate?.(0)", "window.__wallpaperSetRate?.(60)"},
         0},
        {"crash on screen",
         {crash, finishLoad},
         {stopped, reloading, "rate 60"},
         {"window.__wallpaperSetRate?.(60)"},
         1},
        {"crash while asleep, reloaded after the wake",
         {sleepScreens, crash, wait(30), wakeScreens, finishLoad},
         {"rate 0 (not on screen)", stopped, "rate 60", reloading, "rate 60"},
         {"window.__wallpaperSetRate?.(0)", "window.__wallpaperSetRate?.(60)", "window.__wallpaperSetRate?.(60)"},
         1},
        {"crash while paused on screen",
         {pause, crash, finishLoad},
         {"rate 0 (paused in menu)", stopped, reloading, "rate 0 (paused in menu)"},
         {"window.__wallpaperSetRate?.(0)", "window.__wallpaperSetRate?.(0)"},
         1},
        {"load failures are only logged",
         {failLoad, failProvisionalLoad},
         {"load failed: The page went away", "load failed: bad URL"},
         {},
         0},
    };
    for (const auto& scenario : scenarios) {
        RunningApp running(testing::quietLaunch);
        running.finishLoadAndSettle();
        // Taken after the launch has settled, so the difference below is due to the steps alone.
        const auto loadsBefore = running.loadCount();
        for (const auto& step : scenario.steps) step(running);
        EXPECT_EQ(running.newLogLines(), scenario.log) << scenario.label;
        EXPECT_EQ(running.newStatements(), scenario.statements) << scenario.label;
        EXPECT_EQ(running.loadCount() - loadsBefore, scenario.loadsAfterLaunch) << scenario.label;
    }
}

TEST(PlaybackScenarios, FourthCrashInAWindowWaitsUntilTheWindowHasPassed) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    // Each crash is followed by a reload at once, at 0, 60 and 120 s. With the load at launch this
    // makes four, and the loop ends at 180 s.
    for (int i = 0; i < 3; ++i) {
        crash(running);
        finishLoad(running);
        wait(60)(running);
    }
    EXPECT_EQ(running.loadCount(), 4u);
    // Called only to use up the lines of the three crashes.
    running.newLogLines();

    crash(running);
    wait(600 - 180 - 1)(running); // the window opened with the first reload, 180 s ago
    EXPECT_EQ(running.newLogLines(),
              (Lines{"the page's process stopped",
                     "the page waits until 420 s from now to reload (3 reloads in 600 s are spent)"}))
        << "said once, not at every poll";
    EXPECT_EQ(running.loadCount(), 4u);

    // The clock goes from 599 to 615 s. Polls are 15 s apart, so one of them falls after the 600 s
    // mark wherever in the cycle the crashes began.
    wait(16)(running); // the first poll more than 600 s after the window began grants it
    EXPECT_EQ(running.newLogLines(), Lines{"reloading after the page stopped"});
    EXPECT_EQ(running.loadCount(), 5u);
}

TEST(PlaybackScenarios, ReloadDropsAPendingRequestAndResetsTheBudget) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    sleepScreens(running);
    // With the displays asleep the crash does not reload the page but leaves a request that waits
    // for the wake.
    crash(running);
    reloadCommand(running);
    // The command loads at once, even with the displays asleep.
    EXPECT_EQ(running.loadCount(), 2u);
    // The new page has not been told a rate yet, so the rate sent to the old one no longer counts.
    EXPECT_EQ(running.app->appliedRate(), std::nullopt);
    wakeScreens(running);
    EXPECT_EQ(running.loadCount(), 2u) << "the dropped request must not reload again";
    finishLoad(running);

    // No time passes between these crashes, so they spend all three reloads of one window.
    for (int i = 0; i < 3; ++i) {
        crash(running);
        finishLoad(running);
    }
    reloadCommand(running);
    finishLoad(running);
    const auto loads = running.loadCount();
    crash(running);
    // Without the reset this would be the fourth crash in the window, and the page would have to
    // wait.
    EXPECT_EQ(running.loadCount(), loads + 1) << "a fresh budget reloads at once";
}

TEST(PlaybackScenarios, EntryRequestUsesTheProtocolCachePolicyAndAMinuteTimeout) {
    RunningApp running([](auto& f) {
        testing::quietLaunch(f);
        f.userDefaults.values["wallpaperView"] = std::string("wide");
    });
    running.finishLoadAndSettle();
    crash(running);
    reloadCommand(running);
    // The load at launch, the one after the crash and the one by command must all ask for the same
    // address, with the stored view in it.
    for (const auto& request : running.view().loadedRequests) {
        EXPECT_EQ(request.url.string(), "orvane://app/tessary/index.html?app=1&view=wide");
        EXPECT_EQ(request.cachePolicy, platform::RequestCachePolicy::useProtocolCachePolicy);
        EXPECT_EQ(request.timeoutInterval, 60);
    }
    // Makes sure that the loop above did look at all three requests.
    EXPECT_EQ(running.loadCount(), 3u);
}

TEST(SystemEvents, PowerChangesFromAnotherThreadAreHandledOnTheMainThread) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    running.fake.processInfo.lowPowerMode = true;
    // The join ends the posting thread before the check, so an empty log means that the work was
    // queued, not that it was still on its way.
    std::thread([&] { running.fake.systemEvents.post(SystemEvent::powerStateDidChange); }).join();
    EXPECT_EQ(running.newLogLines(), Lines{}) << "nothing may run on the delivering thread";
    // Runs what was queued, now on the main thread.
    running.fake.runLoop.drain();
    EXPECT_EQ(running.newLogLines(), Lines{"rate 30"});
}

// Each kind of sleep ends only with its own wake: logind reports the machine's resume while the screen
// saver still blanks the displays, and a wallpaper that ran then would draw into dark screens.
TEST(SystemEvents, RendersOnlyWhenNeitherTheMachineNorTheDisplaysSleepInEveryOrder) {
    struct Event {
        const char* name;
        Step happen;
    };
    // One letter for each event keeps the table below readable.
    const Event S{"machine sleeps", sleepMachine}, D{"displays sleep", sleepScreens}, W{"machine wakes", wakeMachine},
        E{"displays wake", wakeScreens};
    struct Order {
        std::vector<Event> events;
        // The applied rate after each event of the order, separated by spaces.
        const char* ratesAfterEach;
    };
    // All 24 orders of the four events. Sleep and wake are states, not counts: a wake that comes
    // before its sleep does nothing and is not saved up. In E, S, D, W the displays fall asleep
    // after their wake, so the rate stays 0 although the machine is awake at the end.
    const Order orders[] = {
        {{S, D, W, E}, "0 0 0 60"},  {{S, D, E, W}, "0 0 0 60"},  {{S, W, D, E}, "0 60 0 60"},
        {{S, W, E, D}, "0 60 60 0"}, {{S, E, D, W}, "0 0 0 0"},   {{S, E, W, D}, "0 0 60 0"},
        {{D, S, W, E}, "0 0 0 60"},  {{D, S, E, W}, "0 0 0 60"},  {{D, W, S, E}, "0 0 0 0"},
        {{D, W, E, S}, "0 0 60 0"},  {{D, E, S, W}, "0 60 0 60"}, {{D, E, W, S}, "0 60 60 0"},
        {{W, S, D, E}, "60 0 0 0"},  {{W, S, E, D}, "60 0 0 0"},  {{W, D, S, E}, "60 0 0 0"},
        {{W, D, E, S}, "60 0 60 0"}, {{W, E, S, D}, "60 60 0 0"}, {{W, E, D, S}, "60 60 0 0"},
        {{E, S, D, W}, "60 0 0 0"},  {{E, S, W, D}, "60 0 60 0"}, {{E, D, S, W}, "60 0 0 0"},
        {{E, D, W, S}, "60 0 0 0"},  {{E, W, S, D}, "60 60 0 0"}, {{E, W, D, S}, "60 60 0 0"},
    };
    for (const auto& order : orders) {
        // A sleep without its wake lasts beyond the sequence, so each order needs an app of its
        // own.
        RunningApp running(testing::quietLaunch);
        running.finishLoadAndSettle();
        std::string label, rates;
        for (const auto& event : order.events) {
            event.happen(running);
            label += std::string(label.empty() ? "" : ", ") + event.name;
            // With no rate applied the text shows -1, which none of the expected strings contains.
            rates += std::string(rates.empty() ? "" : " ") + std::to_string(running.app->appliedRate().value_or(-1));
        }
        EXPECT_EQ(rates, order.ratesAfterEach) << label;
    }
}

TEST(SystemEvents, ScreenChangesRefitTheWindowToTheFirstScreen) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    running.fake.journal.clear();

    // The first screen lies to the left of the origin and the second at the origin, so the test
    // tells the first in the list from the one at 0,0.
    running.fake.windowServer.screens_ = {platform::Rect{{-2560, 0}, {2560, 1440}},
                                          platform::Rect{{0, 0}, {1920, 1080}}};
    changeScreens(running);
    EXPECT_EQ(running.window().frame(), (platform::Rect{{-2560, 0}, {2560, 1440}}));
    EXPECT_EQ(running.fake.journal.startingWith("window.setFrame"), Lines{"window.setFrame -2560,0 2560x1440 display"});

    // An empty screen list leaves the window in place; the governor still runs.
    running.fake.windowServer.screens_.clear();
    // Only a change of rate is logged, so the power source is switched to make the governor's run
    // visible.
    running.fake.powerSources.answer = platform::OnBattery::yes;
    changeScreens(running);
    EXPECT_EQ(running.window().frame(), (platform::Rect{{-2560, 0}, {2560, 1440}}));
    EXPECT_EQ(running.newLogLines(), Lines{"rate 30"});
    // Still the one from the first change: without a screen the frame is not even set to its old
    // value.
    EXPECT_EQ(running.fake.journal.startingWith("window.setFrame").size(), 1u);
}

TEST(SystemEvents, PollTimerRepeatsEveryFifteenSeconds) {
    RunningApp running(testing::quietLaunch);
    EXPECT_EQ(running.fake.journal.startingWith("runLoop.scheduleTimer 15"),
              Lines{"runLoop.scheduleTimer 15 repeating"});
    running.finishLoadAndSettle();
    for (int poll = 0; poll < 3; ++poll) {
        // No event announces the change, so only the poll can notice it. The answers go battery,
        // mains, battery, which gives 30, 60 and 30.
        running.fake.powerSources.answer = poll % 2 == 0 ? platform::OnBattery::yes : platform::OnBattery::no;
        // Exactly one poll falls into each step of 15 s, so each round yields one line.
        running.fake.runLoop.advance(15);
        EXPECT_EQ(running.newLogLines(), Lines{poll % 2 == 0 ? "rate 30" : "rate 60"}) << poll;
    }
}

} // namespace
} // namespace velmo
