/*
 * Checks when other windows hide one 1280 by 720 screen, as hidesScreen decides it. Two kinds of
 * evidence are covered: the state of a single window (active or on a shown workspace, and
 * fullscreen or maximised) and the joint area of shown windows. The first table nests small
 * builders to describe windows, the second uses flat toplevel records, and both loops pack their
 * rows into an OtherWindows and ask about the same screen.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/gtk/window/other_windows.hpp"

namespace velmo::gtk {
namespace {

using platform::Rect;

// Outputs are told apart by address only.
const auto* const firstOutput = reinterpret_cast<const wl_output*>(0x1000);
// These addresses point at no real object, so code reached from the tests may compare the pointers
// but must not read through them or hand them to Wayland calls.
const auto* const secondOutput = reinterpret_cast<const wl_output*>(0x2000);
const Rect screenArea{{0, 0}, {1280, 720}};
// Built from the two constants above, which must stay defined earlier in the file, since
// namespace-scope objects are initialised from top to bottom.
const ScreenPlace screen{firstOutput, screenArea};

OtherWindow onOutputs(std::vector<const wl_output*> outputs) {
    OtherWindow window;
    window.outputs = std::move(outputs);
    return window;
}

OtherWindow at(Rect area) {
    OtherWindow window;
    window.area = area;
    return window;
}

// This builder and the ones below take the window by value, change one flag and return it, so they
// nest in whatever order a row needs and keep what the inner calls set.
OtherWindow active(OtherWindow window) {
    window.active = true;
    return window;
}

OtherWindow fullscreen(OtherWindow window) {
    window.fullscreen = true;
    return window;
}

OtherWindow maximised(OtherWindow window) {
    window.maximised = true;
    return window;
}

OtherWindow minimised(OtherWindow window) {
    window.minimised = true;
    return window;
}

// Rows without this call stand for an unknown workspace. It matters for plain areas: an active
// window over the whole screen is expected not to hide it, while a shown one is.
OtherWindow shown(OtherWindow window) {
    window.onShownWorkspace = true;
    return window;
}

struct Case {
    const char* name;
    std::vector<OtherWindow> windows;
    std::optional<Rect> workArea;
    // Bare space tolerated when areas are added up. In the gap rows the windows span x 5 to 635
    // and 645 to 1275, and y 5 to 715, leaving 5 at the edges and 10 between them; an allowance of
    // 10 passes and 0 does not.
    double gapAllowance;
    bool hidden;
};

TEST(HidesScreen, ByTheStateOfAShownWindowOnThatScreenOrByTheAreasOfShownWindows) {
    const Rect workArea{{0, 32}, {1280, 688}};
    // A maximised window need only overlap the screen: the one at x 1000 shares columns 1000 to
    // 1279 and hides it, while one starting at x 1280 shares none. Without such a state the areas
    // must fill the target together, as two halves of 640 do. A given work area changes that
    // target: the row whose work area lies on another screen expects false even though its window
    // fills this one.
    const std::vector<Case> cases = {
        {"no windows", {}, std::nullopt, 0, false},
        {"active and fullscreen on its output", {active(fullscreen(onOutputs({firstOutput})))}, std::nullopt, 0, true},
        {"active and maximised on both outputs",
         {active(maximised(onOutputs({secondOutput, firstOutput})))},
         std::nullopt,
         0,
         true},
        {"active and fullscreen on the other output",
         {active(fullscreen(onOutputs({secondOutput})))},
         std::nullopt,
         0,
         false},
        {"fullscreen, not active, workspace unknown", {fullscreen(onOutputs({firstOutput}))}, std::nullopt, 0, false},
        {"maximised, not active, on a shown workspace",
         {shown(maximised(at(Rect{{0, 0}, {300, 200}})))},
         std::nullopt,
         0,
         true},
        {"active, fullscreen and minimised",
         {minimised(active(fullscreen(onOutputs({firstOutput}))))},
         std::nullopt,
         0,
         false},
        {"active but neither fullscreen nor maximised", {active(onOutputs({firstOutput}))}, std::nullopt, 0, false},
        {"active and maximised over part of the screen by its area",
         {active(maximised(at(Rect{{1000, 0}, {1560, 720}})))},
         std::nullopt,
         0,
         true},
        {"active and maximised beside the screen",
         {active(maximised(at(Rect{{1280, 0}, {1280, 720}})))},
         std::nullopt,
         0,
         false},
        {"named outputs win over the area", {active(fullscreen(onOutputs({secondOutput})))}, std::nullopt, 0, false},
        {"active and fullscreen, neither output nor area told",
         {active(fullscreen(OtherWindow{}))},
         std::nullopt,
         0,
         false},
        {"a shown window over the whole screen", {shown(at(screenArea))}, std::nullopt, 0, true},
        {"an active window over the whole screen, workspace unknown", {active(at(screenArea))}, std::nullopt, 0, false},
        {"a minimised shown window over the whole screen", {minimised(shown(at(screenArea)))}, std::nullopt, 0, false},
        {"two shown halves",
         {shown(at(Rect{{0, 0}, {640, 720}})), shown(at(Rect{{640, 0}, {640, 720}}))},
         std::nullopt,
         0,
         true},
        {"a shown window over the work area", {shown(at(workArea))}, workArea, 0, true},
        {"the same window without a work area", {shown(at(workArea))}, std::nullopt, 0, false},
        {"a work area on another screen", {shown(at(screenArea))}, Rect{{1280, 0}, {1280, 720}}, 0, false},
        {"gaps within the allowance",
         {shown(at(Rect{{5, 5}, {630, 710}})), shown(at(Rect{{645, 5}, {630, 710}}))},
         std::nullopt,
         10,
         true},
        {"the same gaps without one",
         {shown(at(Rect{{5, 5}, {630, 710}})), shown(at(Rect{{645, 5}, {630, 710}}))},
         std::nullopt,
         0,
         false},
    };
    for (const auto& c : cases) {
        // A fresh object for each row keeps windows, work area and allowance from leaking into the
        // next.
        OtherWindows others;
        others.windows = c.windows;
        others.workArea = c.workArea;
        others.gapAllowance = c.gapAllowance;
        EXPECT_EQ(hidesScreen(others, screen), c.hidden) << c.name;
    }
}

// A toplevel as the foreign-toplevel list tells it: its states and outputs, no area, no workspace.
OtherWindow toplevel(bool activated, bool fullscreen, bool maximized, bool minimized,
                     std::vector<const wl_output*> outputs) {
    // The four flags are positional and all bool, so swapping two at a call still compiles; the
    // order is activated, fullscreen, maximized, minimized. Area and workspace keep their
    // defaults, which leaves the outputs as the only link to a screen.
    OtherWindow window;
    window.active = activated;
    window.fullscreen = fullscreen;
    window.maximised = maximized;
    window.minimised = minimized;
    window.outputs = std::move(outputs);
    return window;
}

struct ToplevelCase {
    const char* name;
    OtherWindow toplevel;
    bool covers;
};

// The name wallpapers stands for the output that screen was built with, so a row can expect true
// only if its list holds that pointer, in any position. An empty list matches no output, even for
// an active fullscreen window.
TEST(HidesScreen, OnlyTheActiveFullscreenOrMaximisedToplevelOnThatOutput) {
    const auto* wallpapers = firstOutput;
    const auto* other = secondOutput;
    const std::vector<ToplevelCase> cases = {
        {"active fullscreen", toplevel(true, true, false, false, {wallpapers}), true},
        {"active maximised", toplevel(true, false, true, false, {wallpapers}), true},
        {"active fullscreen spanning both outputs", toplevel(true, true, false, false, {other, wallpapers}), true},
        {"fullscreen on the other output", toplevel(true, true, false, false, {other}), false},
        {"fullscreen but not active (another workspace)", toplevel(false, true, false, false, {wallpapers}), false},
        {"active but neither fullscreen nor maximised", toplevel(true, false, false, false, {wallpapers}), false},
        {"minimised while maximised", toplevel(true, false, true, true, {wallpapers}), false},
        {"on no output yet", toplevel(true, true, false, false, {}), false},
    };
    for (const auto& c : cases) {
        OtherWindows others;
        // Just one window goes in, and work area and gap allowance stay at their defaults, so the
        // result depends on that toplevel alone.
        others.windows.push_back(c.toplevel);
        EXPECT_EQ(hidesScreen(others, screen), c.covers) << c.name;
    }
}

} // namespace
} // namespace velmo::gtk
