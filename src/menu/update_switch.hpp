#pragma once

#include "platform/updater.hpp"

namespace velmo {

// The menu shows the two update settings as one switch, on only when both are on. The
// downloading setting is read only when checking is on.
inline bool bothUpdateSettingsOn(const platform::Updater& updater) {
    return updater.automaticallyChecksForUpdates() && updater.automaticallyDownloadsUpdates();
}

} // namespace velmo
