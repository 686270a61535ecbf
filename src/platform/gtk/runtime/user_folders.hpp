#pragma once

#include "platform/user_folders.hpp"

namespace velmo::gtk {

// The log folder is the user's state folder ($XDG_STATE_HOME, read at start).
class XdgUserFolders final : public platform::UserFolders {
public:
    explicit XdgUserFolders(std::filesystem::path stateHome) : logFolder_(std::move(stateHome)) {}
    std::filesystem::path logFolder() const override { return logFolder_; }

    // The log itself never makes folders; the backend makes this one at start-up and before each of
    // its own lines. A failure is said once on stderr.
    void createLogFolder() const;

private:
    std::filesystem::path logFolder_;
};

} // namespace velmo::gtk
