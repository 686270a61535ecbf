/*
 * Chooses between Wayland and X11 from facts gathered over a short connection of its own.
 * findDisplays collects them: libwayland's callbacks write into a Globals on its stack during the
 * round trips. decideSession turns the facts into a choice and a log line without touching a
 * display. The other functions act on that choice, before GDK opens its display or, for the
 * startup notification, after.
 */
#include "platform/gtk/session/session_choice.hpp"

#include <X11/Xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <wayland-client.h>

#include <cstring>

namespace velmo::gtk {
namespace {

// What the registry and the first output tell.
struct Globals {
    bool layerShell = false;
    wl_output* firstOutput = nullptr;
    double firstOutputPixels = 0;
};

void noteGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, "zwlr_layer_shell_v1") == 0) globals->layerShell = true;
    // Binds the first output announced and passes over the others, so there is a single proxy for
    // findDisplays to destroy.
    if (std::strcmp(interface, wl_output_interface.name) == 0 && !globals->firstOutput)
        globals->firstOutput = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
}

void ignoreRemoval(void*, wl_registry*, uint32_t) {}

void noteMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    // A current mode of 1920 by 1080 gives 2073600. One factor is cast first, so the product is a
    // double and cannot overflow 32 bits.
    if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<Globals*>(data)->firstOutputPixels = double(width) * height;
}

void ignoreGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t) {
}

constexpr wl_registry_listener globalsFinder{noteGlobal, ignoreRemoval};

// Bound at version 1, the output sends its geometry and modes only.
const wl_output_listener& modeFinder() {
    // Static because libwayland keeps the pointer it is given. Members are set by name since newer
    // headers add events to this struct; those stay null.
    static const wl_output_listener listener = [] {
        wl_output_listener events{};
        events.geometry = ignoreGeometry;
        events.mode = noteMode;
        return events;
    }();
    return listener;
}

} // namespace

SessionChoice decideSession(const DisplayFacts& facts) {
    const bool wayland = !facts.waylandDisplay.empty();
    const bool x11 = !facts.x11Display.empty();
    if (wayland && facts.compositorReached && facts.layerShell)
        return {Session::wayland, "session Wayland with layer-shell on " + facts.waylandDisplay};

    std::string why;
    if (wayland && !facts.compositorReached) why = "the Wayland display " + facts.waylandDisplay + " cannot be reached";
    else if (wayland) why = "the Wayland compositor on " + facts.waylandDisplay + " offers no layer-shell";

    if (x11) {
        // A compositor that answered means the X11 display is taken for XWayland; one that could
        // not be reached gives the plain X11 line with the reason after it.
        if (wayland && facts.compositorReached)
            return {Session::x11, "session X11 through XWayland on " + facts.x11Display + ": " + why};
        return {Session::x11, "session X11 on " + facts.x11Display + (why.empty() ? "" : ": " + why)};
    }
    // The reason is empty only when no Wayland display was named.
    if (why.empty()) return {std::nullopt, "cannot start: neither WAYLAND_DISPLAY nor DISPLAY names a display"};
    return {std::nullopt, "cannot start: " + why + " and DISPLAY names no X11 display"};
}

DisplayFacts findDisplays(const ProcessEnvironment& environment) {
    DisplayFacts facts;
    facts.waylandDisplay = environment.waylandDisplay;
    facts.x11Display = environment.x11Display;
    if (facts.waylandDisplay.empty()) return facts;

    wl_display* display = wl_display_connect(facts.waylandDisplay.c_str());
    if (!display) return facts;
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &globalsFinder, &globals);
    // The first round trip brings the announcements of the globals, so noteGlobal has run for them
    // when it returns; a negative result means the connection failed.
    facts.compositorReached = wl_display_roundtrip(display) >= 0;
    if (globals.firstOutput) {
        // The output was bound during the first trip, so its mode needs a second one, with the
        // listener in place before those events are dispatched.
        wl_output_add_listener(globals.firstOutput, &modeFinder(), &globals);
        wl_display_roundtrip(display);
        wl_output_destroy(globals.firstOutput);
    }
    facts.layerShell = globals.layerShell;
    facts.firstOutputPixels = globals.firstOutputPixels;
    // The proxies go before the connection they belong to.
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return facts;
}

double firstScreenPixels(Session session, const DisplayFacts& facts) {
    if (session == Session::wayland) return facts.firstOutputPixels;
    Display* display = XOpenDisplay(facts.x11Display.c_str());
    if (!display) return 0;
    const double pixels =
        double(DisplayWidth(display, DefaultScreen(display))) * DisplayHeight(display, DefaultScreen(display));
    XCloseDisplay(display);
    return pixels;
}

// Has to come before GDK opens a display, since it limits which backends are tried.
void useSession(Session session) { gdk_set_allowed_backends(session == Session::wayland ? "wayland" : "x11"); }

void continueStartupNotification(Session session, const std::string& startupId) {
    if (startupId.empty()) return;
    GdkDisplay* display = gdk_display_get_default();
    if (session == Session::wayland) gdk_wayland_display_set_startup_notification_id(display, startupId.c_str());
    else gdk_x11_display_set_startup_notification_id(display, startupId.c_str());
}

} // namespace velmo::gtk
