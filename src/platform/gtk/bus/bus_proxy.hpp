#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <gio/gio.h>

#include "platform/gtk/runtime/backend_log.hpp"
#include "platform/gtk/runtime/glib_owner.hpp"

namespace velmo::gtk {

// One object of a service, addressed by the service's well-known name.
struct BusObject {
    const char* busName;
    std::string objectPath;
    const char* interfaceName;
};

// A desktop or system service followed through one of its objects: whether a connection owns its
// name, the object's properties and its signals. Made without blocking and without starting the
// service. Only the connection that owns the name is heard; while none does, every property reads
// as absent. On the session bus, which another user's process may join, the owner counts only once
// the bus has said it is this user's (asked at every change of owner): until then, and for good when
// it is another user's, the service is absent, and the log says so once per such owner. On the
// system bus the bus's own policy says who may own a service's name, which suffices. The handlers
// run on the main thread, never after this object has gone.
class BusProxy {
public:
    struct Handlers {
        // The cached properties changed: once the proxy is made, on the service's word, and when the
        // service appears or goes away.
        std::function<void()> propertiesChanged = nullptr;
        // Whether a connection that counts owns the name: once the proxy is made and its owner checked
        // (false without a bus), then at every change.
        std::function<void(bool owned)> ownerChanged = nullptr;
        // A signal of the object's interface, with its arguments.
        std::function<void(std::string_view signal, GVariant* parameters)> signalled = nullptr;
        // Where an owner of another user is told; none to leave it untold.
        BackendLog log = nullptr;
    };
    // Services whose properties say nothing of interest are not asked for them.
    enum class Properties { followed, ignored };

    BusProxy(GBusType bus, BusObject object, Handlers handlers, Properties properties = Properties::followed);
    ~BusProxy();
    BusProxy(const BusProxy&) = delete;
    BusProxy& operator=(const BusProxy&) = delete;

    // A new reference to the cached value, or null.
    GVariant* property(const char* name) const;
    bool hasOwner() const;
    // Asks the owner for a method of the interface ("Interface.Method" for another's), never
    // starting the service. `answered` runs with the reply, or with null when the call failed (at
    // once while no owner counts).
    void call(const char* method, GVariant* arguments, int timeoutMs,
              std::function<void(GVariant* reply)> answered) const;
    // Reads one property afresh, for a service that tells of its change by a signal of its own
    // rather than PropertiesChanged; the handler hears of it as of any change.
    void refresh(const char* property, int timeoutMs);

private:
    static void created(GObject* source, GAsyncResult* result, gpointer self);
    static void propertiesChangedThunk(GDBusProxy* proxy, GVariant* changed, GStrv invalidated, gpointer self);
    static void ownerChangedThunk(GObject* proxy, GParamSpec* spec, gpointer self);
    static void signalledThunk(GDBusProxy* proxy, const gchar* sender, const gchar* signal, GVariant* parameters,
                               gpointer self);

    // Asks who the name's owner is, and whether it counts.
    void ownerMoved(bool first);
    void setTrusted(bool trusted, bool first);

    GBusType busType_;
    Handlers handlers_;
    Cancellable cancellable_;
    ObjectRef<GDBusProxy> proxy_;
    // The owner is this user's, which makes the service present.
    bool trusted_ = false;
    // The question about the current owner, cancelled as the name moves on.
    std::unique_ptr<Cancellable> ownerQuestion_;
    std::string toldForeignOwner_;
};

} // namespace velmo::gtk
