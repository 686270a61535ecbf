/*
 * Hands made-up display facts to decideSession and checks both the session it picks and the line
 * that explains the pick. The lines are compared in full, so a change of wording has to be made
 * here too.
 */
#include <gtest/gtest.h>

#include "platform/gtk/session/session_choice.hpp"

namespace velmo::gtk {
namespace {

struct SessionCase {
    const char* name;
    DisplayFacts facts;
    std::optional<Session> session;
    const char* line;
};

TEST(DecideSession, LayerShellFirstThenX11ThenNothingWithTheReasonSaid) {
    // The facts of a row are the Wayland display's name, whether it was reached, whether it offers
    // layer-shell, and the X11 display's name; an empty name means none is set. "Through XWayland"
    // is said only when a compositor was reached: wayland-0 with :1 gets it, while the unreachable
    // wayland-9 with :0 is plain X11 with the failed display as the reason.
    const std::vector<SessionCase> cases = {
        {"sway or kwin",
         {"wayland-1", true, true, ""},
         Session::wayland,
         "session Wayland with layer-shell on wayland-1"},
        {"layer-shell wins over XWayland",
         {"wayland-1", true, true, ":0"},
         Session::wayland,
         "session Wayland with layer-shell on wayland-1"},
        {"mutter with XWayland",
         {"wayland-0", true, false, ":1"},
         Session::x11,
         "session X11 through XWayland on :1: the Wayland compositor on wayland-0 offers no layer-shell"},
        {"an X11 session", {"", false, false, ":0"}, Session::x11, "session X11 on :0"},
        {"a stale WAYLAND_DISPLAY in an X11 session",
         {"wayland-9", false, false, ":0"},
         Session::x11,
         "session X11 on :0: the Wayland display wayland-9 cannot be reached"},
        {"weston without XWayland",
         {"weston", true, false, ""},
         std::nullopt,
         "cannot start: the Wayland compositor on weston offers no layer-shell and DISPLAY names no X11 display"},
        {"an unreachable compositor alone",
         {"wayland-9", false, false, ""},
         std::nullopt,
         "cannot start: the Wayland display wayland-9 cannot be reached and DISPLAY names no X11 display"},
        {"no display at all",
         {"", false, false, ""},
         std::nullopt,
         "cannot start: neither WAYLAND_DISPLAY nor DISPLAY names a display"},
    };
    for (const auto& c : cases) {
        const auto choice = decideSession(c.facts);
        // Without a session the line still has to be there, as it carries the reason for not
        // starting.
        EXPECT_EQ(choice.session, c.session) << c.name;
        EXPECT_EQ(choice.line, c.line) << c.name;
    }
}

} // namespace
} // namespace velmo::gtk
