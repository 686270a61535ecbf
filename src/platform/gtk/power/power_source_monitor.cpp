/*
 * Answers whether the machine runs on battery, asking UPower first and the kernel's power supplies
 * when UPower gives no answer. The same combined reading serves direct questions and UPower's
 * change reports, and a report is posted on only when that reading differs from the remembered
 * one.
 */
#include "platform/gtk/power/power_source_monitor.hpp"

#include <system_error>

#include "platform/gtk/power/sysfs_values.hpp"

namespace velmo::gtk {

// The first reading uses both the folder and the proxy, so lastOnBattery_ has to stay declared
// after them.
PowerSourceMonitor::PowerSourceMonitor(SystemEventPoster post, const std::filesystem::path& sysfsRoot)
    : post_(std::move(post)), powerSupplyFolder_(sysfsRoot / "class/power_supply"),
      upower_(G_BUS_TYPE_SYSTEM, {"org.freedesktop.UPower", "/org/freedesktop/UPower", "org.freedesktop.UPower"},
              {.propertiesChanged = [this] { upowerChanged(); }}),
      lastOnBattery_(readOnBattery()) {}

platform::OnBattery PowerSourceMonitor::onBattery() const {
    const auto onBattery = readOnBattery();
    if (!onBattery) return platform::OnBattery::unknown;
    return *onBattery ? platform::OnBattery::yes : platform::OnBattery::no;
}

std::optional<bool> PowerSourceMonitor::readOnBattery() const {
    const auto onBattery = upowerOnBattery();
    // Tests whether UPower answered, not what it said: its "false" is a full answer and keeps the
    // kernel's supplies from being read.
    return onBattery ? onBattery : powerSuppliesOnBattery(powerSupplyFolder_);
}

void PowerSourceMonitor::upowerChanged() {
    // UPower also reports properties other than OnBattery; only a change of the answer is news.
    const auto now = readOnBattery();
    // Having no answer counts as a value here, so going from unknown to mains or battery is a
    // change too.
    if (now == lastOnBattery_) return;
    lastOnBattery_ = now;
    post_(platform::SystemEvent::powerStateDidChange);
}

std::optional<bool> PowerSourceMonitor::upowerOnBattery() const {
    g_autoptr(GVariant) value = upower_.property("OnBattery");
    if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) return std::nullopt;
    return g_variant_get_boolean(value);
}

std::optional<bool> powerSuppliesOnBattery(const std::filesystem::path& folder) {
    std::error_code error;
    bool anyMains = false;
    for (std::filesystem::directory_iterator supply(folder, error), end; !error && supply != end;
         supply.increment(error)) {
        if (readAttributeLine(supply->path() / "type") != "Mains") continue;
        anyMains = true;
        // One online mains supply settles it, whatever the others say. An "online" file that
        // cannot be read does not equal "1" and counts as not online.
        if (readAttributeLine(supply->path() / "online") == "1") return false;
    }
    if (!anyMains) return std::nullopt;
    return true;
}

} // namespace velmo::gtk
