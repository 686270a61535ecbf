/*
 * Checks how window stacking is read through snapshots and how a display model shares one snapshot
 * among its observers. A fake window reader holds the properties and attributes of a few windows
 * and counts each read, so the tests can tell both what was answered and how often the display was
 * asked. A snapshot keeps what it has read; the model drops it when told of a change and informs
 * its observers later, from the main loop. Properties of windows set as announcing outlive a
 * dropped snapshot until their own change is reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "fakes/fake_window_reader.hpp"
#include "glib_test_support.hpp"
#include "platform/gtk/x11/display_model.hpp"
#include "platform/gtk/x11/x11_stacking.hpp"

namespace velmo::gtk {
namespace {

using namespace std::chrono_literals;
using testing::FakeWindowReader;

constexpr ::Window root = 1;
// The index is the screen's number, and also the order in the fixture's stacking list, so
// wallpapers[2] is the highest of the three.
constexpr std::array<::Window, 3> wallpapers{11, 12, 13};
constexpr ::Window maximised = 21, dialog = 22, elsewhere = 23;

// Three screens side by side, a wallpaper on each at the bottom of the stacking list, and above them
// a maximised window, a dialog and a window on another desktop.
class ThreeScreens : public ::testing::Test {
protected:
    ThreeScreens() : atoms_(testing::fakeAtoms()) {
        auto& top = display_.windows[root];
        // The list runs from the bottom to the top, so everything after a wallpaper is in front of
        // it.
        top.properties[atoms_.clientListStacking] = {wallpapers[0], wallpapers[1], wallpapers[2],
                                                     maximised,     dialog,        elsewhere};
        top.properties[atoms_.currentDesktop] = {0};
        // Four numbers for each desktop: x, y, width and height. Both desktops have the same area,
        // three screens of 1920 wide and 1050 high, which leaves 30 of the 1080 rows outside it.
        top.properties[atoms_.workArea] = {0, 0, 5760, 1050, 0, 0, 5760, 1050};
        for (std::size_t screen = 0; screen < wallpapers.size(); ++screen)
            place(wallpapers[screen], {{1920.0 * double(screen), 0}, {1920, 1080}});
        // The window itself starts below its title bar. With the 24 rows of frame at the top,
        // given in the extents' order of left, right, top and bottom, it covers rows 0 to 1050,
        // the full height of the work area.
        place(maximised, {{0, 24}, {1920, 1026}});
        display_.windows[maximised].properties[atoms_.netWmState] = {atoms_.stateMaximizedVert,
                                                                     atoms_.stateMaximizedHorz};
        display_.windows[maximised].properties[atoms_.frameExtents] = {0, 0, 24, 0};
        place(dialog, {{2200, 300}, {640, 400}});
        // This window would cover the third screen completely. Only its desktop, 1 while the
        // current one is 0, keeps it out of the views.
        place(elsewhere, {{3840, 0}, {1920, 1080}});
        display_.windows[elsewhere].properties[atoms_.wmDesktop] = {1};
    }

    // Gives the window the same position in its attributes and relative to the root. Properties
    // already set on it are left alone.
    void place(::Window window, platform::Rect area) {
        auto& fake = display_.windows[window];
        fake.attributes.area = area;
        fake.attributes.viewable = true;
        fake.attributes.depth = 24;
        fake.rootPosition = area.origin;
    }

    // Keeps the order of the view, so comparing the result also checks the stacking order.
    static std::vector<::Window> idsOf(const StackingView& view) {
        std::vector<::Window> ids;
        for (const auto& window : view.inFront) ids.push_back(window.id);
        return ids;
    }

    X11Atoms atoms_;
    FakeWindowReader display_;
    AnnouncedProperties announced_;
};

// All three wallpapers ask the same snapshot, and both functions are called for each, so a fact
// read again for a second wallpaper or by the second function shows up as a count above 1.
TEST_F(ThreeScreens, EveryWallpaperOfOneSnapshotReadsEachFactOnce) {
    DisplaySnapshot snapshot(display_, atoms_, root, announced_);
    const auto notOurs = [](::Window) { return false; };
    for (std::size_t screen = 0; screen < wallpapers.size(); ++screen) {
        const auto view = readStacking(snapshot, wallpapers[screen]);
        ASSERT_TRUE(view) << screen;
        // The wallpapers above are in front too: they cover nothing of this one's screen.
        std::vector<::Window> inFront(wallpapers.begin() + std::ptrdiff_t(screen) + 1, wallpapers.end());
        inFront.insert(inFront.end(), {maximised, dialog});
        EXPECT_EQ(idsOf(*view), inFront) << "the other desktop's window is left out";
        // Empty because no window here has the desktop type, not because of the filter: notOurs
        // excludes nothing.
        EXPECT_FALSE(lowestDesktopWindowBeneath(snapshot, wallpapers[screen], notOurs));
    }
    for (const auto& [read, count] : display_.propertyReads)
        EXPECT_EQ(count, 1) << "property " << read.second << " of window " << read.first;
    for (const auto& [window, count] : display_.attributeReads) EXPECT_EQ(count, 1) << "attributes of " << window;
    // The total over all three views, and as many as there are windows in the stacking list.
    EXPECT_EQ(display_.reads["rootPosition"], 6);
}

TEST_F(ThreeScreens, ASharedSnapshotAnswersAsAFreshOneDoes) {
    DisplaySnapshot shared(display_, atoms_, root, announced_);
    for (const ::Window wallpaper : wallpapers) {
        // A new snapshot for every wallpaper has nothing kept from another one, so it serves as
        // the reference for the shared one.
        DisplaySnapshot fresh(display_, atoms_, root, announced_);
        const auto expected = readStacking(fresh, wallpaper);
        const auto seen = readStacking(shared, wallpaper);
        ASSERT_TRUE(expected && seen);
        EXPECT_EQ(seen->self, expected->self);
        EXPECT_EQ(seen->workArea, expected->workArea);
        ASSERT_EQ(idsOf(*seen), idsOf(*expected));
        for (std::size_t index = 0; index < seen->inFront.size(); ++index) {
            EXPECT_EQ(seen->inFront[index].facts.area, expected->inFront[index].facts.area);
            EXPECT_EQ(seen->inFront[index].facts.maximisedBothWays, expected->inFront[index].facts.maximisedBothWays);
        }
    }
    // The frame extents count: the maximised window covers from the top of its frame.
    DisplaySnapshot snapshot(display_, atoms_, root, announced_);
    // For the topmost wallpaper the first window in front is the maximised one. Its area starts at
    // 24 - 24 = 0 and is 1026 + 24 = 1050 high.
    EXPECT_EQ(readStacking(snapshot, wallpapers[2])->inFront.front().facts.area,
              (platform::Rect{{0, 0}, {1920, 1050}}));
}

TEST_F(ThreeScreens, TheIconHostToGoBeneathIsTheLowestOneBeneath) {
    constexpr ::Window iconHost = 31, otherIconHost = 32;
    for (const ::Window host : {iconHost, otherIconHost})
        display_.windows[host].properties[atoms_.windowType] = {atoms_.windowTypeDesktop};
    // Another screen's wallpaper has the desktop type as well, so only the ours filter keeps it
    // from being taken for an icon host.
    display_.windows[wallpapers[1]].properties[atoms_.windowType] = {atoms_.windowTypeDesktop};
    const auto ours = [](::Window window) {
        return std::find(wallpapers.begin(), wallpapers.end(), window) != wallpapers.end();
    };
    struct Case {
        const char* name;
        std::vector<::Window> stacking;
        std::optional<::Window> sibling;
    };
    // Position in the list decides, not the window's number: with 32, 22, 31 and then the
    // wallpaper, the answer is 32, the lowest, although an ordinary dialog lies between the two
    // hosts. A wallpaper missing from the list has nothing beneath it.
    const std::vector<Case> cases = {
        {"beneath both icon hosts", {wallpapers[0], iconHost, otherIconHost, dialog}, std::nullopt},
        {"above one", {iconHost, wallpapers[0], otherIconHost}, iconHost},
        {"above both", {otherIconHost, dialog, iconHost, wallpapers[0]}, otherIconHost},
        {"above another screen's wallpaper only", {wallpapers[1], wallpapers[0], iconHost}, std::nullopt},
        {"not in the list yet", {iconHost, otherIconHost}, std::nullopt},
    };
    for (const auto& c : cases) {
        display_.windows[root].properties[atoms_.clientListStacking] = {c.stacking.begin(), c.stacking.end()};
        // A snapshot keeps the list it has read, so each case needs one made after the property
        // was rewritten.
        DisplaySnapshot snapshot(display_, atoms_, root, announced_);
        EXPECT_EQ(lowestDesktopWindowBeneath(snapshot, wallpapers[0], ours), c.sibling) << c.name;
    }
}

// Three changes of two kinds become one call for each observer, carrying both flags together. Each
// observer also asks for the stacking list, and the list is still read once for all of them.
TEST_F(ThreeScreens, ABurstOfChangesIsToldOnceAndReadOnceForEveryObserver) {
    DisplayModel model(display_, atoms_, root);
    std::vector<DisplayChanges> told;
    int observers = 0;
    for (int index = 0; index < 3; ++index)
        model.observe(&wallpapers[std::size_t(index)], [&](DisplayChanges changes) {
            told.push_back(changes);
            ++observers;
            EXPECT_EQ(model.snapshot().stackingList().size(), 6u);
        });
    model.changed(display_change::clientStacking);
    model.changed(display_change::windows);
    model.changed(display_change::windows);
    EXPECT_TRUE(told.empty()) << "told at the next idle, not at the change";
    ASSERT_TRUE(testing::spinUntil([&] { return observers == 3; }, 1s));
    // Keeps the main loop running after the third call, so that a second round of calls would be
    // noticed.
    testing::spinFor(50ms);
    EXPECT_EQ(told, std::vector<DisplayChanges>(3, display_change::clientStacking | display_change::windows));
    // The extra parentheses are needed: braces do not stop the macro from splitting its arguments
    // at the comma.
    EXPECT_EQ((display_.propertyReads[{root, atoms_.clientListStacking}]), 1);
}

// A change takes effect on the snapshot at once. No main loop runs here, yet the call of
// snapshot() right after changed() already gives the new list.
TEST_F(ThreeScreens, AChangeDropsTheSnapshotAndNothingElseDoes) {
    DisplayModel model(display_, atoms_, root);
    EXPECT_EQ(model.snapshot().stackingList().size(), 6u);
    EXPECT_EQ(model.snapshot().stackingList().size(), 6u);
    EXPECT_EQ((display_.propertyReads[{root, atoms_.clientListStacking}]), 1);

    // Alters the fake display without telling the model, so the old list of six must still be
    // given.
    display_.windows[root].properties[atoms_.clientListStacking] = {wallpapers[0], maximised};
    EXPECT_EQ(model.snapshot().stackingList().size(), 6u) << "no change was told: the snapshot stands";
    model.changed(display_change::clientStacking);
    EXPECT_EQ(model.snapshot().stackingList(), (std::vector<::Window>{wallpapers[0], maximised}));
    EXPECT_EQ((display_.propertyReads[{root, atoms_.clientListStacking}]), 2);
}

TEST_F(ThreeScreens, AnAnnouncedPropertyIsReadAgainOnlyOnceItsChangeIsAnnounced) {
    DisplayModel model(display_, atoms_, root);
    model.setAnnouncing({root, maximised});
    // The answers are thrown away; the calls are there only to cause reads that the fake counts.
    const auto readAll = [&] {
        model.snapshot().stackingList();
        model.snapshot().hasAtom(maximised, atoms_.netWmState, atoms_.stateHidden);
        model.snapshot().hasAtom(dialog, atoms_.netWmState, atoms_.stateHidden);
    };
    readAll();
    // Drops the snapshot without naming a property. The root and the maximised window are
    // announcing, so their values carry over, while the dialog's is read a second time.
    model.changed(display_change::windows);
    readAll();
    EXPECT_EQ((display_.propertyReads[{root, atoms_.clientListStacking}]), 1) << "kept across the change";
    EXPECT_EQ((display_.propertyReads[{maximised, atoms_.netWmState}]), 1);
    EXPECT_EQ((display_.propertyReads[{dialog, atoms_.netWmState}]), 2) << "a window that announces nothing";

    display_.windows[maximised].properties[atoms_.netWmState] = {atoms_.stateHidden};
    // Without this report the kept value would be used again and the new hidden state missed. It
    // concerns one property of one window, so the root's stacking list stays at one read.
    model.propertyChanged(maximised, atoms_.netWmState);
    model.changed(display_change::windows);
    EXPECT_TRUE(model.snapshot().hasAtom(maximised, atoms_.netWmState, atoms_.stateHidden));
    EXPECT_EQ((display_.propertyReads[{root, atoms_.clientListStacking}]), 1);

    // A window that no longer announces, or has gone, is read afresh.
    model.setAnnouncing({maximised});
    // The window is still in the announcing set but counts as gone, so its value is dropped: the
    // third read follows the first one and the one after its announced change. The root left the
    // set above, which brings its list to a second read.
    model.windowGone(maximised);
    model.changed(display_change::windows);
    readAll();
    EXPECT_EQ((display_.propertyReads[{root, atoms_.clientListStacking}]), 2);
    EXPECT_EQ((display_.propertyReads[{maximised, atoms_.netWmState}]), 3);
}

// Both observers are due for the same change when the first one runs. Stopping the second at that
// moment must take effect within the same round. The test relies on observers being told in the
// order they were added.
TEST_F(ThreeScreens, AnObserverThatStopsAnotherWhileToldSparesIt) {
    DisplayModel model(display_, atoms_, root);
    int first = 0, second = 0;
    // Only the addresses matter: they are the keys under which the observers are registered.
    const int firstKey = 0, secondKey = 0;
    model.observe(&firstKey, [&](DisplayChanges) {
        ++first;
        // Observing with an empty function under a known key removes that observer.
        model.observe(&secondKey, {});
    });
    model.observe(&secondKey, [&](DisplayChanges) { ++second; });
    model.changed(display_change::windows);
    ASSERT_TRUE(testing::spinUntil([&] { return first == 1; }, 1s));
    // Gives a wrongly kept second observer time to be called before the count is checked.
    testing::spinFor(20ms);
    EXPECT_EQ(second, 0);
}

} // namespace
} // namespace velmo::gtk
