/*
 * Builds window stacks by hand, without an X server, and checks when they hide the wallpaper's
 * screen. The facts of each window go through otherWindowsOf, which turns them into the windows
 * that hidesScreen judges. The first two tests look at the final answer, for a whole stack and for
 * one window alone; the last looks at the list in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gtk/x11/stacking_view.hpp"

namespace velmo::gtk {
namespace {

using platform::Rect;

const Rect wallpaper{{0, 0}, {1280, 720}};
const Rect workArea{{0, 32}, {1280, 688}}; // a compositor-drawn panel along the top
// The same numbers as the work area, so a window of this size fills it exactly: 32 + 688 = 720.
const Rect belowPanel{{0, 32}, {1280, 688}};

WindowInFront plain(Rect area) {
    WindowInFront window;
    window.area = area;
    return window;
}

// Takes a whole window rather than an area, so it can be laid over seeThrough as well as plain.
WindowInFront maximised(WindowInFront window) {
    window.maximisedBothWays = true;
    return window;
}

WindowInFront maximised(Rect area) { return maximised(plain(area)); }

// Only the rectangles in opaque can hide anything here; an empty list makes a window that hides
// nothing, whatever its area.
WindowInFront seeThrough(Rect area, std::vector<Rect> opaque) {
    WindowInFront window = plain(area);
    window.seeThrough = true;
    window.opaque = std::move(opaque);
    return window;
}

bool hidesWallpaper(const std::vector<WindowInFront>& inFront, std::optional<Rect> workArea) {
    StackingView view;
    view.self = wallpaper;
    view.workArea = workArea;
    // The size before the push plus one numbers the windows from 1, since 0 stands for no window
    // in X11.
    for (const auto& facts : inFront) view.inFront.push_back({::Window(view.inFront.size() + 1), facts});
    return hidesScreen(otherWindowsOf(view), {nullptr, wallpaper});
}

TEST(StackingView, MaximisedAndWorkAreaWindowsHideTheirScreenSeeThroughOnesOnlyWhereOpaque) {
    struct Case {
        const char* name;
        std::vector<WindowInFront> inFront;
        std::optional<Rect> workArea;
        bool covered;
    };
    // One window that fills the work area counts as covering the screen, though the 32 pixels of
    // the panel stay open; two halves of the work area do not, since neither fills it alone. A
    // maximised window counts for the screen its centre is on, whatever its size: the one at (100,
    // 100) has its centre at (250, 200) and hides the wallpaper, while the one starting at 1270
    // has it at x 1270 + 965 = 2235, on the next screen.
    const std::vector<Case> cases = {
        {"an ordinary window the size of the work area", {plain(belowPanel)}, workArea, true},
        {"the same window where there is no work area", {plain(belowPanel)}, std::nullopt, false},
        {"a window one pixel short of the work area", {plain(Rect{{0, 32}, {1279, 688}})}, workArea, false},
        {"maximised both ways beside the panel", {maximised(belowPanel)}, std::nullopt, true},
        {"maximised on another screen", {maximised(Rect{{1280, 0}, {1920, 1080}})}, std::nullopt, false},
        {"a small window that says it is maximised", {maximised(Rect{{100, 100}, {300, 200}})}, std::nullopt, true},
        {"a see-through icon host with no opaque part", {seeThrough(wallpaper, {})}, workArea, false},
        {"a see-through icon host opaque only at its icons",
         {seeThrough(wallpaper, {Rect{{0, 0}, {90, 90}}})},
         workArea,
         false},
        {"a see-through icon host opaque all over", {seeThrough(wallpaper, {wallpaper})}, workArea, true},
        {"an opaque icon host", {plain(wallpaper)}, workArea, true},
        // Its frame reaches a strip over the edge; the window is the next screen's.
        {"maximised on the next screen, over the edge",
         {maximised(Rect{{1270, 0}, {1930, 1080}})},
         std::nullopt,
         false},
        // The work area is one for all screens: the panel's strip is left to the windows' areas alone.
        {"two windows that together fill the work area",
         {plain(Rect{{0, 32}, {640, 688}}), plain(Rect{{640, 32}, {640, 688}})},
         workArea,
         false},
        {"two windows that together fill the screen",
         {plain(Rect{{0, 0}, {640, 720}}), plain(Rect{{640, 0}, {640, 720}})},
         workArea,
         true},
        {"a see-through icon host opaque in two halves",
         {seeThrough(wallpaper, {Rect{{0, 0}, {640, 720}}, Rect{{640, 0}, {640, 720}}})},
         std::nullopt,
         true},
    };
    for (const auto& c : cases) EXPECT_EQ(hidesWallpaper(c.inFront, c.workArea), c.covered) << c.name;
}

TEST(StackingView, OneWindowAloneHidesTheWallpaperOnlyWithItsOwnParts) {
    StackingView view;
    view.self = wallpaper;
    view.workArea = workArea;
    view.inFront = {{1, seeThrough(wallpaper, {Rect{{0, 0}, {640, 720}}, Rect{{640, 0}, {640, 720}}})},
                    {2, plain(Rect{{0, 0}, {640, 720}})},
                    {3, plain(Rect{{640, 0}, {640, 720}})}};
    const ScreenPlace screen{nullptr, wallpaper};
    // The opaque parts of one window count together, although neither half covers the screen by
    // itself.
    EXPECT_TRUE(hidesScreen(otherWindowsOf(view, view.inFront[0]), screen)) << "opaque in two halves";
    EXPECT_FALSE(hidesScreen(otherWindowsOf(view, view.inFront[1]), screen)) << "the left half";
    EXPECT_FALSE(hidesScreen(otherWindowsOf(view, view.inFront[2]), screen)) << "the right half";
    // The first window hides the screen on its own, so it has to go before the two halves can show
    // that they do so together.
    view.inFront.erase(view.inFront.begin());
    EXPECT_TRUE(hidesScreen(otherWindowsOf(view), screen)) << "both halves together";
}

TEST(StackingView, BecomeShownOtherWindowsMaximisedWhenTheyHideTheWallpapersScreen) {
    // A window may become several of these or none: an ordinary one gives its area, a see-through
    // one gives each opaque part.
    struct Expected {
        Rect area;
        bool maximised;
    };
    struct Case {
        const char* name;
        WindowInFront window;
        std::optional<Rect> workArea;
        std::vector<Expected> others;
    };
    const Rect small{{100, 100}, {300, 200}};
    const Rect nextScreen{{1280, 0}, {1920, 1080}};
    // A work area of no size must not count as filled: the point (150, 150) lies inside the small
    // window, which would otherwise pass for maximised. With a see-through window only the opaque
    // parts appear, in their given order, and with no such part even the maximised state adds no
    // entry.
    const std::vector<Case> cases = {
        {"an ordinary window", plain(small), workArea, {{small, false}}},
        {"maximised both ways, its centre on the wallpaper", maximised(small), std::nullopt, {{small, true}}},
        {"maximised both ways on the next screen", maximised(nextScreen), std::nullopt, {{nextScreen, false}}},
        {"filling the work area", plain(belowPanel), workArea, {{belowPanel, true}}},
        {"filling a work area of no size", plain(small), Rect{{150, 150}, {0, 0}}, {{small, false}}},
        {"filling the work area from the next screen",
         plain(Rect{{-100, 0}, {3000, 1080}}),
         Rect{{1280, 0}, {1920, 1080}},
         {{Rect{{-100, 0}, {3000, 1080}}, false}}},
        {"see-through, opaque at two icons",
         seeThrough(wallpaper, {small, Rect{{0, 0}, {90, 90}}}),
         workArea,
         {{small, false}, {Rect{{0, 0}, {90, 90}}, false}}},
        {"see-through and maximised, opaque nowhere", maximised(seeThrough(wallpaper, {})), workArea, {}},
    };
    for (const auto& c : cases) {
        const auto others = otherWindowsOf(c.window, wallpaper, c.workArea);
        // Stops the test on a different length, because the loop reads both lists with the same
        // index.
        ASSERT_EQ(others.size(), c.others.size()) << c.name;
        for (std::size_t index = 0; index < others.size(); ++index) {
            const auto& other = others[index];
            // The area is optional, and the next check reads it without asking again.
            ASSERT_TRUE(other.area) << c.name;
            EXPECT_EQ(*other.area, c.others[index].area) << c.name;
            EXPECT_EQ(other.maximised, c.others[index].maximised) << c.name;
            // The stacking list holds only windows on the current desktop, and tells no outputs.
            EXPECT_TRUE(other.onShownWorkspace) << c.name;
            EXPECT_FALSE(other.minimised || other.fullscreen || other.active) << c.name;
            EXPECT_TRUE(other.outputs.empty()) << c.name;
        }
    }
}

} // namespace
} // namespace velmo::gtk
