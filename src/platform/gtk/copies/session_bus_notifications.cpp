#include "platform/gtk/copies/session_bus_notifications.hpp"

#include <memory>

#include "platform/gtk/bus/bus_peer.hpp"
#include "platform/gtk/copies/session_bus_user_info.hpp"

namespace velmo::gtk {
namespace {

bool matches(const std::string& name, const std::optional<std::string>& object,
             const platform::Notification& notification) {
    return name == notification.name && (!object || object == notification.object);
}

} // namespace

struct SessionBusNotificationCenter::Arrival {
    SessionBusNotificationCenter* center;
    platform::Notification notification;
};

SessionBusNotificationCenter::SessionBusNotificationCenter(const SessionBusConnection& bus,
                                                           std::string bundleIdentifier)
    : names_(std::move(bundleIdentifier)), bus_(bus.get()), cancellable_(g_cancellable_new()) {
    if (!bus_) return;
    subscription_ = g_dbus_connection_signal_subscribe(bus_, nullptr, names_.announcementInterface().c_str(),
                                                       CopyNames::announcementMember, names_.announcementPath().c_str(),
                                                       nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                       &SessionBusNotificationCenter::received, this, nullptr);
}

SessionBusNotificationCenter::~SessionBusNotificationCenter() {
    g_cancellable_cancel(cancellable_);
    if (subscription_) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    g_clear_object(&cancellable_);
}

void SessionBusNotificationCenter::addObserver(std::string name, std::optional<std::string> object,
                                               platform::SuspensionBehavior, platform::NotificationHandler handler) {
    observers_.push_back({std::move(name), std::move(object), std::move(handler)});
}

void SessionBusNotificationCenter::postNotification(const std::string& name, const std::optional<std::string>& object,
                                                    const platform::UserInfo& userInfo, bool) {
    if (!bus_) return;
    GVariant* arguments =
        g_variant_new("(ss@a{sv})", name.c_str(), object.value_or("").c_str(), userInfoToVariant(userInfo));
    g_dbus_connection_emit_signal(bus_, nullptr, names_.announcementPath().c_str(),
                                  names_.announcementInterface().c_str(), CopyNames::announcementMember, arguments,
                                  nullptr);
    g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
}

void SessionBusNotificationCenter::received(GDBusConnection* connection, const gchar* sender, const gchar*,
                                            const gchar*, const gchar*, GVariant* parameters, gpointer data) {
    auto* self = static_cast<SessionBusNotificationCenter*>(data);
    if (!sender || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssa{sv})"))) return;
    const gchar* name = nullptr;
    const gchar* object = nullptr;
    GVariant* userInfo = nullptr;
    g_variant_get(parameters, "(&s&s@a{sv})", &name, &object, &userInfo);
    platform::Notification notification{name, *object ? std::optional<std::string>(object) : std::nullopt,
                                        userInfoFromVariant(userInfo), std::nullopt};
    g_variant_unref(userInfo);
    if (!self->isObserved(notification)) return;

    g_dbus_connection_call(connection, busDaemonName, busDaemonPath, busDaemonInterface, "GetConnectionCredentials",
                           credentialsQuery(sender), G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE,
                           sessionBusTimeoutMs, self->cancellable_, &SessionBusNotificationCenter::senderIdentified,
                           new Arrival{self, std::move(notification)});
}

// A sender the bus cannot name (it has already left) cannot vouch for what it posted, and another
// user's process may never make this one quit: both dropped.
void SessionBusNotificationCenter::senderIdentified(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Arrival> arrival(static_cast<Arrival*>(data));
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if (!reply) return;
    const BusPeer sender = busPeerFrom(reply);
    g_variant_unref(reply);
    if (!sender.isThisUser() || !sender.process) return;
    arrival->notification.senderProcessIdentifier = std::int64_t{*sender.process};
    arrival->center->deliver(arrival->notification);
}

bool SessionBusNotificationCenter::isObserved(const platform::Notification& notification) const {
    for (const auto& observer : observers_)
        if (matches(observer.name, observer.object, notification)) return true;
    return false;
}

void SessionBusNotificationCenter::deliver(const platform::Notification& notification) const {
    // A handler may add observers; those made while delivering wait for the next notification.
    const auto observers = observers_;
    for (const auto& observer : observers)
        if (matches(observer.name, observer.object, notification)) observer.handler(notification);
}

} // namespace velmo::gtk
