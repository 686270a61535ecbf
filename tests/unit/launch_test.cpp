/*
 * Starts the app on a fake platform through RunningApp, then reads back what launching and
 * reopening did to it. Two records carry the evidence: the journal, an ordered list of platform
 * calls, and the log, of which newLogLines gives only the lines added since it was last asked.
 * Launch happens inside the RunningApp constructor, so special conditions are passed in as a
 * function that changes the fake beforehand. The reopen tests first let the page load and settle,
 * which also uses up the launch lines.
 */
#include <gtest/gtest.h>

#include "running_app.hpp"
#include "surface/wallpaper_surface.hpp"

namespace velmo {
namespace {

using testing::Lines;
using testing::RunningApp;

// The launch line is compared whole, spaces included. An absent version leaves its place empty, so
// two spaces follow the word launch, and a path with a space in it is written without quotes. An
// uptime of 20 s counts as a start at login.
TEST(Launch, LaunchLineShowsVersionBundleViewPauseAndLogin) {
    struct Case {
        const char* label;
        std::function<void(fake::FakePlatform&)> prepare;
        const char* line;
    };
    const Case cases[] = {
        {"plain", [](auto&) {}, "launch 0.1.0 from /opt/velmo view shot paused false login false"},
        {"at login", [](auto& f) { f.processInfo.uptimeAtStart = 20; },
         "launch 0.1.0 from /opt/velmo view shot paused false login true"},
        {"no version", [](auto& f) { f.bundle.shortVersion.reset(); },
         "launch  from /opt/velmo view shot paused false login false"},
        {"stored view and pause",
         [](auto& f) {
             f.userDefaults.values["wallpaperView"] = std::string("");
             f.userDefaults.setBool("wallpaperPaused", true);
             f.bundle.path = "/home/u/Velmo Apps/velmo";
         },
         "launch 0.1.0 from /home/u/Velmo Apps/velmo view  paused true login false"},
    };
    for (const auto& c : cases) {
        RunningApp running(c.prepare);
        EXPECT_EQ(running.newLogLines(), Lines{c.line}) << c.label;
    }
}

TEST(Launch, BuildsInOrderAndShowsOnlyWhenEverythingIsWired) {
    RunningApp running;
    const auto& j = running.fake.journal;
    // The list names milestones, and other calls may come between them. An entry can be shorter
    // than the journal's own text: window.make also finds a line that goes on with the frame and
    // style.
    const Lines order = {
        "window.make",
        "window.setDelegate",
        "webView.make",
        "webView.setNavigationDelegate",
        "window.setContentView",
        "statusBar.statusItemWithLength",
        "statusItem.setMenu",
        "distributed.addObserver app.velmo.wallpaper.newer-copy",
        "systemEvents.subscribe machineWillSleep",
        "systemEvents.subscribe thermalStateDidChange",
        "runLoop.scheduleTimer 15 repeating",
        "window.orderFrontRegardless",
        "webView.loadRequest orvane://app/tessary/index.html?app=1&view=shot",
        "runLoop.runAfter 0.6",
    };
    // Neighbours are compared in pairs. The last entry needs no presence check of its own: indexOf
    // gives -1 for an absent entry, and that can never be greater than the index before it.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        ASSERT_GE(j.indexOf(order[i]), 0) << order[i];
        EXPECT_LT(j.indexOf(order[i]), j.indexOf(order[i + 1])) << order[i] << " before " << order[i + 1];
    }
    // The order above holds just the first and the last subscription, so this count makes sure
    // that the seven between them were made too.
    EXPECT_EQ(j.startingWith("systemEvents.subscribe").size(), 9u);
    EXPECT_EQ(j.startingWith("webView.loadRequest").size(), 1u);
    // The page is told its rate by evaluated statements, and none may be sent before it has
    // loaded.
    EXPECT_TRUE(running.view().evaluatedStatements.empty()) << "launch itself never runs the governor";
}

TEST(Launch, SystemObserversAreRegisteredInOrder) {
    RunningApp running;
    EXPECT_EQ(running.fake.journal.startingWith("systemEvents.subscribe"),
              (Lines{
                  "systemEvents.subscribe machineWillSleep",
                  "systemEvents.subscribe displaysDidSleep",
                  "systemEvents.subscribe machineDidWake",
                  "systemEvents.subscribe displaysDidWake",
                  "systemEvents.subscribe sessionDidResignActive",
                  "systemEvents.subscribe sessionDidBecomeActive",
                  "systemEvents.subscribe screensDidChange",
                  "systemEvents.subscribe powerStateDidChange",
                  "systemEvents.subscribe thermalStateDidChange",
              }));
}

TEST(Launch, WindowGetsItsSettingsInOrderOnTheFirstScreen) {
    // A screen whose origin is not 0,0 shows that the window takes the position of the screen as
    // well as its size.
    RunningApp running([](auto& f) { f.windowServer.screens_ = {platform::Rect{{1920, 0}, {2560, 1440}}}; });
    const auto& entries = running.fake.journal.entries();
    const auto first = std::size_t(running.fake.journal.indexOf("window.make"));
    // Eight consecutive entries are cut out, starting at window.make. An additional or reordered
    // call among them shifts the rest and fails the comparison, which the milestone list of the
    // order test would let through.
    const Lines settings(entries.begin() + long(first), entries.begin() + long(first) + 8);
    EXPECT_EQ(settings, (Lines{
                            "window.make 1920,0 2560x1440 style 0",
                            "window.setTitle Velmo",
                            "window.setBackgroundColor 0.0431373 0.141176 0.172549 1",
                            "window.setReleasedWhenClosed false",
                            "window.setIgnoresMouseEvents true",
                            "window.setCollectionBehavior 81",
                            "window.setLevel -2147483604",
                            "window.setDelegate",
                        }));
    // A window that can be neither key nor main never takes the keyboard focus from the program in
    // use.
    EXPECT_FALSE(running.window().role().canBecomeKey());
    EXPECT_FALSE(running.window().role().canBecomeMain());
    EXPECT_EQ(running.window().delegate(), running.app.get());
}

TEST(Launch, WebViewServesTheSchemeRunsTheShimAndFillsTheWindow) {
    RunningApp running([](auto& f) { f.windowServer.screens_ = {platform::Rect{{1920, 0}, {2560, 1440}}}; });
    const auto& view = running.view();
    // The view is placed in the window's own coordinates: on a screen at 1920,0 its origin is
    // still 0,0, and only the size follows the screen.
    EXPECT_EQ(view.frame, (platform::Rect{{0, 0}, {2560, 1440}}));
    ASSERT_EQ(view.configuration.schemeHandlers().size(), 1u);
    EXPECT_EQ(view.configuration.schemeHandlers()[0].scheme, "orvane");
    // Addresses are compared, not contents: the registered handler must be the very object the app
    // holds, not a second one of the same type.
    EXPECT_EQ(view.configuration.schemeHandlers()[0].handler, &running.app->handler());
    // The window ignores mouse events, so media that waited for a click could never start.
    EXPECT_EQ(view.configuration.mediaTypesRequiringUserActionForPlayback(), platform::media_types::none);
    ASSERT_EQ(view.configuration.userScripts().size(), 1u);
    const auto& script = view.configuration.userScripts()[0];
    EXPECT_EQ(script.source, rateShim);
    // At document start the script runs before the page's own scripts, so the page finds the shim
    // already in place.
    EXPECT_EQ(script.injectionTime, platform::UserScriptInjectionTime::atDocumentStart);
    EXPECT_TRUE(script.forMainFrameOnly);
    EXPECT_EQ(view.underPageBackgroundColor, wallpaperBackgroundColor);
}

TEST(Launch, WithoutAScreenOnlyTheLaunchLineIsWrittenAndTheRunningCopyStays) {
    std::shared_ptr<fake::FakeRunningApplication> olderCopy;
    RunningApp running([&](auto& f) {
        f.windowServer.screens_.clear();
        // Two copies with the same identifier are running: one from the path of this launch, the
        // other from an older place. With a screen missing, the older one must survive, because
        // this launch ends without a wallpaper to replace it.
        f.runningApplications.add(4242, "app.velmo.wallpaper", "/opt/velmo");
        olderCopy = f.runningApplications.add(17, "app.velmo.wallpaper", "/old/velmo");
    });
    EXPECT_EQ(running.newLogLines(), (Lines{"launch 0.1.0 from /opt/velmo view shot paused false login false"}));
    EXPECT_TRUE(running.fake.application.terminated);
    EXPECT_TRUE(running.fake.distributedNotifications.posted.empty());
    // Two seconds of simulated time let delayed work come due, so a termination of the older copy
    // that was merely postponed would show up here too.
    running.fake.runLoop.advance(2);
    EXPECT_EQ(olderCopy->forceTerminations, 0);
    for (const char* built : {"window.make", "webView.make", "statusBar", "systemEvents.subscribe",
                              "runLoop.scheduleTimer", "distributed.addObserver"})
        EXPECT_EQ(running.fake.journal.indexOf(built), -1) << built;
}

TEST(Reopen, LogsRaisesRefreshesAndShowsTheUnsilenceableNote) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    // Only the answer changes and no power event is posted, so the line with rate 30 below proves
    // that reopening itself asks again.
    running.fake.powerSources.answer = platform::OnBattery::yes;
    running.fake.journal.clear();

