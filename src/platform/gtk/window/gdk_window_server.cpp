#include "platform/gtk/window/gdk_window_server.hpp"

#include <gdk/gdkwayland.h>

#include <algorithm>
#include <string>

namespace velmo::gtk {
namespace {

platform::Rect frameOf(GdkMonitor* monitor) {
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    return {{double(area.x), double(area.y)}, {double(area.width), double(area.height)}};
}

// X11 names a monitor by its output ("HDMI-1"); a monitor without a name, or with one another
// monitor already has (two of one model on Wayland), is told apart by its place.
std::string uniqueName(GdkMonitor* monitor, const std::vector<platform::Screen>& named) {
    const char* model = gdk_monitor_get_model(monitor);
    std::string name = model && *model ? model : "screen";
    const auto taken = [&](const std::string& candidate) {
        return std::any_of(named.begin(), named.end(), [&](const auto& screen) { return screen.name == candidate; });
    };
    if (!taken(name) && name != "screen") return name;
    for (std::size_t place = named.size() + 1;; ++place)
        if (const auto candidate = name + " " + std::to_string(place); !taken(candidate)) return candidate;
}

} // namespace

GdkWindowServer::GdkWindowServer(SystemEventPoster post, DesktopWindowMaker makeWindow)
    : post_(std::move(post)), makeWindow_(std::move(makeWindow)), screen_(gdk_screen_get_default()),
      display_(gdk_display_get_default()) {
    g_signal_connect(screen_, "monitors-changed", G_CALLBACK(onScreenChanged), this);
    g_signal_connect(screen_, "size-changed", G_CALLBACK(onScreenChanged), this);
    // A Wayland output is announced before its place and name are: the screens change again when they
    // come. X11 tells a monitor's place along with the change itself.
    if (!GDK_IS_WAYLAND_DISPLAY(display_)) return;
    g_signal_connect(display_, "monitor-added", G_CALLBACK(onMonitorAdded), this);
    g_signal_connect(display_, "monitor-removed", G_CALLBACK(onMonitorRemoved), this);
    for (int index = 0; index < gdk_display_get_n_monitors(display_); ++index)
        onMonitorAdded(display_, gdk_display_get_monitor(display_, index), this);
}

GdkWindowServer::~GdkWindowServer() {
    for (int index = 0; index < gdk_display_get_n_monitors(display_); ++index)
        g_signal_handlers_disconnect_by_data(gdk_display_get_monitor(display_, index), this);
    g_signal_handlers_disconnect_by_data(display_, this);
    g_signal_handlers_disconnect_by_data(screen_, this);
    if (pendingPost_) g_source_remove(pendingPost_);
}

void GdkWindowServer::onMonitorAdded(GdkDisplay*, GdkMonitor* monitor, gpointer self) {
    g_signal_connect(monitor, "notify::geometry", G_CALLBACK(onMonitorChanged), self);
    g_signal_connect(monitor, "notify::model", G_CALLBACK(onMonitorChanged), self);
}

void GdkWindowServer::onMonitorRemoved(GdkDisplay*, GdkMonitor* monitor, gpointer self) {
    g_signal_handlers_disconnect_by_data(monitor, self);
}

// Told only when it changes what the product was last told: the same change often comes as
// monitors-changed first and as the monitor's own notification after it.
void GdkWindowServer::onMonitorChanged(GdkMonitor*, GParamSpec*, gpointer self) {
    auto* server = static_cast<GdkWindowServer*>(self);
    if (server->screens() != server->told_) onScreenChanged(nullptr, self);
}

std::vector<platform::Screen> GdkWindowServer::screens() const {
    GdkDisplay* display = gdk_display_get_default();
    const int count = gdk_display_get_n_monitors(display);
    if (count == 0) return {};
    GdkMonitor* first = gdk_display_get_primary_monitor(display);
    if (!first) first = gdk_display_get_monitor(display, 0);
    std::vector<GdkMonitor*> monitors{first};
    for (int index = 0; index < count; ++index) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, index);
        if (monitor != first) monitors.push_back(monitor);
    }
    std::vector<platform::Screen> screens;
    for (GdkMonitor* monitor : monitors) screens.push_back({frameOf(monitor), uniqueName(monitor, screens)});
    return screens;
}

platform::WindowLevel GdkWindowServer::windowLevelForKey(platform::WindowLevelKey) const { return desktopIconLevel; }

std::unique_ptr<platform::Window> GdkWindowServer::makeWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                                              const platform::WindowRole& role) {
    return makeWindow_(contentRect, styleMask, role);
}

void GdkWindowServer::onScreenChanged(GdkScreen*, gpointer self) {
    auto* server = static_cast<GdkWindowServer*>(self);
    // One change of resolution emits both signals; the product hears of it once.
    if (!server->pendingPost_) server->pendingPost_ = g_idle_add(postScreenChange, server);
}

gboolean GdkWindowServer::postScreenChange(gpointer self) {
    auto* server = static_cast<GdkWindowServer*>(self);
    server->pendingPost_ = 0;
    server->told_ = server->screens();
    server->post_(platform::SystemEvent::screensDidChange);
    return G_SOURCE_REMOVE;
}

} // namespace velmo::gtk
