/*
 * Checks how the frame rate is chosen and when it is announced. The tests change power, heat,
 * visibility, pause or session state on a running application, then read the new log lines and the
 * script statements sent to the page. A rate is announced when it changes and after each finished
 * load; otherwise both lists stay empty. Reading a list also empties it, so a test drains them
 * before the step it is about. The last tests check that the platform is told when the wallpaper
 * stops and starts playing.
 */
#include <gtest/gtest.h>

#include "running_app.hpp"

namespace velmo {
namespace {

using testing::Lines;
using testing::RunningApp;

// One row of the table: `condition` changes the running application before the load finishes, and
// the other two are the exact log line and page statement expected from that load.
struct DecisionCase {
    const char* label;
    std::function<void(RunningApp&)> condition;
    const char* logLine;
    const char* statement;
};

// The first finished load tells the page its rate, whatever constrains it.
TEST(FrameRateGovernor, DecisionTable) {
    // Battery, low-power mode and heat levels 2 and 3 each lower the rate to 30, while an unknown
    // power source or heat value leaves it at 60. Being paused or off screen gives 0 and outweighs
    // the rest: paused on battery logs only the pause, not 30.
    const DecisionCase cases[] = {
        {"mains, nominal", [](auto&) {}, "rate 60", "window.__wallpaperSetRate?.(60)"},
        {"battery", [](auto& r) { r.fake.powerSources.answer = platform::OnBattery::yes; }, "rate 30",
         "window.__wallpaperSetRate?.(30)"},
        {"power source unknown", [](auto& r) { r.fake.powerSources.answer = platform::OnBattery::unknown; }, "rate 60",
         "window.__wallpaperSetRate?.(60)"},
        {"low-power mode", [](auto& r) { r.fake.processInfo.lowPowerMode = true; }, "rate 30",
         "window.__wallpaperSetRate?.(30)"},
        {"thermal fair", [](auto& r) { r.fake.processInfo.thermal = 1; }, "rate 60", "window.__wallpaperSetRate?.(60)"},
        {"thermal serious", [](auto& r) { r.fake.processInfo.thermal = 2; }, "rate 30",
         "window.__wallpaperSetRate?.(30)"},
        {"thermal critical", [](auto& r) { r.fake.processInfo.thermal = 3; }, "rate 30",
         "window.__wallpaperSetRate?.(30)"},
        {"thermal unknown value", [](auto& r) { r.fake.processInfo.thermal = 7; }, "rate 60",
         "window.__wallpaperSetRate?.(60)"},
        {"covered", [](auto& r) { r.window().setVisible(false); }, "rate 0 (not on screen)",
         "window.__wallpaperSetRate?.(0)"},
        {"sleeping", [](auto& r) { r.fake.systemEvents.post(platform::SystemEvent::machineWillSleep); },
         "rate 0 (not on screen)", "window.__wallpaperSetRate?.(0)"},
        {"session inactive", [](auto& r) { r.fake.systemEvents.post(platform::SystemEvent::sessionDidResignActive); },
         "rate 0 (not on screen)", "window.__wallpaperSetRate?.(0)"},
        {"paused", [](auto& r) { r.app->togglePause(); }, "rate 0 (paused in menu)", "window.__wallpaperSetRate?.(0)"},
        {"paused, battery",
         [](auto& r) {
             r.app->togglePause();
             r.fake.powerSources.answer = platform::OnBattery::yes;
         },
         "rate 0 (paused in menu)", "window.__wallpaperSetRate?.(0)"},
    };
    for (const auto& c : cases) {
        RunningApp running(testing::quietLaunch);
        c.condition(running);
        // Some conditions, such as pausing, may announce a rate themselves. What has been written
        // so far is dropped, so that only the effect of the finished load is compared.
        running.newLogLines();
        running.newStatements();

        running.view().finishLoading();
        EXPECT_EQ(running.newLogLines(), Lines{c.logLine}) << c.label;
        EXPECT_EQ(running.newStatements(), Lines{c.statement}) << c.label;
    }
}

TEST(FrameRateGovernor, PausedAndNotOnScreenNamesBothReasons) {
    RunningApp running([](auto& f) {
        testing::quietLaunch(f);
        // The pause comes from the stored settings here, not from the menu action, and must be
        // named in the same way.
        f.userDefaults.setBool("wallpaperPaused", true);
    });
    running.fake.systemEvents.post(platform::SystemEvent::displaysDidSleep);
    running.newLogLines();
    running.view().finishLoading();
    // Both reasons stand in one line, the pause first.
    EXPECT_EQ(running.newLogLines(), Lines{"rate 0 (paused in menu) (not on screen)"});
}

TEST(FrameRateGovernor, UnchangedInputsWriteAndSendNothing) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    running.app->refreshRate();
    running.app->refreshRate();
    // The poll comes every 15 s, so 45 s covers three of them. With the inputs unchanged, neither
    // these nor the direct calls above may write or send anything.
    running.fake.runLoop.advance(45); // three polls
    EXPECT_EQ(running.newLogLines(), Lines{});
    EXPECT_EQ(running.newStatements(), Lines{});
}

TEST(FrameRateGovernor, EveryFinishedLoadTellsThePageAgain) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    // The rate is still 60, but a reloaded page has lost what it was told, so an unchanged rate
    // must be sent once more.
    running.view().finishLoading();
    EXPECT_EQ(running.newLogLines(), Lines{"rate 60"});
    EXPECT_EQ(running.newStatements(), Lines{"window.__wallpaperSetRate?.(60)"});
}

