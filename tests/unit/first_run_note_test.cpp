/*
 * Checks the note that tells a new user the wallpaper is running and how to pause or quit it. It
 * is due 0.6 s after launch, so the tests move the fake run loop past that time and read the
 * alerts shown. Its text depends on whether a tray shows the icon and on who holds the bus name,
 * its buttons may raise the window, and its checkbox is stored for later launches. Reopening the
 * application shows a note again, without the checkbox.
 */
#include <gtest/gtest.h>

#include "running_app.hpp"

namespace velmo {
namespace {

using testing::RunningApp;

constexpr const char* informative =
    "It plays on your desktop, behind your windows. Use the leaf icon in the tray or panel to pause it or quit.";

TEST(FirstRunNote, ComesAfterSixTenthsOfASecond) {
    RunningApp running;
    running.fake.runLoop.advance(0.59);
    EXPECT_TRUE(running.fake.alerts.shown.empty());
    // 0.59 s and 0.02 s add up to 0.61 s, just past the delay of 0.6 s.
    running.fake.runLoop.advance(0.02);
    ASSERT_EQ(running.fake.alerts.shown.size(), 1u);
    const auto& note = running.fake.alerts.shown[0];
    EXPECT_EQ(note.messageText, "Velmo is on");
    EXPECT_EQ(note.informativeText, informative);
    EXPECT_EQ(note.buttons, (std::vector<std::string>{"OK", "Show Me"}));
    EXPECT_TRUE(note.showsSuppressionButton);
    EXPECT_EQ(note.suppressionButtonTitle, "Don't show this again");
    // The application must be activated before the modal alert starts, since runModal does not
    // return until the alert is answered.
    EXPECT_LT(running.fake.journal.indexOf("application.activate ignoringOtherApps"),
              running.fake.journal.indexOf("alert.runModal"));
}

TEST(FirstRunNote, NamesTheLauncherEntrysActionsWhereNoTrayShowsTheLeaf) {
    RunningApp running([](auto& f) { f.statusBar.hostShowsItems = false; });
    running.fake.runLoop.advance(0.6);
    ASSERT_EQ(running.fake.alerts.shown.size(), 1u);
    EXPECT_EQ(running.fake.alerts.shown[0].informativeText,
              "It plays on your desktop, behind your windows. Right-click Velmo in your desktop's application list "
              "to pause it or quit.");
    EXPECT_EQ(running.fake.alerts.shown[0].messageText, "Velmo is on");
}

// The tray can come or go while Velmo runs (a bar started later, a panel restarted): each note asks anew.
TEST(FirstRunNote, PointsToTheTrayOnlyWhileOneShowsTheLeaf) {
    constexpr const char* toTheList = "It plays on your desktop, behind your windows. Right-click Velmo in your "
                                      "desktop's application list to pause it or quit.";
    struct Case {
        bool shownAtStart;
        bool shownAtReopening;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        RunningApp running([&](auto& f) { f.statusBar.hostShowsItems = c.shownAtStart; });
        running.fake.runLoop.advance(0.6);
        // The tray changes after the first note was shown, so the second text is right only if the
        // tray is asked again at that moment and not remembered from launch.
        running.fake.statusBar.hostShowsItems = c.shownAtReopening;
        running.fake.application.reopen();
        ASSERT_EQ(running.fake.alerts.shown.size(), 2u);
        EXPECT_EQ(running.fake.alerts.shown[0].informativeText, c.shownAtStart ? informative : toTheList);
        EXPECT_EQ(running.fake.alerts.shown[1].informativeText, c.shownAtReopening ? informative : toTheList);
    }
}

TEST(FirstRunNote, SaysWhenTheLauncherActionsGoToAnotherUsersProgram) {
    RunningApp running([](auto& f) { f.application.controlsElsewhere = true; });
    running.fake.runLoop.advance(0.6);
    ASSERT_EQ(running.fake.alerts.shown.size(), 1u);
    // The warning is added after the usual text and does not replace it, as the tray icon still
    // controls this copy.
    EXPECT_EQ(running.fake.alerts.shown[0].informativeText,
              std::string(informative) +
                  " Another user's program holds Velmo's name on the bus, so the launcher's actions and opening "
                  "Velmo again reach that program, not this copy.");
}

TEST(FirstRunNote, ButtonsAndCheckbox) {
    struct Case {
        std::int64_t button;
        bool ticked;
        bool stored;
        bool peeked;
    };
    // The two effects are independent: the checkbox alone decides whether the key is stored, and
    // the button alone whether the window is raised. Ticking the box and choosing the second
    // button does both.
    const Case cases[] = {{platform::alertFirstButtonReturn, false, false, false},
                          {platform::alertFirstButtonReturn, true, true, false},
                          {platform::alertSecondButtonReturn, false, false, true},
                          {platform::alertSecondButtonReturn, true, true, true}};
    for (const auto& c : cases) {
        // The answer has to be queued before the note appears at 0.6 s.
        RunningApp running([&](auto& f) { f.alerts.answerNext({c.button, c.ticked}); });
        running.fake.runLoop.advance(0.6);
        EXPECT_EQ(running.fake.userDefaults.values.contains("skipOnNote"), c.stored);
        // Peeking shows as the window being lifted to the floating level.
        EXPECT_EQ(running.window().level() == platform::floatingWindowLevel, c.peeked);

        // The next launch starts from the settings this one left behind, and 1 s is enough for a
        // note that was not silenced to appear.
        RunningApp next([&](auto& f) { f.userDefaults.values = running.fake.userDefaults.values; });
        next.fake.runLoop.advance(1);
        EXPECT_EQ(next.fake.alerts.shown.size(), c.stored ? 0u : 1u);
    }
}

TEST(FirstRunNote, NeverAtLoginEvenWhenNotSilenced) {
    // An uptime of 30 s at start counts as a launch at login.
    RunningApp running([](auto& f) { f.processInfo.uptimeAtStart = 30; });
    running.fake.runLoop.advance(5);
    EXPECT_TRUE(running.fake.alerts.shown.empty());
    // -1 means the journal has no such entry: the note is not even scheduled, rather than
    // scheduled and then dropped.
    EXPECT_EQ(running.fake.journal.indexOf("runLoop.runAfter"), -1);
}

TEST(FirstRunNote, OnReopeningNothingIsStoredEvenIfTheBackendReportsATick) {
    RunningApp running;
    running.fake.runLoop.advance(1);
    // Clears the launch note, so that the first alert in the list is the one from reopening.
    running.fake.alerts.shown.clear();
    // The answer carries a tick although this note has no checkbox. Such a tick must be ignored,
    // while the button still takes effect.
    running.fake.alerts.answerNext({platform::alertSecondButtonReturn, true});
    running.fake.application.reopen();
    ASSERT_EQ(running.fake.alerts.shown.size(), 1u);
    EXPECT_FALSE(running.fake.alerts.shown[0].showsSuppressionButton);
    EXPECT_FALSE(running.fake.userDefaults.values.contains("skipOnNote"));
    EXPECT_EQ(running.window().level(), platform::floatingWindowLevel) << "Show Me peeks";
}

} // namespace
} // namespace velmo
