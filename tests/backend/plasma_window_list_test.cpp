/*
 * Runs single Plasma windows, described by state flags and a frame, through the coverage decision
 * and compares each answer with a table. Every case builds a fresh list of one window and asks
 * about the same 1280 by 720 screen at the origin.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kde-plasma-window-management-client.h"
#include "platform/gtk/kde/plasma_window_list.hpp"

namespace velmo::gtk {
namespace {

using platform::Rect;

// Each state is a bit of one mask, so the cases combine them with |.
constexpr std::uint32_t active = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
constexpr std::uint32_t minimized = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED;
constexpr std::uint32_t maximized = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MAXIMIZED;
constexpr std::uint32_t fullscreen = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_FULLSCREEN;
constexpr std::uint32_t keepAbove = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_KEEP_ABOVE;

// Whether that one window, alone in the list, hides the screen.
bool hides(const PlasmaWindowState& window, Rect screen) {
    OtherWindows others;
    others.windows.push_back(otherWindow(window));
    // The screen is given by its rectangle alone, with a null first member.
    return hidesScreen(others, {nullptr, screen});
}

struct WindowCase {
    const char* name;
    PlasmaWindowState window;
    bool covers;
};

TEST(PlasmaWindowCovers, TheActiveFullscreenOrMaximisedWindowOnThatOutput) {
    const Rect first{{0, 0}, {1280, 720}};
    const Rect onSecond{{1280, 0}, {1280, 720}};
    // Covering needs the active flag plus fullscreen or maximised, no minimised flag, and a frame
    // on this screen. The frame need not fill it: the panel case leaves 44 of 720 rows free, and
    // the frame across both outputs starts at x 1000, so it overlaps only 280 of 1280 columns.
    const std::vector<WindowCase> cases = {
        {"active and fullscreen", {active | fullscreen, first}, true},
        {"active and maximised below a panel", {active | maximized, Rect{{0, 0}, {1280, 676}}}, true},
        {"active and kept above, but neither", {active | keepAbove, first}, false},
        {"fullscreen but not active (another desktop's)", {fullscreen, first}, false},
        {"active, maximised and minimised", {active | maximized | minimized, first}, false},
        {"active and fullscreen on the other output", {active | fullscreen, onSecond}, false},
        {"active and maximised across both outputs", {active | maximized, Rect{{1000, 0}, {1560, 720}}}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(hides(c.window, first), c.covers) << c.name;
}

} // namespace
} // namespace velmo::gtk
