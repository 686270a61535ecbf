/*
 * Checks the two commands that act on a running wallpaper: a peek, which lifts the window for a
 * while, and the pause, which stops the page and is stored. Simulated time drives the return from
 * a peek, and the log tells whether the rate changed.
 */
#include <gtest/gtest.h>

#include "running_app.hpp"

namespace velmo {
namespace {

using testing::Lines;
using testing::RunningApp;

TEST(Peek, RaisesForFourSecondsAndASecondPeekExtends) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    // Taken before the peek, as this is the level the window has to return to.
    const auto level = running.app->wallpaperLevel();

    running.app->peek();
    EXPECT_EQ(running.window().level(), platform::floatingWindowLevel);
    running.fake.runLoop.advance(3);
    // The first peek would end at 4 s, but this one at 3 s moves the end to 7 s. At 6.9 s the
    // window is still up, at 7.1 s it is back.
    running.app->peek();
    running.fake.runLoop.advance(3.9); // 6.9 s after the first peek, 3.9 s after the second
    EXPECT_EQ(running.window().level(), platform::floatingWindowLevel)
        << "the first timer must not end the second peek";
    running.fake.runLoop.advance(0.2);
    EXPECT_EQ(running.window().level(), level);
    EXPECT_EQ(running.fake.journal.startingWith("window.setLevel"),
              (Lines{"window.setLevel " + std::to_string(level), "window.setLevel 3", "window.setLevel 3",
                     "window.setLevel " + std::to_string(level)}));
    EXPECT_EQ(running.fake.journal.startingWith("window.orderFrontRegardless").size(), 4u)
        << "launch, two peeks, restore";
    EXPECT_EQ(running.newLogLines(), Lines{}) << "the rate did not change";
}

TEST(Peek, UncoversACoveredWallpaper) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    running.window().setVisible(false);
    EXPECT_EQ(running.newLogLines(), Lines{"rate 0 (not on screen)"});
    running.fake.windowServer.lastWindow->setVisible(true); // raised above the covering window
    running.app->peek();
    EXPECT_EQ(running.newLogLines(), Lines{"rate 60"});
}

TEST(Pause, TogglesStoresAndSurvivesARelaunch) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();

    running.app->togglePause();
    EXPECT_EQ(running.fake.userDefaults.boolForKey("wallpaperPaused"), true);
    running.app->togglePause();
    EXPECT_EQ(running.fake.userDefaults.boolForKey("wallpaperPaused"), false);
    running.app->togglePause();
    EXPECT_EQ(running.newLogLines(), (Lines{"rate 0 (paused in menu)", "rate 60", "rate 0 (paused in menu)"}));

    RunningApp relaunched([&](auto& f) {
        testing::quietLaunch(f);
        // Replaces all stored values with those of the first app, the way settings outlive a
        // process.
        f.userDefaults.values = running.fake.userDefaults.values;
    });
    // Only the load is finished here, without settling, because the launch line and the first rate
    // are still to be read.
    relaunched.view().finishLoading();
    EXPECT_EQ(relaunched.newLogLines(),
              (Lines{"launch 0.1.0 from /opt/velmo view shot paused true login false", "rate 0 (paused in menu)"}));
}

TEST(Pause, PeekWhilePausedKeepsTheRateAtZero) {
    RunningApp running([](auto& f) {
        testing::quietLaunch(f);
        f.userDefaults.setBool("wallpaperPaused", true);
    });
    running.finishLoadAndSettle();
    running.app->peek();
    // Longer than the 4 s of a peek, so both the raise and the return happen while paused.
    running.fake.runLoop.advance(5);
    EXPECT_EQ(running.newLogLines(), Lines{});
    EXPECT_EQ(running.newStatements(), Lines{});
}

} // namespace
} // namespace velmo
