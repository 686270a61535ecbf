#pragma once

#include <gdk/gdk.h>

#include "platform/gtk/runtime/system_event_center.hpp"
#include "platform/window.hpp"

namespace velmo::gtk {

// Screens are the GDK display's monitors, the primary one first. A change of monitors or of the
// screen's size posts screens-changed once per burst of changes.
class GdkWindowServer final : public platform::WindowServer {
public:
    // The level of the desktop icons as the product expects it; the wallpaper sits one below.
    static constexpr platform::WindowLevel desktopIconLevel = -2147483603;

    explicit GdkWindowServer(SystemEventPoster post);
    ~GdkWindowServer() override;
    GdkWindowServer(const GdkWindowServer&) = delete;
    GdkWindowServer& operator=(const GdkWindowServer&) = delete;

    std::vector<platform::Rect> screens() const override;
    platform::WindowLevel windowLevelForKey(platform::WindowLevelKey key) const override;
    std::unique_ptr<platform::Window> makeWindow(platform::Rect contentRect, std::uint64_t styleMask,
                                                 platform::BackingStore backing, bool defer,
                                                 const platform::WindowRole& role) override;

private:
    static void onScreenChanged(GdkScreen* screen, gpointer self);
    static gboolean postScreenChange(gpointer self);

    SystemEventPoster post_;
    GdkScreen* screen_;
    guint pendingPost_ = 0;
};

} // namespace velmo::gtk
