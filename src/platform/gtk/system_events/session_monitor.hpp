#pragma once

#include <memory>
#include <string>

#include "platform/gtk/bus/bus_proxy.hpp"
#include "platform/gtk/runtime/system_event_center.hpp"

namespace velmo::gtk {

// Whether the user's session is the active one, from the Active property of this process's logind
// session: becoming inactive posts session-did-resign-active, becoming active again
// session-did-become-active. The session is `sessionId` (XDG_SESSION_ID at start) when there is one,
// else the one logind reports for this process. The session counts as active until logind says
// otherwise.
class SessionMonitor {
public:
    SessionMonitor(SystemEventPoster post, std::string sessionId);
    SessionMonitor(const SessionMonitor&) = delete;
    SessionMonitor& operator=(const SessionMonitor&) = delete;

private:
    enum class Lookup { bySessionId, byProcess };

    void findSession(Lookup lookup);
    // The session that GetSession or GetSessionByPID answered, (o).
    void follow(GVariant* sessionReply);
    void activeChanged();

    SystemEventPoster post_;
    std::string sessionId_;
    bool lookedUp_ = false;
    bool active_ = true;
    std::unique_ptr<BusProxy> session_;
    BusProxy manager_;
};

} // namespace velmo::gtk
