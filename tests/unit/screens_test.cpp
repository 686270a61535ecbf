/*
 * Launches the controller on a fake desktop with several screens and checks which windows, views,
 * page loads and log lines result. Desk does the common setup: it stores the setting, launches,
 * finishes the first loads and drops the log so far. From there the tests change screens,
 * visibility, power or the menu, or stop a page's process, and compare the fake's live lists with
 * what they expect. Time moves only when a test advances the run loop. SharedProcessDesk repeats
 * the setup with all views in one web process, where the reload budget is shared too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "running_app.hpp"

namespace velmo {
namespace {

using platform::Rect;
using testing::Lines;
using testing::RunningApp;

const Rect left{{0, 0}, {1920, 1080}};
const Rect right{{1920, 0}, {1920, 1080}};
// The negative y puts the top of this screen above the others, so the box around all screens does
// not begin at 0.
const Rect wide{{3840, -200}, {2560, 1440}};

// Velmo launched quietly on the named screens with the stored setting, its first pages loaded.
struct Desk {
    // The setup has to run inside RunningApp's constructor, because the controller is created and
    // launched there. A `setting` of nullopt leaves the key out of the defaults altogether, which
    // differs from storing "first".
    explicit Desk(std::vector<Rect> frames, std::vector<std::string> names,
                  std::optional<platform::PropertyValue> setting = platform::PropertyValue{std::string("each")},
                  bool oneWebProcess = false)
        : running([&](fake::FakePlatform& f) {
              testing::quietLaunch(f);
              f.webViews.oneProcess = oneWebProcess;
              f.windowServer.screens_ = std::move(frames);
              f.windowServer.screenNames_ = std::move(names);
              if (setting) f.userDefaults.values["wallpaperScreens"] = *setting;
          }) {
        for (auto* view : views()) view->finishLoading();
        running.newLogLines();
    }

    // These two return the fake's own lists, so a later call shows the windows and views as they
    // are after a change of screens.
    const std::vector<fake::FakeWindow*>& windows() const { return running.fake.windowServer.windows; }
    const std::vector<fake::FakeWebView*>& views() const { return running.fake.webViews.views; }
    std::vector<Rect> frames() const {
        std::vector<Rect> frames;
        for (const auto* window : windows()) frames.push_back(window->frame());
        return frames;
    }
    // Frames and names are matched by position, so both are replaced before the event is posted.
    // The pages this may load are left unfinished.
    void changeScreens(std::vector<Rect> frames, std::vector<std::string> names) {
        running.fake.windowServer.screens_ = std::move(frames);
        running.fake.windowServer.screenNames_ = std::move(names);
        running.fake.systemEvents.post(platform::SystemEvent::screensDidChange);
    }
    std::string lastLoaded(std::size_t view) const { return views()[view]->loadedRequests.back().url.string(); }

    RunningApp running;
};

// Only the exact lower-case words count. Another case, an unknown word, a bool or a number falls
// back to the first screen, so a damaged setting still gives one wallpaper.
TEST(Screens, TheSettingChoosesHowManyWallpapersAndBadValuesReadAsFirst) {
    using platform::PropertyValue;
    const struct {
        std::optional<PropertyValue> stored;
        ScreensMode mode;
    } cases[] = {
        {std::nullopt, ScreensMode::first},
        {PropertyValue{std::string("first")}, ScreensMode::first},
        {PropertyValue{std::string("each")}, ScreensMode::each},
        {PropertyValue{std::string("span")}, ScreensMode::span},
        {PropertyValue{std::string("Each")}, ScreensMode::first},
        {PropertyValue{std::string("every")}, ScreensMode::first},
        {PropertyValue{std::string("")}, ScreensMode::first},
        {PropertyValue{true}, ScreensMode::first},
        {PropertyValue{std::int64_t{2}}, ScreensMode::first},
    };
    for (const auto& c : cases) {
        Desk desk({left, right, wide}, {"DP-1", "HDMI-1", "HDMI-2"}, c.stored);
        const auto label = c.stored ? std::to_string(c.stored->index()) : "absent";
        EXPECT_EQ(desk.running.app->screensMode(), c.mode) << label;
        const auto expected =
            c.mode == ScreensMode::first ? std::vector<Rect>{left} : std::vector<Rect>{left, right, wide};
        EXPECT_EQ(desk.frames(), expected) << label;
        EXPECT_EQ(desk.views().size(), expected.size()) << label;
    }
}

TEST(Screens, EachScreenGetsItsOwnWindowViewAndRateNamedInTheLog) {
    // Desk would already have finished the loads and dropped the log, and this test looks at both.
    RunningApp running([](fake::FakePlatform& f) {
        testing::quietLaunch(f);
        f.windowServer.screens_ = {left, wide};
        f.windowServer.screenNames_ = {"DP-1", "HDMI-1"};
        f.userDefaults.values["wallpaperScreens"] = std::string("each");
    });
    const auto& windows = running.fake.windowServer.windows;
    const auto& views = running.fake.webViews.views;
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->delegate(), running.app.get()) << "the first screen's window reports to the controller";
    // The frame is relative to the window, so its origin is 0,0 although the screen itself lies at
    // 3840,-200.
    EXPECT_EQ(views[1]->frame, (Rect{{0, 0}, wide.size})) << "a view fills its own window";
    for (const auto* window : windows) {
        EXPECT_TRUE(window->isOnScreen());
        EXPECT_EQ(window->level(), running.app->wallpaperLevel());
    }
    for (const auto* view : views) EXPECT_EQ(view->loadedRequests.size(), 1u);

    running.newLogLines();
    views[1]->finishLoading();
    // The first load to finish, here the second screen's, brings the rate for both screens into
    // the log, in screen order. After that DP-1's own load repeats only its line, since nothing
    // changed for HDMI-1.
    EXPECT_EQ(running.newLogLines(), (Lines{"rate 60 on DP-1", "rate 60 on HDMI-1"}));
    views[0]->finishLoading();
    EXPECT_EQ(running.newLogLines(), (Lines{"rate 60 on DP-1"})) << "a finished load tells its own page again";
}

// A rate line is written only for a screen whose rate changes. HDMI-1 is covered and stays at 0
// through the battery change and the pause, so it appears again only once it is uncovered, and
// then at the battery rate of 30 instead of the earlier 60.
TEST(Screens, ACoveredScreenStopsAloneWhileMachineWideStatesStopAll) {
    Desk desk({left, right}, {"DP-1", "HDMI-1"});
    auto& second = *desk.windows()[1];
    second.setVisible(false);
    EXPECT_EQ(desk.running.newLogLines(), (Lines{"rate 0 on HDMI-1 (not on screen)"}));
    EXPECT_EQ(desk.views()[1]->evaluatedStatements.back(), "window.__wallpaperSetRate?.(0)");
    EXPECT_EQ(desk.views()[0]->evaluatedStatements.back(), "window.__wallpaperSetRate?.(60)");

    desk.running.fake.powerSources.answer = platform::OnBattery::yes;
    desk.running.fake.systemEvents.post(platform::SystemEvent::powerStateDidChange);
    EXPECT_EQ(desk.running.newLogLines(), (Lines{"rate 30 on DP-1"})) << "the covered screen stays at 0";

    desk.running.app->togglePause();
    EXPECT_EQ(desk.running.newLogLines(), (Lines{"rate 0 on DP-1 (paused in menu)"})) << "HDMI-1 was at 0 already";
    desk.running.app->togglePause();
    second.setVisible(true);
    EXPECT_EQ(desk.running.newLogLines(), (Lines{"rate 30 on DP-1", "rate 30 on HDMI-1"}));
}

// Screens after the first are recognised by name: HDMI-1 at a new place keeps its page, while
// HDMI-2 at that same place gets a new one. The first view belongs to whichever screen comes
// first. When HDMI-1 becomes first, that view moves there, HDMI-1's old view goes, and DP-1 gets a
// new one, which makes one load. An empty list of screens is ignored, so both windows stay.
TEST(Screens, ScreensThatComeAndGoGetAndLoseTheirWallpaperAndTheFirstViewStays) {
    const struct {
        const char* change;
        std::vector<Rect> frames;
        std::vector<std::string> names;
        std::vector<Rect> windows;
        std::size_t newLoads; // pages loaded by the change
    } cases[] = {
        {"a screen plugged in", {left, right, wide}, {"DP-1", "HDMI-1", "HDMI-2"}, {left, right, wide}, 1},
        {"the second unplugged", {left}, {"DP-1"}, {left}, 0},
        {"the second moved", {left, wide}, {"DP-1", "HDMI-1"}, {left, wide}, 0},
        {"the second unplugged, another plugged in", {left, wide}, {"DP-1", "HDMI-2"}, {left, wide}, 1},
        {"the first made another", {right, left}, {"HDMI-1", "DP-1"}, {right, left}, 1},
        {"all gone for a moment", {}, {}, {left, right}, 0},
    };
    for (const auto& c : cases) {
        Desk desk({left, right}, {"DP-1", "HDMI-1"});
        auto* firstView = desk.views()[0];
        const auto loadsBefore = firstView->loadedRequests.size();
        // Clears the entries from the launch, so the counts below cover only what the change of
        // screens made and loaded.
        desk.running.fake.journal.clear();
        desk.changeScreens(c.frames, c.names);
        EXPECT_EQ(desk.frames(), c.windows) << c.change;
        EXPECT_EQ(desk.views().size(), c.windows.size()) << c.change;
        EXPECT_EQ(desk.views()[0], firstView) << c.change;
        EXPECT_EQ(firstView->loadedRequests.size(), loadsBefore) << c.change << ": the first page keeps playing";
        const auto& journal = desk.running.fake.journal;
        EXPECT_EQ(journal.startingWith("webView.make").size(), c.newLoads) << c.change;
        EXPECT_EQ(journal.startingWith("webView.loadRequest").size(), c.newLoads) << c.change;
        for (const auto* window : desk.windows()) EXPECT_TRUE(window->isOnScreen()) << c.change;
    }
}

// A screen is named in the log only while there are several, so the line no longer ends in "on
// DP-1". Removing the other screen logs nothing of its own.
TEST(Screens, WithOneScreenLeftTheLogLinesAreAsBefore) {
    Desk desk({left, right}, {"DP-1", "HDMI-1"});
    desk.changeScreens({left}, {"DP-1"});
    desk.windows()[0]->setVisible(false);
    EXPECT_EQ(desk.running.newLogLines(), (Lines{"rate 0 (not on screen)"}));
}

// Here every view has its own process. Four stops one second apart fall into one 600 s window, so
// the first three are answered with a reload and the fourth only with the line about the stop.
TEST(Screens, EachViewHasItsOwnReloadBudget) {
    Desk desk({left, right}, {"DP-1", "HDMI-1"});
    auto& second = *desk.views()[1];
    for (int crash = 0; crash < 4; ++crash) {
        second.terminateContentProcess();
        desk.running.fake.runLoop.advance(1);
    }
    EXPECT_EQ(second.loadedRequests.size(), 4u) << "one launch load and three reloads";
    const auto lines = desk.running.newLogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "reloading after the page stopped on HDMI-1"), 3) << lines.back();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "the page's process stopped on HDMI-1"), 4);

    auto& first = *desk.views()[0];
    first.terminateContentProcess();
    EXPECT_EQ(first.loadedRequests.size(), 2u) << "the other view's crashes did not spend this one's budget";
    EXPECT_EQ(desk.running.newLogLines(),
              (Lines{"the page's process stopped on DP-1", "reloading after the page stopped on DP-1"}));

    // A reload asked for by the user does not depend on the budget: the second view is loaded
    // although its three reloads are spent.
    desk.running.app->reload();
    EXPECT_EQ(first.loadedRequests.size(), 3u);
    EXPECT_EQ(second.loadedRequests.size(), 5u) << "Reload reloads every screen";
}

// As WebKitGTK's related views do, every screen's view shows its page from one web process.
struct SharedProcessDesk : Desk {
    SharedProcessDesk()
        : Desk({left, right, wide}, {"DP-1", "HDMI-1", "HDMI-2"}, platform::PropertyValue{std::string("each")}, true) {}
    // Stopping the process of the first view takes down the pages of all of them. The reloaded
    // pages are finished before the clock moves on by one second, so stops in a row are 1 s apart.
    void stopTheProcess() {
        running.fake.webViews.stopProcessOf(*views()[0]);
        for (auto* view : views()) view->finishLoading();
        running.fake.runLoop.advance(1);
    }
    std::vector<std::size_t> loads() const {
        std::vector<std::size_t> loads;
        for (const auto* view : views()) loads.push_back(view->loadedRequests.size());
        return loads;
    }
};

// Each round stops three pages but takes one grant, so three stops give attempts 3 and four loads
// per page, counting the launch. The stops fall at 0, 1 and 2 s, and the fourth at 3 s, which
// leaves 600 - 3 = 597 s to wait.
TEST(Screens, OneStopOfASharedProcessIsOneStopAgainstItsBudget) {
    SharedProcessDesk desk;
    desk.stopTheProcess();
    EXPECT_EQ(desk.running.app->recovery().attempts, 1);
    EXPECT_EQ(desk.loads(), (std::vector<std::size_t>{2, 2, 2})) << "every screen's page is loaded again";
    desk.running.newLogLines();

    // Two more stops spend the budget; the fourth waits, and each screen says so once.
    desk.stopTheProcess();
    desk.stopTheProcess();
    EXPECT_EQ(desk.running.app->recovery().attempts, 3);
    desk.running.newLogLines();
    desk.running.fake.webViews.stopProcessOf(*desk.views()[0]); // 3 s after the window began
    desk.running.fake.runLoop.advance(60);                      // polls of the rate on the way
    EXPECT_EQ(desk.loads(), (std::vector<std::size_t>{4, 4, 4}));
    const std::string waits = " waits until 597 s from now to reload (3 reloads in 600 s are spent)";
    EXPECT_EQ(
        desk.running.newLogLines(),
        (Lines{"the page's process stopped on DP-1", "the page on DP-1" + waits, "the page's process stopped on HDMI-1",
               "the page on HDMI-1" + waits, "the page's process stopped on HDMI-2", "the page on HDMI-2" + waits}));

    // 63 s have passed since the window began, so this moves the clock to 616 s, a little past its
    // end. No event is posted here: the waiting reload has to be picked up by the controller's own
    // timer.
    desk.running.fake.runLoop.advance(600 - 63 + 16);
    EXPECT_EQ(desk.loads(), (std::vector<std::size_t>{5, 5, 5}));
    EXPECT_EQ(desk.running.app->recovery().attempts, 1) << "one grant after the window reloaded all three";
}

// The budget has to outlive the screens. Going to one screen and back makes the second and third
// views anew, with one load each, but the process has already used its three grants, so the next
// stop reloads none of them.
TEST(Screens, AScreenMadeAgainKeepsTheBudgetOfItsProcess) {
    SharedProcessDesk desk;
    for (int stop = 0; stop < 3; ++stop) desk.stopTheProcess();
    desk.running.app->chooseScreens(ScreensMode::first);
    desk.running.app->chooseScreens(ScreensMode::each);
    for (auto* view : desk.views()) view->finishLoading();
    EXPECT_EQ(desk.loads(), (std::vector<std::size_t>{4, 1, 1}));
    desk.running.newLogLines();

    desk.stopTheProcess();
    EXPECT_EQ(desk.loads(), (std::vector<std::size_t>{4, 1, 1})) << "no screen reloads past the budget";
}

// The hidden page misses the reload that the other two get. It is loaded as soon as its window is
// seen, under the grant already taken for that stop, so attempts stays at 1.
TEST(Screens, AScreenStoppedOutOfSightReloadsWhenSeenWithoutSpendingMore) {
    SharedProcessDesk desk;
    desk.windows()[1]->setVisible(false);
    desk.stopTheProcess();
    EXPECT_EQ(desk.loads(), (std::vector<std::size_t>{2, 1, 2}));
    desk.windows()[1]->setVisible(true);
    EXPECT_EQ(desk.loads(), (std::vector<std::size_t>{2, 2, 2}));
    EXPECT_EQ(desk.running.app->recovery().attempts, 1);

    // Reload gives the process a fresh budget and loads every page.
    desk.stopTheProcess();
    desk.stopTheProcess();
    // Two more stops have brought every page to four loads and attempts to 3. The reload adds the
    // fifth load and sets the count back to 0, since a load the user asks for takes no grant.
    desk.running.app->reload();
    EXPECT_EQ(desk.running.app->recovery().attempts, 0);
    EXPECT_EQ(desk.loads(), (std::vector<std::size_t>{5, 5, 5}));
}

TEST(Screens, ShowWallpaperRaisesEveryScreenAndPutsThemAllBack) {
    Desk desk({left, right, wide}, {"DP-1", "HDMI-1", "HDMI-2"});
    desk.running.app->peek();
    for (const auto* window : desk.windows()) EXPECT_EQ(window->level(), platform::floatingWindowLevel);
    // The windows go back by themselves: after 4.1 s every one is at the wallpaper level again,
    // without a second call.
    desk.running.fake.runLoop.advance(4.1);
    for (const auto* window : desk.windows()) EXPECT_EQ(window->level(), desk.running.app->wallpaperLevel());
}

// The span value holds the screen's x and y inside the box, its own size and the size of the box.
// For `right` that is 1920 - 0 and 0 - (-200), then 1920,1080 and 6400,1440. Pages follow the
// order in which the screens are listed, not their places from left to right.
TEST(Screens, SpanGivesEachPageItsPartOfTheBoxAroundAllScreens) {
    Desk desk({right, left, wide}, {"HDMI-1", "DP-1", "HDMI-2"}, platform::PropertyValue{std::string("span")});
    // The box runs from x 0 to 6400 and from y -200 to 1240.
    EXPECT_EQ(desk.lastLoaded(0), "orvane://app/tessary/index.html?app=1&view=shot&span=1920,200,1920,1080,6400,1440");
    EXPECT_EQ(desk.lastLoaded(1), "orvane://app/tessary/index.html?app=1&view=shot&span=0,200,1920,1080,6400,1440");
    EXPECT_EQ(desk.lastLoaded(2), "orvane://app/tessary/index.html?app=1&view=shot&span=3840,0,2560,1440,6400,1440");

    // A screen gone changes the box, so every part moves and every page is loaded again.
    desk.changeScreens({right, left}, {"HDMI-1", "DP-1"});
    // Without `wide` the box starts at y 0 and measures 3840 by 1080, so the y offset drops from
    // 200 to 0. The new part reaches a page only through its URL, which is why it must be loaded
    // again.
    EXPECT_EQ(desk.lastLoaded(0), "orvane://app/tessary/index.html?app=1&view=shot&span=1920,0,1920,1080,3840,1080");
    EXPECT_EQ(desk.lastLoaded(1), "orvane://app/tessary/index.html?app=1&view=shot&span=0,0,1920,1080,3840,1080");
}

TEST(Screens, ChoosingFromTheMenuAppliesAtOnceAndIsStored) {
    // Nothing is stored at first, yet "First Screen" is already marked, because an absent setting
    // reads as that mode.
    Desk desk({left, right}, {"DP-1", "HDMI-1"}, std::nullopt);
    auto& menu = desk.running.fake.statusBar.lastItem->open();
    const auto screens = std::find_if(menu.items().begin(), menu.items().end(),
                                      [](const auto& item) { return item->title() == "Screens"; });
    ASSERT_NE(screens, menu.items().end());
    ASSERT_TRUE((*screens)->submenu());
    const auto& choices = (*screens)->submenu()->items();
    std::vector<std::string> titles;
    for (const auto& choice : choices) {
        titles.push_back(choice->title());
        EXPECT_TRUE(choice->isRadio());
    }
    EXPECT_EQ(titles, (Lines{"First Screen", "Every Screen", "One Scene Across Screens"}));
    EXPECT_EQ(choices[0]->state(), platform::ControlState::on);

    // The steps build on one another on the same desk. Going from "each" to "span" keeps both
    // windows but gives the pages a new URL, and going back to "first" must remove the span part
    // again as well as the second window.
    const struct {
        std::size_t choice;
        const char* stored;
        std::size_t windows;
        const char* firstEntry;
    } steps[] = {
        {1, "each", 2, "orvane://app/tessary/index.html?app=1&view=shot"},
        {2, "span", 2, "orvane://app/tessary/index.html?app=1&view=shot&span=0,0,1920,1080,3840,1080"},
        {0, "first", 1, "orvane://app/tessary/index.html?app=1&view=shot"},
    };
    for (const auto& step : steps) {
        choices[step.choice]->performAction();
        // The menu is opened again before the marks are read, as a user would see it. `choices`
        // still refers to the items from the first opening, so the submenu has to keep its items
        // between openings.
        desk.running.fake.statusBar.lastItem->open();
        for (std::size_t index = 0; index < choices.size(); ++index)
            EXPECT_EQ(choices[index]->state(),
                      index == step.choice ? platform::ControlState::on : platform::ControlState::off)
                << step.stored;
        EXPECT_EQ(desk.running.fake.userDefaults.stringForKey("wallpaperScreens"), step.stored);
        EXPECT_EQ(desk.windows().size(), step.windows) << step.stored;
        EXPECT_EQ(desk.lastLoaded(0), step.firstEntry) << step.stored;
    }
}

// The name must match exactly, and a refused call must neither change the mode nor write the
// setting. An accepted "first" is stored even though it is already the mode in use, so the key is
// then present. A valid screen name does not make another action accept it.
TEST(Screens, TheLauncherActionTakesOneOfTheThreeNames) {
    const struct {
        const char* action;
        std::optional<const char*> parameter;
        bool done;
        ScreensMode mode;
    } cases[] = {
        {"screens", "each", true, ScreensMode::each},   {"screens", "span", true, ScreensMode::span},
        {"screens", "first", true, ScreensMode::first}, {"screens", "Span", false, ScreensMode::first},
        {"screens", "", false, ScreensMode::first},     {"screens", std::nullopt, false, ScreensMode::first},
        {"show", "each", false, ScreensMode::first},
    };
    for (const auto& c : cases) {
        Desk desk({left, right}, {"DP-1", "HDMI-1"}, std::nullopt);
        const bool done = c.parameter ? desk.running.fake.application.performAction(c.action, *c.parameter)
                                      : desk.running.fake.application.performAction(c.action);
        const auto label = std::string(c.action) + " " + c.parameter.value_or("(none)");
        EXPECT_EQ(done, c.done) << label;
        EXPECT_EQ(desk.running.app->screensMode(), c.mode) << label;
        EXPECT_EQ(desk.running.fake.userDefaults.values.count("wallpaperScreens"), c.done ? 1u : 0u) << label;
    }
}

} // namespace
} // namespace velmo
