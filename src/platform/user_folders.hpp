#pragma once

#include <filesystem>

namespace velmo::platform {

// Where the user's files of this application live.
class UserFolders {
public:
    virtual ~UserFolders() = default;
    // The folder that holds the log files; never created by the caller.
    virtual std::filesystem::path logFolder() const = 0;
};

} // namespace velmo::platform
