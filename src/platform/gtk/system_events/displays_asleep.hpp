#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/runtime/system_event_center.hpp"

namespace velmo::gtk {

class DisplaysAsleep;

// One source's say in whether the displays sleep, handed out by DisplaysAsleep::source(). A source
// keeps it for as long as it watches; it must not outlive the DisplaysAsleep that made it.
class DisplaysAsleepSource {
public:
    // The source can tell on this desktop: the log names it, once.
    void found();
    // What the source says now; a source that goes away reports false.
    void report(bool asleep);

private:
    friend class DisplaysAsleep;
    DisplaysAsleepSource(DisplaysAsleep& owner, std::size_t index) : owner_(&owner), index_(index) {}

    DisplaysAsleep* owner_;
    std::size_t index_;
};

// The one "displays asleep" fact the governor hears of, made of every source that can tell on this
// desktop (the X screen saver and DPMS, the desktop's own screen power and lock signals, an idle
// seat): the displays sleep while any source says so. The combined fact going to sleep posts
// displays-did-sleep, waking displays-did-wake; a source repeating itself or joining another that
// already sleeps posts nothing. Main thread only.
class DisplaysAsleep {
public:
    DisplaysAsleep(SystemEventPoster post, BackendLog log);
    DisplaysAsleep(const DisplaysAsleep&) = delete;
    DisplaysAsleep& operator=(const DisplaysAsleep&) = delete;

    // A new source, described for the log line that names it once found ("the X screen saver").
    DisplaysAsleepSource source(std::string description);
    // Whether any source has been found so far.
    bool anyFound() const;

private:
    friend class DisplaysAsleepSource;
    struct Entry {
        std::string description;
        bool found = false;
        bool asleep = false;
    };

    void found(std::size_t index);
    void report(std::size_t index, bool asleep);

    SystemEventPoster post_;
    BackendLog log_;
    std::vector<Entry> entries_;
    bool asleep_ = false;
};

} // namespace velmo::gtk
