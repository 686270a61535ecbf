#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gio/gio.h>

#include "platform/gtk/bus/bus_peer.hpp"
#include "platform/gtk/bus/bus_registrations.hpp"

namespace velmo::gtk {

// Who sent each method call to one interface of one object, as the bus daemon tells it. A caller that
// does not wait for the answer (a launcher that exits at once) may have left the bus before the call
// reaches the main thread, and the bus forgets a connection once it has gone, so the bus is asked
// early, on GDBus's worker thread: about every connection the moment the bus announces that it
// joined (which the bus does before that connection can send anything), and, for one that was
// there before this object, the moment its call arrives. `checked` runs on the main thread once the
// call's handler has run and the bus has answered; the peer has no user when the bus could not tell.
class CallerCheck {
public:
    using Checked = std::function<void(GDBusMethodInvocation* invocation, const BusPeer& caller)>;

    // `signatures`: the methods served, each with the signature of its arguments. Only these are
    // waited for, as the bus library refuses any other call before it reaches a handler.
    CallerCheck(GDBusConnection* bus, std::string objectPath, std::string interfaceName,
                std::map<std::string, std::string> signatures, Checked checked);
    ~CallerCheck();
    CallerCheck(const CallerCheck&) = delete;
    CallerCheck& operator=(const CallerCheck&) = delete;

    // From the method handler, on the main thread.
    void check(GDBusMethodInvocation* invocation);

    // What this object shares with GDBus's worker thread.
    struct Ledger;

private:
    std::shared_ptr<Ledger> ledger_;
    MessageFilter filter_;
    SignalSubscription arrivals_;
};

} // namespace velmo::gtk
