#pragma once

#include <string_view>

#include "platform/updater.hpp"
#include "platform/user_defaults.hpp"

namespace velmo::updates {

inline constexpr std::string_view automaticallyChecksKey = "updateAutomaticallyChecks";
inline constexpr std::string_view automaticallyDownloadsKey = "updateAutomaticallyDownloads";

// The two update settings, kept in the user defaults so that they outlive the process. Checking is
// on until the user turns it off; downloading is off until the user turns it on.
class UpdateSettings final : public platform::Updater {
public:
    explicit UpdateSettings(platform::UserDefaults& defaults) : defaults_(defaults) {}

    bool automaticallyChecksForUpdates() const override;
    void setAutomaticallyChecksForUpdates(bool checks) override;
    bool automaticallyDownloadsUpdates() const override;
    void setAutomaticallyDownloadsUpdates(bool downloads) override;

private:
    bool read(std::string_view key, bool whenAbsent) const;

    platform::UserDefaults& defaults_;
};

} // namespace velmo::updates
