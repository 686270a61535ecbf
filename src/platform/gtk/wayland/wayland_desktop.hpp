#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/wayland/compositor_globals.hpp"
#include "platform/gtk/wayland/idle_monitor.hpp"
#include "platform/gtk/wayland/toplevel_list.hpp"
#include "platform/window.hpp"

namespace velmo::gtk {

// What the backend keeps of a Wayland session with layer-shell: the compositor's extra globals, the
// list of other clients' toplevels for coverage and the idle watch that stands for screens off. It
// says once in the log what the compositor leaves unknown.
class WaylandDesktop {
public:
    // `layerNamespace` names the wallpaper's surface for the compositor (the bundle identifier).
    WaylandDesktop(std::string layerNamespace, SystemEventPoster post, const BackendLog& log);

    std::unique_ptr<platform::Window> makeWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                                 const platform::WindowRole& role);

private:
    std::string layerNamespace_;
    CompositorGlobals globals_;
    std::optional<ToplevelList> toplevels_;
    IdleMonitor idle_;
};

} // namespace velmo::gtk
