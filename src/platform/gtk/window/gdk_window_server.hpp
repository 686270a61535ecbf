#pragma once

#include <gdk/gdk.h>

#include <functional>

#include "platform/gtk/runtime/system_event_center.hpp"
#include "platform/window.hpp"

namespace velmo::gtk {

// Makes the desktop window of the session the backend runs on.
using DesktopWindowMaker = std::function<std::unique_ptr<platform::Window>(
    platform::Rect contentRect, std::uint64_t styleMask, const platform::WindowRole& role)>;

// Screens are the GDK display's monitors (on Wayland, the outputs), the primary one first. A change of
// monitors, of a monitor's place or name, or of the screen's size posts screens-changed once per burst
// of changes.
class GdkWindowServer final : public platform::WindowServer {
public:
    // The level of the desktop icons as the product expects it; the wallpaper sits one below.
    static constexpr platform::WindowLevel desktopIconLevel = -2147483603;

    GdkWindowServer(SystemEventPoster post, DesktopWindowMaker makeWindow);
    ~GdkWindowServer() override;
    GdkWindowServer(const GdkWindowServer&) = delete;
    GdkWindowServer& operator=(const GdkWindowServer&) = delete;

    std::vector<platform::Screen> screens() const override;
    platform::WindowLevel windowLevelForKey(platform::WindowLevelKey key) const override;
    std::unique_ptr<platform::Window> makeWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                                 const platform::WindowRole& role) override;

private:
    static void onScreenChanged(GdkScreen* screen, gpointer self);
    static void onMonitorAdded(GdkDisplay* display, GdkMonitor* monitor, gpointer self);
    static void onMonitorRemoved(GdkDisplay* display, GdkMonitor* monitor, gpointer self);
    static void onMonitorChanged(GdkMonitor* monitor, GParamSpec* property, gpointer self);
    static gboolean postScreenChange(gpointer self);

    SystemEventPoster post_;
    DesktopWindowMaker makeWindow_;
    GdkScreen* screen_;
    GdkDisplay* display_;
    std::vector<platform::Screen> told_; // the screens when the product was last told they changed
    guint pendingPost_ = 0;
};

} // namespace velmo::gtk
