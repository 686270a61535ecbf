#pragma once

#include <vector>

#include <gio/gio.h>

#include "platform/gtk/bus/bus_registrations.hpp"
#include "platform/gtk/bus/session_bus_connection.hpp"
#include "platform/gtk/copies/copy_names.hpp"
#include "platform/notifications.hpp"

namespace velmo::gtk {

// Notifications between the copies of one application, as a broadcast signal on the session bus
// (CopyNames::announcementInterface, as bus/interfaces/app.velmo.wallpaper.Copies.xml describes it:
// member NewerCopy, arguments (ssa{sv}): name, object (empty for none) and user information). A
// received notification is handed on, on the main thread, only once the bus has told which process
// sent it, and only when that process is this user's; its pid fills senderProcessIdentifier.
// Without a session bus nothing is posted or received.
class SessionBusNotificationCenter final : public platform::DistributedNotificationCenter {
public:
    SessionBusNotificationCenter(const SessionBusConnection& bus, std::string bundleIdentifier);
    SessionBusNotificationCenter(const SessionBusNotificationCenter&) = delete;
    SessionBusNotificationCenter& operator=(const SessionBusNotificationCenter&) = delete;

    // Every notification is delivered at once: a desktop session has no suspended observers.
    void addObserver(std::string name, std::optional<std::string> object, platform::SuspensionBehavior suspension,
                     platform::NotificationHandler handler) override;
    void postNotification(const std::string& name, const std::optional<std::string>& object,
                          const platform::UserInfo& userInfo, bool deliverImmediately) override;

private:
    struct Observer {
        std::string name;
        std::optional<std::string> object;
        platform::NotificationHandler handler;
    };
    static void received(GDBusConnection* connection, const gchar* sender, const gchar* path,
                         const gchar* interfaceName, const gchar* signal, GVariant* parameters, gpointer self);

    bool isObserved(const platform::Notification& notification) const;
    void deliver(const platform::Notification& notification) const;

    CopyNames names_;
    // As interfaces/app.velmo.wallpaper.Copies.xml describes the signal.
    const std::string announcementType_;
    GDBusConnection* bus_;
    std::vector<Observer> observers_;
    // Answers that arrive after this object has gone are dropped.
    Cancellable cancellable_;
    SignalSubscription subscription_;
};

} // namespace velmo::gtk
