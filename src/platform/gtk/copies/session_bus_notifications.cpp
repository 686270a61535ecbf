/*
 * Sends and receives notifications as one broadcast signal on the session bus. An incoming signal
 * passes through received(), which checks its type and whether anyone observes it, then asks the
 * bus about the sender. Only the answer to that question leads to deliver(), which runs the
 * matching handlers, so delivery always happens later than receipt.
 */
#include "platform/gtk/copies/session_bus_notifications.hpp"

#include "platform/gtk/bus/bus_interfaces.hpp"
#include "platform/gtk/bus/bus_peer.hpp"
#include "platform/gtk/copies/session_bus_user_info.hpp"

namespace velmo::gtk {
namespace {

// An observer without an object matches the name alone; one with an object needs the same object
// in the notification, so a notification without one does not reach it.
bool matches(const std::string& name, const std::optional<std::string>& object,
             const platform::Notification& notification) {
    return name == notification.name && (!object || object == notification.object);
}

} // namespace

// announcementType_ is computed from names_, so names_ must stay declared before it in the class.
SessionBusNotificationCenter::SessionBusNotificationCenter(const SessionBusConnection& bus,
                                                           std::string bundleIdentifier)
    : names_(std::move(bundleIdentifier)),
      announcementType_(signalArgumentsType(copiesInterfaceInfo(names_.announcementInterface()).get(),
                                            CopyNames::announcementMember)),
      bus_(bus.get()) {
    if (!bus_) return;
    // The first null accepts any sender; who sent a signal is settled later, in received().
    subscription_ = {bus_, g_dbus_connection_signal_subscribe(
                               bus_, nullptr, names_.announcementInterface().c_str(), CopyNames::announcementMember,
                               names_.announcementPath().c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                               &SessionBusNotificationCenter::received, this, nullptr)};
}

void SessionBusNotificationCenter::addObserver(std::string name, std::optional<std::string> object,
                                               platform::SuspensionBehavior, platform::NotificationHandler handler) {
    observers_.push_back({std::move(name), std::move(object), std::move(handler)});
}

void SessionBusNotificationCenter::postNotification(const std::string& name, const std::optional<std::string>& object,
                                                    const platform::UserInfo& userInfo, bool) {
    if (!bus_) return;
    // An absent object travels as an empty string, which received() turns back into none. The "@"
    // hands the dictionary's floating reference to the tuple, and the emit call consumes the
    // tuple, so nothing is released here.
    GVariant* arguments =
        g_variant_new("(ss@a{sv})", name.c_str(), object.value_or("").c_str(), userInfoToVariant(userInfo));
    g_dbus_connection_emit_signal(bus_, nullptr, names_.announcementPath().c_str(),
                                  names_.announcementInterface().c_str(), CopyNames::announcementMember, arguments,
                                  nullptr);
    // Emitting only queues the message. The flush blocks until it has been written out, so a
    // process that exits right after posting does not lose it.
    g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
}

void SessionBusNotificationCenter::received(GDBusConnection* connection, const gchar* sender, const gchar*,
                                            const gchar*, const gchar*, GVariant* parameters, gpointer data) {
    auto* self = static_cast<SessionBusNotificationCenter*>(data);
    // g_variant_get below requires the exact type, and any process on the bus can emit this signal
    // with other arguments.
    if (!sender || !g_variant_is_of_type(parameters, G_VARIANT_TYPE(self->announcementType_.c_str()))) return;
    const gchar* name = nullptr;
    const gchar* object = nullptr;
    g_autoptr(GVariant) userInfo = nullptr;
    // `name` and `object` point into `parameters`, so the notification copies them before the
    // asynchronous question outlives this call. `userInfo` is a reference of its own, released on
    // return.
    g_variant_get(parameters, "(&s&s@a{sv})", &name, &object, &userInfo);
    platform::Notification notification{name, *object ? std::optional<std::string>(object) : std::nullopt,
                                        userInfoFromVariant(userInfo), std::nullopt};
    // Checked first so that the bus is not asked about signals nobody here observes.
    if (!self->isObserved(notification)) return;

    // A sender the bus cannot name (it has already left) cannot vouch for what it posted, and another
    // user's process may never make this one quit: both dropped.
    askBusPeer(connection, sender, self->cancellable_.get(), [self, notification](const BusPeer& peer) mutable {
        if (!peer.isThisUser() || !peer.process) return;
        notification.senderProcessIdentifier = std::int64_t{*peer.process};
        self->deliver(notification);
    });
}

bool SessionBusNotificationCenter::isObserved(const platform::Notification& notification) const {
    for (const auto& observer : observers_)
        if (matches(observer.name, observer.object, notification)) return true;
    return false;
}

void SessionBusNotificationCenter::deliver(const platform::Notification& notification) const {
    // A handler may add observers; those made while delivering wait for the next notification.
    const auto observers = observers_;
    // Iterating the copy keeps the loop valid when a handler calls addObserver and the vector
    // reallocates.
    for (const auto& observer : observers)
        if (matches(observer.name, observer.object, notification)) observer.handler(notification);
}

} // namespace velmo::gtk