TEST(FrameRateGovernor, NothingHappensBeforeTheWebViewExists) {
    fake::FakePlatform fake;
    // The application is built but not launched, so there is no page to tell and refreshRate()
    // must return without logging.
    WallpaperApp app(fake.platform());
    app.refreshRate();
    EXPECT_TRUE(fake.logMessages().empty());
}

TEST(FrameRateGovernor, UnpluggedCableReachesThirtyWithinOnePoll) {
    RunningApp running(testing::quietLaunch);
    running.fake.runLoop.advance(10);
    running.finishLoadAndSettle();
    running.fake.powerSources.answer = platform::OnBattery::yes;
    // 10 s and 4.9 s make 14.9 s, just before the poll; the next 0.2 s goes past it. The change of
    // power source is noticed by the poll and not at once.
    running.fake.runLoop.advance(4.9); // the poll is due 15 s after launch
    EXPECT_EQ(running.newLogLines(), Lines{});
    running.fake.runLoop.advance(0.2);
    EXPECT_EQ(running.newLogLines(), Lines{"rate 30"});
    running.fake.powerSources.answer = platform::OnBattery::no;
    // This brings the time to 30.1 s, past the second poll at 30 s, which finds the cable plugged
    // in again.
    running.fake.runLoop.advance(15);
    EXPECT_EQ(running.newLogLines(), Lines{"rate 60"});
}

// So that the platform may stop looking for heat while nothing plays, it hears each change of that.
TEST(FrameRateGovernor, ThePlatformHearsWhetherAWallpaperPlays) {
    using Change = std::function<void(RunningApp&)>;
    const auto post = [](platform::SystemEvent event) -> Change {
        // The event is captured by value, because the returned function runs after this call has
        // ended.
        return [event](RunningApp& r) { r.fake.systemEvents.post(event); };
    };
    // Pausing is a toggle, so the same change serves to stop and to resume.
    const Change pause = [](RunningApp& r) { r.app->togglePause(); };
    struct Case {
        const char* label;
        Change stop;
        Change resume;
    };
    const Case cases[] = {
        {"paused", pause, pause},
        {"covered", [](RunningApp& r) { r.window().setVisible(false); },
         [](RunningApp& r) { r.window().setVisible(true); }},
        {"displays asleep", post(platform::SystemEvent::displaysDidSleep),
         post(platform::SystemEvent::displaysDidWake)},
        {"machine asleep", post(platform::SystemEvent::machineWillSleep), post(platform::SystemEvent::machineDidWake)},
        {"session inactive", post(platform::SystemEvent::sessionDidResignActive),
         post(platform::SystemEvent::sessionDidBecomeActive)},
    };
    for (const auto& c : cases) {
        RunningApp running(testing::quietLaunch);
        running.finishLoadAndSettle();
        // Checked before the stop as well, so that the false below is known to be a change and not
        // the starting value.
        EXPECT_EQ(running.fake.processInfo.wallpaperPlaying, true) << c.label;
        c.stop(running);
        EXPECT_EQ(running.fake.processInfo.wallpaperPlaying, false) << c.label;
        c.resume(running);
        EXPECT_EQ(running.fake.processInfo.wallpaperPlaying, true) << c.label;
    }
}

TEST(FrameRateGovernor, TheHeatFoundAsTheWallpaperPlaysAgainDecidesItsFirstRate) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    running.window().setVisible(false);
    running.newLogLines();
    // The fake reports this heat only once it hears that the wallpaper plays again. The platform
    // must therefore be told before the rate is worked out; in the other order the first line
    // would be "rate 60".
    running.fake.processInfo.heatWhenPlayingAgain = platform::thermal_state::serious;
    running.window().setVisible(true);
    // Exactly one line is expected, so a first 60 corrected to 30 afterwards would fail too.
    EXPECT_EQ(running.newLogLines(), Lines{"rate 30"});
}

} // namespace
} // namespace velmo
