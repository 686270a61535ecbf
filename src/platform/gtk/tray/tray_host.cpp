#include "platform/gtk/tray/tray_host.hpp"

#include <gdk/gdkx.h>

#include <string>

namespace velmo::gtk {
namespace {

constexpr const char* watcherInterface = "org.kde.StatusNotifierWatcher";
constexpr const char* registeredProperty = "IsStatusNotifierHostRegistered";
constexpr int answerTimeoutMs = 1000;

} // namespace

// Watchers tell of a host coming and going by signals of their own, not always by PropertiesChanged.
TrayHostWatch::TrayHostWatch(GdkDisplay* x11Display)
    : watcher_(G_BUS_TYPE_SESSION, {watcherInterface, "/StatusNotifierWatcher", watcherInterface},
               {.signalled =
                    [this](std::string_view signal, GVariant*) {
                        if (signal == "StatusNotifierHostRegistered" || signal == "StatusNotifierHostUnregistered")
                            watcher_.refresh(registeredProperty, answerTimeoutMs);
                    }}),
      x11Display_(x11Display) {}

bool TrayHostWatch::isRegistered() const {
    g_autoptr(GVariant) value = watcher_.property(registeredProperty);
    return value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
}

bool TrayHostWatch::showsItem() const {
    if (watcher_.hasOwner()) return isRegistered();
    return x11Display_ && systemTrayIsThere();
}

// Asked when wanted rather than followed: the X server tells a selection's owner at once, and a tray
// that goes away takes its selection with it.
bool TrayHostWatch::systemTrayIsThere() const {
    const int screen = gdk_x11_screen_get_screen_number(gdk_display_get_default_screen(x11Display_));
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    return XGetSelectionOwner(gdk_x11_display_get_xdisplay(x11Display_),
                              gdk_x11_get_xatom_by_name_for_display(x11Display_, selection.c_str())) != None;
}

} // namespace velmo::gtk
