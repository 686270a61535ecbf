#pragma once

#include <optional>
#include <string>

#include <gio/gio.h>

#include "platform/gtk/runtime/glib_owner.hpp"

namespace velmo::gtk {

// How long a call on the session bus may wait for its answer. The bus daemon answers at once; a copy
// that is stopped or hung costs a start no more than this per question, under a second in all.
inline constexpr int sessionBusTimeoutMs = 300;

// The bus daemon's answers to RequestName.
enum class NameRequestReply : guint32 { primaryOwner = 1, inQueue = 2, exists = 3, alreadyOwner = 4 };

// A RequestName's outcome: the daemon's answer, or why there was none.
struct NameRequest {
    std::optional<NameRequestReply> reply;
    std::string error;

    bool owned() const { return reply == NameRequestReply::primaryOwner || reply == NameRequestReply::alreadyOwner; }
};

// The session bus connection, opened once at start, before anything speaks on it, and lent to every
// part that does: the hand-over of a second start, the copies' names and announcement, reopen and the
// launcher actions. Synchronous, so that a start knows at once whether another copy runs.
class SessionBusConnection {
public:
    SessionBusConnection();
    SessionBusConnection(const SessionBusConnection&) = delete;
    SessionBusConnection& operator=(const SessionBusConnection&) = delete;

    // Null without a session bus.
    GDBusConnection* get() const { return bus_.get(); }
    // Why there is no session bus and what is off without it, for the log; none when there is one.
    const std::optional<std::string>& problem() const { return problem_; }

private:
    ObjectRef<GDBusConnection> bus_;
    std::optional<std::string> problem_;
};

// Asks for a well-known name and waits for the answer, so that a start right after this one finds the
// name owned.
NameRequest requestBusName(GDBusConnection* bus, const std::string& name, GBusNameOwnerFlags flags);

} // namespace velmo::gtk
