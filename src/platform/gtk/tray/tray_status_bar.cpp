/*
 * Creates status items from the stored indicator id and fallback choice, ignoring the requested
 * length.
 */
#include "platform/gtk/tray/tray_status_bar.hpp"

#include "platform/gtk/tray/tray_status_item.hpp"

namespace velmo::gtk {

std::unique_ptr<platform::StatusItem> TrayStatusBar::statusItemWithLength(double) {
    return std::make_unique<TrayStatusItem>(indicatorId_, x11Fallback_);
}

} // namespace velmo::gtk
