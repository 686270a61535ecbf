/*
 * Sends actions by name to the running app and checks that each accepted one does what its menu
 * command does, leaves a log line of its own and has its effect on the window, the page or the
 * stored settings. Names must match exactly; others are refused without a trace.
 */
#include <gtest/gtest.h>

#include "running_app.hpp"

namespace velmo {
namespace {

using testing::Lines;
using testing::RunningApp;

TEST(NamedActions, EachRunsItsMenuCommand) {
    struct Case {
        const char* action;
        Lines lines;
        std::function<void(RunningApp&)> check;
    };
    const Case cases[] = {
        {"show", {"action show"}, [](RunningApp& r) { EXPECT_EQ(r.window().level(), platform::floatingWindowLevel); }},
        {"pause",
         {"action pause", "rate 0 (paused in menu)"},
         [](RunningApp& r) {
             EXPECT_TRUE(r.app->userPaused());
             EXPECT_EQ(r.fake.userDefaults.boolForKey("wallpaperPaused"), true);
         }},
        {"reload", {"action reload"}, [](RunningApp& r) { EXPECT_EQ(r.loadCount(), 2u); }},
        {"quit", {"action quit"}, [](RunningApp& r) { EXPECT_TRUE(r.fake.application.terminated); }},
    };
    for (const auto& c : cases) {
        // Each case gets an app of its own, since a pause or a quit would carry over into the
        // next.
        RunningApp running(testing::quietLaunch);
        running.finishLoadAndSettle();
        EXPECT_TRUE(running.fake.application.performAction(c.action)) << c.action;
        EXPECT_EQ(running.newLogLines(), c.lines) << c.action;
        c.check(running);
    }
}

TEST(NamedActions, PauseTogglesLikeTheMenuEntry) {
    RunningApp running(testing::quietLaunch);
    running.finishLoadAndSettle();
    running.fake.application.performAction("pause");
    running.fake.application.performAction("pause");
    // The action is logged before the rate that results from it, on resuming as on pausing.
    EXPECT_EQ(running.newLogLines(), (Lines{"action pause", "rate 0 (paused in menu)", "action pause", "rate 60"}));
    EXPECT_EQ(running.fake.userDefaults.boolForKey("wallpaperPaused"), false);
}

TEST(NamedActions, AnyOtherNameIsRefusedAndChangesNothing) {
    // Differences in case, a trailing space or a newline are enough for a refusal: names are
    // neither trimmed nor folded.
    for (const char* action : {"", "Pause", "pause ", "togglePause", "open", "show\n"}) {
        RunningApp running(testing::quietLaunch);
        running.finishLoadAndSettle();
        // Emptied after loading, so that a single platform call caused by the refused name would
        // show.
        running.fake.journal.clear();
        EXPECT_FALSE(running.fake.application.performAction(action)) << action;
        EXPECT_EQ(running.newLogLines(), Lines{}) << action;
        EXPECT_TRUE(running.fake.journal.entries().empty()) << action;
        EXPECT_FALSE(running.fake.application.terminated) << action;
    }
}

} // namespace
} // namespace velmo
