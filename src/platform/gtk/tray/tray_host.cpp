#include "platform/gtk/tray/tray_host.hpp"

namespace velmo::gtk {
namespace {

constexpr const char* watcherInterface = "org.kde.StatusNotifierWatcher";
constexpr const char* registeredProperty = "IsStatusNotifierHostRegistered";
constexpr int answerTimeoutMs = 1000;

} // namespace

// Watchers tell of a host coming and going by signals of their own, not always by PropertiesChanged.
TrayHostWatch::TrayHostWatch()
    : watcher_(G_BUS_TYPE_SESSION, {watcherInterface, "/StatusNotifierWatcher", watcherInterface},
               {.signalled = [this](std::string_view signal, GVariant*) {
                   if (signal == "StatusNotifierHostRegistered" || signal == "StatusNotifierHostUnregistered")
                       watcher_.refresh(registeredProperty, answerTimeoutMs);
               }}) {}

bool TrayHostWatch::isRegistered() const {
    g_autoptr(GVariant) value = watcher_.property(registeredProperty);
    return value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
}

} // namespace velmo::gtk
