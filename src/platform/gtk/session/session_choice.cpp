#include "platform/gtk/session/session_choice.hpp"

#include <gdk/gdk.h>
#include <wayland-client.h>

#include <cstring>

namespace velmo::gtk {
namespace {

std::string environment(const char* name) {
    const char* value = g_getenv(name);
    return value ? value : "";
}

void noteLayerShell(void* found, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, "zwlr_layer_shell_v1") == 0) *static_cast<bool*>(found) = true;
}

void ignoreRemoval(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener layerShellFinder{noteLayerShell, ignoreRemoval};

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
        if (wayland && facts.compositorReached)
            return {Session::x11, "session X11 through XWayland on " + facts.x11Display + ": " + why};
        return {Session::x11, "session X11 on " + facts.x11Display + (why.empty() ? "" : ": " + why)};
    }
    if (why.empty()) return {std::nullopt, "cannot start: neither WAYLAND_DISPLAY nor DISPLAY names a display"};
    return {std::nullopt, "cannot start: " + why + " and DISPLAY names no X11 display"};
}

DisplayFacts findDisplays() {
    DisplayFacts facts;
    facts.waylandDisplay = environment("WAYLAND_DISPLAY");
    facts.x11Display = environment("DISPLAY");
    if (facts.waylandDisplay.empty()) return facts;

    wl_display* display = wl_display_connect(facts.waylandDisplay.c_str());
    if (!display) return facts;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &layerShellFinder, &facts.layerShell);
    facts.compositorReached = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return facts;
}

void useSession(Session session) {
    g_unsetenv("GDK_BACKEND");
    gdk_set_allowed_backends(session == Session::wayland ? "wayland" : "x11");
}

} // namespace velmo::gtk
