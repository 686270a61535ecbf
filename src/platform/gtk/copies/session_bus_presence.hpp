#pragma once

#include <filesystem>

#include <gio/gio.h>

#include "platform/gtk/bus/bus_registrations.hpp"
#include "platform/gtk/bus/session_bus_connection.hpp"
#include "platform/gtk/copies/copy_names.hpp"
#include "platform/gtk/runtime/backend_log.hpp"

namespace velmo::gtk {

// This copy's presence on the session bus, for as long as the object lives: it owns the copy's
// bus name (CopyNames::busName of its own pid) and exports the copy object, whose BundleLocation
// property tells other copies where this one was started from and whose Version property its
// version text (empty when it has none). Without a session bus the copy is simply not found by
// others; a name the bus refuses is logged.
class SessionBusPresence {
public:
    SessionBusPresence(const SessionBusConnection& bus, std::string bundleIdentifier,
                       std::filesystem::path bundleLocation, std::string version, const BackendLog& log);
    SessionBusPresence(const SessionBusPresence&) = delete;
    SessionBusPresence& operator=(const SessionBusPresence&) = delete;

    bool ownsName() const { return ownsName_; }

private:
    static GVariant* getProperty(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                 const gchar* interfaceName, const gchar* property, GError** error, gpointer self);

    void exportCopyObject();

    CopyNames names_;
    std::string bundleLocation_;
    std::string version_;
    GDBusConnection* bus_;
    ObjectRegistration registration_;
    bool ownsName_ = false;
};

} // namespace velmo::gtk
