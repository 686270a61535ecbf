#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <gio/gio.h>

#include "platform/gtk/bus/bus_peer.hpp"
#include "platform/gtk/bus/bus_registrations.hpp"
#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/runtime/glib_owner.hpp"

namespace velmo::gtk {

// The methods of one interface of one object that only this process's user may call.
struct CheckedMethods {
    std::string objectPath;
    std::string interfaceName;
    // Each method with the signature of its arguments. Only these are checked: the bus library
    // refuses a call whose arguments do not fit before it reaches a handler.
    std::map<std::string, std::string> signatures;
};

// Every bus surface of Velmo's goes through this check: only a caller of this process's own user is
// served; another user's call gets AccessDenied, one whose user the bus cannot tell Failed, each
// logged once per caller. The bus daemon is asked who sent each call, never the caller.
//
// A caller that does not wait for the answer (a launcher that exits at once) may have left the bus
// before the call reaches the main thread, and the bus forgets a connection once it has gone, so the
// bus is asked early, on GDBus's worker thread: about every connection the moment the bus announces
// that it joined (which the bus does before that connection can send anything), and, for one that
// was there before this object, the moment its call arrives. One that has left even before that is
// refused: a session bus may admit other users (its configuration says, which this process cannot
// read), and a caller of theirs could always leave at once to be served.
//
// Two ways to serve: for an object this process registered, its handler hands each call to check()
// and `served` runs once the bus has answered. For an object another library exports (the tray
// menu), the checked calls are held back from it here and `answer` makes the reply; any other call
// to that object from a connection that the bus said is another user's is refused before it reaches
// the library.
class CallerCheck {
public:
    using Served = std::function<void(GDBusMethodInvocation* invocation)>;
    // The reply to a held call (a method return or an error), or null for none.
    using Answer = std::function<GDBusMessage*(GDBusMessage* call)>;

    CallerCheck(GDBusConnection* bus, CheckedMethods methods, BackendLog log, Served served);
    CallerCheck(GDBusConnection* bus, CheckedMethods methods, BackendLog log, Answer answer);
    ~CallerCheck();
    CallerCheck(const CallerCheck&) = delete;
    CallerCheck& operator=(const CallerCheck&) = delete;

    // From the method handler, on the main thread.
    void check(GDBusMethodInvocation* invocation);

    // What this object shares with GDBus's worker thread.
    struct Ledger;

private:
    // What both forms share; each then says how calls are passed on, and starts.
    CallerCheck(GDBusConnection* bus, CheckedMethods methods, BackendLog log);
    void start(GDBusConnection* bus);

    std::shared_ptr<Ledger> ledger_;
    MessageFilter filter_;
    SignalSubscription arrivals_;
};

} // namespace velmo::gtk
