/*
 * Turns a screen saver service's state on the bus into one source's reports. The ActiveChanged
 * signal and the GetActive reply both pass through activeIn() into tell(), while losing the
 * service reports false directly.
 */
#include "platform/gtk/system_events/screen_saver_service.hpp"

namespace velmo::gtk {
namespace {

constexpr int askTimeoutMs = 2000;

// The (b) of GetActive's reply and of ActiveChanged; none for anything else or no reply.
std::optional<bool> activeIn(GVariant* value) {
    // g_variant_get() requires a value that matches its format string, so the type is checked
    // before unpacking.
    if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE("(b)"))) return std::nullopt;
    gboolean active = FALSE;
    g_variant_get(value, "(b)", &active);
    return active;
}

} // namespace

ScreenSaverServiceMonitor::ScreenSaverServiceMonitor(const ScreenSaverService& service, DisplaysAsleepSource source)
    : source_(source), service_(G_BUS_TYPE_SESSION, {service.busName, service.objectPath, service.interfaceName},
                                {.ownerChanged = [this](bool owned) { ownerChanged(owned); },
                                 .signalled =
                                     [this](std::string_view signal, GVariant* parameters) {
                                         if (signal == "ActiveChanged") tell(activeIn(parameters));
                                     }},
                                BusProxy::Properties::ignored) {}

void ScreenSaverServiceMonitor::ownerChanged(bool owned) {
    if (!owned) {
        // An earlier true must not outlive the service. found() is not called here, since an
        // absent service does not show that this source can tell.
        source_.report(false);
        return;
    }
    // The signal tells only of changes, so a saver that is already active when its owner appears
    // has to be asked for.
    service_.call("GetActive", nullptr, askTimeoutMs, [this](GVariant* reply) { tell(activeIn(reply)); });
}

// A service under that name that answers otherwise says nothing.
void ScreenSaverServiceMonitor::tell(std::optional<bool> active) {
    if (!active) return;
    source_.found();
    source_.report(*active);
}

} // namespace velmo::gtk
