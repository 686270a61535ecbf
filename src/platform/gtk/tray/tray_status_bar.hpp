#pragma once

#include <string>

#include "platform/status_bar.hpp"

namespace velmo::gtk {

// Makes status items as application indicators (TrayStatusItem). Their width follows their
// content whatever length is asked for.
class TrayStatusBar final : public platform::StatusBar {
public:
    explicit TrayStatusBar(std::string indicatorId) : indicatorId_(std::move(indicatorId)) {}
    std::unique_ptr<platform::StatusItem> statusItemWithLength(double length) override;

private:
    std::string indicatorId_;
};

} // namespace velmo::gtk
