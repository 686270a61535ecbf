/*
 * Reads and writes the two update switches straight through the user defaults, with no copy kept
 * here, so a change shows at the next read.
 */
#include "updates/update_settings.hpp"

namespace velmo::updates {

// A stored false stays false; only a missing value takes whenAbsent.
bool UpdateSettings::read(std::string_view key, bool whenAbsent) const {
    return defaults_.boolForKey(key).value_or(whenAbsent);
}

bool UpdateSettings::automaticallyChecksForUpdates() const { return read(automaticallyChecksKey, true); }

void UpdateSettings::setAutomaticallyChecksForUpdates(bool checks) {
    defaults_.setBool(automaticallyChecksKey, checks);
}

bool UpdateSettings::automaticallyDownloadsUpdates() const { return read(automaticallyDownloadsKey, false); }

void UpdateSettings::setAutomaticallyDownloadsUpdates(bool downloads) {
    defaults_.setBool(automaticallyDownloadsKey, downloads);
}

} // namespace velmo::updates
