#pragma once

#include <memory>
#include <string>

#include "platform/image.hpp"

namespace velmo::platform {

class Menu;

inline constexpr double variableStatusItemLength = -1.0;

class StatusBarButton {
public:
    virtual ~StatusBarButton() = default;
    virtual void setImage(const Image& image) = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setToolTip(const std::string& toolTip) = 0;
};

class StatusItem {
public:
    virtual ~StatusItem() = default;
    // None when the status item has no button to show.
    virtual StatusBarButton* button() = 0;
    virtual void setMenu(std::shared_ptr<Menu> menu) = 0;
};

class StatusBar {
public:
    virtual ~StatusBar() = default;
    virtual std::unique_ptr<StatusItem> statusItemWithLength(double length) = 0;
    // Whether a tray or panel of the desktop shows status items now: a host of status items, or the
    // system tray that an item falls back to where the desktop has no such host.
    virtual bool hasHost() const = 0;
};

} // namespace velmo::platform
