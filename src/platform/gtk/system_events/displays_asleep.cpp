/*
 * Folds the sleep claims of several sources into one state and posts an event only when that
 * combined state flips. Each handle from source() carries an index, which leads its calls to its
 * own entry here.
 */
#include "platform/gtk/system_events/displays_asleep.hpp"

#include <algorithm>

namespace velmo::gtk {

void DisplaysAsleepSource::found() { owner_->found(index_); }

void DisplaysAsleepSource::report(bool asleep) { owner_->report(index_, asleep); }

DisplaysAsleep::DisplaysAsleep(SystemEventPoster post, BackendLog log) : post_(std::move(post)), log_(std::move(log)) {}

DisplaysAsleepSource DisplaysAsleep::source(std::string description) {
    entries_.push_back({std::move(description)});
    // Entries are only ever appended, so this index stays right while the vector grows, where a
    // pointer to the entry could dangle.
    return {*this, entries_.size() - 1};
}

bool DisplaysAsleep::anyFound() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.found; });
}

void DisplaysAsleep::found(std::size_t index) {
    Entry& entry = entries_[index];
    if (entry.found) return;
    entry.found = true;
    log_("displays asleep from " + entry.description);
}

void DisplaysAsleep::report(std::size_t index, bool asleep) {
    entries_[index].asleep = asleep;
    const bool any = std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.asleep; });
    // With two sources asleep, the first to report false leaves `any` true, so nothing is posted
    // until the second does too.
    if (any == asleep_) return;
    asleep_ = any;
    post_(any ? platform::SystemEvent::displaysDidSleep : platform::SystemEvent::displaysDidWake);
}

} // namespace velmo::gtk
