/*
 * Listens to logind's manager object on the system bus and turns each well-formed PrepareForSleep
 * signal into one posted event.
 */
#include "platform/gtk/system_events/sleep_monitor.hpp"

namespace velmo::gtk {

// post_ is declared before manager_, so it is ready before the proxy exists and outlasts it on
// destruction.
SleepMonitor::SleepMonitor(SystemEventPoster post)
    : post_(std::move(post)),
      manager_(G_BUS_TYPE_SYSTEM,
               {"org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager"},
               {.signalled =
                    [this](std::string_view signal, GVariant* parameters) {
                        if (signal == "PrepareForSleep") prepareForSleep(parameters);
                    }},
               BusProxy::Properties::ignored) {}

void SleepMonitor::prepareForSleep(GVariant* parameters) {
    // A signal with other parameters is dropped, as g_variant_get() below requires exactly this
    // type.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
    gboolean start = FALSE;
    g_variant_get(parameters, "(b)", &start);
    using platform::SystemEvent;
    post_(start ? SystemEvent::machineWillSleep : SystemEvent::machineDidWake);
}

} // namespace velmo::gtk
