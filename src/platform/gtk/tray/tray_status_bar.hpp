#pragma once

#include <string>

#include "platform/status_bar.hpp"

namespace velmo::gtk {

// Makes status items as application indicators (TrayStatusItem), with the X11 tray icon fallback
// only where there is an X11 tray. Their width follows their content whatever length is asked for.
class TrayStatusBar final : public platform::StatusBar {
public:
    TrayStatusBar(std::string indicatorId, bool x11Fallback)
        : indicatorId_(std::move(indicatorId)), x11Fallback_(x11Fallback) {}
    std::unique_ptr<platform::StatusItem> statusItemWithLength(double length) override;

private:
    std::string indicatorId_;
    bool x11Fallback_;
};

} // namespace velmo::gtk
