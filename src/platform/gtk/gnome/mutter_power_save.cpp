/*
 * Turns mutter's PowerSaveMode property into reports of screens asleep or awake, reading it afresh
 * on every change.
 */
#include "platform/gtk/gnome/mutter_power_save.hpp"

namespace velmo::gtk {

// Mode 3 gives true; -1, 0 and 4 give false.
bool powerSaveModeIsAsleep(std::int32_t mode) { return mode >= 1 && mode <= 3; }

MutterPowerSaveMonitor::MutterPowerSaveMonitor(DisplaysAsleepSource source)
    : source_(source), displayConfig_(G_BUS_TYPE_SESSION,
                                      {"org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                                       "org.gnome.Mutter.DisplayConfig"},
                                      {.propertiesChanged = [this] { changed(); }}) {}

void MutterPowerSaveMonitor::changed() {
    g_autoptr(GVariant) value = displayConfig_.property("PowerSaveMode");
    // Without a value the screens count as awake, so an earlier asleep report does not outlast
    // mutter.
    if (!value) {
        source_.report(false);
        return;
    }
    // A value of another type leaves the last report standing.
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32)) {
        source_.found();
        source_.report(powerSaveModeIsAsleep(g_variant_get_int32(value)));
    }
}

} // namespace velmo::gtk
