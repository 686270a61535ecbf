#pragma once

#include "platform/user_folders.hpp"

namespace velmo::gtk {

// The log folder is $XDG_STATE_HOME, ~/.local/state when the variable is unset or not absolute.
class XdgUserFolders final : public platform::UserFolders {
public:
    XdgUserFolders();
    std::filesystem::path logFolder() const override { return logFolder_; }

    // The log itself never makes folders; the backend makes this one once, at start-up.
    void createLogFolder() const;

private:
    std::filesystem::path logFolder_;
};

} // namespace velmo::gtk