    EXPECT_TRUE(running.fake.application.reopen());
    EXPECT_EQ(running.newLogLines(), (Lines{"reopened", "rate 30"}));
    // A modal alert holds up the code that follows it, so the window has to be raised first;
    // otherwise it would stay behind until the note is closed.
    EXPECT_LT(running.fake.journal.indexOf("window.orderFrontRegardless"),
              running.fake.journal.indexOf("alert.runModal"));
    ASSERT_EQ(running.fake.alerts.shown.size(), 1u);
    EXPECT_EQ(running.fake.alerts.shown[0].messageText, "Velmo is already on");
    EXPECT_FALSE(running.fake.alerts.shown[0].showsSuppressionButton);
    EXPECT_EQ(running.fake.userDefaults.boolForKey("skipOnNote"), true);
}

TEST(Reopen, WhileAnAlertIsUpLogsRefreshesAndBringsThatAlertForwardInsteadOfASecondNote) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    running.fake.powerSources.answer = platform::OnBattery::yes;
    running.fake.journal.clear();

    // The function is only stored here and runs during the reopen further down, while that
    // reopen's note is up. The second reopen is therefore nested in the first one.
    running.fake.alerts.whileNextIsUp([&] {
        running.fake.powerSources.answer = platform::OnBattery::no;
        // Entries of the outer reopen are dropped, so that what is found below belongs to the
        // nested one.
        running.fake.journal.clear();
        EXPECT_TRUE(running.fake.application.reopen());
        EXPECT_EQ(running.fake.journal.indexOf("alert.runModal"), -1) << "no second note";
        EXPECT_NE(running.fake.journal.indexOf("application.activate ignoringOtherApps"), -1)
            << "the alert that is up comes forward";
    });
    EXPECT_TRUE(running.fake.application.reopen());
    // The outer reopen logs its two lines on battery before its note goes up. The nested one finds
    // mains power again and adds the other two.
    EXPECT_EQ(running.newLogLines(), (Lines{"reopened", "rate 30", "reopened", "rate 60"}));
    EXPECT_EQ(running.fake.alerts.shown.size(), 1u);
}

} // namespace
} // namespace velmo
