#pragma once

#include <filesystem>
#include <string>

#include "platform/login_items.hpp"

namespace velmo::gtk {

// Open at login as an XDG autostart entry, "<autostart folder>/<bundle identifier>.desktop" (the
// autostart folder is "autostart" in the user's configuration folder). The
// item is enabled while the entry exists, starts this executable and is neither hidden nor
// switched off by the desktop (Hidden=true, X-GNOME-Autostart-enabled=false); the entry's Exec
// line marks its launches with launchedAtLoginVariable. Registering (re)writes the entry
// atomically; unregistering removes it.
class XdgAutostartLoginItems final : public platform::LoginItemService {
public:
    XdgAutostartLoginItems(std::filesystem::path executable, std::string displayName,
                           std::filesystem::path autostartFolder);

    platform::LoginItemStatus status() const override;
    std::optional<platform::Error> registerItem() override;
    std::optional<platform::Error> unregisterItem() override;
    // Generic X11 desktops have no common settings page for autostart entries: nothing opens.
    void openSystemSettingsLoginItems() override {}

    const std::filesystem::path& entryFile() const { return entryFile_; }

private:
    std::filesystem::path executable_;
    std::string displayName_;
    std::filesystem::path entryFile_;
};

} // namespace velmo::gtk
